/*
 * Runs the screen after a won or finished battle: it shows the menu, pays out the rewards and
 * leads on to the next scene. SetFinalMenu starts it once, and after a short wait the game mode
 * picks the campaign or the deathmatch results. In a campaign the stars play in a routine of their
 * own, which feeds the coin counter that onFrame animates. What was paid and requested is also
 * noted in `record`, which guards against a second start and is reported by stateJson. Continue
 * ends the screen and works only after it has been shown.
 */
#include "levels/ContinueButton.h"

#include <algorithm>
#include <cmath>

#include "abilities/SelectAbility.h"
#include "abilities/SelectItem.h"
#include "bus/BusController.h"
#include "levels/LevelOrganizer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"
#include "prefs/GameMode.h"
#include "prefs/PrefKeys.h"
#include "progression/LocalAchievementsManager.h"
#include "services/AudioManager.h"
#include "services/RankManager.h"
#include "state/LeaveBattle.h"
#include "state/PlayerController.h"

namespace pb {
namespace {

// Like the two helpers below, this skips an empty reference, so a missing menu part does not stop
// the rest.
void activate(const ObjectRef& ref) {
    if (SceneObject* o = ref.get()) o->setActive(true);
}

void playAnimationOf(SceneObject* o) {
    if (!o) return;
    if (auto* clips = o->get<ClipPlayer>()) clips->play();
}

void setText(const Ref<Text>& ref, const std::string& text) {
    if (Text* t = ref.get()) t->setText(text);
}

// The counter counts up to a new amount in about this long.
constexpr float kCountUpSeconds = 0.35f;

}  // namespace

void ContinueButton::onFrame() {
    if (coinsShown_ != coinsTarget_) {
        // Whole coins are shown and the fraction is carried over. Counting from 0 to 100 runs at
        // about 286 coins a second, so a frame of 1/60 s gives 4.76: the counter rises by 4 and
        // 0.76 is kept. Unscaled time keeps it running when the game clock is slowed or stopped.
        coinsStep_ += coinsRate_ * engine().clock().unscaledDeltaTime();
        int step = static_cast<int>(coinsStep_);
        if (step > 0) {
            coinsStep_ -= static_cast<float>(step);
            // The clamp stops the count exactly on the target, whether it runs up or down.
            coinsShown_ = coinsTarget_ > coinsShown_ ? std::min(coinsTarget_, coinsShown_ + step)
                                                     : std::max(coinsTarget_, coinsShown_ - step);
            setText(campaign.coinsRewardTxt, "+ " + std::to_string(coinsShown_));
        }
    }

    if (!moveUI) return;
    SceneObject* target = pointToMove.get();
    if (!target) return;
    float goalY = target->transform().position().y;
    float step = kSlideSpeed * unitsPerWorldUnit * engine().clock().deltaTime();
    for (const ObjectRef& ref : gosToMove) {
        SceneObject* o = ref.get();
        if (!o) continue;
        Vec3 p = o->transform().position();
        // Only the height changes: x is kept and z is set to 0.
        Vec3 goal{p.x, goalY, 0};
        Vec3 d = goal - p;
        float len = d.length();
        // Within one step the object is put right on the goal, which also avoids dividing by a
        // length near zero.
        o->transform().setPosition(len <= step || len < 1e-6f ? goal : p + d * (step / len));
    }
}

void ContinueButton::showCoins(int amount) {
    coinsTarget_ = amount;
    // Every new amount is reached in the same short time.
    coinsRate_ =
        std::max(1.f, std::abs(static_cast<float>(amount - coinsShown_))) / kCountUpSeconds;
    // Zero is shown at once instead of being counted down to. The text is set here because onFrame
    // leaves it alone while the shown and target amounts are equal.
    if (amount == 0) {
        coinsShown_ = 0;
        coinsStep_ = 0;
        setText(campaign.coinsRewardTxt, "+ 0");
    }
}

// Experience goes through here so that the record stays equal to what was handed out.
void ContinueButton::addXP(int amount) {
    RankManager::AddXP(amount);
    record.experience += amount;
}

void ContinueButton::SetFinalMenu() {
    // A second run would pay the rewards again.
    if (record.shown) return;
    record.shown = true;
    startRoutine(IFinalMenu());
}

Routine ContinueButton::IFinalMenu() {
    FinalMenuIsStarted = true;
    activate(backGround);
    activate(exitButton);
    activate(coins);
    playAnimationOf(&object());
    playAnimationOf(backGround.get());
    playAnimationOf(exitButton.get());
    playAnimationOf(coins.get());
    AudioManager::play("Victory");
    co_await wait(0.5f);
    if (GameMode::isCampaign())
        campaignResults();
    else
        deathmatchResults();
}

void ContinueButton::campaignResults() {
    activate(campaign.Container);
    activate(campaign.EpicVictory);
    showCoins(0);
    // IStars waits before it pays anything, so the chests and achievements below are settled while
    // the stars are still to come.
    startRoutine(IStars());

    setText(campaign.chestRewardTxt, "CHEST X0");
    SceneObject* holder = scene().findWithTag("rushController");
    // Without the holder, its table or a current level, `level` stays null and no ordinary chest
    // is paid.
    LevelOrganizer* table = holder ? holder->get<LevelOrganizer>() : nullptr;
    const LevelOrganizer::LevelInfo* level = table ? table->CurrentLevel() : nullptr;
    if (isPassedLevel && level && level->chestRewardAvailable) {
        keys::OrdinaryChestCount.add(1);
        setText(campaign.chestRewardTxt, "CHEST X1");
        record.chestPaid = 1;
    }
    int n = keys::currentLevel.get();
    // The VIP chest is considered only for a passed level, from its number and its stars.
    if (isPassedLevel && vipChests.afterCampaignWin(n, keys::currentStarsOnLevel(n).get()))
        record.vipChestPaid = 1;
    requestLocalAchievements();
}

void ContinueButton::requestLocalAchievements() {
    using A = LocalAchievementsManager::LocalAchievements;
    LocalAchievementsManager* manager = LocalAchievementsManager::instance;
    // The request is recorded even when there is no manager, so the record tells what was asked
    // for, not what was granted.
    auto request = [&](A a) {
        record.achievementsRequested.push_back(LocalAchievementsManager::nameOf(a));
        if (manager) manager->ActivateLocalAchievement(a, true);
    };
    SceneObject* busObject = scene().findWithTag("BUS");
    BusController* bus = busObject ? busObject->get<BusController>() : nullptr;
    using PC = PlayerController;
    if (bus && bus->Health >= bus->MaxHealth) request(A::PRISTINE);
    if (PC::leftHP >= 1 && PC::centerHP >= 1 && PC::rightHP >= 1) request(A::UNDAMAGED);
    if (BusController::TimesShooted == 0) request(A::PACIFIST);
    // Level 1 cannot earn this one, even when no ability was used.
    if (keys::currentLevel.get() > 1 && SelectAbility::TimesAbilityActivated == 0)
        request(A::HARDCORE);
    if (SelectItem::putniksSetted > 2) request(A::COLLECTOR);
    if (int best = BusController::MaxMultiKillCount; best != 0) {
        record.achievementsRequested.push_back("MULTIKILL " + std::to_string(best));
        if (manager) manager->ActivateLocalAchievementMULTIKILL(best, true);
    }
}

void ContinueButton::deathmatchResults() {
    activate(deathmatch.Container);
    int unlocked = keys::unlockedLevels.get();
    int reward = 0;
    std::string greeting;
    if (PlayerController::newRecordSet) {
        int best = keys::maxWavesPassed.get();
        // With 12 levels unlocked, a record of 8 waves pays 12 * 8 * 10 = 960 coins.
        reward = unlocked * best * 10;
        keys::OrdinaryChestCount.add(1);
        record.chestPaid = 1;
        setText(deathmatch.chestRewardTxt, "CHEST X1");
        addXP(kRecordXP);
        static const char* const kGreetings[] = {"WOW! NEW RECORD: ", "YEAH! NEW SCORE: ",
                                                 "EXCELLENT! NEW RECORD: ", "WINNER! NEW SCORE: "};
        // The upper bound is exclusive and has to match the number of greetings; a larger one
        // would read past the array.
        greeting = kGreetings[Random::range(0, 4)] + std::to_string(best);
    } else {
        addXP(kNoRecordXP);
        // Wave 8 pays 40 coins, or 80 once 20 or more levels are unlocked.
        reward = PlayerController::Wave * (unlocked > 19 ? 10 : 5);
        setText(deathmatch.chestRewardTxt, "CHEST X0");
        static const char* const kGreetings[] = {"GOOD!", "THAT'S STILL DECENT!",
                                                 "BETTER LUCK NEXT TIME!"};
        greeting = kGreetings[Random::range(0, 3)];
    }
    setText(deathmatch.coinsRewardTxt, "+ " + std::to_string(reward));
    setText(deathmatch.greetingsTxt, greeting);
    record.greeting = greeting;
    keys::Coins.add(reward);
    record.coinsPaid = reward;
}

Routine ContinueButton::IStars() {
    // Copied before the first wait, because Continue can raise currentLevel while the stars are
    // still playing.
    int n = keys::currentLevel.get();
    int s = keys::currentStarsOnLevel(n).get();
    co_await wait(0.5f);
    int reward = 0;
    showCoins(0);
    Log::info("CONTINUEBUTTON: " + std::to_string(s));
    for (int i = 1; i <= 3; ++i) {
        if (s < i) continue;
        SceneObject* star = campaign.stars[static_cast<size_t>(i - 1)].get();
        // The star's children are found by index, so their order in the scene matters: child 2 is
        // the burst and child 1 the lit star that follows it.
        if (SceneObject* burst = star ? star->child(2) : nullptr) {
            burst->setActive(true);
            if (auto* p = burst->get<UiParticles>()) p->play();
            playAnimationOf(burst);
        }
        co_await wait(0.1f);
        AudioManager::play("Star" + std::to_string(i));
        co_await wait(0.1f);
        if (SceneObject* lit = star ? star->child(1) : nullptr) {
            lit->setActive(true);
            playAnimationOf(lit);
        }
        record.stars = i;
        // Each star of each level has its own key, so its coins and experience are granted once; a
        // replay adds only the stars not paid before.
        StringKey prize = keys::gotPriceStar(i, n);
        if (prize.get() != keys::kTrue) {
            reward += kStarPrize;
            addXP(kStarXP);
            prize.set(keys::kTrue);
        }
        showCoins(reward);
        co_await wait(0.4f);
    }
    // A replay whose prizes are all paid still earns something.
    if (reward == 0) reward = kLeastReward;
    showCoins(reward);
    // The balance is raised once, with the whole sum; until here the counter was only for show.
    keys::Coins.add(reward);
    record.coinsPaid = reward;
    co_await wait(0.1f);
    starsPlayed = true;
}

void ContinueButton::Continue() {
    // Leaving takes half a second, and without leaving_ a second press in that time would advance
    // the level twice.
    if (leaving_ || !record.shown) return;
    leaving_ = true;
    bool campaignMode = GameMode::isCampaign();
    int level = keys::currentLevel.get();
    // Nothing comes after the last level, so once its stars have played the way on is the menu,
    // and currentLevel stays as it is.
    if (campaignMode && level == kLastLevel && starsPlayed) {
        startRoutine(ILeave("Menu", false));
        return;
    }
    // Stored before the next scene is loaded, so that scene finds the new number.
    if (campaignMode && level < kLastLevel) keys::currentLevel.set(level + 1);
    if (AudioManager* a = AudioManager::instance) a->StopAllSounds();
    startRoutine(ILeave(campaignMode ? "Intro" : "Scene", true));
}

// The name is taken by value because the routine goes on after the caller has returned; a
// reference to the caller's temporary string would dangle after the first wait.
Routine ContinueButton::ILeave(std::string sceneName, bool toBattle) {
    if (SceneObject* tent = scene().findWithTag("tent"))
        if (auto* a = tent->get<Animator>()) a->setTrigger("DARK");
    co_await wait(0.5f);
    record.continuedTo = sceneName;
    if (!toBattle) {
        // Back to the menu, by the one way out of a battle.
        LeaveBattle::leave();
        co_return;
    }
    // Only the way to another battle refills the schools' health; the way to the menu has already
    // returned.
    PlayerController::SetFullHpSchool();
    // The introduction of the next enemy comes before its battle; a build
    // without that scene goes straight to the battle.
    if (sceneName == "Intro" && !engine().scenes().has("Intro")) sceneName = "Scene";
    // Written again because the scene may just have been replaced.
    record.continuedTo = sceneName;
    engine().scenes().load(sceneName);
}

// The greeting and the next scene are left out while they are empty, so a reader must not count on
// those two keys.
nlohmann::json ContinueButton::stateJson() const {
    nlohmann::json j;
    j["shown"] = record.shown;
    j["starsPlayed"] = starsPlayed;
    j["stars"] = record.stars;
    j["coinsPaid"] = record.coinsPaid;
    j["chestPaid"] = record.chestPaid;
    j["vipChestPaid"] = record.vipChestPaid;
    j["experience"] = record.experience;
    j["achievementsRequested"] = record.achievementsRequested;
    if (!record.greeting.empty()) j["greeting"] = record.greeting;
    if (!record.continuedTo.empty()) j["continuedTo"] = record.continuedTo;
    return j;
}

}  // namespace pb
