#include "enemies/Minigun.h"

#include "platform/engine/Engine.h"
#include "services/AudioManager.h"

namespace pb {

void Minigun::onFrame() {
    cooldown -= gameClock().deltaTime();
}

void Minigun::Shoot() {
    if (cooldown > 0) return;
    cooldown = ShootDelay;
    ++shots_;
    AudioManager::play("Minigun");
    // The bullet and the flash leave along the barrel as the world sees it,
    // whichever way the Big enemy is turned.
    Vec3 at = transform().position();
    Vec3 euler{0, 0, transform().rotation2D()};
    if (!BulletPrefab.empty()) engine().templates().spawn(BulletPrefab, at, euler);
    if (!MuzzleFlashPrefab.empty()) engine().templates().spawn(MuzzleFlashPrefab, at, euler);
}

}  // namespace pb
