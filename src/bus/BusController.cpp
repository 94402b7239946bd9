#include "bus/BusController.h"

#include <algorithm>
#include <cstdio>

#include "bus/FireButton.h"
#include "bus/IBusWeapon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "state/CameraFollow.h"
#include "state/EnergyCount.h"
#include "state/IBattleEnemy.h"
#include "state/PlayerController.h"
#include "state/SecondChance.h"

namespace pb {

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
    MaxHealth = Health = healthFor(MinHealth, upgradeLevel(keys::busHEALTH(busIndex)));
    Speed = speedFor(MinSpeed, upgradeLevel(keys::busSPEED(busIndex)));
    ShootDelay = shootDelayFor(MinShootDelay, upgradeLevel(keys::busRELOADTIME(busIndex)));
    BlastRadius = blastRadiusFor(upgradeLevel(keys::busBLASTRADIUS(busIndex)));
}

int BusController::upgradeLevel(const IntKey& parameter) const {
    // A damaged or hand-edited store must not give a bus beyond the top
    // level: past it the reload would turn negative.
    return std::clamp(parameter.get(), 0, std::max(0, MaxUpgradeLevel));
}

Animator* BusController::charactersAnimator() const {
    return animator_.get();
}

void BusController::showHealth() {
    if (Text* t = BusHP.get()) t->setText(numberText(Health));
    if (UiImage* bar = sliderHP.get()) bar->fillAmount = MaxHealth > 0 ? Health / MaxHealth : 0;
}

bool BusController::ammunitionAllows() {
    if (GameMode::isDeathmatch()) return true;
    return keys::currentLevel.get() < 15 || EnergyCount::count >= 1;
}

void BusController::onFrame() {
    showHealth();
    cooldown -= engine().clock().deltaTime();
    if (AbleToShoot && cooldown <= 0 && FireButton::Pressed && ammunitionAllows()) shoot();
}

void BusController::shoot() {
    // The alteration is stored per bus, and the bus index is not the weapon's.
    struct Shot {
        int bus;
        const char* trigger;
    };
    static constexpr Shot kShots[] = {
        {0, "IsFiringBomb"},      // Bomb
        {2, "IsFiringLasers"},    // Lasers
        {1, "IsFiringToygun"},    // ToyGun
        {3, "IsFiringBomb"},      // Dynamite
        {4, "IsFiringBlasters"},  // Blasters
    };
    const Shot& shot = kShots[static_cast<int>(CurrentWeapon)];
    int alteration = keys::currentAlteration(shot.bus).get();
    bool longLaser = CurrentWeapon == Weapons::Lasers && alteration == 1;
    // The count never goes below 0: a shot it cannot pay for is not fired.
    int cost = energyCost(longLaser);
    if (cost > 0 && EnergyCount::count < cost) return;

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
        EnergyCount::spend(cost);
        return;
    }
    CompleteActionsAfterFiring();
}

int BusController::energyCost(bool longLaser) {
    // The long laser always costs one; every other shot from level 15 on.
    return longLaser || keys::currentLevel.get() > 14 ? 1 : 0;
}

void BusController::fireWeapon(int alteration) {
    // Each weapon maps the alteration to its shot; alterations beyond SECOND
    // fire nothing (the store may hold any number).
    const ObjectRef* managers[] = {&bombManager, &lasersManager, &toyGunManager, &dynamiteManager,
                                   &blastersManager};
    SceneObject* manager = managers[static_cast<int>(CurrentWeapon)]->get();
    if (IBusWeapon* weapon = manager ? manager->get<IBusWeapon>() : nullptr)
        weapon->Fire(alteration);
}

void BusController::CompleteActionsAfterFiring() {
    cooldown = ShootDelay;
    EnergyCount::spend(energyCost(false));
    ++TimesShooted;
}

void BusController::takeDamage(float amount) {
    // While the second chance is offered the battle stands still; and a bus
    // that has died dies once.
    if (dead || SecondChance::OfferOpen(scene())) return;
    if (CanBeDamaged) Health -= amount;
    if (UiImage* bar = sliderHP.get()) bar->fillAmount = MaxHealth > 0 ? Health / MaxHealth : 0;
    if (Health > 0) return;
    if (SecondChance::Offer(scene(), SecondChance::Subject::Bus)) return;
    agreedToWatchAd = false;
    PlayerController::Lost = true;
    DeathActions();
}

void BusController::DeathActions() {
    dead = true;
    AudioManager::play("Explosion1");
    // The enemies have won: every one left stops and cheers.
    for (SceneObject* logic : scene().findAllWithTag("logic"))
        if (auto* enemy = logic->get<IBattleEnemy>()) enemy->winAnimation();
    if (!particleOnDeath.empty()) spawn(particleOnDeath, transform().position());
    if (SceneObject* p = player.get()) p->setActive(false);
    CameraFollow* camera = cameraFollow ? cameraFollow->get<CameraFollow>() : nullptr;
    if (!camera) return;
    if (GameMode::isCampaign())
        camera->ifPlayerLost();
    else
        camera->ifPlayerLostDeathMatch();
}

void BusController::Revive() {
    Health = MinHealth;
    if (SecondChance* button = SecondChance::watchButtonOf(scene())) button->ManageCols(true);
    if (AudioManager::instance) AudioManager::instance->UnPauseAllSounds();
    if (SceneObject* panel = SecondChance::Panel(scene())) panel->setActive(false);
    agreedToWatchAd = false;
    SecondChance::agreedToWatchAd = false;
    PlayerController::HealedByWatchingAd = true;
}

}  // namespace pb
