/*
 * Turns hits on a school into lost health, a shorter bar and at last a collapse. Damage goes from
 * takeDamage into the shared health in PlayerController and from there to the bar; CheckForDeath
 * then reads the bar, so the bar has to be redrawn before that check. A side school falls at once,
 * while the centre school may first open the second-chance offer, which DestroyCenter or
 * ReviveSchool then settles.
 */
#include "levels/School.h"

#include <algorithm>
#include <string_view>

#include "enemies/Enemy.h"
#include "enemies/IOffScreenTab.h"
#include "levels/DefectManager.h"
#include "levels/SecondChanceButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "prefs/GameMode.h"
#include "services/AudioManager.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

Enemy* enemyOn(SceneObject& logic) {
    return logic.get<Enemy>();
}

// Schools whose name is none of the three keep their health here, so that
// they still work but touch no shared value.
float g_unknownSchoolHealth = 1;

}  // namespace

bool School::isCenter() const {
    return object().name == "Center";
}

// Returns a reference, so subtracting from health() changes the shared value itself. The object's
// name alone picks the value, so renaming a school cuts it off from the battle's health.
float& School::health() const {
    const std::string& n = object().name;
    if (n == "Left") return PlayerController::leftHP;
    if (n == "Right") return PlayerController::rightHP;
    if (n == "Center") return PlayerController::centerHP;
    return g_unknownSchoolHealth;
}

float School::barFill() const {
    SceneObject* bar = HP.get();
    return bar ? bar->transform().localScale().x : 0;
}

void School::showOnBar() {
    SceneObject* bar = HP.get();
    if (!bar) return;
    // The fill is drawn from its left end, so its width is the health.
    Vec3 s = bar->transform().localScale();
    // Only the drawn width is clamped: a health of -0.2 draws as 0, while the shared value stays
    // at -0.2 until collapse() sets it to 0.
    bar->transform().setLocalScale({std::clamp(health(), 0.f, 1.f), s.y, s.z});
}

DefectManager* School::defects() const {
    return object().get<DefectManager>();
}

SceneObject* School::secondChancePanel() const {
    SceneObject* holder = object().scene().findWithTag("Secondchance");
    return holder ? holder->child(0) : nullptr;
}

// ---- lifecycle ----------------------------------------------------------------

void School::onCreate() {
    canBeDamaged_ = true;
    SceneObject* bar = HP.get();
    // The health is shared and may already be used up when the school is created. Such a school is
    // hidden with its bar, without playing the collapse again.
    if (health() <= 0) {
        if (bar) bar->setActive(false);
        object().setActive(false);
    } else {
        showOnBar();
    }
    if (GameMode::isDeathmatch())
        if (SceneObject* holder = bar ? bar->parent() : nullptr)
            if (SceneObject* marker = holder->child(1)) marker->setActive(true);
}

void School::onStart() {
    destroyed = false;
    if (isCenter()) {
        SceneObject* schools = object().parent();
        // Climbs to the common ancestor, so the side schools are found wherever they hang below
        // it. Without that ancestor the loop ends on null and Left and Right stay as the scene set
        // them.
        while (schools && schools->name != "school")
            schools = schools->parent();
        if (schools) {
            Left = schools->findDescendant("Left");
            Right = schools->findDescendant("Right");
        }
    }
    cameraFollow = object().scene().findWithTag("cameraFollow");
    if (!cameraFollow) Log::error("CAN NOT FIND CAMERA FOLLOW! ");
}

void School::onFrame() {
    showOnBar();
}

// ---- damage -------------------------------------------------------------------

void School::takeDamage(float amount) {
    // A fallen school keeps its 0: nothing more can be taken from a ruin.
    // While the second chance is offered the battle stands still.
    if (!canBeDamaged_ || destroyed || SecondChanceButton::OfferOpen(scene())) return;
    health() -= amount;
    // The defects take a percentage: a hit of 0.2 on a health of 0.5 passes 30. It can be below 0
    // when the hit is larger than what was left.
    if (DefectManager* d = defects()) d->ChangeAppearence(health() * 100);
    showOnBar();
    CheckForDeath();
}

void School::CheckForDeath() {
    // barFill() reads 0 when there is no bar, so without the HP test a school lacking one would
    // fall at its first hit, however healthy.
    if (!HP || barFill() > 0 || destroyed) return;
    Log::info("destroyed " + object().name);
    if (!isCenter()) {
        DestroyLeftOrRight();
        return;
    }
    // When the offer is made the school stays standing with its health used up and destroyed still
    // false. Refusing the offer calls DestroyCenter from SecondChanceButton.
    if (SecondChanceButton::Offer(scene(), SecondChanceButton::Subject::School)) return;
    DestroyCenter();
}

void School::collapse() {
    health() = 0;
    destroyed = true;
    if (!particleEffectOnDestroy.empty()) {
        Vec3 p = transform().position();
        engine().templates().spawn(particleEffectOnDestroy, {p.x, p.y - kCollapseDrop, p.z});
    }
    if (SceneObject* bar = HP.get())
        if (SceneObject* holder = bar->parent()) holder->setActive(false);
    object().setActive(false);
    if (SceneObject* ruin = deathObject.get()) ruin->setActive(true);
}

// Sound first, then the shared collapse, then the enemies. Only those in the middle of an attack
// are told to stop; the others are left alone.
void School::DestroyLeftOrRight() {
    AudioManager::play("Explosion8");
    collapse();
    // Whoever was beating a school walks on to the next thing in the way.
    for (SceneObject* logic : object().scene().findAllWithTag("logic"))
        if (Enemy* e = enemyOn(*logic); e && e->isDamaging) e->stopDamaging();
}

void School::DestroyCenter() {
    PlayerController::centerHP = 0;
    PlayerController::Lost = true;
    destroyed = true;
    AudioManager::play("Explosion8");
    collapse();
    // Side schools that fell earlier are skipped, so their collapse effect does not play twice.
    // The rest use collapse() directly, since DestroyLeftOrRight would repeat the sound and send
    // attackers walking just before their win animation.
    for (const ObjectRef& side : {Right, Left}) {
        School* s = side ? side->get<School>() : nullptr;
        if (s && !s->destroyed) s->collapse();
    }
    for (SceneObject* logic : object().scene().findAllWithTag("logic"))
        if (Enemy* e = enemyOn(*logic)) e->winAnimation();
    // Looked up again in case onStart did not find it. With no camera the battle still counts as
    // lost, since Lost is set above.
    if (!cameraFollow) cameraFollow = object().scene().findWithTag("cameraFollow");
    CameraFollow* camera = cameraFollow ? cameraFollow->get<CameraFollow>() : nullptr;
    if (!camera) return;
    if (GameMode::isCampaign())
        camera->ifPlayerLost();
    else
        camera->ifPlayerLostDeathMatch();
}

// Gives back the controls and sounds and closes the panel, then clears the field of enemies before
// the school gets its health, so nothing is left attacking it.
void School::ReviveSchool() {
    if (SecondChanceButton* button = SecondChanceButton::WatchButton(scene()))
        button->ManageCols(true);
    if (AudioManager::instance) AudioManager::instance->UnPauseAllSounds();
    if (SceneObject* panel = secondChancePanel()) panel->setActive(false);

    Scene& scene = object().scene();
    for (SceneObject* logic : scene.findAllWithTag("logic")) {
        Enemy* e = enemyOn(*logic);
        if (!e) continue;
        e->Die(false, false, false);
        // The upper bound is exclusive, so this picks one of BloodSplash1 to BloodSplash6.
        AudioManager::play("BloodSplash" + std::to_string(Random::range(1, 7)));
        if (!bloodOnDeathParticle.empty())
            if (Transform* centre = e->CenterOfEnemy())
                engine().templates().spawn(bloodOnDeathParticle, centre->position());
        if (SceneObject* root = e->mainObject()) {
            // The tab is reached through the root object, so it has to go before the root is
            // destroyed.
            if (auto* tab = root->get<IOffScreenTab>()) tab->deleteTab();
            scene.destroy(root);
        }
    }

    SecondChanceButton::agreedToWatchAd = false;
    // The bar follows on the next onFrame. destroyed was not set when the offer opened, so the
    // school can take hits again without further resetting.
    PlayerController::centerHP = kRevivedHealth;
    if (!particleCenter.empty()) engine().templates().spawn(particleCenter, transform().position());
    if (DefectManager* d = defects()) d->StopAllFires();
    // Refusing an offer sets this too, so it means that the offer has been settled, not that
    // something was healed.
    PlayerController::HealedByWatchingAd = true;
}

}  // namespace pb
