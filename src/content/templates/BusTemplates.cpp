#include "content/templates/BusTemplates.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "bus/BusController.h"
#include "bus/ParachuteRopes.h"
#include "content/templates/WeaponTemplates.h"
#include "platform/device/Paths.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Layout.h"

namespace pb {
namespace {

struct BusData {
    std::string layout;
    BusController::Weapons weapon = BusController::Weapons::Bomb;
    float minHealth = 500, minSpeed = 4, minShootDelay = 1.5f, minBlastRadius = 0.7f;
};

struct BusPhysics {
    float busMass = 1, parachuteMass = 1;
    Vec2 busSize{2.5f, 1.15f}, canopySize{2.3f, 0.8f}, canopyOffset{0, 0.45f};
    float swingLimit = 14, swingFriction = 0.6f, busAngularDamping = 2.5f;
};

struct BusTable {
    std::vector<BusData> buses;
    BusPhysics physics;
    int maxUpgradeLevel = 25;
};

Vec2 vec2(const nlohmann::json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() != 2) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}

BusTable loadTable() {
    BusTable t;
    auto path = assetPath("data/buses.json");
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        Log::error("Cannot read the bus table " + path);
    } else {
        try {
            static const std::map<std::string, BusController::Weapons> weapons = {
                {"Bomb", BusController::Weapons::Bomb},
                {"Lasers", BusController::Weapons::Lasers},
                {"ToyGun", BusController::Weapons::ToyGun},
                {"Dynamite", BusController::Weapons::Dynamite},
                {"Blasters", BusController::Weapons::Blasters}};
            for (const auto& b : doc.at("buses")) {
                BusData d;
                d.layout = b.at("layout").get<std::string>();
                d.weapon = weapons.at(b.at("weapon").get<std::string>());
                d.minHealth = b.value("MinHealth", d.minHealth);
                d.minSpeed = b.value("MinSpeed", d.minSpeed);
                d.minShootDelay = b.value("MinShootDelay", d.minShootDelay);
                d.minBlastRadius = b.value("MinBlastRadius", d.minBlastRadius);
                t.buses.push_back(d);
            }
            t.maxUpgradeLevel = doc.value("maxUpgradeLevel", t.maxUpgradeLevel);
            const auto& p = doc.value("physics", nlohmann::json::object());
            t.physics.busMass = p.value("busMass", t.physics.busMass);
            t.physics.parachuteMass = p.value("parachuteMass", t.physics.parachuteMass);
            t.physics.busSize = vec2(p.value("busSize", nlohmann::json()), t.physics.busSize);
            t.physics.canopySize =
                vec2(p.value("canopySize", nlohmann::json()), t.physics.canopySize);
            t.physics.canopyOffset =
                vec2(p.value("canopyOffset", nlohmann::json()), t.physics.canopyOffset);
            t.physics.swingLimit = p.value("swingLimit", t.physics.swingLimit);
            t.physics.swingFriction = p.value("swingFriction", t.physics.swingFriction);
            t.physics.busAngularDamping = p.value("busAngularDamping", t.physics.busAngularDamping);
        } catch (const std::exception& e) {
            Log::error("The bus table " + path + " is malformed: " + e.what());
        }
    }
    // Five buses always exist: the shop and the set-up index them.
    while (t.buses.size() < 5) {
        BusData d;
        d.layout = "bus-" + std::to_string(t.buses.size());
        t.buses.push_back(d);
    }
    return t;
}

// The driver waves his arm for every shot and cheers when the battle ends.
std::shared_ptr<AnimatorController> driverController() {
    static std::shared_ptr<AnimatorController> shared = [] {
        auto c = std::make_shared<AnimatorController>();
        const char* triggers[] = {"IsFiringBomb",   "IsFiringLasers",   "IsFiringLasersLong",
                                  "IsFiringToygun", "IsFiringBlasters", "IsFinished"};
        for (const char* t : triggers)
            c->trigger(t);
        auto idle = std::make_shared<AnimationClip>("Idle", 2.4f, true);
        idle->curve("DriverTorso", AnimationClip::Property::RotationZ,
                    {{0, 0}, {1.2f, 2.5f}, {2.4f, 0}}, AnimationClip::Interpolation::Smooth);
        idle->curve("DriverTorso/DriverArm", AnimationClip::Property::RotationZ,
                    {{0, 0}, {2.4f, 0}});
        auto fire = [](const char* name, float length, float raise) {
            auto clip = std::make_shared<AnimationClip>(name, length, false);
            clip->curve("DriverTorso/DriverArm", AnimationClip::Property::RotationZ,
                        {{0, 0}, {length * 0.25f, raise}, {length * 0.7f, raise}, {length, 0}},
                        AnimationClip::Interpolation::Smooth);
            clip->curve("DriverTorso", AnimationClip::Property::RotationZ,
                        {{0, 0}, {length * 0.25f, -6}, {length, 0}},
                        AnimationClip::Interpolation::Smooth);
            return clip;
        };
        auto cheer = std::make_shared<AnimationClip>("Cheer", 0.6f, true);
        cheer->curve("DriverTorso/DriverArm", AnimationClip::Property::RotationZ,
                     {{0, 120}, {0.3f, 160}, {0.6f, 120}}, AnimationClip::Interpolation::Smooth);
        c->state("Idle", idle);
        c->state("FireDrop", fire("FireDrop", 0.45f, 140));
        c->state("FireLong", fire("FireLong", 1.2f, 150));
        c->state("FireQuick", fire("FireQuick", 0.3f, 125));
        c->state("Cheer", cheer);
        c->fromAnyState("FireDrop").whenTrigger("IsFiringBomb");
        c->fromAnyState("FireQuick").whenTrigger("IsFiringLasers");
        c->fromAnyState("FireLong").whenTrigger("IsFiringLasersLong");
        c->fromAnyState("FireQuick").whenTrigger("IsFiringToygun");
        c->fromAnyState("FireQuick").whenTrigger("IsFiringBlasters");
        c->fromAnyState("Cheer").whenTrigger("IsFinished");
        for (const char* s : {"FireDrop", "FireLong", "FireQuick"})
            c->transition(s, "Idle").afterExitTime(1);
        return c;
    }();
    return shared;
}

SceneObject& buildBus(Scene& scene, int index, const BusTable& table) {
    const BusData& data = table.buses[static_cast<size_t>(index)];
    const BusPhysics& phys = table.physics;
    int playerLayer = -1;
    if (auto* world = PhysicsWorld::current()) playerLayer = world->layers().find("Player");

    SceneObject& root = scene.create("Bus" + std::to_string(index));
    SceneObject& bus = scene.create("BUS", &root);
    bus.tag = "BUS";
    if (playerLayer >= 0) bus.setLayer(playerLayer);

    const Layout* layout = Layout::shared(data.layout);
    SceneObject* art = layout ? &layout->build(scene, &bus) : nullptr;

    // The canopy is a body of its own beside the bus, tied to it by the joint.
    SceneObject* chute = art ? art->findChild("Parachute") : nullptr;
    if (!chute) chute = &scene.create("Parachute", &bus);
    chute->setParent(&root, true);
    chute->tag = "parachute";
    if (playerLayer >= 0) chute->setLayer(playerLayer);
    auto& chuteBody = chute->add<Body>(BodyType::Dynamic);
    chuteBody.setMass(phys.parachuteMass);
    chuteBody.setGravityScale(-1);
    // Steering pushes the canopy at a point away from its centre; it must not spin.
    chuteBody.setConstraints(Body::FreezeRotation);
    chuteBody.setSleepingAllowed(false);
    auto& chuteBox = chute->add<BoxCollider>(phys.canopySize);
    chuteBox.setOffset(phys.canopyOffset);

    auto& busBody = bus.add<Body>(BodyType::Dynamic);
    busBody.setMass(phys.busMass);
    busBody.setAngularDamping(phys.busAngularDamping);
    busBody.setSleepingAllowed(false);
    bus.add<BoxCollider>(phys.busSize);
    auto& hinge = bus.add<Hinge>();
    hinge.setConnectedBody(&chuteBody);
    hinge.setAnchor(chute->transform().localPosition().xy());
    hinge.setLimits(-phys.swingLimit, phys.swingLimit);
    hinge.setUseLimits(true);
    // A motor held still is the hinge's friction: a bus let go swings out
    // once or twice and comes to rest under the canopy.
    hinge.setMotor(0, phys.swingFriction);
    hinge.setUseMotor(true);

    auto& controller = bus.add<BusController>();
    controller.CurrentWeapon = data.weapon;
    controller.MinHealth = data.minHealth;
    controller.MinSpeed = data.minSpeed;
    controller.MinShootDelay = data.minShootDelay;
    controller.MinBlastRadius = data.minBlastRadius;
    controller.busIndex = index;
    controller.MaxUpgradeLevel = table.maxUpgradeLevel;
    controller.particleOnDeath = "BusExplosion";

    if (art) {
        if (data.weapon == BusController::Weapons::Bomb)
            if (SceneObject* drop = art->findChild("Body/DropPoint")) {
                mountBomb(*drop, bus);
                controller.bombManager = drop;
            }
        if (SceneObject* characters = art->findChild("Body/Characters")) {
            characters->tag = "character";
            characters->add<Animator>().setController(driverController());
            controller.Characters = characters;
        }
        // Ropes: their top ends stay on the canopy's rim, their bottom ends
        // where the layout ties them on the bus.
        auto& ropes = bus.add<ParachuteRopes>();
        ropes.canopy = chute;
        ropes.bus = &bus;
        for (SceneObject* part : art->children()) {
            if (part->name.rfind("Rope", 0) != 0) continue;
            Vec2 top = part->transform().position2D();
            Vec2 bottom = part->transform().toWorld2D({0, -1});
            ropes.ropes.push_back(
                {part, chute->transform().toLocal2D(top), bus.transform().toLocal2D(bottom)});
        }
    }
    return root;
}

}  // namespace

void registerBusTemplates(Engine& engine) {
    static BusTable table = loadTable();
    for (int i = 0; i < 5; ++i)
        engine.templates().add("Bus" + std::to_string(i),
                               [i](Scene& s) -> SceneObject& { return buildBus(s, i, table); });
}

}  // namespace pb
