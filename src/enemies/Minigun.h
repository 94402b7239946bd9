#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace pb {

// The Big enemy's gun: one bullet and one muzzle flash per shot, at most one
// shot every ShootDelay seconds however often it is asked to fire.
class Minigun : public Component {
  public:
    float ShootDelay = 0.1f;        // seconds between shots
    std::string BulletPrefab;       // template of the bullet
    std::string MuzzleFlashPrefab;  // template of the flash (with the spent shells)
    float cooldown = 0;

    bool CanShoot() const { return cooldown <= 0; }
    void onFrame() override;
    // One shot, if the gun is ready.
    void Shoot();
    int shots() const { return shots_; }

  private:
    int shots_ = 0;
};

}  // namespace pb
