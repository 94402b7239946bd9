#pragma once

#include <string>

#include "enemies/IDamageable.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace pb {

class DefectManager;

// One school building of the battle ("Left", "Center" or "Right"). Its health
// is the shared battle fraction of its name (1 full, 0 or less fallen); it
// shows it on a bar above the roof, hands every hit to its DefectManager so
// the damage shows, and collapses when the health runs out. A side school
// simply falls; the fall of the centre school ends the battle, unless the
// second chance is offered first.
class School : public Component, public IDamageable {
  public:
    // Scene data.
    std::string particleCenter;           // effect where the centre school is repaired
    std::string bloodOnDeathParticle;     // blood of the enemies the repair kills
    ObjectRef HP;                         // the bar's fill; its parent holds the bar
    std::string particleEffectOnDestroy;  // the collapse
    ObjectRef deathObject;                // the ruin shown after the collapse
    bool destroyed = false;
    ObjectRef cameraFollow;
    ObjectRef Right, Left;  // the centre school's two side schools

    // The collapse effect and the ruin appear this far below the school's
    // position.
    static constexpr float kCollapseDrop = 1.2f;
    // Health of the centre school after the second chance.
    static constexpr float kRevivedHealth = 0.8f;

    bool CanBeDamaged() const override { return canBeDamaged_; }
    void setCanBeDamaged(bool can) override { canBeDamaged_ = can; }
    void takeDamage(float amount) override;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void CheckForDeath();
    void DestroyCenter();
    void DestroyLeftOrRight();
    // The advert of the second chance was watched for the centre school.
    void ReviveSchool();

    bool isCenter() const;
    // The shared battle fraction this school's name stands for.
    float& health() const;
    // What the bar shows now, in [0, 1].
    float barFill() const;

  private:
    void showOnBar();
    // Fraction 0, the collapse effect, the ruin, bar and building hidden.
    void collapse();
    DefectManager* defects() const;
    SceneObject* secondChancePanel() const;

    bool canBeDamaged_ = true;
};

}  // namespace pb
