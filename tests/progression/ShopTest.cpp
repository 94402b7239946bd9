/*
 * Tests what the shop sells for coins: buses, their alterations and their parameter levels,
 * together with the button that opens a bus's upgrade page. Each test stores a balance, touches
 * buttons by name and compares coins, stored keys and the face a button shows. Owning and choosing
 * are separate steps, so many checks touch the same button twice, first to buy and then to choose.
 * Prices are read from the buttons, so the tests hold when a price changes.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/UiImage.h"
#include "progression/ShopWorld.h"
#include "progression/UpgradeButton.h"

using pbtest::ShopWorld;
using Face = pb::BuySkin::ButtonType;
using AltFace = pb::BuyAlteration::ButtonType;

TEST(BuySkin, BuyingWithExactlyThePriceLeavesNothingAndShowsChooseButChoosesOnlyOnTheNextTouch) {
    // A first world is opened just to read the price, because the balance of the second has to be
    // stored before its shop exists.
    ShopWorld probe;
    const int price = probe.skin(1).busInfo.price;
    ASSERT_GT(price, 0);

    ShopWorld m({{"Coins", price}});
    EXPECT_EQ(m.skin(1).buttonType, Face::PRICECOINS);
    m.click("Bus1");
    EXPECT_EQ(m.coins(), 0);
    EXPECT_EQ(m.prefs().getString("1"), "Bought");
    EXPECT_EQ(m.prefs().getInt("busesBought"), 2);
    EXPECT_EQ(m.skin(1).buttonType, Face::CHOOSE);
    EXPECT_EQ(m.prefs().getInt("currentModel"), 0) << "bought, not yet chosen";
    EXPECT_EQ(m.page(), "Shop");
    m.click("Bus1");
    EXPECT_EQ(m.prefs().getInt("currentModel"), 1);
    EXPECT_EQ(m.page(), "LevelSelection");
    EXPECT_EQ(m.coins(), 0) << "choosing is free";
}

TEST(BuySkin, OneCoinShortBuysNothingAndABadBalanceNeverGoesNegative) {
    ShopWorld probe;
    const int price = probe.skin(1).busInfo.price;
    // One coin short, a negative balance and an empty one must all come out unchanged, so a
    // refused purchase neither subtracts coins nor corrects the stored number.
    for (int coins : {price - 1, -5, 0}) {
        SCOPED_TRACE(coins);
        ShopWorld m({{"Coins", coins}});
        m.click("Bus1");
        EXPECT_NE(m.prefs().getString("1"), "Bought");
        EXPECT_EQ(m.coins(), coins);
    }
    // A huge balance pays and keeps the rest.
    ShopWorld rich({{"Coins", INT32_MAX}});
    rich.click("Bus1");
    // Paying from the largest int value must keep the exact remainder, which rules out a balance
    // that wraps around or is capped.
    EXPECT_EQ(rich.coins(), INT32_MAX - price);
}

TEST(BuySkin, AQuickDoubleTouchPaysOnce) {
    ShopWorld m({{"Coins", 100000}});
    const int price = m.skin(2).busInfo.price;
    // Only two frames separate the touches. The second must neither charge again nor raise the
    // count of owned buses past 2.
    m.world.click("Bus2");
    m.world.frames(2);
    m.world.click("Bus2");
    m.world.step(1);
    EXPECT_EQ(m.coins(), 100000 - price);
    EXPECT_EQ(m.prefs().getInt("busesBought"), 2);
}

TEST(BuyAlteration, ExactlyOneAlterationOfABusIsChosen) {
    ShopWorld m({{"Coins", 100000}});
    m.click("Upgrade0");
    ASSERT_TRUE(pb::UpgradeButton::currentPageIsUpgrade);
    EXPECT_EQ(m.page(), "Upgrade");
    // Alterations are numbered 0 for DEFAULT, 1 for FIRST and 2 for SECOND, and currentAlteration
    // stores the same numbers. DEFAULT is chosen from the start, so there is a chosen one before
    // anything is bought.
    EXPECT_EQ(m.alteration(0).buttonType, AltFace::CHOSEN);
    EXPECT_EQ(m.alteration(1).buttonType, AltFace::PRICECOINS);
    const int price = m.alteration(1).price;
    m.click("AltFIRST");
    EXPECT_EQ(m.coins(), 100000 - price);
    EXPECT_EQ(m.prefs().getString("0FIRST"), "Bought");
    EXPECT_EQ(m.alteration(1).buttonType, AltFace::CHOOSE);
    // Buying leaves DEFAULT chosen, so the count is still 1 and not 2; the next touch on FIRST
    // moves the choice.
    EXPECT_EQ(m.chosenCount(), 1);
    m.click("AltFIRST");
    EXPECT_EQ(m.alteration(1).buttonType, AltFace::CHOSEN);
    EXPECT_EQ(m.alteration(0).buttonType, AltFace::CHOOSE);
    EXPECT_EQ(m.prefs().getInt("0currentAlteration"), 1);
    EXPECT_EQ(m.chosenCount(), 1);
    // The first touch buys SECOND and the second one chooses it. DEFAULT below needs a single
    // touch, as it is already owned.
    m.click("AltSECOND");
    m.click("AltSECOND");
    EXPECT_EQ(m.prefs().getInt("0currentAlteration"), 2);
    EXPECT_EQ(m.chosenCount(), 1);
    m.click("AltDEFAULT");
    EXPECT_EQ(m.prefs().getInt("0currentAlteration"), 0);
    EXPECT_EQ(m.chosenCount(), 1);
    // Six touches, but only two payments: changing between owned alterations costs nothing.
    EXPECT_EQ(m.coins(), 100000 - m.alteration(1).price - m.alteration(2).price);
}

TEST(BuyAlteration, EachBusHasItsOwnAlterationsAndChoices) {
    ShopWorld m({{"Coins", 100000}, {"2", std::string("Bought")}});
    m.click("Upgrade2");
    EXPECT_EQ(pb::UpgradeButton::currentBusIndex, 2);
    m.click("AltSECOND");
    m.click("AltSECOND");
    EXPECT_EQ(m.prefs().getInt("2currentAlteration"), 2);
    EXPECT_EQ(m.prefs().getInt("0currentAlteration"), 0);
    // Buying SECOND for bus 2 must not even create the key for bus 0, whose own page then still
    // shows a price for it.
    EXPECT_FALSE(m.world.prefs().hasKey("0SECOND"));
    m.click("Exit");
    m.click("Upgrade0");
    EXPECT_EQ(m.alteration(0).buttonType, AltFace::CHOSEN);
    EXPECT_EQ(m.alteration(2).buttonType, AltFace::PRICECOINS);
    EXPECT_EQ(m.chosenCount(), 1);
}

TEST(UpgradeParameter, PricesRunFromAHundredToTheLastLevelAndStopAtTwentyFive) {
    // The first level, an early one and the last that can still be bought. From 24 the touch
    // reaches 25, the single case where the MAXEDOUT mark must appear.
    for (int level : {0, 1, 24}) {
        SCOPED_TRACE(level);
        ShopWorld m({{"Coins", 100000}, {"0HEALTH", level}});
        m.click("Upgrade0");
        pb::UpgradeParameter& p = m.parameter(0);
        // The price grows evenly: level 0 costs 100, level 1 costs difference + 100 and level 24
        // costs 24 * difference + 100. It is worked out before the touch, because the level then
        // moves on.
        const int expected = level * p.difference + 100;
        EXPECT_EQ(p.price, expected);
        if (level == 0) {
            EXPECT_EQ(p.price, 100);
        }
        m.click("UpgradeHEALTH");
        EXPECT_EQ(m.prefs().getInt("0HEALTH"), level + 1);
        EXPECT_EQ(m.coins(), 100000 - expected);
        EXPECT_EQ(p.MAXEDOUT->activeSelf(), level + 1 == 25);
        EXPECT_EQ(p.indicator->text, std::to_string(level + 1) + "/25");
    }
}

TEST(UpgradeParameter, ALevelTwentyFiveParameterIgnoresTouchesAndAStoredLevelBeyondIsReadAsTheTop) {
    // A stored 90 behaves like 25 on the page, but the touch does not rewrite it, so the store
    // still holds 90 afterwards.
    for (int level : {25, 90}) {
        SCOPED_TRACE(level);
        ShopWorld m({{"Coins", 100000}, {"0SPEED", level}});
        m.click("Upgrade0");
        EXPECT_TRUE(m.parameter(1).MAXEDOUT->activeSelf());
        m.click("UpgradeSPEED");
        EXPECT_EQ(m.coins(), 100000);
        EXPECT_EQ(m.prefs().getInt("0SPEED"), level);
    }
    // A level stored below 0 costs what level 0 costs, never a negative price.
    ShopWorld m({{"Coins", 100}, {"0SPEED", -40}});
    m.click("Upgrade0");
    m.click("UpgradeSPEED");
    EXPECT_EQ(m.coins(), 0);
    // The purchase counts from 0, not from -40: it costs the 100 coins of level 0 and stores 1
    // rather than -39.
    EXPECT_EQ(m.prefs().getInt("0SPEED"), 1);
}

TEST(UpgradeButton, TheButtonOfABusNotOwnedIsGreyAndDeafUntilTheBusIsBought) {
    ShopWorld m({{"Coins", 100000}});
    // Held as a reference across the purchase, so the later color check looks at the same button
    // after it has woken up.
    pb::SceneObject& button = *m.skin(3).upgradeButton.get();
    EXPECT_FLOAT_EQ(button.get<pb::UiImage>()->color.r, 0.8f);
    EXPECT_FLOAT_EQ(button.child(0)->get<pb::Text>()->color.r, 0.8f);
    // A touch before the purchase must leave the page closed; after Bus3 is bought, the same touch
    // opens it.
    m.click("Upgrade3");
    EXPECT_FALSE(pb::UpgradeButton::currentPageIsUpgrade);
    m.click("Bus3");
    EXPECT_FLOAT_EQ(button.get<pb::UiImage>()->color.r, 1.f);
    m.click("Upgrade3");
    EXPECT_TRUE(pb::UpgradeButton::currentPageIsUpgrade);
    EXPECT_EQ(pb::UpgradeButton::currentBusIndex, 3);
    // While the upgrade page is open the bus buttons do not choose.
    m.click("Bus3");
    // Bus 3 is owned by now, so in the shop this touch would choose it. The stored model stays 0
    // because the upgrade page is open.
    EXPECT_EQ(m.prefs().getInt("currentModel"), 0);
}

TEST(UpgradeButton, BusFoursLaunchersAreShownLargerOnItsPageAndNoOtherBusChanges) {
    // Bus 0 is the counterexample: with the same steps its model must keep scale 1 and the log
    // line must be absent.
    for (int bus : {4, 0}) {
        SCOPED_TRACE(bus);
        ShopWorld m({{std::to_string(bus), std::string("Bought")}});
        m.click("Upgrade" + std::to_string(bus));
        pb::SceneObject* model = pb::UpgradeButton::createdBus.get();
        ASSERT_NE(model, nullptr);
        pb::SceneObject* parts = model->child(3)->child(0);
        ASSERT_NE(parts, nullptr);
        if (bus == 4) {
            ASSERT_GE(parts->children().size(), 6u);
            // Only the first six parts are the enlarged ones; the model may have more children
            // after them, which is why the count above is a minimum.
            for (size_t i = 0; i < 6; ++i)
                EXPECT_FLOAT_EQ(parts->child(i)->transform().localScale().x, 1.3f);
            EXPECT_TRUE(m.world.log().contains("bigger Fire"));
        } else {
            EXPECT_FALSE(m.world.log().contains("bigger Fire"));
            for (pb::SceneObject* c : model->children())
                EXPECT_FLOAT_EQ(c->transform().localScale().x, 1.f);
        }
    }
}
