/*
 * Moves the camera through a battle and its end, and runs the winning and losing sequences. Each
 * frame onFrame() picks one movement: following the bus or firstSputnik while the battle runs,
 * otherwise the shot before or after the results menu. ifPlayerWon(), ifPlayerLost() and
 * ifPlayerLostDeathMatch() start the end sequences as routines. Those routines share beforeMenu
 * and survivedRandomEnemy with onFrame(), so changing either one changes the shot.
 */
#include "state/CameraFollow.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ClipPlayer.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "services/AudioManager.h"
#include "services/GameCenterManager.h"
#include "services/PlayGamesManager.h"
#include "state/IBattleEnemy.h"
#include "state/IBusControls.h"
#include "state/PauseFlags.h"
#include "state/PlayerController.h"
#include "state/ResultsScreen.h"

namespace pb {
namespace {

void unlock(PlayGamesManager::AchievementID id) {
    PlayGamesManager::UnlockAchievement(id);
    GameCenterManager::UnlockAchievement(id);
}

}  // namespace

void CameraFollow::onStart() {
    SceneObject* bus = scene().findWithTag("BUS");
    if (!bus) Log::error("CAN NOT FIND BUS! ");
    // Stays empty without a bus; the methods that read Target check for that and leave the camera
    // where it is.
    Target = bus;
}

void CameraFollow::onFrame() {
    // A campaign runs until Won and a deathmatch until Lost, so a lost campaign battle keeps the
    // running camera until the scene is loaded again.
    bool running = (GameMode::isCampaign() && !PlayerController::Won) ||
                   (GameMode::isDeathmatch() && !PlayerController::Lost);
    if (running) {
        // Without a firstSputnik the camera goes back to the bus even while the flag is set.
        if (activateCameraOnSputnik && firstSputnik)
            CameraOnSputnik();
        else
            UpdatePosition();
    } else if (beforeMenu) {
        BeforeMenu();
    } else {
        AfterMenu();
    }
}

void CameraFollow::moveTowards(Vec3 goal, float speed) {
    Vec3 p = transform().position();
    Vec3 d = goal - p;
    float len = d.length();
    float step = speed * engine().clock().deltaTime();
    // Never overshoots: with 0.5 to go and a step of 0.2 it covers 0.2 / 0.5 = 0.4 of the way, and
    // a distance within the step lands on the goal. The 1e-6 test keeps tiny lengths out of the
    // division.
    transform().setPosition(len <= step || len < 1e-6f ? goal : p + d * (step / len));
}

void CameraFollow::UpdatePosition() {
    SceneObject* bus = Target.get();
    if (!bus) return;
    Vec3 b = bus->transform().position();
    float x = std::clamp(b.x, kMinX, kMaxX);
    // Three height bands. Below y the goal's height is kLowY; above kMaxY the camera is put there
    // at once, without gliding, and keeps its own z; in between it follows the bus's height.
    if (b.y < y) {
        moveTowards({x, kLowY, b.z}, kFollowSpeed);
    } else if (b.y > kMaxY) {
        transform().setPosition({x, kMaxY, transform().position().z});
    } else {
        moveTowards({x, b.y, b.z}, kFollowSpeed);
    }
}

void CameraFollow::CameraOnSputnik() {
    if (SceneObject* s = firstSputnik.get()) moveTowards(s->transform().position(), kFollowSpeed);
}

void CameraFollow::playAnimationOf(const ObjectRef& ref) {
    SceneObject* o = ref.get();
    if (!o) return;
    if (auto* clips = o->get<ClipPlayer>()) clips->play();
}

void CameraFollow::BeforeMenu() {
    // This method runs each frame, so the flag limits the clip to one start.
    if (!cameraPlayed) {
        playAnimationOf(cam);
        cameraPlayed = true;
    }
    if (SceneObject* c = cam.get())
        if (auto* player = c->get<IBusControls>()) player->DisableBusControls();
    SceneObject* bus = Target.get();
    if (bus)
        if (auto* controller = bus->get<IBusControls>()) controller->DisableBusControls();
    // Conf1 has to be active before the end routines play its clip; a deathmatch shows it only for
    // a new record.
    if (SceneObject* conf = Conf1.get())
        if (GameMode::isCampaign() || (GameMode::isDeathmatch() && PlayerController::newRecordSet))
            conf->setActive(true);
    if (GameMode::isCampaign()) {
        if (bus) {
            Vec3 b = bus->transform().position();
            moveTowards({b.x, b.y + 1, b.z}, kFollowSpeed);
        }
    } else if (SceneObject* e = survivedRandomEnemy.get()) {
        Vec3 p = e->transform().position();
        moveTowards({p.x, p.y + 1, p.z}, kFollowSpeed);
    }
}

void CameraFollow::AfterMenu() {
    Camera* main = Camera::main();
    if (!main) return;
    Vec2 screen = Camera::screenSize();
    // centreX - leftX is half the visible width in world units. If 16 units are visible it is 8,
    // so the goal lies 4 to the right of the bus, which then stands 4 from the left edge.
    float centreX = main->screenToWorld({screen.x / 2, screen.y / 2}).x;
    float leftX = main->screenToWorld({0, screen.y / 2}).x;
    if (GameMode::isCampaign()) {
        if (SceneObject* bus = Target.get()) {
            Vec3 b = bus->transform().position();
            // Puts the bus in the left quarter of the screen, beside the results.
            moveTowards({b.x + (centreX - leftX) * 0.5f, b.y + 1, b.z}, kResultsSpeed);
        }
        return;
    }
    if (SceneObject* e = survivedRandomEnemy.get()) {
        Vec3 p = e->transform().position();
        moveTowards({p.x + 2.3f, p.y + 1, p.z}, kFollowSpeed);
    }
}

Routine CameraFollow::WinningSounds() {
    // Sixty shots, each after 0.15 to 0.3 seconds, last 9 to 18 seconds and play on beside the
    // results routine.
    for (int i = 0; i < 60; ++i) {
        float pause = Random::range(0.15f, 0.3f);
        co_await wait(pause);
        AudioManager::play("Firework" + std::to_string(Random::range(1, 3)));
    }
}

void CameraFollow::ifPlayerWon() {
    startRoutine(WinningSounds());
    AudioManager::play("Cheering");
    PlayerController::SetStars();
    PauseFlags::enabledToPressSettings = false;
    Log::info("IF PLAYER WON!!!");
    SceneObject* holder = scene().findWithTag("ContinueButton");
    ResultsScreen* button = holder ? holder->get<ResultsScreen>() : nullptr;
    int unlocked = keys::unlockedLevels.get();
    // Winning an older level again unlocks nothing. Compared once, before the add below: winning
    // level 5 with 5 unlocked reports Amateur and then stores 6, after which the two values
    // differ.
    bool furthest = unlocked == keys::currentLevel.get();
    if (furthest) {
        using A = PlayGamesManager::AchievementID;
        if (unlocked == 1) unlock(A::Beginning);
        if (unlocked == 5) unlock(A::Amateur);
        if (unlocked == 20) unlock(A::Skilled);
        if (unlocked == 40) unlock(A::PRO);
        keys::unlockedLevels.add(1);
    }
    if (button) {
        button->isPassedLevel = furthest;
        button->moveUI = true;
    }
    startRoutine(ActionsAfterWinning(button));
}

Routine CameraFollow::ActionsAfterWinning(Ref<ResultsScreen> button) {
    // Gives the BeforeMenu() shot for three seconds; clearing the flag then hands over to
    // AfterMenu(). The screen is held by Ref and checked again, as it may be gone after the wait.
    beforeMenu = true;
    co_await wait(3.f);
    playAnimationOf(Conf1);
    beforeMenu = false;
    if (ResultsScreen* b = button.get()) b->SetFinalMenu();
}

void CameraFollow::ifPlayerLost() {
    // The flag is shared with ifPlayerLostDeathMatch(), so repeated calls start a single defeat
    // sequence.
    if (defeatStarted) return;
    defeatStarted = true;
    AudioManager::play("Loose");
    PauseFlags::enabledToPressSettings = false;
    if (PlayerController::Lost) PlayerController::SetFullHpSchool();
    startRoutine(ActionsAfterDeath());
}

Routine CameraFollow::ActionsAfterDeath() {
    float delay = secondsAfterDeath;
    co_await wait(delay);
    Lose();
}

void CameraFollow::Lose() {
    startRoutine(ReloadLevel());
    if (SceneObject* tent = scene().findWithTag("tent"))
        if (auto* a = tent->get<Animator>()) a->setTrigger("DARK");
}

Routine CameraFollow::ReloadLevel() {
    // Leaves half a second for the DARK trigger set in Lose() before the scene is replaced.
    co_await wait(0.5f);
    PlayerController::SetFullHpSchool();
    engine().scenes().load("Scene");
}

void CameraFollow::ifPlayerLostDeathMatch() {
    if (defeatStarted) return;
    defeatStarted = true;
    PauseFlags::enabledToPressSettings = false;
    Log::info("IF PLAYER LOST DEATHMATCH!!!");
    startRoutine(ActionsAfterLoosingDeathMatch());
}

Routine CameraFollow::ActionsAfterLoosingDeathMatch() {
    SceneObject* holder = scene().findWithTag("ContinueButton");
    Ref<ResultsScreen> button = holder ? holder->get<ResultsScreen>() : nullptr;
    if (ResultsScreen* b = button.get()) b->moveUI = true;
    co_await wait(0.1f);
    std::vector<SceneObject*> alive;
    // Objects without an IBattleEnemy, and enemies whose aliveCentre() is null, are left out of
    // the choice.
    for (SceneObject* logic : scene().findAllWithTag("logic"))
        if (auto* enemy = logic->get<IBattleEnemy>())
            if (SceneObject* centre = enemy->aliveCentre()) alive.push_back(centre);
    if (!alive.empty()) {
        // Relies on the integer range() leaving out its upper bound: three candidates must give 0,
        // 1 or 2.
        SceneObject* pick =
            alive[static_cast<size_t>(Random::range(0, static_cast<int>(alive.size())))];
        survivedRandomEnemy = pick;
        Log::info("FOUND!" + pick->name);
    }
    // From here AfterMenu() runs; if no enemy was picked, it leaves the camera in place.
    beforeMenu = false;
    co_await wait(1.f);
    if (PlayerController::newRecordSet) playAnimationOf(Conf1);
    if (ResultsScreen* b = button.get()) b->SetFinalMenu();
}

}  // namespace pb
