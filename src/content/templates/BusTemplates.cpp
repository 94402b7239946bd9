/*
 * Reads data/buses.json into one table and registers five templates that build a bus from it. The
 * builders hold the table by shared pointer, so the content kit, weapon tuning and driver
 * animation are shared between the buses they make. A build lays out the art first, then the
 * canopy body, the bus body and the hinge between them, then the controller and abilities, and
 * last the weapon, drivers and ropes, which hang on parts of the art. Without art, the bodies,
 * joint, controller and abilities are still made.
 */
#include "content/templates/BusTemplates.h"

#include <map>
#include <memory>

#include "abilities/Abilities0.h"
#include "abilities/Abilities1.h"
#include "abilities/Abilities2.h"
#include "abilities/Abilities3.h"
#include "abilities/Abilities4.h"
#include "bus/BusController.h"
#include "bus/ParachuteRopes.h"
#include "content/ContentKit.h"
#include "content/Tuning.h"
#include "content/templates/WeaponTemplates.h"
#include "content/templates/weapons/BusWeaponTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Hinge.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Layout.h"
#include "weapons/Blasters.h"
#include "weapons/Dynamite.h"
#include "weapons/Laser.h"
#include "weapons/ToyGun.h"

namespace pb {
namespace {

// The initial values double as fallbacks: loadTable passes the numbers to each read, and a bus
// added to make up five keeps them unchanged apart from its layout name.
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

// loadTable fills the buses, physics and upgrade limit but leaves the three pointers null. They
// must be set before a bus is built, because buildBus dereferences the kit and the weapon tuning.
struct BusTable {
    std::vector<BusData> buses;
    BusPhysics physics;
    int maxUpgradeLevel = 25;
    std::shared_ptr<ContentKit> kit;
    std::shared_ptr<const WeaponTuning> weapons;
    std::shared_ptr<AnimatorController> driver;
};

BusTable loadTable() {
    using R = Tuning::Range;
    // The bounds for mass and size start above zero, since neither may vanish in the physics; an
    // offset may be negative.
    constexpr R kMass{0.001, 10000}, kSize{0.01, 100}, kPlace{-100, 100};
    BusTable t;
    Tuning doc = Tuning::read("data/buses.json");
    static const std::map<std::string, BusController::Weapons> weapons = {
        {"Bomb", BusController::Weapons::Bomb},
        {"Lasers", BusController::Weapons::Lasers},
        {"ToyGun", BusController::Weapons::ToyGun},
        {"Dynamite", BusController::Weapons::Dynamite},
        {"Blasters", BusController::Weapons::Blasters}};
    for (const Tuning& b : doc.at("buses").elements()) {
        BusData d;
        // The fallback name comes from the rows read so far, so the third entry, with two already
        // stored, falls back to "bus-2".
        std::string fallback = "bus-" + std::to_string(t.buses.size());
        d.layout = b.at("layout").required(fallback).text(fallback);
        Tuning weapon = b.at("weapon");
        // An unknown weapon name is reported and leaves the Bomb that BusData starts with, so the
        // row is still kept.
        if (auto w = weapons.find(weapon.text("Bomb")); w != weapons.end())
            d.weapon = w->second;
        else
            weapon.report("is not Bomb, Lasers, ToyGun, Dynamite or Blasters", "Bomb");
        d.minHealth = b.number("MinHealth", d.minHealth, {1, 1e6});
        d.minSpeed = b.number("MinSpeed", d.minSpeed, {0, 100});
        d.minShootDelay = b.number("MinShootDelay", d.minShootDelay, {0, 60});
        d.minBlastRadius = b.number("MinBlastRadius", d.minBlastRadius, {0, 100});
        t.buses.push_back(d);
    }
    t.maxUpgradeLevel = doc.whole("maxUpgradeLevel", t.maxUpgradeLevel, 0, 1000);
    Tuning p = doc.at("physics");
    t.physics.busMass = p.number("busMass", t.physics.busMass, kMass);
    t.physics.parachuteMass = p.number("parachuteMass", t.physics.parachuteMass, kMass);
    t.physics.busSize = p.vec2("busSize", t.physics.busSize, kSize);
    t.physics.canopySize = p.vec2("canopySize", t.physics.canopySize, kSize);
    t.physics.canopyOffset = p.vec2("canopyOffset", t.physics.canopyOffset, kPlace);
    t.physics.swingLimit = p.number("swingLimit", t.physics.swingLimit, {0, 180});
    t.physics.swingFriction = p.number("swingFriction", t.physics.swingFriction, {0, 10000});
    t.physics.busAngularDamping =
        p.number("busAngularDamping", t.physics.busAngularDamping, {0, 1000});
    // Five buses always exist: the shop and the set-up index them.
    while (t.buses.size() < 5) {
        // With three entries in the file this adds "bus-3" and "bus-4". Entries past the fifth
        // stay in the table, but no template asks for them.
        BusData d;
        d.layout = "bus-" + std::to_string(t.buses.size());
        t.buses.push_back(d);
    }
    return t;
}

// The driver waves his arm for every shot and cheers when the battle ends.
std::shared_ptr<AnimatorController> driverController() {
    auto c = std::make_shared<AnimatorController>();
    // These names must match the whenTrigger calls below letter for letter.
    const char* triggers[] = {"IsFiringBomb",   "IsFiringLasers",   "IsFiringLasersLong",
                              "IsFiringToygun", "IsFiringBlasters", "IsFinished"};
    for (const char* t : triggers)
        c->trigger(t);
    auto idle = std::make_shared<AnimationClip>("Idle", 2.4f, true);
    idle->curve("DriverTorso", AnimationClip::Property::RotationZ,
                {{0, 0}, {1.2f, 2.5f}, {2.4f, 0}}, AnimationClip::Interpolation::Smooth);
    // Holds the arm at 0 through the whole loop, the same angle at which the fire clips begin and
    // end.
    idle->curve("DriverTorso/DriverArm", AnimationClip::Property::RotationZ, {{0, 0}, {2.4f, 0}});
    // The key times scale with the clip's length. For FireDrop, 0.45 long, the arm reaches 140 at
    // about 0.11, holds until about 0.32 and is back at 0 at 0.45, while the torso leans to -6 and
    // returns.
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
    // Starts and ends at 120, so the loop has no jump where it repeats.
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
    // A shot plays through once and falls back to Idle. Cheer gets no such way back, so it goes on
    // looping until another trigger fires.
    for (const char* s : {"FireDrop", "FireLong", "FireQuick"})
        c->transition(s, "Idle").afterExitTime(1);
    return c;
}

// The weapon of the toy-gun, laser, dynamite and blaster buses, on the
// parts their layouts name.
void mountOtherWeapon(SceneObject& bus, SceneObject& art, const BusData& data,
                      BusController& controller, const WeaponTuning& w) {
    using W = BusController::Weapons;
    const std::string& l = data.layout;
    // A weapon is mounted when each part it needs was found. Otherwise its manager on the
    // controller is left untouched and the bus is still built.
    switch (data.weapon) {
        case W::ToyGun: {
            SceneObject* m1 =
                layoutPart(art, "Body/ToyGunBase1/ToyGunBarrel1/Muzzle1", l, "no toys");
            SceneObject* m2 =
                layoutPart(art, "Body/ToyGunBase2/ToyGunBarrel2/Muzzle2", l, "no toys");
            if (m1 && m2) controller.toyGunManager = &mountToyGun(bus, *m1, *m2, w).object();
            break;
        }
        // Lasers need the body as well as both muzzles, so one absent part leaves the bus without
        // them.
        case W::Lasers: {
            SceneObject* body = layoutPart(art, "Body", l, "no lasers");
            SceneObject* m1 = layoutPart(art, "Body/LaserGun1/Muzzle1", l, "no lasers");
            SceneObject* m2 = layoutPart(art, "Body/LaserGun2/Muzzle2", l, "no lasers");
            if (body && m1 && m2)
                controller.lasersManager = &mountLaser(bus, *body, *m1, *m2, w).object();
            break;
        }
        case W::Dynamite:
            if (SceneObject* drop = layoutPart(art, "Body/DropPoint", l, "no dynamite"))
                controller.dynamiteManager = &mountDynamite(*drop, bus, w).object();
            break;
        case W::Blasters:
            if (SceneObject* m =
                    layoutPart(art, "Body/BlasterMount1/Blaster1/Muzzle1", l, "no grenades"))
                controller.blastersManager = &mountBlasters(*m, bus, w).object();
            break;
        // Nothing to do here: buildBus mounts the bomb itself.
        case W::Bomb:
            break;
    }
}

// The index must have a row in the table, which loadTable guarantees for 0 to 4. The result is a
// root with the bus and the canopy as separate children, each with a dynamic body of its own.
SceneObject& buildBus(Scene& scene, int index, const BusTable& table) {
    const BusData& data = table.buses[static_cast<size_t>(index)];
    const BusPhysics& phys = table.physics;
    int playerLayer = table.kit->layer("Player");

    SceneObject& root = scene.create("Bus" + std::to_string(index));
    SceneObject& bus = scene.create("BUS", &root);
    bus.tag = "BUS";
    bus.setLayer(playerLayer);

    const Layout* layout = Layout::shared(data.layout);
    SceneObject* art = layout ? &layout->build(scene, &bus) : nullptr;

    // The canopy is a body of its own beside the bus, tied to it by the joint.
    SceneObject* chute =
        art ? layoutPart(*art, "Parachute", data.layout, "a bare canopy") : nullptr;
    // An empty object stands in when the layout or its Parachute part is not found, because the
    // hinge below needs a second body in either case.
    if (!chute) chute = &scene.create("Parachute", &bus);
    // The canopy moves out from under the bus; left there, it would follow the bus's transform as
    // well as its own body.
    chute->setParent(&root, true);
    chute->tag = "parachute";
    chute->setLayer(playerLayer);
    auto& chuteBody = chute->add<Body>(BodyType::Dynamic);
    chuteBody.setMass(phys.parachuteMass);
    // Negative gravity makes the canopy pull upwards against the weight of the bus. At equal
    // masses the lift equals the weight of a bus under normal gravity.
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
    // The canopy's position under the root is used as a point in the bus's own space. That works
    // because the bus is not moved, turned or scaled relative to the root here; placing it
    // elsewhere would need a conversion.
    hinge.setAnchor(chute->transform().localPosition().xy());
    // The limit is applied to both sides, so the default of 14 allows -14 to 14.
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
    // This is the name of a template that registerEffectTemplates adds, so the two spellings must
    // agree.
    controller.particleOnDeath = "BusExplosion";
    // Each bus performs its own three abilities.
    switch (index) {
        case 0:
            bus.add<Abilities0>();
            break;
        case 1:
            bus.add<Abilities1>();
            break;
        case 2:
            bus.add<Abilities2>();
            break;
        case 3:
            bus.add<Abilities3>();
            break;
        // Index 4 lands here, the last one that registerBusTemplates asks for.
        default:
            bus.add<Abilities4>();
            break;
    }

    if (art) {
        if (data.weapon == BusController::Weapons::Bomb)
            if (SceneObject* drop = layoutPart(*art, "Body/DropPoint", data.layout, "no bombs")) {
                // For bombs the drop point itself becomes the manager, whereas the other weapons
                // hand over the object returned by their mount function.
                mountBomb(*drop, bus, *table.weapons);
                controller.bombManager = drop;
            }
        // Does nothing for a bomb bus, so it can be called whatever the weapon is.
        mountOtherWeapon(bus, *art, data, controller, *table.weapons);
        if (SceneObject* characters =
                layoutPart(*art, "Body/Characters", data.layout, "no drivers")) {
            characters->tag = "character";
            characters->add<Animator>().setController(table.driver);
            controller.Characters = characters;
        }
        // Ropes: their top ends stay on the canopy's rim, their bottom ends
        // where the layout ties them on the bus.
        auto& ropes = bus.add<ParachuteRopes>();
        ropes.canopy = chute;
        ropes.bus = &bus;
        for (SceneObject* part : art->children()) {
            // Matches at position 0, so "Rope1" counts and "TopRope" does not; the loop looks at
            // direct children of the art alone.
            if (part->name.rfind("Rope", 0) != 0) continue;
            Vec2 top = part->transform().position2D();
            // The lower end is one unit down in the rope's own space, so its scale and turn count:
            // a rope stretched to 2 in height ends two units from its top.
            Vec2 bottom = part->transform().toWorld2D({0, -1});
            // Each end is kept in the local space of the body it is tied to, so it stays on its
            // spot when the two bodies move apart. This has to come after the canopy has been
            // moved under the root.
            ropes.ropes.push_back(
                {part, chute->transform().toLocal2D(top), bus.transform().toLocal2D(bottom)});
        }
    }
    return root;
}

}  // namespace

void registerBusTemplates(Engine& engine, const std::shared_ptr<ContentKit>& kit,
                          const std::shared_ptr<const WeaponTuning>& weapons) {
    auto table = std::make_shared<BusTable>(loadTable());
    table->kit = kit;
    table->weapons = weapons;
    // One controller for every driver of this engine's buses.
    table->driver = driverController();
    // The index is captured by value and the table by shared pointer, so both outlive this
    // function for as long as the template is kept.
    for (int i = 0; i < 5; ++i)
        engine.templates().add("Bus" + std::to_string(i), [i, table](Scene& s) -> SceneObject& {
            return buildBus(s, i, *table);
        });
}

}  // namespace pb
