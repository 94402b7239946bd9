#pragma once

#include <string>

#include "bus/IBusWeapon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The toy-gun bus's two guns: half a second after the button each throws a
// toy (a blue bird from the first, a chicken from the second) that explodes
// where it lands. The toys are thrown apart, home on free enemies, or grow
// into a giant that blows up late and wide where nothing stands.
class ToyGun : public Component, public IBusWeapon {
  public:
    // Template data.
    std::string Bomb1, Bomb2;  // the toys of the first and the second gun
    ObjectRef point1, point2;  // the muzzles: where a toy leaves, and its rotation
    ObjectRef Bus;             // the bus body with its BusController
    // Run time.
    ObjectRef curBomb;

    // DEFAULT a toy, FIRST a homing toy, SECOND a giant toy.
    void Fire(int alteration) override;
    void Shoot();
    void ShootAiming();
    void ShootGiant();
    Routine IShoot();
    Routine IShootAiming();
    Routine IShootGiant();

    SceneObject* CreateBomb(bool first);
    SceneObject* CreateBombAiming(bool isRight);
    SceneObject* CreateBombGiant(bool first);

    static constexpr float kShotDelay = 0.5f;

  private:
    SceneObject* spawnAt(bool first);
    float blastRadius() const;
};

}  // namespace pb
