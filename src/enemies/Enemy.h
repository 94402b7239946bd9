#pragma once

#include <string>
#include <utility>
#include <vector>

#include "enemies/IDieable.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Color.h"
#include "state/IBattleEnemy.h"

namespace pb {

class Animator;
class CheckCollision;
class SpriteRenderer;

// The behaviour every enemy kind shares, on the enemy's logic object (the
// first child of its root, tagged "logic", on the physics layer "ENEMY"):
// walking along its own x axis, hitting the first damageable thing its reach
// trigger touches, slowing down or freezing on request, and turning its death
// into coins, counters and experience. The kinds are subclasses that replace
// some of the virtual steps below.
//
// A spawner makes an enemy by spawning its template ("EnemyStandart",
// "SchoolBoy", "SchoolBoyFat", ...) at an edge; at the right edge it appends
// "Right" to the root's name and turns the root half a turn about y, so that
// the enemy walks left. Weapons kill it with Die(Impact, Blood, Stamp) after
// checking IsDead().
class Enemy : public Component, public IDieable, public IBattleEnemy {
  public:
    // ---- template data, in declaration order -------------------------------
    bool isMenuScene = false;  // shown outside the battle: no rewards, no counters
    int rewardForKilling = 0;  // coins
    float damage = 0;          // one hit
    bool ableToRun = true;     // walks every frame while set
    bool ableToDamage = true;  // may take a new target
    float cooldownTime = 1;    // seconds between hits
    ObjectRef shake;           // the descendant named "shake", found at creation
    float initialSpeed = 0;    // the walking speed chosen at creation
    float cooldown = 0;        // seconds left until the next hit may land
    ObjectRef targetToDamage;
    float speed = 1;         // world units per second; the template's value before creation
    bool IsFreezed = false;  // the slow-down routine runs
    bool isDead = false;
    bool isDamaging = false;  // standing at a target and hitting it
    bool isDamageIncreased = false;

    // ---- the overridable steps, in slot order ------------------------------
    bool IsDead() const override { return isDead; }
    // True runs the death bookkeeping (coins, counters, experience, sound).
    void setIsDead(bool value) override;
    virtual SceneObject* TargetToDamage() const { return targetToDamage.get(); }
    virtual void setTargetToDamage(SceneObject* value);
    // Slows a walking enemy by `value`, or freezes a hitting one, for 5 seconds;
    // never twice at once.
    virtual void DecreaseSpeed(float value);
    // Every physics step while the reach trigger touches `other`.
    virtual void contactStep(Collider& other);
    void onCreate() override;  // the creation step
    void onFrame() override;   // the frame step
    // Moves the root along its own x axis.
    virtual void Run(float speed);
    // Stops for good and plays the victory animation.
    void winAnimation() override;
    // Leaves the target and walks on.
    virtual void stopDamaging();
    // Kills the enemy: the rag doll, then by the flags a kick of the torso,
    // blood from the joints and a stamp on the scenery. Does nothing when dead.
    void Die(bool Impact, bool Blood, bool Stamp) override;

    // The bus crashed into the enemy with its body. Most kinds simply die with
    // every extra; the ones that count hits die whatever their count.
    virtual void DieAnyway() { Die(true, true, true); }

    // Doubles `damage` for 6 seconds.
    bool IsDamageIncreased() const { return isDamageIncreased; }
    void setIsDamageIncreased(bool value);

    // The enemy's centre: the object with CheckCollision under the root.
    Transform* CenterOfEnemy() const;
    // That centre's object while the enemy lives, else nullptr.
    SceneObject* aliveCentre() const override;
    // The root object (the parent of the logic object).
    SceneObject* mainObject() const;
    // The animation controller on the root.
    Animator* animator() const;

    // The engine's hook for the contact step.
    void onTriggerStay(Collider& other) override { contactStep(other); }

    // The timed routines, available to the kinds.
    Routine IDecreaseSpeed(float value);
    Routine IIncreaseDamage();

    // The frozen look.
    static constexpr Color kFrozenTint{0, 1, 1, 1};
    static constexpr float kSlowSeconds = 5;
    static constexpr float kBoostSeconds = 6;
    static constexpr int kDeathmatchCap = 8;
    static constexpr int kXpForKill = 5;
    static constexpr int kKillerAt = 1000;

  protected:
    // Step 3 of the frame step, for the kinds that add a sound to each hit.
    virtual void playHitSound() {}
    // Spawns a copy of the "shake" object, gone at the end of the frame.
    void runShake();
    // Every sprite under the root, hidden ones included.
    std::vector<SpriteRenderer*> sprites() const;
    static void play(const std::string& sound);

  private:
    std::vector<std::pair<Ref<SpriteRenderer>, Color>> frozenColours_;
    // The centre is asked for every frame (camera, pilot, schools); the
    // search through the whole skeleton is done once.
    mutable Ref<CheckCollision> centre_;
};

}  // namespace pb
