/*
 * Lays one ice object on the ground at start and slows enemies that enter the trigger until a
 * routine disables the box collider.
 */
#include "weapons/FreezeDetect.h"

#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "services/AudioManager.h"
#include "weapons/GroundLine.h"

namespace pb {

void FreezeDetect::onStart() {
    CreateNewFreeze(transform().position());
    startRoutine(DisableCollision());
}

void FreezeDetect::CreateNewFreeze(Vec3 place) {
    float height = GroundLine::heightUnder(place.xy());
    if (freezePrefab.empty()) return;
    // The ice keeps its template's rotation.
    SceneObject* ice = engine().templates().spawnAsBuilt(freezePrefab, &object());
    if (ice) ice->transform().setPosition({place.x, height, place.z});
}

Routine FreezeDetect::DisableCollision() {
    co_await wait(kFreezeSeconds);
    if (auto* box = object().get<BoxCollider>()) box->setEnabled(false);
}

void FreezeDetect::onTriggerBegin(Collider& other) {
    auto* enemy = other.object().get<Enemy>();
    // IsFreezed keeps a slowed enemy from losing another share of its reduced speed.
    if (!enemy || other.isTrigger() || enemy->IsFreezed) return;
    AudioManager::play("FreezeDeath");
    // Passes the amount to lose: speed 2 gives 1.5.
    enemy->DecreaseSpeed(kSlowShare * enemy->speed);
}

}  // namespace pb
