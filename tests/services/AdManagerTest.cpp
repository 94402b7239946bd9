/*
 * Drives the advert manager with a local service whose outcome each test chooses. A request
 * freezes the game, the answer arrives within a few frames, and the static agreedToWatchAd flags
 * decide which reward it pays. The tests cover the manager's single instance, the freeze, the
 * order of rewards, unpaid outcomes and the offline case.
 */
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include "bus/BusController.h"
#include "content/AdSettings.h"
#include "levels/SecondChanceButton.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdService.h"
#include "prefs/PrefKeys.h"
#include "progression/BuyChest.h"
#include "services/AudioManager.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::AdManager;
using pb::LocalAdService;
using pbtest::TestWorld;

namespace {

// Dereferences the lookup unchecked, so it is only for worlds whose engine has the local service
// registered.
LocalAdService& ads(TestWorld& w) {
    return *w.engine().system<LocalAdService>();
}

// A menu chest button, as the shop has one.
pb::BuyChest& chestButton(TestWorld& w) {
    auto& chest = w.scene().create("OrdinaryChest").add<pb::BuyChest>();
    chest.ChestName = "OrdinaryChestCount";
    return chest;
}

}  // namespace

TEST(AdManager, OneManagerAcrossScenesInitialisesTheServiceFromTheSettings) {
    TestWorld w;
    w.frames(2);
    AdManager* first = AdManager::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isTargetPlayStore);
    EXPECT_TRUE(ads(w).initialized());
    EXPECT_EQ(ads(w).gameId(), pb::AdSettings::shipped().otherGameId);
    EXPECT_EQ(ads(w).testMode(), pb::AdSettings::shipped().testMode);
    EXPECT_EQ(ads(w).listener(), first);
    EXPECT_TRUE(ads(w).isReady(AdManager::kRewardedPlacement));

    // The manager has to outlive its first scene: the pointer stays the same, and the count over
    // the new scene's roots shows that no second one remains.
    w.engine().scenes().load("Empty");
    w.frames(2);
    EXPECT_EQ(AdManager::instance, first);
    int managers = 0;
    for (auto* r : w.scene().roots())
        managers += r->get<AdManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST(AdManager, TheGameStandsStillAndSilentWhileAnAdvertPlays) {
    TestWorld w;
    w.frames(2);
    pb::AudioManager::instance->Play("MainTheme");
    ads(w).setOutcome(LocalAdService::Outcome::Finished);
    ASSERT_TRUE(AdManager::PlayRewardedVideoAd());
    // The advert is on screen after this frame and over after the next, so the freeze can be
    // observed in between.
    w.frames(1);
    EXPECT_TRUE(w.engine().clock().frozen());
    EXPECT_FALSE(pb::AudioManager::instance->isPlaying("MainTheme"));
    w.frames(1);
    EXPECT_FALSE(w.engine().clock().frozen());
    EXPECT_EQ(ads(w).finishedCount(LocalAdService::ShowResult::Finished), 1);
}

TEST(AdManager, TheChestIsPaidFirstAndEachAdvertPaysOneReward) {
    pb::PlayerController::SetFullHpSchool();
    TestWorld w(TestWorld::battle({{"currentLevel", 3}}));
    w.step(0.1);
    pb::BuyChest& chest = chestButton(w);
    const int chests = w.prefs().getInt("OrdinaryChestCount");
    ads(w).setOutcome(LocalAdService::Outcome::Finished);
    auto& bus = w.on<pb::BusController>("BUS");
    // Twice the maximum health as damage is meant to empty the bus from any starting health, which
    // opens the offer.
    bus.takeDamage(bus.MaxHealth * 2);
    ASSERT_TRUE(pb::SecondChanceButton::OfferOpen(w.scene()));

    // Both asked: the chest's request is looked at first and is the one paid.
    pb::BuyChest::agreedToWatchAd = true;
    // The click leaves the second chance's flag raised beside the chest's, so both requests are
    // waiting when the one advert finishes.
    w.click("SecondChanceWatch");
    w.frames(3);
    EXPECT_EQ(w.prefs().getInt("OrdinaryChestCount"), chests + 1);
    EXPECT_FALSE(w.prefs().getString("LastWatchedAd").empty());
    EXPECT_FALSE(pb::BuyChest::agreedToWatchAd);
    EXPECT_TRUE(w.log().contains("AFTER WATCHING MENU AD!!!!!!"));
    EXPECT_LE(bus.Health, 0) << "one advert, one reward";
    // The unpaid request keeps its flag, which is what lets the following advert revive the bus.
    EXPECT_TRUE(pb::SecondChanceButton::agreedToWatchAd);

    // The next advert is the second chance's: it revives the bus.
    ASSERT_TRUE(AdManager::PlayRewardedVideoAd());
    w.frames(3);
    // The revival gives MinHealth, not a full bar, and the chest count must not move again.
    EXPECT_FLOAT_EQ(bus.Health, bus.MinHealth);
    EXPECT_EQ(w.prefs().getInt("OrdinaryChestCount"), chests + 1);
    EXPECT_FALSE(pb::SecondChanceButton::OfferOpen(w.scene()));
    (void)chest;
}

TEST(AdManager, ASkippedOrFailedChestAdvertPaysNothingAndTheGameGoesOn) {
    using O = LocalAdService::Outcome;
    for (O outcome : {O::Skipped, O::Failed}) {
        TestWorld w;
        w.frames(2);
        chestButton(w);
        const int chests = w.prefs().getInt("OrdinaryChestCount");
        ads(w).setOutcome(outcome);
        // The flag is static and outlives the world, so each round raises it anew.
        pb::BuyChest::agreedToWatchAd = true;
        ASSERT_TRUE(AdManager::PlayRewardedVideoAd());
        w.frames(3);
        EXPECT_EQ(w.prefs().getInt("OrdinaryChestCount"), chests);
        // The flag drops even without a reward; left up, it would let a later finished advert pay
        // for this request.
        EXPECT_FALSE(pb::BuyChest::agreedToWatchAd);
        EXPECT_FALSE(w.engine().clock().frozen());
        EXPECT_TRUE(
            w.log().contains(outcome == O::Skipped ? "SKIPPED THE AD" : "FAILED TO WATCH THE AD"));
    }
}

TEST(AdManager, NothingIsAskedForOfflineOrBeforeTheServiceIsReady) {
    TestWorld::Config c;
    c.offline = true;
    TestWorld w(c);
    w.frames(2);
    EXPECT_FALSE(AdManager::PlayRewardedVideoAd());
    w.frames(2);
    // With no callback pending, the refused request cannot freeze or pay anything in a later
    // frame.
    EXPECT_EQ(ads(w).pendingCallbacks(), 0u);
    EXPECT_FALSE(w.engine().clock().frozen());
}
