#pragma once

#include <string>

#include "bus/IBusWeapon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace pb {

// The bomb launcher of the bomb bus: drops an ordinary bomb, a fire bomb or a
// bomb that splits into three half a second after leaving the bus. Every bomb
// leaves with the bus's motion and the bus's blast radius.
class Bomb : public Component, public IBusWeapon {
  public:
    // Template data.
    std::string bombPrefab;  // the projectile: body, sprite, first child's particles, ImpactSpawner
    ObjectRef Bus;           // the bus body with its BusController
    Vec2 regulatePos;        // the drop point, from the bus's position
    // Run time.
    ObjectRef curBomb;  // the last bomb dropped (split children are not kept)
    int number = 0;     // bombs dropped, for their names
    // Template data.
    std::string particleEffectAtSplitting;
    // Each alteration may drop a projectile that looks its own; empty ones
    // drop bombPrefab.
    std::string fireBombPrefab, splitBombPrefab, splitChildPrefab;

    // DEFAULT drops an ordinary bomb, FIRST a fire bomb, SECOND the split bomb.
    void Fire(int alteration) override;
    void Shoot();
    void ShootFire();
    void ShootSplit();
    void ShootSplit(bool isRight);
    // Splits the bomb it is given, not whichever was dropped last: a quick
    // second drop must not split the new bomb early and leave the first whole.
    Routine Splitting(ObjectRef bomb);

    static constexpr float kBombMass = 0.3f;
    static constexpr float kSplitAfter = 0.5f;
    static constexpr float kChildSideOffset = 0.3f;
    static constexpr float kChildPush = 20;
    static constexpr float kEffectBelow = 0.5f;

  private:
    void drop(const std::string& prefab);
    void splitFrom(SceneObject& parent, bool isRight);
    float blastRadius() const;
    Vec3 launcherEuler() const;
};

}  // namespace pb
