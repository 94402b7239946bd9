#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abilities/IAbility.h"
#include "abilities/SelectAbility.h"
#include "abilities/SelectItem.h"
#include "abilities/sputnikCount.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "support/TestWorld.h"

namespace pbtest {

// A bus ability component that performs every slot (or refuses every one)
// and remembers what it was asked.
class RecordingAbilities : public pb::Component, public pb::IAbility {
  public:
    bool succeed = true;
    std::vector<pb::Abilities> asked;
    void ActivateAbility(pb::Abilities a, bool& ok) override {
        asked.push_back(a);
        ok = succeed;
    }
};

// A battle with no enemies coming: the controllers of both modes are off, so
// nothing but the energy and the buttons moves.
struct EnergyBattle {
    std::unique_ptr<TestWorld> world;

    explicit EnergyBattle(std::vector<pb::Options::Set> sets) {
        world = std::make_unique<TestWorld>(TestWorld::battle(std::move(sets)));
        for (const char* c : {"RUSHController", "DMController"})
            if (pb::SceneObject* o = world->scene().find(c)) o->setActive(false);
        world->step(0.1);
    }
    static EnergyBattle campaign(int level, int bus = 0) {
        return EnergyBattle({{"currentMode", std::string("Campaign")},
                             {"currentLevel", level},
                             {"currentModel", bus}});
    }

    TestWorld& w() { return *world; }
    pb::Scene& scene() { return world->scene(); }
    pb::SelectItem& item() {
        for (pb::SceneObject* root : scene().roots())
            if (auto* i = root->getInChildren<pb::SelectItem>(true)) return *i;
        throw std::runtime_error("no sputnik button");
    }
    pb::SelectAbility& ability(int slot) {
        pb::SceneObject* o = scene().find("ItemAbility" + std::to_string(slot));
        if (!o || !o->get<pb::SelectAbility>()) throw std::runtime_error("no ability button");
        return *o->get<pb::SelectAbility>();
    }
    // Swaps the bus's own ability component for a recording one.
    RecordingAbilities& recordAbilities(bool succeed = true) {
        pb::SceneObject& bus = world->tagged("BUS");
        for (auto* c : bus.getAll<pb::IAbility>())
            if (auto* component = dynamic_cast<pb::Component*>(c)) scene().destroy(component);
        world->frames(1);
        auto& r = bus.add<RecordingAbilities>();
        r.succeed = succeed;
        return r;
    }
    // Presses a control and lets the press arrive.
    void press(const std::string& control) {
        world->click(control);
        world->frames(2);
    }
};

}  // namespace pbtest
