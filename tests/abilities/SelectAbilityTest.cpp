// The three ability buttons of the battle: prices, the shared cooldown, the
// deathmatch rules, the lesson's rules on level 2 and refused abilities.

#include <gtest/gtest.h>

#include "abilities/EnergyWorld.h"
#include "abilities/SelectAbility.h"
#include "abilities/sputnikCount.h"
#include "platform/engine/Log.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tutorial/TutorialSputnik.h"

using pb::Abilities;
using pb::SelectAbility;
using pb::sputnikCount;
using pbtest::EnergyBattle;

namespace {

const char* const kControls[] = {"Ability1", "Ability2", "Ability3"};

std::string priceText(SelectAbility& a) {
    return a._price.get() ? a._price->text : "<none>";
}

}  // namespace

// The prices by bus and slot, as the buttons show them.
TEST(SelectAbility, PricesFollowTheBusAndTheSlot) {
    const int prices[5][3] = {{5, 3, 2}, {5, 3, 4}, {5, 2, 3}, {3, 3, 3}, {3, 5, 6}};
    for (int bus = 0; bus < 5; ++bus) {
        SCOPED_TRACE(bus);
        auto b = EnergyBattle::campaign(5, bus);
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(b.ability(slot).price, prices[bus][slot]);
            EXPECT_EQ(priceText(b.ability(slot)), std::to_string(prices[bus][slot]));
            // Only the chosen bus's icon is shown.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(b.ability(slot).sprites[static_cast<size_t>(i)]->activeInHierarchy(),
                          i == bus);
        }
    }
}

// After one ability is used all three buttons cool down together, for the
// time of the button that was used; each fill runs down against its own
// length, and all are usable again once the cooldown has run out.
TEST(SelectAbility, OneActivationCoolsAllThreeButtonsDown) {
    auto b = EnergyBattle::campaign(5);
    auto& rec = b.recordAbilities();
    sputnikCount::count = 20;
    b.press("Ability3");  // Attack: 2 energy on bus 0
    ASSERT_EQ(rec.asked.size(), 1u);
    EXPECT_EQ(rec.asked[0], Abilities::Attack);
    EXPECT_EQ(sputnikCount::count, 18);
    EXPECT_EQ(SelectAbility::TimesAbilityActivated, 1);
    float length = b.ability(2).cooldownTime;
    for (int slot = 0; slot < 3; ++slot) {
        SelectAbility& a = b.ability(slot);
        EXPECT_FALSE(a.allowedToChoose);
        EXPECT_NEAR(a.cooldown, length, 0.05f);
        EXPECT_NEAR(a.fillImage->fillAmount, a.cooldown / a.cooldownTime, 0.01f);
    }
    ASSERT_NE(b.ability(0).cooldownTime, length);  // the fills differ by their own lengths

    b.press("Ability1");  // cooling down: nothing
    EXPECT_EQ(rec.asked.size(), 1u);
    b.w().step(length - 0.2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(b.ability(slot).allowedToChoose);
    b.w().step(0.2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(b.ability(slot).allowedToChoose);

    b.press("Ability1");  // Defense now, with its own cooldown for all
    ASSERT_EQ(rec.asked.size(), 2u);
    EXPECT_EQ(sputnikCount::count, 13);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_NEAR(b.ability(slot).cooldown, b.ability(0).cooldownTime, 0.05f);
}

// A refused ability costs nothing and starts no cooldown; the bus says why
// in one line. Too little energy activates nothing and shakes the counter.
TEST(SelectAbility, ARefusedAbilityCostsNothing) {
    auto b = EnergyBattle::campaign(5);
    pb::LogCapture& log = b.w().log();
    sputnikCount::count = 10;
    b.press("Ability2");
    EXPECT_EQ(log.count("Bus 0 cannot use its Protect ability yet"), 1);
    EXPECT_EQ(sputnikCount::count, 10);
    EXPECT_EQ(SelectAbility::TimesAbilityActivated, 0);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(b.ability(slot).allowedToChoose);

    auto& rec = b.recordAbilities();
    sputnikCount::count = 4;
    b.press("Ability1");  // Defense costs 5
    EXPECT_TRUE(rec.asked.empty());
    EXPECT_EQ(sputnikCount::count, 4);
    ASSERT_NE(b.ability(0).countOfSputnik.get(), nullptr);
    EXPECT_TRUE(b.ability(0).countOfSputnik->isPlaying());
    EXPECT_FALSE(b.ability(0).ready());
    EXPECT_TRUE(b.ability(1).ready());
}

// In deathmatch the prices are hidden and any count will do, but every
// activation still takes its price from the count.
TEST(SelectAbility, DeathmatchHidesThePricesAndStillCounts) {
    EnergyBattle b({{"currentMode", std::string("Deathmatch")}, {"currentModel", 4}});
    auto& rec = b.recordAbilities();
    EXPECT_EQ(sputnikCount::count, 10000);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(b.ability(slot)._price->object().activeInHierarchy());
    b.press("Ability3");  // Attack: 6 on bus 4
    EXPECT_EQ(sputnikCount::count, 9994);
    sputnikCount::count = 0;
    b.w().step(b.ability(2).cooldownTime + 0.1);
    b.press("Ability2");
    EXPECT_EQ(rec.asked.size(), 2u);
    EXPECT_EQ(sputnikCount::count, -5);
}

// Level 2 before its lesson: the "1" and "2" buttons do nothing, and the "0"
// button works only when the lesson asks for it, whatever the energy.
TEST(SelectAbility, BeforeTheLessonOnlyTheLessonsPressCounts) {
    auto b = EnergyBattle::campaign(2);
    auto& rec = b.recordAbilities();
    sputnikCount::count = 20;
    for (const char* c : kControls)
        b.press(c);
    EXPECT_TRUE(rec.asked.empty());
    EXPECT_EQ(sputnikCount::count, 20);

    pb::SceneObject& holder = b.scene().create("Tutorial");
    holder.add<pb::TutorialSputnik>();
    pb::TutorialSputnik::isReadyToPressAbility = true;
    sputnikCount::count = 0;
    b.press("Ability2");
    EXPECT_TRUE(rec.asked.empty());
    b.press("Ability1");
    ASSERT_EQ(rec.asked.size(), 1u);
    EXPECT_EQ(rec.asked[0], Abilities::Defense);
    EXPECT_FALSE(pb::TutorialSputnik::isReadyToPressAbility);
    b.press("Ability1");  // asked once only
    EXPECT_EQ(rec.asked.size(), 1u);
}

// A price of 0 reads as blank, not as "0".
TEST(SelectAbility, APriceOfZeroIsShownBlank) {
    auto b = EnergyBattle::campaign(5);
    b.ability(1).price = 0;
    b.w().frames(1);
    EXPECT_EQ(priceText(b.ability(1)), " ");
    EXPECT_EQ(priceText(b.ability(0)), "5");
}
