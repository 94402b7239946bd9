#pragma once

#include <string>

#include "bus/IBusWeapon.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "weapons/ILittleTntThrower.h"

namespace pb {

class Body;

// The dynamite bus's launcher: drops a stick that explodes like a bomb; a
// stick that throws three little TNTs out of its crater when it goes off on
// the ground; or one that comes apart in the air, half a second out, into
// five little TNTs fanning out with its motion.
class Dynamite : public Component, public IBusWeapon, public ILittleTntThrower {
  public:
    // Template data.
    std::string dynamitePrefab;
    ObjectRef Bus;
    Vec2 regulatePos;
    // Run time.
    ObjectRef curDynamite;
    int number = 0;
    // Template data.
    std::string particleEffectAtSplitting;
    std::string littleDynamitePrefab;

    // DEFAULT a stick, FIRST one with little TNTs below, SECOND the split throw.
    void Fire(int alteration) override;
    void Shoot();
    void ShootWithLittleTntsAtTheBottom();
    void ShootSplit();
    Routine Splitting(ObjectRef stick);
    void ShootSplit5();
    void Throw3LittleTnts(Vec3 place) override;

    static constexpr float kStickMass = 0.3f;
    static constexpr float kLittleMass = 0.1f;
    static constexpr float kSplitAfter = 0.5f;

  private:
    SceneObject* little(Vec2 at, const char* name, Vec2 force, const Body* carrying);
    float blastRadius() const;
    void split(SceneObject& stick);
};

}  // namespace pb
