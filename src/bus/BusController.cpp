#include "bus/BusController.h"

#include <algorithm>
#include <cstdio>

#include "abilities/sputnikCount.h"
#include "bus/FireButton.h"
#include "enemies/Enemy.h"
#include "levels/SecondChanceButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "services/AudioManager.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "weapons/Blasters.h"
#include "weapons/Bomb.h"
#include "weapons/Dynamite.h"
#include "weapons/Laser.h"
#include "weapons/ToyGun.h"

namespace pb {
namespace {

bool isCampaign() {
    return Prefs::getString("currentMode") == "Campaign";
}

template <class T>
T* weaponOn(const ObjectRef& holder) {
    return holder ? holder->get<T>() : nullptr;
}

}  // namespace

void BusController::onCreate() {
    agreedToWatchAd = false;
    AbleToShoot = true;
    TimesShooted = 0;
    currentMultiKillCount = 0;
    MaxMultiKillCount = 0;
    CanBeDamaged = true;

    Scene& s = scene();
    if (SceneObject* t = s.findWithTag("BusHP")) BusHP = t->get<Text>();
    SceneObject* hp = s.findWithTag("HP");
    if (hp) sliderHP = hp->get<UiImage>();
    if (!hp) Log::error("CAN NOT FIND HP! ");
    cameraFollow = s.findWithTag("cameraFollow");
    if (!cameraFollow) Log::error("CAN NOT FIND CAMERA FOLLOW! ");
    if (SceneObject* c = Characters.get()) animator_ = c->get<Animator>();
    player = s.findWithTag("PLAYER");

    // The bus actually placed, which is not always the chosen one (the
    // sputnik lesson of level 2 is flown in bus 0).
    MaxHealth = Health = healthFor(MinHealth, upgradeLevel("HEALTH"));
    Speed = speedFor(MinSpeed, upgradeLevel("SPEED"));
    ShootDelay = shootDelayFor(MinShootDelay, upgradeLevel("RELOADTIME"));
    BlastRadius = blastRadiusFor(upgradeLevel("BLASTRADIUS"));
}

int BusController::upgradeLevel(const std::string& parameter) const {
    // A damaged or hand-edited store must not give a bus beyond the top
    // level: past it the reload would turn negative.
    return std::clamp(Prefs::getInt(std::to_string(busIndex) + parameter), 0,
                      std::max(0, MaxUpgradeLevel));
}

Animator* BusController::charactersAnimator() const {
    return animator_.get();
}

void BusController::showHealth() {
    if (Text* t = BusHP.get()) t->setText(numberText(Health));
    if (UiImage* bar = sliderHP.get()) bar->fillAmount = MaxHealth > 0 ? Health / MaxHealth : 0;
}

bool BusController::ammunitionAllows() {
    if (Prefs::getString("currentMode") == "Deathmatch") return true;
    return Prefs::getInt("currentLevel") < 15 || sputnikCount::count >= 1;
}

void BusController::onFrame() {
    showHealth();
    cooldown -= engine().clock().deltaTime();
    if (AbleToShoot && cooldown <= 0 && FireButton::Pressed && ammunitionAllows()) shoot();
}

void BusController::shoot() {
    struct Shot {
        const char* alterationKey;
        const char* trigger;
    };
    static constexpr Shot kShots[] = {
        {"0currentAlteration", "IsFiringBomb"},      // Bomb
        {"2currentAlteration", "IsFiringLasers"},    // Lasers
        {"1currentAlteration", "IsFiringToygun"},    // ToyGun
        {"3currentAlteration", "IsFiringBomb"},      // Dynamite
        {"4currentAlteration", "IsFiringBlasters"},  // Blasters
    };
    const Shot& shot = kShots[static_cast<int>(CurrentWeapon)];
    int alteration = Prefs::getInt(shot.alterationKey);
    bool longLaser = CurrentWeapon == Weapons::Lasers && alteration == 1;
    // The count never goes below 0: a shot it cannot pay for is not fired.
    int cost = energyCost(longLaser);
    if (cost > 0 && sputnikCount::count < cost) return;

    if (Animator* a = charactersAnimator())
        a->setTrigger(longLaser ? "IsFiringLasersLong" : shot.trigger);
    fireWeapon(alteration);

    switch (CurrentWeapon) {
        case Weapons::Bomb:
            AudioManager::play("Whistle1");
            break;
        case Weapons::ToyGun:
            AudioManager::play("ToyGun" + std::to_string(Random::range(1, 3)));
            AudioManager::play("ToyGun3");
            break;
        case Weapons::Dynamite:
            AudioManager::play("Whistle2");
            break;
        default:
            break;
    }

    if (longLaser) {
        cooldown = ShootDelay + 2;
        sputnikCount::spend(cost);
        return;
    }
    CompleteActionsAfterFiring();
}

int BusController::energyCost(bool longLaser) {
    // The long laser always costs one; every other shot from level 15 on.
    return longLaser || Prefs::getInt("currentLevel") > 14 ? 1 : 0;
}

void BusController::fireWeapon(int alteration) {
    // Alterations beyond SECOND fire nothing: the store may hold any number.
    switch (CurrentWeapon) {
        case Weapons::Bomb:
            if (Bomb* bomb = weaponOn<Bomb>(bombManager)) {
                if (alteration == 0) bomb->Shoot();
                if (alteration == 1) bomb->ShootFire();
                if (alteration == 2) bomb->ShootSplit();
            }
            break;
        case Weapons::Lasers:
            if (Laser* laser = weaponOn<Laser>(lasersManager)) {
                if (alteration == 0) laser->Shoot();
                if (alteration == 1) laser->ShootLonger();
                if (alteration == 2) laser->ShootFreezing();
            }
            break;
        case Weapons::ToyGun:
            if (ToyGun* gun = weaponOn<ToyGun>(toyGunManager)) {
                if (alteration == 0) gun->Shoot();
                if (alteration == 1) gun->ShootAiming();
                if (alteration == 2) gun->ShootGiant();
            }
            break;
        case Weapons::Dynamite:
            if (Dynamite* dynamite = weaponOn<Dynamite>(dynamiteManager)) {
                if (alteration == 0) dynamite->Shoot();
                if (alteration == 1) dynamite->ShootWithLittleTntsAtTheBottom();
                if (alteration == 2) dynamite->ShootSplit();
            }
            break;
        case Weapons::Blasters:
            if (Blasters* blasters = weaponOn<Blasters>(blastersManager)) {
                if (alteration == 0) blasters->Shoot();
                if (alteration == 1) blasters->ShootMore();
                if (alteration == 2) blasters->ShootWildFire();
            }
            break;
    }
}

void BusController::CompleteActionsAfterFiring() {
    cooldown = ShootDelay;
    sputnikCount::spend(energyCost(false));
    ++TimesShooted;
}

void BusController::takeDamage(float amount) {
    // While the second chance is offered the battle stands still; and a bus
    // that has died dies once.
    if (dead || SecondChanceButton::OfferOpen(scene())) return;
    if (CanBeDamaged) Health -= amount;
    if (UiImage* bar = sliderHP.get()) bar->fillAmount = MaxHealth > 0 ? Health / MaxHealth : 0;
    if (Health > 0) return;
    if (SecondChanceButton::Offer(scene(), SecondChanceButton::Subject::Bus)) return;
    agreedToWatchAd = false;
    PlayerController::Lost = true;
    DeathActions();
}

void BusController::DeathActions() {
    dead = true;
    AudioManager::play("Explosion1");
    // The enemies have won: every one left stops and cheers.
    for (SceneObject* logic : scene().findAllWithTag("logic"))
        if (auto* enemy = logic->get<Enemy>()) enemy->winAnimation();
    if (!particleOnDeath.empty()) spawn(particleOnDeath, transform().position());
    if (SceneObject* p = player.get()) p->setActive(false);
    CameraFollow* camera = cameraFollow ? cameraFollow->get<CameraFollow>() : nullptr;
    if (!camera) return;
    if (isCampaign())
        camera->ifPlayerLost();
    else
        camera->ifPlayerLostDeathMatch();
}

void BusController::Revive() {
    Health = MinHealth;
    if (SecondChanceButton* button = SecondChanceButton::WatchButton(scene()))
        button->ManageCols(true);
    if (AudioManager::instance) AudioManager::instance->UnPauseAllSounds();
    if (SceneObject* panel = SecondChanceButton::Panel(scene())) panel->setActive(false);
    agreedToWatchAd = false;
    SecondChanceButton::agreedToWatchAd = false;
    PlayerController::HealedByWatchingAd = true;
}

}  // namespace pb
