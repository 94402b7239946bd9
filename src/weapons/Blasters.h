#pragma once

#include <string>
#include <vector>

#include "bus/IBusWeapon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The blaster bus's grenade launcher: each shot is a burst of grenades, each
// pushed randomly left or right as it leaves. Four grenades, seven in a
// quicker burst, or three green wild-fire grenades whose blasts set the
// ground alight. The shop's demo bus in the main menu fires it too: there
// every grenade has radius 2.
class Blasters : public Component, public IBusWeapon {
  public:
    // Template data.
    std::string grenadePrefab1, grenadePrefab2, grenadePrefabGreen;
    ObjectRef Bus;  // BusController in battle, BusMenu in the main menu
    // Run time.
    ObjectRef curGrenade;
    int number = 0;

    // DEFAULT a grenade burst, FIRST a bigger burst, SECOND wild fire.
    void Fire(int alteration) override;
    void Shoot();
    void ShootMore();
    void ShootWildFire();
    Routine IShoot();
    Routine IShootMore();
    Routine IShootWILDFIRE();
    void ShootGrenade();
    void ShootWildFireGrenade();
    static float GetX();

    static constexpr float kFirstAfter = 0.5f;
    static constexpr float kGrenadeMass = 0.3f;
    static constexpr float kMenuRadius = 2;

  private:
    Routine burst(bool wild, std::vector<float> intervals);
    SceneObject* thrown(const std::string& prefab, const char* name);
    float radius() const;
};

}  // namespace pb
