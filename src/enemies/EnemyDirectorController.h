#pragma once

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/physics/LayerMask.h"

namespace pb {

// The Director: the boss, the school director riding a tank; one at a time.
// The tank drives in from the left, looks ahead with a ray for a school,
// stops `distance` from it and shells it every 1.5 seconds. It takes `lives`
// counted hits (none within half a second of the last), grinds whatever it
// touches, and dies in a chain of explosions that releases two enemies and
// throws out its driver.
class EnemyDirectorController : public Enemy {
  public:
    ObjectRef pointForRising;  // its height above the ground line decides the speed
    float distanceForRising = 0;
    ObjectRef director;  // the driver, with a body
    std::vector<ObjectRef> tankParts;
    std::string enemy1Prefab, enemy2Prefab;
    std::string particleSmall, particleBig, particleOnDestroyDirector;
    float distance = 3.5f;  // how near a school must be, in x, to be shelled
    int lives = 6;
    ObjectRef fillImage;  // the bar's fill; its parent is the bar
    std::string particleOnSchool;
    ObjectRef pointForSmoke;  // the gun's muzzle
    std::string particleSmoke;
    Vec3 pointOfDamage;
    static EnemyDirectorController* instance;
    int initalLives = 0;
    bool finishedDamaging = true;
    RoutineId routine{};
    bool allowedToHit = true;
    RoutineId routineHitting{};

    ~EnemyDirectorController() override;

    void setTargetToDamage(SceneObject* value) override;
    void onCreate() override;
    void onStart() override;
    void contactStep(Collider& other) override;
    void Run(float speed) override;
    void onFrame() override;
    void stopDamaging() override;
    void winAnimation() override;
    void Die(bool Impact, bool Blood, bool Stamp) override;
    // The bus crashing into the tank does not destroy it.
    void DieAnyway() override {}

    Routine IAttack();
    Routine IHitCooldown();
    Routine IDeath();

    static constexpr float kAimSeconds = 0.25f, kReloadSeconds = 1.25f;
    static constexpr float kProtectSeconds = 0.5f;
    static constexpr float kFast = 2, kSlow = 0.3f, kRiseThreshold = 0.3f;
    static constexpr float kSideSchoolDistance = 5.5f;
    static constexpr float kStartShiftX = -0.8f, kStartShiftY = 0.3f;
    static constexpr float kGrind = 1;

  private:
    uint64_t grindStep_ = 0;
    std::vector<ObjectRef> ground_;  // ground this physics step
    LayerMask schoolMask_ = LayerMask::all(), groundMask_ = LayerMask::all();
};

}  // namespace pb
