/*
 * Turns an already built enemy skeleton into a gunner and registers the bullet and flash his gun
 * asks for by name. finishBig hangs a pivot on the body, moves the weapon onto it and puts the
 * firing component at the muzzle. It then hands the same objects to the shooting logic, the
 * controller and the parts list, which share them by pointer. The two prefab names given to the
 * gun must match those registered in registerBigEffects.
 */
#include "content/templates/enemies/BigEnemy.h"

#include "content/ContentKit.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/EnemyBigController.h"
#include "enemies/Minigun.h"
#include "enemies/MinigunBullet.h"
#include "enemies/PartsOfEnemyBig.h"
#include "enemies/ShootEnemy1.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"

namespace pb {

// A skeleton, its Body and its right upper arm are required, and all three are checked before
// anything is created, so an early return leaves the enemy as it was. Weapon, left arm, eyes, head
// and parts list are optional.
void finishBig(BuiltEnemy& e, EnemyBigController& c) {
    auto* parts = dynamic_cast<PartsOfEnemyBig*>(e.parts);
    if (!e.skeleton) return;
    const Tuning& t = e.kind->block;
    SceneObject* body = e.skeleton->findDescendant("Body");
    SceneObject* armR = e.skeleton->findDescendant("UpperArmR");
    SceneObject* armL = e.skeleton->findDescendant("UpperArmL");
    SceneObject* weapon = e.skeleton->findDescendant("WEAPON");
    if (!body || !armR) return;
    Scene& s = e.root->scene();

    // The hips turn the gun: a pivot at the right shoulder whose own down
    // axis is the barrel, so that it aims by the bearing of its target.
    SceneObject& hips = s.create("Hips", body);
    // The arm's local position fits the pivot only while the arm hangs directly from Body, which
    // is the pivot's parent too.
    Vec3 shoulder = armR->transform().localPosition();
    hips.transform().setLocalPosition(shoulder);
    // At the default 80 the down axis (0, -1) turns to about (0.98, -0.17) in the body's axes: a
    // barrel almost level, dipping slightly.
    hips.transform().setLocalRotationZ(t.number("hipsRest", 80, {-180, 180}));
    float upper = t.number("aimUpperArm", 0.4f, {0, 5});
    float lower = t.number("aimLowerArm", 0.42f, {0, 5});
    // The arms that hold the gun up while it fires.
    SceneObject& aim = s.create("AimArms", &hips);
    // Upper arm, gun and lower arm take three orders in a row, 14, 15 and 16 by default, so the
    // gun is drawn between the two halves of the arm.
    int armOrder = 14;
    if (auto* sr = armR->get<SpriteRenderer>()) armOrder = sr->orderInLayer();
    aim.add<SpriteRenderer>("enemies/big-upper-arm").setOrderInLayer(armOrder);
    SceneObject& fore = s.create("AimLowerArm", &aim);
    fore.transform().setLocalPosition({0, -upper, 0});
    fore.add<SpriteRenderer>("enemies/big-lower-arm").setOrderInLayer(armOrder + 2);
    aim.setActive(false);
    SceneObject* muzzle = nullptr;
    if (weapon) {
        weapon->setParent(&hips, false);
        // The grip sits where the stretched arm ends, 0.82 down by default. The turn by -90 lays
        // the weapon's x axis along the pivot's down axis, so the default muzzle ends up at
        // (0.0625, -2.3825) in the pivot's space.
        weapon->transform().setLocalPosition({0, -(upper + lower), 0});
        weapon->transform().setLocalRotationZ(-90);
        if (auto* sr = weapon->get<SpriteRenderer>()) sr->setOrderInLayer(armOrder + 1);
        muzzle = &s.create("Muzzle", weapon);
        Vec2 m = t.vec2("muzzle", {1.5625f, 0.0625f}, {-10, 10});
        muzzle->transform().setLocalPosition({m.x, m.y, 0});
        auto& gun = muzzle->add<Minigun>();
        gun.ShootDelay = t.number("shootDelay", 0.1f, {0.02, 5});
        gun.BulletPrefab = "MinigunBullet";
        gun.MuzzleFlashPrefab = "MinigunMuzzleFlash";
    }

    auto& shoot = hips.add<ShootEnemy1>();
    shoot.mainObject = e.root;
    shoot.leftArm = armL;
    shoot.rightArm = armR;
    // This is the muzzle object, the one that carries the Minigun component, not the weapon; it
    // stays null when the skeleton has no weapon.
    shoot.minigun = muzzle;
    shoot.logic = &c;
    shoot.aimArms = &aim;

    c.Hips = &hips;
    c.leftArm = armL;
    c.rightArm = armR;
    c.idle = e.skeleton->findDescendant("EyesAlive");
    c.angry = e.skeleton->findDescendant("EyesAngry");
    if (parts) {
        parts->Hips = &hips;
        if (SceneObject* head = e.skeleton->findDescendant("Head")) parts->Head = head->get<Body>();
        parts->Body = body->get<pb::Body>();
        parts->Minigun = weapon;
    }
    // The recoil shakes him while the animator is off for the aim.
    auto& clips = e.root->add<ClipPlayer>();
    clips.playAutomatically = false;
    clips.addClip(e.kit->clip("EnemyBig", t.text("fireClip", "minigunRecoil"),
                              t.number("fireClipSeconds", 0.3f, {0.05, 10}), true));
}

void registerBigEffects(Engine& engine, const std::shared_ptr<EnemyKit>& kit) {
    Templates& t = engine.templates();
    // The lambda's own shared pointer keeps the kit alive for as long as the template is held, and
    // the tuning is looked up again for each bullet built.
    t.add("MinigunBullet", [kit](Scene& s) -> SceneObject& {
        const Tuning& b = kit->tuning().kind("EnemyBig").block.at("bullet");
        // Named for what it is: the defence boxes know minigun fire by it.
        // Bombs pass through it, or a stream of bullets would shield him.
        SceneObject& o = s.create("MINIGUN");
        o.setLayer(kit->content().layer("IgnorePlayerAndEnemyAndBomb"));
        o.add<SpriteRenderer>("weapons/minigun-bullet").setOrderInLayer(600);
        auto& body = o.add<Body>(BodyType::Kinematic);
        (void)body;
        o.add<BoxCollider>(Vec2{0.3f, 0.08f}).setTrigger(true);
        auto& bullet = o.add<MinigunBullet>();
        bullet.speed = b.number("speed", 22, {0.1, 200});
        bullet.lifetime = b.number("lifetime", 0.35f, {0.01, 10});
        return o;
    });
    t.add("MinigunMuzzleFlash", [kit](Scene& s) -> SceneObject& {
        return kit->content().particles().spawn(s, "MinigunMuzzleFlash");
    });
}

}  // namespace pb
