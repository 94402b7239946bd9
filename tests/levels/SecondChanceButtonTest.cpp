/*
 * Tests the single offer that can follow a deadly hit on the bus or the centre school. battle()
 * makes a world, fall() strikes, and the offer then ends by timeout, refusal or advert;
 * expectLostAndRunning and expectSaved check the two possible results for either victim. The game
 * clock stands still while the offer is open, so the steps taken then move real time only.
 * Whatever the ending, the clock must run again and the controls must be back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bus/BusController.h"
#include "bus/FireButton.h"
#include "bus/Player.h"
#include "levels/School.h"
#include "levels/SecondChanceButton.h"
#include "menus/SettingsInGame.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/UiImage.h"
#include "services/AdCountdown.h"
#include "services/AdManager.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::BusController;
using pb::PlayerController;
using pb::SceneObject;
using pb::SecondChanceButton;
using pbtest::TestWorld;

namespace {

// What falls: the bus or the centre school.
enum class What { Bus, School };
// More than a trace label: the same word is compared with the "for" entry of the game state.
const char* nameOf(What w) {
    return w == What::Bus ? "bus" : "school";
}

// An empty adResult leaves the offer waiting for the test to act; a given one has it taken at
// once. Health is refilled before the world is made.
std::unique_ptr<TestWorld> battle(const std::string& adResult = "", bool offline = false) {
    PlayerController::SetFullHpSchool();
    TestWorld::Config c =
        TestWorld::battle({{"currentLevel", 10}, {"unlockedLevels", 10}}, offline);
    c.adResult = adResult;
    auto w = std::make_unique<TestWorld>(c);
    w->step(0.1);
    return w;
}

pb::School& centre(TestWorld& w) {
    // A fallen school is switched off: look among the inactive too.
    for (SceneObject* r : w.scene().roots())
        for (pb::School* s : r->getAllInChildren<pb::School>(true))
            if (s->object().name == "Center") return *s;
    throw std::runtime_error("no centre school");
}

BusController& bus(TestWorld& w) {
    return w.on<BusController>("BUS");
}

// Both hits exceed a full health, three times the bus's maximum and 1.5 against the school's 1, so
// one call is enough whatever damage came before.
void fall(TestWorld& w, What what) {
    if (what == What::Bus)
        bus(w).takeDamage(bus(w).MaxHealth * 3);
    else
        centre(w).takeDamage(1.5f);
}

bool open(TestWorld& w) {
    return SecondChanceButton::OfferOpen(w.scene());
}

pb::LocalAdService& ads(TestWorld& w) {
    return *w.engine().system<pb::LocalAdService>();
}

// The controls as a player has them.
bool controlsBack(TestWorld& w) {
    pb::FireButton* fire = nullptr;
    // Keeps the first fire button found under any root, inactive ones included, so a button that
    // is switched off is still found.
    for (SceneObject* r : w.scene().roots())
        if (!fire) fire = r->getInChildren<pb::FireButton>(true);
    pb::Player* player = w.tagged("MainCamera").get<pb::Player>();
    // All the locks must be off together. A missing button or player gives false instead of a
    // crash.
    return fire && fire->enabled() && !pb::SettingsInGame::GameIsFreezed && player &&
           !player->freeze;
}

// After the offer ended in a loss: the battle is lost the way it is without
// a second chance, and the game runs on to its reload.
void expectLostAndRunning(TestWorld& w, What what, const std::string& outcome) {
    EXPECT_FALSE(open(w));
    EXPECT_TRUE(PlayerController::Lost);
    // The chance is spent by being offered, so the flag is set even though no advert was watched
    // to its end.
    EXPECT_TRUE(PlayerController::HealedByWatchingAd);
    EXPECT_FALSE(w.engine().clock().frozen()) << "the game is not left stopped";
    EXPECT_TRUE(controlsBack(w));
    // The bus and the button each keep an agreement flag of their own; both must be cleared.
    EXPECT_FALSE(BusController::agreedToWatchAd);
    EXPECT_FALSE(SecondChanceButton::agreedToWatchAd);
    if (what == What::Bus)
        EXPECT_EQ(w.scene().findWithTag("PLAYER"), nullptr) << "the bus died";
    else
        EXPECT_TRUE(centre(w).destroyed);
    nlohmann::json state = w.game().state();
    EXPECT_EQ(state["secondChance"]["offered"], true);
    EXPECT_EQ(state["secondChance"]["for"], nameOf(what));
    EXPECT_EQ(state["secondChance"]["outcome"], outcome);
    EXPECT_TRUE(w.log().contains("IF PLAYER WON!!!") == false);
}

void expectSaved(TestWorld& w, What what) {
    EXPECT_FALSE(open(w));
    EXPECT_FALSE(PlayerController::Lost);
    EXPECT_TRUE(PlayerController::HealedByWatchingAd);
    EXPECT_FALSE(w.engine().clock().frozen());
    EXPECT_TRUE(controlsBack(w));
    EXPECT_FALSE(SecondChanceButton::agreedToWatchAd);
    if (what == What::Bus) {
        // A saved bus goes on with its minimum health, not a full one, while the school gets its
        // fixed revived share.
        EXPECT_FLOAT_EQ(bus(w).Health, bus(w).MinHealth);
        EXPECT_NE(w.scene().findWithTag("PLAYER"), nullptr);
    } else {
        EXPECT_FLOAT_EQ(PlayerController::centerHP, pb::School::kRevivedHealth);
        EXPECT_FALSE(centre(w).destroyed);
    }
    EXPECT_EQ(w.game().state()["secondChance"]["outcome"], "watched");
}

}  // namespace

TEST(SecondChanceButton, OfflineNoPanelOpensAndTheBattleIsLost) {
    for (What what : {What::Bus, What::School}) {
        SCOPED_TRACE(nameOf(what));
        // The advert is set to finish, yet offline wins: without a network there is no offer to
        // accept.
        auto w = battle("finished", /*offline=*/true);
        fall(*w, what);
        w->step(0.2);
        EXPECT_FALSE(open(*w));
        EXPECT_TRUE(PlayerController::Lost);
        EXPECT_FALSE(w->engine().clock().frozen());
        EXPECT_EQ(w->game().state()["secondChance"]["offered"], false);
    }
}

TEST(SecondChanceButton, FiveRealSecondsWhileTheGameClockStandsThenTheOfferRunsOut) {
    for (What what : {What::Bus, What::School}) {
        SCOPED_TRACE(nameOf(what));
        auto w = battle();
        fall(*w, what);
        ASSERT_TRUE(open(*w));
        EXPECT_FALSE(PlayerController::Lost);
        // One frame lets the stop take hold before the two clocks are read for comparison.
        w->frames(1);
        double gameTime = w->engine().clock().time();
        double realTime = w->engine().clock().realTime();
        EXPECT_TRUE(w->engine().clock().frozen());
        EXPECT_FALSE(controlsBack(*w));
        EXPECT_TRUE(w->tagged("MainCamera").get<pb::Player>()->freeze);

        // 4.8 of the five seconds leave about 0.2, so the ring stands near 0.2 / 5 = 0.04: under a
        // tenth but not yet empty.
        w->step(4.8);
        EXPECT_TRUE(open(*w)) << "after " << w->engine().clock().realTime() - realTime;
        EXPECT_EQ(w->engine().clock().time(), gameTime) << "the game clock stands";
        auto* ring = SecondChanceButton::WatchButton(w->scene())->ring.get();
        ASSERT_NE(ring, nullptr);
        EXPECT_LT(ring->fillAmount, 0.1f) << "the ring has nearly run out";
        EXPECT_GT(ring->fillAmount, 0.f);

        // Brings the total to about 5.1 seconds, just past the end of the offer.
        w->step(0.3);
        expectLostAndRunning(*w, what, "timedOut");
        EXPECT_GT(w->engine().clock().time(), gameTime);
    }
}

TEST(SecondChanceButton, NothingIsTakenWhileItIsOpenAndItIsOfferedOnce) {
    auto w = battle();
    fall(*w, What::Bus);
    ASSERT_TRUE(open(*w));
    float health = bus(*w).Health;
    float school = PlayerController::centerHP;
    // Further hits on either target must be ignored while the offer is open, though both would be
    // deadly.
    bus(*w).takeDamage(200);
    centre(*w).takeDamage(2);
    EXPECT_EQ(bus(*w).Health, health);
    EXPECT_EQ(PlayerController::centerHP, school);
    EXPECT_FALSE(centre(*w).destroyed);

    // Saved once; the next fall is final.
    ads(*w).setOutcome(pb::LocalAdService::Outcome::Finished);
    w->click("SecondChanceWatch");
    w->step(0.2);
    expectSaved(*w, What::Bus);
    // Bus and school share the one chance: it was spent on the bus, so the school's fall is final.
    fall(*w, What::School);
    EXPECT_FALSE(open(*w));
    EXPECT_TRUE(PlayerController::Lost);
    EXPECT_TRUE(centre(*w).destroyed);
}

TEST(SecondChanceButton, RefusingLosesTheBattleAndGivesTheGameBack) {
    for (What what : {What::Bus, What::School}) {
        SCOPED_TRACE(nameOf(what));
        auto w = battle();
        fall(*w, what);
        w->step(1);
        w->click("SecondChanceRefuse");
        // Two frames are enough, so the loss comes from the refusal and not from the offer running
        // out.
        w->frames(2);
        expectLostAndRunning(*w, what, "refused");
    }
}

// The advert asked for by the watch button, and every way it can end.
TEST(SecondChanceButton, EachEndOfTheAdvertForTheBusAndTheSchool) {
    using O = pb::LocalAdService::Outcome;
    struct Case {
        const char* name;
        std::string adResult;  // as the command line gives it
        bool saved;
        std::string outcome;
    };
    const Case cases[] = {{"watched", "finished", true, "watched"},
                          {"skipped", "skipped", false, "skipped"},
                          {"failed", "failed", false, "failed"}};
    for (What what : {What::Bus, What::School})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(what)) + " " + c.name);
            auto w = battle(c.adResult);
            fall(*w, what);
            // A run that decided how adverts end has the offer taken at once.
            EXPECT_TRUE(SecondChanceButton::agreedToWatchAd);
            // Far shorter than the five seconds of the offer, so the ending can only have come
            // from the advert.
            w->step(0.2);
            if (c.saved)
                expectSaved(*w, what);
            else
                expectLostAndRunning(*w, what, c.outcome);
            EXPECT_EQ(ads(*w).outcome(), c.adResult == "finished"  ? O::Finished
                                         : c.adResult == "skipped" ? O::Skipped
                                                                   : O::Failed);
        }
}

TEST(SecondChanceButton, AnAdvertThatCannotBeShownOrErrsEndsTheOfferAsARefusal) {
    for (What what : {What::Bus, What::School}) {
        {
            SCOPED_TRACE(std::string(nameOf(what)) + " network gone");
            auto w = battle();
            fall(*w, what);
            // The network goes only after the panel has opened, so it is the click that finds no
            // advert to show.
            pb::Device::setOfflineOverride(true);
            w->click("SecondChanceWatch");
            w->frames(2);
            expectLostAndRunning(*w, what, "notShown");
        }
        {
            SCOPED_TRACE(std::string(nameOf(what)) + " service error");
            auto w = battle();
            // The presenter reports failure. Unlike the lost network, this answer is not there
            // after two frames, so the offer has to stay open until it comes.
            ads(*w).setPresenter([](const std::string&, uint64_t) { return false; });
            fall(*w, what);
            w->click("SecondChanceWatch");
            w->frames(2);
            EXPECT_TRUE(open(*w)) << "the answer comes later";
            w->step(0.2);
            expectLostAndRunning(*w, what, "error");
        }
    }
}

TEST(SecondChanceButton, TheGamesOwnAdvertCardWatchedOrClosedEarly) {
    for (bool watchToEnd : {true, false}) {
        SCOPED_TRACE(watchToEnd ? "watched" : "closed early");
        auto w = battle();
        fall(*w, What::Bus);
        // No result was set for this world, so the click brings up the game's own card with its
        // countdown.
        w->click("SecondChanceWatch");
        w->frames(3);
        SceneObject* card = w->scene().find("AdvertCard");
        ASSERT_NE(card, nullptr);
        auto* countdown = card->get<pb::AdCountdown>();
        ASSERT_NE(countdown, nullptr);
        EXPECT_TRUE(w->engine().clock().frozen());
        // The offer's own five seconds do not end it while the advert runs.
        w->step(watchToEnd ? 5.2 : 1.0);
        EXPECT_TRUE(open(*w));
        EXPECT_EQ(countdown->timeLeft() <= 0, watchToEnd);
        // The same button closes the card in both cases. Whether the countdown has run out decides
        // between watched and skipped.
        w->click("AdClose");
        w->step(0.2);
        EXPECT_EQ(w->scene().find("AdvertCard"), nullptr);
        if (watchToEnd)
            expectSaved(*w, What::Bus);
        else
            expectLostAndRunning(*w, What::Bus, "skipped");
    }
}
