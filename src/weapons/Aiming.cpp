/*
 * Aim starts the chase: it draws a speed, claims the nearest free enemy and puts a marker on it.
 * From then on onFrame steers towards that enemy, or lets the toy drop when there is none. The
 * claim is written into the enemy's name, where the other toys look for it, so onDestroy has to
 * restore the name before a living enemy can be picked again.
 */
#include "weapons/Aiming.h"

#include <algorithm>
#include <limits>

#include "enemies/CheckCollision.h"
#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Body.h"

namespace pb {
namespace {

bool hasMark(const SceneObject& o) {
    return o.name.find(Aiming::kMark) != std::string::npos;
}

// The Enemy component is looked for on the root's first child only; a root without it is passed
// over as a target.
Enemy* logicOf(const SceneObject& root) {
    SceneObject* first = root.child(0);
    return first ? first->get<Enemy>() : nullptr;
}

}  // namespace

void Aiming::Aim() {
    // A second run would claim another enemy and overwrite the saved name of the first, which
    // could then not be restored.
    if (isAiming) return;
    startPointX = transform().position().x;
    speed = Random::range(kSpeedMin, kSpeedMax);
    isAiming = true;
    target = getClosestEnemy();
    SceneObject* centre = targetCenter.get();
    if (target && centre && !AimTargetPrefab.empty())
        currentAimTarget =
            engine().templates().spawn(AimTargetPrefab, centre->transform().position(), {}, centre);
}

SceneObject* Aiming::getClosestEnemy() {
    Vec2 here = transform().position2D();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (SceneObject* root : scene().findAllWithTag("Enemy")) {
        if (root->destroyPending() || hasMark(*root)) continue;
        Enemy* logic = logicOf(*root);
        if (!logic || logic->isDead) continue;
        float d = (root->transform().position2D() - here).length();
        if (d < bestDistance) {
            bestDistance = d;
            best = root;
        }
    }
    if (!best) return nullptr;
    // Saved before the mark is appended, because onDestroy puts this name back.
    nameBefore = best->name;
    best->name += kMark;
    if (auto* check = best->getInChildren<CheckCollision>(true)) targetCenter = &check->object();
    return best;
}

void Aiming::onFrame() {
    if (!isAiming) return;
    Body* body = object().get<Body>();
    SceneObject* chased = target.get();
    if (chased && !chased->destroyPending()) {
        if (body) body->setGravityScale(0);
        // Straight at it, never past it. It flies by its body's velocity,
        // so that it meets the enemy as hard as it flies.
        Vec2 to = chased->transform().position2D() - transform().position2D();
        float dt = engine().clock().deltaTime();
        float length = to.length();
        // Keeps both divisions below away from zero.
        if (length > 1e-4f && dt > 0) {
            // Slows the last step so that it ends on the target: with 0.03 units left and a frame
            // of 0.02 seconds, v is 1.5 even when speed is 3.
            float v = std::min(speed, length / dt);
            Vec2 velocity = to * (v / length);
            if (body)
                body->setVelocity(velocity);
            else
                transform().translateWorld({velocity * dt, 0});
        }
    } else if (body) {
        body->setGravityScale(kDropGravity);
    }
    face();
}

// The two toys turn in opposite cases: a BlueBird when it is left of its starting x, a Chicken
// when it is right of it. Toys with neither name keep their rotation.
void Aiming::face() {
    float x = transform().position().x;
    bool bird = object().name.find("BlueBird") != std::string::npos;
    bool chicken = object().name.find("Chicken") != std::string::npos;
    if (!bird && !chicken) return;
    bool turned = bird ? x < startPointX : x > startPointX;
    Vec3 e = transform().localEuler();
    transform().setLocalEuler({e.x, turned ? 180.f : 0.f, 0});
}

void Aiming::onDestroy() {
    SceneObject* chased = target.get();
    if (!chased || chased->destroyPending()) return;
    // A dead enemy keeps its mark, so no toy ever picks it again.
    Enemy* logic = logicOf(*chased);
    if (!logic || !logic->isDead) chased->name = nameBefore;
    if (SceneObject* marker = currentAimTarget.get()) scene().destroy(marker);
}

}  // namespace pb
