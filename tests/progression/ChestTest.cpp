/*
 * Tests the shop's ordinary and VIP chests: stock, the advert that refills an empty stock, the
 * prizes and the achievements tied to opening. Each test stores a starting state through
 * ShopWorld, touches buttons by name and then reads the store, the button and the window title.
 * Tests about the advert also hold a Clock, which fixes the device time and must be made before
 * the world, because its text goes into the world's starting values. Random prizes are handled by
 * storing a state that leaves few outcomes, or by opening chests until the wanted title appears.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdService.h"
#include "progression/ChestController.h"
#include "progression/ShopWorld.h"
#include "progression/UpgradeButton.h"

using pbtest::ShopWorld;

namespace {

// Adds buses 1 to 4 as bought. Bus 0 is left out because a fresh player already owns it.
std::vector<pb::Options::Set> allBuses(std::vector<pb::Options::Set> sets) {
    for (int b = 1; b < 5; ++b)
        sets.push_back({std::to_string(b), std::string("Bought")});
    return sets;
}

// A fixed "now", and the stored time of the last advert that many minutes before.
struct Clock {
    static constexpr long long kNow = 1'800'000'000;
    // Moves the device clock back, lets the device write that moment in its own text form, then
    // moves the clock on to kNow. Clock(45) gives the text for 1,800,000,000 - 2,700 seconds. A
    // negative argument gives a time in the future.
    explicit Clock(long long minutesAgo) {
        pb::Device::setClockOverride(kNow - minutesAgo * 60);
        text = pb::Device::localDateTimeIsoText();
        pb::Device::setClockOverride(kNow);
    }
    // The override belongs to the device, not to this object, so it is lifted here; otherwise
    // later tests would run at kNow as well.
    ~Clock() { pb::Device::setClockOverride(std::nullopt); }
    std::string text;
};

}  // namespace

TEST(BuyChest, AStockOfOneOpensOnceThenOffersTheAdvertWhenHalfAnHourHasPassed) {
    Clock clock(45);
    ShopWorld m({{"OrdinaryChestCount", 1}, {"LastWatchedAd", clock.text}});
    EXPECT_EQ(m.chest(false).description->text, "x1 CHEST");
    // Opening takes the chest from stock before the window closes: the count is already 0 and the
    // label has changed while the prize is still showing.
    m.click("OrdinaryChest", 0.5);
    EXPECT_TRUE(m.windowOpen());
    EXPECT_EQ(m.prefs().getInt("OrdinaryChestCount"), 0);
    EXPECT_EQ(m.prefs().getInt("chestsOpened"), 1);
    EXPECT_EQ(m.chest(false).description->text, "WIN COINS OR UPGRADES");
    // The shop holds still under the window.
    EXPECT_FALSE(m.canPress("Bus0"));
    m.click("Collect", 0.6);
    EXPECT_FALSE(m.windowOpen());
    // The stored time is 45 minutes old, past the half hour, so the empty button stays pressable
    // and offers the advert instead of going dead.
    EXPECT_TRUE(pb::BuyChest::isReadyToWatchAd);
    EXPECT_TRUE(m.chest(false).object().child(2)->activeSelf()) << "the advert offer";
    EXPECT_TRUE(m.chest(false).object().get<pb::Button>()->interactable());
    EXPECT_TRUE(m.canPress("Bus0"));
}

TEST(BuyChest, TheAdvertOfferWaitsThirtyMinutesAndABadOrFarFutureTimeNeverBlocksIt) {
    struct Case {
        long long minutesAgo;
        bool ready;
    };
    // The wait ends at exactly 30 minutes: 29 is too early, 30 is enough. A stored time 23 hours
    // ahead still makes the player wait, but one 25 hours ahead is disregarded, so a device clock
    // that was once set wrong cannot lock the offer for good.
    for (Case c : {Case{29, false}, Case{30, true}, Case{60 * 24 * 40, true}, Case{0, false},
                   Case{-60 * 23, false}, Case{-60 * 25, true}}) {
        SCOPED_TRACE(c.minutesAgo);
        Clock clock(c.minutesAgo);
        ShopWorld m({{"OrdinaryChestCount", 0}, {"LastWatchedAd", clock.text}});
        EXPECT_EQ(pb::BuyChest::isReadyToWatchAd, c.ready);
        EXPECT_EQ(m.chest(false).object().get<pb::Button>()->interactable(), c.ready);
    }
    // Text that gives no valid time, including an empty one and a date with month 13, counts as no
    // wait at all.
    for (const char* text : {"", "yesterday", "2026-13-45T99:00:00"}) {
        SCOPED_TRACE(text);
        Clock clock(0);
        ShopWorld m({{"OrdinaryChestCount", 0}, {"LastWatchedAd", std::string(text)}});
        EXPECT_TRUE(pb::BuyChest::isReadyToWatchAd);
    }
    Clock clock(0);
    ShopWorld m({{"OrdinaryChestCount", 0}, {"LastWatchedAd", 12}});
    EXPECT_TRUE(pb::BuyChest::isReadyToWatchAd) << "a number where a time belongs";
}

TEST(BuyChest, AWatchedAdvertGivesOneChestAndStartsTheWaitAgain) {
    Clock clock(31);
    ShopWorld m({{"OrdinaryChestCount", 0}, {"LastWatchedAd", clock.text}});
    // The outcome is set before the touch, so that the advert this touch starts ends as watched.
    m.world.engine().system<pb::LocalAdService>()->setOutcome(
        pb::LocalAdService::Outcome::Finished);
    m.click("OrdinaryChest", 0.5);
    EXPECT_EQ(m.prefs().getInt("OrdinaryChestCount"), 1);
    EXPECT_FALSE(m.windowOpen()) << "the advert's chest waits in stock";
    // The wait starts again from the moment of watching: the stored text must read back as kNow,
    // replacing the time 31 minutes earlier.
    EXPECT_EQ(pb::Device::parseDateTimeText(m.prefs().getString("LastWatchedAd")),
              std::optional<long long>(Clock::kNow));
    EXPECT_EQ(m.chest(false).description->text, "x1 CHEST");
    // Uses up the chest just earned. The stock is 0 again, but the advert was watched at the
    // present moment, so the button is neither a chest nor an offer.
    m.openChest(false);
    EXPECT_FALSE(pb::BuyChest::isReadyToWatchAd) << "the next advert is half an hour away";
    EXPECT_FALSE(m.chest(false).object().get<pb::Button>()->interactable());
}

TEST(ChestController, UpgradesGiveThreeTwoOrOneLevelsAndLevelTwentyFiveIsNoLongerACandidate) {
    struct Case {
        int level, after;
    };
    // The gain depends on the level before the chest: 14 still gets three levels, 15 and 19 get
    // two, and 20 and 24 get one. From 24 the single step lands on 25, the top.
    for (Case c :
         {Case{0, 3}, Case{14, 17}, Case{15, 17}, Case{19, 21}, Case{20, 21}, Case{24, 25}}) {
        SCOPED_TRACE(c.level);
        // Only one parameter of the one bus can grow; the others are at the top.
        ShopWorld m({{"OrdinaryChestCount", 40},
                     {"0HEALTH", 25},
                     {"0SPEED", c.level},
                     {"0RELOADTIME", 25},
                     {"0BLASTRADIUS", 25}});
        std::string title;
        // A chest may hold coins instead, so up to 20 are opened from a stock of 40. The loop
        // stops at the first upgrade, which means the level has grown exactly once when it is
        // compared.
        for (int i = 0; i < 20 && title != "UPGRADES!"; ++i)
            title = m.openChest(false);
        ASSERT_EQ(title, "UPGRADES!");
        EXPECT_EQ(m.prefs().getInt("0SPEED"), c.after);
        EXPECT_EQ(m.prefs().getInt("0HEALTH"), 25);
    }
    // Everything at the top: coins only.
    ShopWorld m({{"OrdinaryChestCount", 8},
                 {"0HEALTH", 25},
                 {"0SPEED", 25},
                 {"0RELOADTIME", 25},
                 {"0BLASTRADIUS", 25}});
    const int before = m.coins();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m.openChest(false), "COINS!");
    // Amounts vary, so a lower bound is checked: eight chests at 200 coins or more give at least
    // 1,600.
    EXPECT_GE(m.coins() - before, 8 * 200);
    EXPECT_EQ(m.prefs().getInt("0SPEED"), 25);
}

TEST(ChestController, AVipChestWithAllFiveBusesAlwaysGivesAnAlterationWhileAnyRemains) {
    ShopWorld m(allBuses({{"VipChestCount", 11}}));
    // Five buses with two alterations each make ten prizes, so ten chests empty the pool. The
    // eleventh in stock then has nothing left to give but coins.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m.openChest(true), "ALTERATION!") << i;
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(m.prefs().getString(std::to_string(b) + "FIRST"), "Bought");
        EXPECT_EQ(m.prefs().getString(std::to_string(b) + "SECOND"), "Bought");
    }
    const int before = m.coins();
    EXPECT_EQ(m.openChest(true), "COINS!");
    EXPECT_EQ(m.coins() - before, 5000);
    EXPECT_TRUE(m.world.log().contains("THERE IS NO BUSES AND ALTS AVAILABLE!"));
    EXPECT_EQ(m.prefs().getInt("chestsOpened"), 0) << "VIP chests are not counted";
    EXPECT_EQ(m.prefs().getInt("VipChestCount"), 0);
}

TEST(ChestController, AnAlterationWonFromAChestShowsChooseWhenItsPageOpens) {
    // Bus 3 owned with its FIRST alteration left: the only alteration to win
    // once every bus is owned and the others are bought.
    std::vector<pb::Options::Set> sets = allBuses({{"VipChestCount", 1}});
    for (int b = 0; b < 5; ++b)
        for (const char* a : {"FIRST", "SECOND"})
            if (!(b == 3 && std::string(a) == "FIRST"))
                sets.push_back({std::to_string(b) + a, std::string("Bought")});
    ShopWorld m(sets);
    // With nine of the ten alterations stored as bought, the prize is certain and needs no
    // repeated tries.
    EXPECT_EQ(m.openChest(true), "ALTERATION!");
    EXPECT_EQ(m.prefs().getString("3FIRST"), "Bought");
    m.click("Upgrade3");
    // Winning gives ownership without choosing: FIRST, number 1, waits for a touch, while DEFAULT,
    // number 0, stays the chosen one.
    EXPECT_EQ(m.alteration(1).buttonType, pb::BuyAlteration::ButtonType::CHOOSE);
    EXPECT_EQ(m.alteration(0).buttonType, pb::BuyAlteration::ButtonType::CHOSEN);
}

TEST(ChestController, AWonBusIsOwnedAndItsUpgradeButtonWakesUp) {
    ShopWorld m({{"VipChestCount", 12}});
    std::string title;
    // Stops at the first new bus, so exactly one has been won when the count of 2, that bus and
    // the starting one, is checked.
    for (int i = 0; i < 12 && title != "WOW! NEW BUS!"; ++i)
        title = m.openChest(true);
    ASSERT_EQ(title, "WOW! NEW BUS!");
    EXPECT_EQ(m.prefs().getInt("busesBought"), 2);
    // The prize may be any of buses 1 to 4, so the store is searched for the one now marked as
    // bought; -1 would mean that none was.
    int won = -1;
    for (int b = 1; b < 5; ++b)
        if (m.prefs().getString(std::to_string(b)) == "Bought") won = b;
    ASSERT_GE(won, 1);
    EXPECT_TRUE(m.skin(won).upgradeButton.get()->get<pb::UpgradeButton>()->isClickable);
    EXPECT_TRUE(m.skin(won).upgradeButton.get()->get<pb::Button>()->interactable());
}

TEST(BuyChest, ChestsOpenedCountsOrdinaryChestsAndTheTraderAchievementsComeAtOneFiveAndTwentyFive) {
    struct Case {
        int before;
        const char* unlocks;
    };
    // Each case starts one chest short of its mark: 0, 4 and 24 become 1, 5 and 24 + 1. The
    // achievement must be missing before the chest and present after it.
    for (Case c : {Case{0, "Trader1"}, Case{4, "Trader2"}, Case{24, "UltimateTrader"}}) {
        SCOPED_TRACE(c.unlocks);
        ShopWorld m({{"OrdinaryChestCount", 2}, {"chestsOpened", c.before}});
        EXPECT_FALSE(m.unlocked(c.unlocks));
        m.openChest(false);
        EXPECT_EQ(m.prefs().getInt("chestsOpened"), c.before + 1);
        EXPECT_TRUE(m.unlocked(c.unlocks));
    }
    ShopWorld m({{"OrdinaryChestCount", 2}, {"chestsOpened", 1}, {"VipChestCount", 2}});
    m.openChest(false);
    m.openChest(false);
    m.openChest(true);
    m.openChest(true);
    // From 1, two ordinary chests make 3 and the two VIP chests add nothing. Had they counted, the
    // total would be 5 and Trader2 would unlock.
    EXPECT_EQ(m.prefs().getInt("chestsOpened"), 3);
    for (const char* a : {"Trader2", "UltimateTrader"})
        EXPECT_FALSE(m.unlocked(a)) << a;
}

TEST(BuyChest, ADoubleTouchOpensOneChestAndAStockStoredBelowZeroOpensNone) {
    ShopWorld m({{"OrdinaryChestCount", 3}});
    // These touches go through m.world so that only two frames pass between them, which is the gap
    // of a quick double touch.
    m.world.click("OrdinaryChest");
    m.world.frames(2);
    m.world.click("OrdinaryChest");
    m.world.step(0.5);
    EXPECT_EQ(m.prefs().getInt("OrdinaryChestCount"), 2);
    EXPECT_EQ(m.prefs().getInt("chestsOpened"), 1);
    // Closing twice closes once, and the shop takes touches again.
    m.world.click("Collect");
    m.world.frames(2);
    m.world.click("CloseChest");
    m.world.step(0.6);
    EXPECT_FALSE(m.windowOpen());
    EXPECT_TRUE(m.chest(false).object().get<pb::Button>()->interactable());

    Clock clock(5);
    // A last advert five minutes ago keeps the offer closed, so a touch on the ordinary chest can
    // neither open one nor start an advert.
    ShopWorld bad(
        {{"OrdinaryChestCount", -3}, {"VipChestCount", -1}, {"LastWatchedAd", clock.text}});
    bad.click("OrdinaryChest", 0.5);
    bad.click("VipChest", 0.5);
    EXPECT_FALSE(bad.windowOpen());
    EXPECT_EQ(bad.prefs().getInt("chestsOpened"), 0);
    EXPECT_EQ(bad.chest(false).description->text, "WIN COINS OR UPGRADES");
}
