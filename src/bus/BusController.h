#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "prefs/PrefKeys.h"
#include "state/IBusControls.h"

namespace pb {

class Animator;
class Text;
class UiImage;

// The player's bus in battle: health, speed, reload time and blast radius from
// the chosen bus's upgrade levels; the health display; damage, the second
// chance, death and revival; and the shot of the bus's weapon.
class BusController : public Component, public IBusControls {
  public:
    enum class Weapons { Bomb = 0, Lasers = 1, ToyGun = 2, Dynamite = 3, Blasters = 4 };

    // Scene data.
    Weapons CurrentWeapon = Weapons::Bomb;
    ObjectRef bombManager, lasersManager, toyGunManager, dynamiteManager, blastersManager;
    ObjectRef Characters;         // the figures; their animator fires the shot gestures
    std::string particleOnDeath;  // template spawned where the bus dies
    float MinHealth = 500;
    float MinSpeed = 4;
    float MinShootDelay = 1.5f;
    float MinBlastRadius = 0.7f;  // kept for the templates; the formulas do not use it
    int busIndex = 0;             // which of the five buses this is: its upgrade keys
    int MaxUpgradeLevel = 25;     // stored upgrade levels are read within 0 to this

    // Found when created.
    ObjectRef player;
    Ref<UiImage> sliderHP;
    Ref<Text> BusHP;
    ObjectRef cameraFollow;

    float cooldown = 0;
    float Health = 0, MaxHealth = 0;
    float Speed = 0;
    float ShootDelay = 0;
    float BlastRadius = 0;
    bool CanBeDamaged = true;
    bool dead = false;  // DeathActions has run

    static inline bool AbleToShoot = true;
    static inline int TimesShooted = 0;
    static inline int currentMultiKillCount = 0;
    static inline int MaxMultiKillCount = 0;
    static inline bool agreedToWatchAd = false;

    void onCreate() override;
    void onFrame() override;

    void takeDamage(float amount);
    void Revive();
    void DeathActions();
    // The end of a won battle: no more shots.
    void DisableBusControls() override { setEnabled(false); }

    // The ammunition rule: whether a shot may be fired now.
    static bool ammunitionAllows();
    // The stored level of one of this bus's upgrades (keys::busHEALTH and
    // the others), within 0 and MaxUpgradeLevel.
    int upgradeLevel(const IntKey& parameter) const;
    // The upgrade-level formulas, also used by the shop's stat panels.
    static float healthFor(float minHealth, int level) { return minHealth + level * 20.f; }
    static float speedFor(float minSpeed, int level) { return minSpeed + level * 0.06f; }
    static float shootDelayFor(float minShootDelay, int level) {
        return 4 - (minShootDelay + level * 0.028f);
    }
    static float blastRadiusFor(int level) { return 0.6f + level * 0.02f; }

  private:
    void showHealth();
    void shoot();
    void fireWeapon(int alteration);
    // The energy a shot of this weapon and alteration takes from the count.
    static int energyCost(bool longLaser);
    void CompleteActionsAfterFiring();
    Animator* charactersAnimator() const;
    Ref<Animator> animator_;
};

}  // namespace pb
