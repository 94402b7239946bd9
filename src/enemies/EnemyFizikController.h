#pragma once

#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/physics/LayerMask.h"

namespace pb {

class Particles;

// The physics teacher: he comes through a portal, and whenever a bomb or the
// bus comes near he escapes through a new one at the other edge, while he has
// portal uses left. Emerging, he cannot be killed. At a school or box his
// stick casts a spell that hits twice. He crashes into the bus only once his
// portals are spent.
class EnemyFizikController : public Enemy {
  public:
    int lives = 3;  // portal uses, counting the first appearance
    std::string particleEffectOnDisappear;
    ObjectRef pointForCollisions;  // the danger box's centre, with his CheckCollision
    bool appearedFistTime = false;
    std::string portalPrefab;
    ObjectRef currentPortal;
    ObjectRef magicStick;  // its first child holds six effects
    bool finishedDamaging = true;
    bool portalAnimationIsPlaying = false;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void stopDamaging() override;
    void winAnimation() override;
    void Die(bool Impact, bool Blood, bool Stamp) override;

    void SetPortal();
    Routine IAttack();
    Routine IPortal();

    int portalsOpened() const { return portalsOpened_; }

    static constexpr float kEmergeSeconds = 2.5f, kWakeSeconds = 0.01f, kJumpSeconds = 0.5f;
    static constexpr float kJumpX = 150, kJumpY = 50;
    static constexpr float kChargeSeconds = 0.5f, kSpellSeconds = 0.5f;
    static constexpr float kBetweenHitsSeconds = 1, kRestSeconds = 3;
    static constexpr float kDangerW = 2, kDangerH = 3;
    static constexpr float kRightRootShift = 3.4f, kLeftRootShift = 3.1f, kRootLift = 0.3f;

  private:
    Particles* stickEffect(size_t i) const;
    void setContactCheck(bool on);
    RoutineId attack_{};
    int portalsOpened_ = 0;
    LayerMask dangerMask_ = LayerMask::none();
};

}  // namespace pb
