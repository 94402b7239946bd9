/*
 * Fills one parameter bar each frame for the bus whose upgrade page is open. The frame step finds
 * that bus's controller on a template, takes from it the base value and notes the key of the
 * stored level; share() then turns both into a fraction. OverallRating calls share() too, so it
 * sees the key and base value left by the latest frame step.
 */
#include "progression/StatsOfParameters.h"

#include <algorithm>

#include "bus/BusController.h"
#include "bus/BusManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UiImage.h"
#include "prefs/PrefKeys.h"
#include "progression/ShopRules.h"
#include "progression/UpgradeButton.h"

namespace pb {

BusController* StatsOfParameters::busOf(int index) {
    SceneObject* holder = object().scene().findWithTag("BusManager");
    BusManager* manager = holder ? holder->get<BusManager>() : nullptr;
    if (!manager) return nullptr;
    const std::string& name = manager->getBusByIndex(index);
    if (name.empty()) return nullptr;
    auto it = built_.find(name);
    // An entry whose object is gone, or was never built, is tried again.
    if (it == built_.end() || !it->second) {
        // An inactive shelf: the template is built but never comes to life.
        if (!shelf_) {
            SceneObject& shelf = object().scene().create("BusTemplates", &object());
            shelf.setActive(false);
            shelf_ = &shelf;
        }
        SceneObject* bus = engine().templates().spawnAsBuilt(name, shelf_.get());
        it = built_.insert_or_assign(name, ObjectRef(bus)).first;
    }
    SceneObject* bus = it->second.get();
    if (!bus) return nullptr;
    if (auto* c = bus->get<BusController>()) return c;
    // The search takes in inactive objects, because the template hangs under the inactive shelf.
    return bus->getInChildren<BusController>(true);
}

void StatsOfParameters::onFrame() {
    int bus = UpgradeButton::currentBusIndex;
    BusController* controller = busOf(bus);
    if (!controller) {
        Log::error("ERROR! BUSCONTROLLER WAS NOT FOUND!");
        // Leaving here keeps the previous key, base value and fill.
        return;
    }
    switch (parameter) {
        case Parameters::HEALTH:
            NameParam = shop::levelKey(bus, "HEALTH");
            InitialValueParam = controller->MinHealth;
            break;
        case Parameters::SPEED:
            NameParam = shop::levelKey(bus, "SPEED");
            InitialValueParam = controller->MinSpeed;
            break;
        case Parameters::RELOADTIME:
            NameParam = shop::levelKey(bus, "RELOADTIME");
            InitialValueParam = controller->MinShootDelay;
            break;
        case Parameters::BLASTRADIUS:
            NameParam = shop::levelKey(bus, "BLASTRADIUS");
            InitialValueParam = controller->MinBlastRadius;
            break;
        default:
            Log::error("DOES NOT ALLOW DEFAULT!");
            NameParam.clear();
            InitialValueParam = 0;
            break;
    }
    if (UiImage* bar = fillSprite.get()) bar->fillAmount = share();
}

float StatsOfParameters::share() const {
    auto stored = PrefKeys::listedInt(NameParam);
    int level = stored ? std::clamp(stored->get(), 0, shop::kTopLevel) : 0;
    // The value grows by the same step per level. With a base of 2, a step of 0.5, level 4 and a
    // maximum of 8, it is 4 and the share is 0.5.
    float v = InitialValueParam + INCREASEVALUE * static_cast<float>(level);
    // A maximum of 0 or less gives an empty bar instead of a division by it.
    return MAXVALUE > 0 ? std::clamp(v / MAXVALUE, 0.f, 1.f) : 0.f;
}

}  // namespace pb
