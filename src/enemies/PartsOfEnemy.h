#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class BloodPart;
class Body;
class Enemy;
class Hinge;

// The dismemberment of an enemy, on its root object. While the enemy lives its
// body parts are kinematic and follow the animation; Die turns them into a rag
// doll: the animation stops, the parts become dynamic and fall, the held
// weapon flies off, the eyes die, the logic object switches off and the
// remains vanish after a while. Blood, torn-off limbs, a kick of the torso and
// a stamp on the scenery are extras the killer asks for.
class PartsOfEnemy : public Component {
  public:
    // ---- template data, in declaration order -------------------------------
    // The body parts; the first is the torso, named "Body"; entry 10 is the
    // held weapon.
    std::vector<Ref<Body>> rbs;
    std::vector<ObjectRef> limbs;  // destroyed at death
    std::vector<Ref<BloodPart>> elementsWithBloodPart;
    ObjectRef currentEyes;  // optional
    ObjectRef deadEyes;     // optional
    ObjectRef logicObject;
    float secondsToDisappear = 8;
    bool enableBlood = true;          // copied into every BloodPart at start
    bool enableDetachingBone = true;  // copied into every BloodPart at start

    // Remembers the skeleton's joints as built (their rest pose).
    void onCreate() override;

    // ---- the overridable steps, in slot order ------------------------------
    void onStart() override;  // the start step
    virtual Routine ToDisappear();
    virtual void Die();
    virtual void ChangeLayers();

    // Every joint bleeds and tears off by its own rules, in random order.
    void RandomBloodCome();
    // A strong kick of the torso, to one side and up.
    void ImpactAdd();
    // Stamps the scenery around the enemy once.
    void MakeStamp();

    static constexpr float kPartMass = 2;
    static constexpr int kWeaponIndex = 10;
    static constexpr float kWeaponThrowTorque = 20;
    static constexpr float kWeaponThrowX = 200, kWeaponThrowY = 500;
    static constexpr int kWeaponOrderDrop = 70;
    static constexpr float kKickMinX = 2500, kKickMaxX = 3500, kKickY = 8000;

  protected:
    Enemy* enemy() const;
    bool menuScene() const;
    // The off-screen indicator goes with the enemy.
    void deleteTab();

  private:
    // A joint as the skeleton was built: its rest angle and limits, so that a
    // joint remade at death keeps its limits about the rest pose whatever pose
    // the animation left the limb in.
    struct Joint {
        Ref<Hinge> hinge;
        float restAngle = 0;
        float lower = 0, upper = 0;
    };
    void rememberJoints();
    void remakeJoints();
    // The root loses its turn; the parts keep their place on screen.
    void resetRootRotation();
    std::vector<Joint> joints_;
};

}  // namespace pb
