// The sputnik button, the places in the sky, the sputniks' drops and the
// energy counter, played through the battle's own controls.

#include <gtest/gtest.h>

#include "abilities/EnergyWorld.h"
#include "abilities/SelectItem.h"
#include "abilities/Sputnik.h"
#include "abilities/sputnikCount.h"
#include "levels/CoinDrop.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"

using pb::SelectItem;
using pb::sputnikCount;
using pbtest::EnergyBattle;

namespace {

std::string shownText(pb::SceneObject& button, const char* child) {
    pb::SceneObject* o = button.findChild(child);
    return o && o->get<pb::Text>() ? o->get<pb::Text>()->text : "<none>";
}

}  // namespace

// Three sputniks at rising prices fill the three places; a fourth press
// finds no place, marks the button full and charges nothing. With every
// place taken the price reads as blank and the indicator as 3/3.
TEST(Sputnik, AFourthPressFindsTheSkyFullAndChargesNothing) {
    auto b = EnergyBattle::campaign(5);
    sputnikCount::count = 20;
    const int prices[] = {4, 6, 8};
    for (int i = 0; i < 3; ++i) {
        int before = sputnikCount::count;
        EXPECT_EQ(b.item().priceForSputnik, prices[i]);
        b.press("Sputnik");
        EXPECT_EQ(sputnikCount::count, before - prices[i]);
        EXPECT_EQ(SelectItem::putniksSetted, i + 1);
        b.w().step(b.item().cooldownTime + 0.1);
    }
    EXPECT_TRUE(b.scene().findAllWithTag("placeForSputnik").empty());
    EXPECT_EQ(b.scene().findAllWithTag("sputnik").size(), 3u);
    EXPECT_FALSE(b.item().isFull);

    sputnikCount::count = 20;
    b.press("Sputnik");
    EXPECT_TRUE(b.item().isFull);
    EXPECT_EQ(sputnikCount::count, 20);
    EXPECT_EQ(SelectItem::putniksSetted, 3);
    EXPECT_EQ(b.scene().findAllWithTag("sputnik").size(), 3u);
    pb::SceneObject& button = b.item().object();
    EXPECT_EQ(shownText(button, "Price"), " ");
    EXPECT_EQ(shownText(button, "Indicator"), "3/3");
}

// Too little energy places nothing and shakes the energy counter; a press
// while the button cools down after a purchase does nothing.
TEST(Sputnik, TooLittleEnergyOrACooldownPlacesNothing) {
    auto b = EnergyBattle::campaign(5);
    sputnikCount::count = 3;
    b.press("Sputnik");
    EXPECT_EQ(SelectItem::putniksSetted, 0);
    EXPECT_EQ(sputnikCount::count, 3);
    ASSERT_NE(b.item().countOfSputnik.get(), nullptr);
    EXPECT_TRUE(b.item().countOfSputnik->isPlaying());

    sputnikCount::count = 20;
    b.press("Sputnik");
    ASSERT_EQ(SelectItem::putniksSetted, 1);
    b.press("Sputnik");  // still cooling down
    EXPECT_EQ(SelectItem::putniksSetted, 1);
    EXPECT_EQ(sputnikCount::count, 16);
}

// The first sputnik of a battle drops three coins 2, 2.5 and 3 s after it is
// placed; with more than 25 energy no sputnik drops anything, and drops come
// back once energy is spent.
TEST(Sputnik, DropsNothingAbove25Energy) {
    auto b = EnergyBattle::campaign(5);
    sputnikCount::count = 30;
    b.press("Sputnik");
    ASSERT_EQ(SelectItem::putniksSetted, 1);
    b.w().step(40);
    EXPECT_EQ(pb::Sputnik::coinsDropped, 0);

    auto b2 = EnergyBattle::campaign(5);
    sputnikCount::count = 10;
    b2.press("Sputnik");
    b2.w().step(1.9);
    EXPECT_EQ(pb::Sputnik::coinsDropped, 0);
    b2.w().step(0.2);
    EXPECT_EQ(pb::Sputnik::coinsDropped, 1);
    b2.w().step(1.0);
    EXPECT_EQ(pb::Sputnik::coinsDropped, 3);
    sputnikCount::count = 26;
    int before = pb::Sputnik::coinsDropped;
    b2.w().step(30);
    EXPECT_EQ(pb::Sputnik::coinsDropped, before);
    sputnikCount::count = 25;
    b2.w().step(13);
    EXPECT_GT(pb::Sputnik::coinsDropped, before);
}

// Below 5 the counter gives one unit every 10 s, up to 5 and no further.
TEST(Sputnik, TheTrickleFillsTheCountUpToFive) {
    auto b = EnergyBattle::campaign(5);
    EXPECT_EQ(sputnikCount::count, 5);
    sputnikCount::count = 2;
    b.w().step(9.8);  // the counter started 0.1 s into the battle
    EXPECT_EQ(sputnikCount::count, 2);
    b.w().step(0.2);
    EXPECT_EQ(sputnikCount::count, 3);
    b.w().step(20);
    EXPECT_EQ(sputnikCount::count, 5);
    b.w().step(40);
    EXPECT_EQ(sputnikCount::count, 5);
}

// With two sputniks each one's second drop of a cycle comes about half of
// the time: over 50 cycles two sputniks drop about 150 coins (200 if the
// second drop always came, 100 if never).
TEST(Sputnik, TwoSputniksShareTheSecondDrop) {
    auto b = EnergyBattle::campaign(5);
    sputnikCount::count = 20;
    b.press("Sputnik");
    b.w().step(b.item().cooldownTime + 0.1);
    b.press("Sputnik");
    ASSERT_EQ(SelectItem::putniksSetted, 2);
    int start = pb::Sputnik::coinsDropped;
    for (int s = 0; s < 600; ++s) {
        sputnikCount::count = 0;  // never above 25, so every drop is by chance only
        b.w().step(1);
    }
    int dropped = pb::Sputnik::coinsDropped - start;
    EXPECT_GE(dropped, 130);
    EXPECT_LE(dropped, 170);
}

// A battle's summary counts the sputniks, the coins and the energy paid.
TEST(Sputnik, TheStateCountsSputniksAndCoins) {
    auto b = EnergyBattle::campaign(5);
    sputnikCount::count = 10;
    b.press("Sputnik");
    b.w().step(4);
    nlohmann::json s = b.w().game().state();
    EXPECT_EQ(s["energy"]["sputniksPlaced"], 1);
    EXPECT_EQ(s["energy"]["coinsDropped"], 3);
    EXPECT_EQ(s["energy"]["spent"], 4);
    EXPECT_EQ(s["energy"]["freePlaces"], 2);
    EXPECT_EQ(s["energy"]["sputnikPrice"], 6);
    EXPECT_EQ(s["abilities"]["buttons"].size(), 3u);
}
