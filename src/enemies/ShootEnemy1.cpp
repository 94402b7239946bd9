/*
 * Looks for a target around the enemy's root on each frame and then takes one of two paths: it
 * stands, swaps its arms, turns the hips and shoots, or notFiring puts the walking state back.
 * Both paths write to the same controller, found through `logic` at the start, and without it a
 * frame does nothing. The walking direction is read from the root's name and decides both what
 * counts as ahead and how the hips turn.
 */
#include "enemies/ShootEnemy1.h"

#include <cmath>
#include <limits>

#include "enemies/EnemyBigController.h"
#include "enemies/Minigun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Other objects may share a school's layer, so schools are picked out of the query by exact name.
bool isSchoolName(const std::string& n) {
    return n == "Left" || n == "Center" || n == "Right";
}

}  // namespace

void ShootEnemy1::onStart() {
    bus = scene().findWithTag("BUS");
    if (!bus && !PlayerController::Lost) Log::error("BUS WAS NOT FOUND! ");
    Enemy* l = logic.get();
    enemyController = l ? l->object().get<EnemyBigController>() : nullptr;
    if (!enemyController) Log::error("LOGIC (EnemyBigController) WAS NOT FOUND! ");
    startRotation = transform().localEuler().z;
    // Drawn for each enemy, replacing the defaults of both fields: 1 to 2 units ahead, within a
    // range of 3 to 5.
    difference = Random::range(kDifferenceMin, kDifferenceMax);
    radius = Random::range(kRadiusMin, kRadiusMax);
    // Has to follow the search for the bus, whose colliders supply part of the mask.
    mask_ = targetLayers();
}

bool ShootEnemy1::fromRight() const {
    const SceneObject* root = mainObject.get();
    return root && root->name.find("Right") != std::string::npos;
}

// The distance is signed and runs along x, so a target behind the enemy comes out negative and
// fails. From the right, with the root at 8 and `difference` at 1.5, a target at 6 passes (8 - 6 =
// 2) and one at 7 does not.
bool ShootEnemy1::FarEnoughAhead(const SceneObject& target) const {
    float tx = target.transform().position().x;
    if (fromRight()) {
        const SceneObject* root = mainObject.get();
        float rx = root ? root->transform().position().x : transform().position().x;
        return rx - tx > difference;
    }
    return tx - transform().position().x > difference;
}

LayerMask ShootEnemy1::targetLayers() const {
    // Only the layers a target can be on: the query would otherwise list
    // every part of every enemy walking by.
    LayerMask mask = LayerMask::none();
    // Child colliders can be on other layers than the bus itself, so each one adds its own.
    if (SceneObject* b = bus.get())
        for (Collider* c : b->getAllInChildren<Collider>())
            mask = mask.with(c->layer());
    for (SceneObject* school : scene().findAllWithTag("school"))
        mask = mask.with(school->layer());
    return mask;
}

SceneObject* ShootEnemy1::RequiredTarget() {
    collisionsToShow.clear();
    PhysicsWorld* world = PhysicsWorld::find(engine());
    SceneObject* root = mainObject.get();
    if (!world || !root) return nullptr;
    // A mask that came out empty is built again on each call, until a bus collider or a school
    // gives it a layer.
    if (mask_ == LayerMask::none()) mask_ = targetLayers();
    if (mask_ == LayerMask::none()) return nullptr;
    SceneObject* b = bus.get();
    collisionsToShow = world->overlapCircle(root->transform().position2D(), radius, mask_);
    // The bus goes before any school, but only when it is far enough ahead; otherwise the search
    // falls through to the schools.
    if (!PlayerController::Lost && b && b->name == "BUS") {
        for (Collider* c : collisionsToShow) {
            Body* body = c->attachedBody();
            if ((&c->object() == b || (body && &body->object() == b)) && FarEnoughAhead(*b))
                return b;
        }
    }
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    Vec2 hips = transform().position2D();
    for (Collider* c : collisionsToShow) {
        SceneObject& o = c->object();
        if (!isSchoolName(o.name)) continue;
        Vec2 d = o.transform().position2D() - hips;
        // Squared distances sort in the same order as real ones, so no square root is needed.
        float d2 = d.x * d.x + d.y * d.y;
        if (d2 < best) {
            best = d2;
            nearest = &o;
        }
    }
    return nearest;
}

void ShootEnemy1::onFrame() {
    EnemyBigController* e = enemyController.get();
    if (!e) return;
    SceneObject* target = e->isDead ? nullptr : RequiredTarget();
    // The null test has to stand before FarEnoughAhead, which dereferences the target.
    // RequiredTarget returns the nearest school without checking that it is ahead, so that is
    // settled here: if the nearest one is too close or behind, the enemy holds its fire.
    if (e->isDead || !target || PlayerController::Lost || isFrozen || e->IsFreezed ||
        !FarEnoughAhead(*target)) {
        notFiring();
        return;
    }
    firing_ = true;
    e->speed = 0;
    // notFiring makes the same two calls with the opposite second values, which swaps the faces
    // back.
    e->SetAlpha(false, true);
    e->SetAlpha(true, false);
    e->isDamaging = true;
    if (target->name != "BUS") e->setPartOfSchool(target);
    if (SceneObject* root = mainObject.get()) {
        if (auto* a = root->get<Animator>()) a->setEnabled(false);
        // Starting the clips only when they are idle keeps them from beginning again on every
        // frame.
        if (auto* clips = root->get<ClipPlayer>())
            if (!clips->isPlaying()) clips->play();
    }
    // The walking arms make way for the arms that hold the gun up.
    for (ObjectRef* arm : {&leftArm, &rightArm})
        if (SceneObject* o = arm->get()) o->setActive(false);
    if (SceneObject* o = aimArms.get()) o->setActive(true);
    aimAt(*target);
    if (SceneObject* g = minigun.get())
        if (auto* gun = g->get<Minigun>()) gun->Shoot();
}

void ShootEnemy1::onDisable() {
    firing_ = false;
    EnemyBigController* e = enemyController.get();
    if (e && e->isDead) e->SetAlpha(false, false);
}

void ShootEnemy1::aimAt(const SceneObject& target) {
    Vec2 hips = transform().position2D();
    Vec2 t = target.transform().position2D();
    // The hips' rest pose points the gun down their own y axis, so turning
    // them by 90 degrees past the target's bearing lays the barrel on it.
    // Turns are in the root's own frame: from the right edge it is mirrored.
    float z;
    // A target 3 units ahead and 3 below gives 45 degrees from either side. From the right v is
    // (3, 3), so z = 90 - 45; from the left it is (3, -3), so z = 90 + (-45).
    if (fromRight()) {
        Vec2 v = hips - t;
        z = 90 - std::atan2(v.y, v.x) * kRadToDeg;
    } else {
        Vec2 v = t - hips;
        z = 90 + std::atan2(v.y, v.x) * kRadToDeg;
    }
    // What the parts between the root and the hips are turned by already.
    float above = 0;
    SceneObject* root = mainObject.get();
    // Parents' turns add to the local one, so they are summed and taken off: for 90 degrees under
    // a parent turned by 10, the hips get 80.
    for (SceneObject* p = object().parent(); p && p != root; p = p->parent())
        above += p->transform().localEuler().z;
    transform().setLocalRotationZ(z - above);
}

// Relies on onFrame having checked the controller, which is used here without a null test.
void ShootEnemy1::notFiring() {
    EnemyBigController* e = enemyController.get();
    firing_ = false;
    e->SetAlpha(true, true);
    e->SetAlpha(false, false);
    SceneObject* root = mainObject.get();
    Animator* a = root ? root->get<Animator>() : nullptr;
    ClipPlayer* clips = root ? root->get<ClipPlayer>() : nullptr;
    // A lost battle, death or a freeze keeps the enemy standing with its animator off; in the
    // remaining cases, such as having no target, it walks on at its initial speed.
    if (PlayerController::Lost || e->isDead || isFrozen || e->IsFreezed) {
        e->speed = 0;
        if (a) a->setEnabled(false);
    } else {
        e->isDamaging = false;
        e->speed = e->initialSpeed;
        if (a) a->setEnabled(true);
    }
    if (clips && clips->isPlaying()) clips->stop();
    // What follows restores the walking pose, which a dead enemy must not take up again.
    if (e->isDead) return;
    for (ObjectRef* arm : {&leftArm, &rightArm})
        if (SceneObject* o = arm->get()) o->setActive(true);
    if (SceneObject* o = aimArms.get()) o->setActive(false);
    transform().setLocalRotationZ(startRotation);
}

}  // namespace pb
