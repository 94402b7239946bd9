/*
 * Lights two fires when the patch starts, one on each side of the first child's position, and
 * calls Die on living IDieable objects that enter the trigger. The trigger and the fires are
 * separate: a routine later disables the box collider, while the fires stay as they are.
 */
#include "weapons/FireDetect.h"

#include "enemies/IDieable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "services/AudioManager.h"
#include "weapons/GroundLine.h"

namespace pb {
namespace {

// How far beside the spot each fire is lit, and how much smaller than its
// template each one burns.
constexpr float kNearest = 0.2f, kFarthest = 0.7f;
constexpr float kShrinkMin = 0.05f, kShrinkMax = 0.25f;

// Takes the same amount off every level, so it compounds: with all scales at 1 and by 0.2, a
// child's local scale is 0.8 and its overall scale 0.64.
void shrink(SceneObject& o, float by) {
    o.transform().setLocalScale(o.transform().localScale() - Vec3{by, by, by});
    for (SceneObject* c : o.children())
        shrink(*c, by);
}

}  // namespace

Vec3 FireDetect::firstChildPosition() const {
    SceneObject* first = object().child(0);
    return first ? first->transform().position() : transform().position();
}

void FireDetect::onStart() {
    Explode(firstChildPosition());
    startRoutine(DisableCollision());
}

void FireDetect::Explode(Vec3 place) {
    AudioManager::play("FireBurning");
    CreateNewFire(true, place);
    CreateNewFire(false, place);
}

void FireDetect::CreateNewFire(bool isRight, Vec3 place) {
    float x = isRight ? Random::range(kNearest, kFarthest) : Random::range(-kFarthest, -kNearest);
    // Measured at the fire's own x, so on sloping ground the two fires can stand at different
    // heights.
    float height = GroundLine::heightUnder({place.x + x, place.y});
    if (firePrefab.empty()) return;
    // The fire keeps its template's rotation.
    SceneObject* fire = engine().templates().spawnAsBuilt(firePrefab, &object());
    if (!fire) return;
    fire->transform().setPosition({place.x + x, height, place.z});
    shrink(*fire, Random::range(kShrinkMin, kShrinkMax));
}

Routine FireDetect::DisableCollision() {
    co_await wait(kBurnSeconds);
    if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
}

void FireDetect::onTriggerBegin(Collider& other) {
    auto* dieable = other.object().get<IDieable>();
    // The dead are skipped so that the sound and Die do not repeat for remains.
    if (!dieable || dieable->IsDead() || other.isTrigger()) return;
    AudioManager::play("FireDeath");
    dieable->Die(false, true, false);
}

}  // namespace pb
