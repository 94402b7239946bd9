#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The grenade launcher of bus 4. For now it serves the bus shown in the main
// menu: a volley is four blasts of radius 2 under the launcher, a quarter of
// a second apart, each pushed randomly left or right. The battle's grenades
// (bodies, the shared explosion, the alterations) build on this.
class Blasters : public Component {
  public:
    // Scene data.
    std::string explosion = "BombExplosion";  // what a grenade looks like going off
    ObjectRef Bus;
    float fallDistance = 2.2f;  // how far under the launcher a grenade lands
    float explosionRadius = 2;  // every menu grenade's
    int number = 0;             // grenades thrown

    void Shoot();
    // A sideways push: 2.5 to 5 either way.
    static float GetX();

  private:
    Routine IShoot();
    void ShootGrenade(float push);
};

}  // namespace pb
