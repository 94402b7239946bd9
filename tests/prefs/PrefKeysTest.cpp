/*
 * Checks that the list of preference keys agrees with what the game stores. One group of tests
 * works on names alone: the builders in pb::keys, PrefKeys::find, PrefKeys::expand and
 * PrefKeys::listedInt must agree on spelling, number ranges and types. Another group starts a
 * TestWorld and reads its PreferenceStore, after a first run, after counter changes and after a
 * battle. The helper expectAllListed joins the two sides by looking up each stored entry in the
 * list and comparing types.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "enemies/IDieable.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "prefs/PrefKeys.h"
#include "state/CameraFollow.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::FirstRunValue;
using pb::PreferenceStore;
using pb::PrefKeyInfo;
using pb::PrefKeys;
using pb::PrefType;
using pbtest::TestWorld;

namespace {

// Maps the store's own type tag to the list's, so the two can be compared directly. Whatever is
// neither Int nor Float leaves the switch and ends as String.
PrefType typeOf(const PreferenceStore::Entry& e) {
    switch (e.type()) {
        case PreferenceStore::Type::Int:
            return PrefType::Int;
        case PreferenceStore::Type::Float:
            return PrefType::Float;
        case PreferenceStore::Type::String:
            break;
    }
    return PrefType::String;
}

// Every stored key is one the list knows, held as the list's type.
void expectAllListed(const PreferenceStore& store) {
    for (const auto& e : store.entries()) {
        SCOPED_TRACE(e.key);
        const PrefKeyInfo* listed = PrefKeys::find(e.key);
        // ASSERT_NE returns from this helper, not from the test that called it: the first unknown
        // key ends the walk over the entries, while the caller goes on with its next line.
        ASSERT_NE(listed, nullptr) << "the key list does not know " << e.key;
        EXPECT_EQ(listed->type, typeOf(e));
    }
}

}  // namespace

TEST(PrefKeys, FirstRunWritesExactlyTheListsStartingValues) {
    // Both settings are needed because one starting value depends on the device: the haptics
    // switch is stored as "ON" or "OFF" rather than as a fixed value from the list.
    for (bool haptics : {false, true}) {
        SCOPED_TRACE(haptics ? "with haptics" : "without haptics");
        TestWorld::Config c;
        c.haptics = haptics;
        TestWorld w(c);
        const PreferenceStore& store = w.prefs();

        std::map<std::string, PreferenceStore::Value> stored;
        for (const auto& e : store.entries())
            stored[e.key] = e.value;
        // The launch stores the first mode until the opening film does.
        stored.erase("currentMode");

        // Counts the names the list promises. Each one must be found in stored, so when the sizes
        // also match at the end, the store holds the promised names and no others.
        size_t expected = 0;
        for (const PrefKeyInfo& entry : PrefKeys::list())
            for (const std::string& name : PrefKeys::firstRunNames(entry)) {
                SCOPED_TRACE(name);
                ++expected;
                auto it = stored.find(name);
                ASSERT_NE(it, stored.end()) << "the first run did not write " << name;
                const FirstRunValue& v = entry.firstRun;
                const PreferenceStore::Value& got = it->second;
                // The haptics kind comes first because its text is worked out here from the device
                // setting; v.value is read for the other kinds alone.
                if (v.kind == FirstRunValue::Kind::HapticsSwitch) {
                    EXPECT_EQ(std::get<std::string>(got), haptics ? "ON" : "OFF");
                } else if (auto* i = std::get_if<int>(&v.value)) {
                    // The type is asserted before std::get, which throws when the variant holds
                    // another type. An int key stored as a float is thus reported as a plain
                    // failure.
                    ASSERT_TRUE(std::holds_alternative<int>(got));
                    EXPECT_EQ(std::get<int>(got), *i);
                } else if (auto* f = std::get_if<float>(&v.value)) {
                    ASSERT_TRUE(std::holds_alternative<float>(got));
                    EXPECT_EQ(std::get<float>(got), *f);
                } else {
                    ASSERT_TRUE(std::holds_alternative<std::string>(got));
                    EXPECT_EQ(std::get<std::string>(got), std::get<std::string_view>(v.value));
                }
            }
        // Nothing beside the list's starting values, each with the list's type.
        EXPECT_EQ(stored.size(), expected);
        expectAllListed(store);
        // Counted by hand: 80 star keys, 15 single values, bus 0 owned, and
        // five buses with an alteration each.
        EXPECT_EQ(expected, 80u + 15 + 1 + 10);
    }
}

TEST(PrefKeys, BuildersMakeTheStoredNamesOfListedKeys) {
    using namespace pb::keys;
    // The name is an owned copy, so it outlives the temporary key that each builder returns. The
    // wanted text is spelled out by hand and never built, which pins the stored spelling that
    // existing saves depend on.
    struct Case {
        std::string name;
        PrefType type;
        const char* want;
    };
    // The number's place differs between families: level 7 goes last in "bestStarsOnLevel7", level
    // 21 goes first in "21COLLECTOR", and a bus bought is the bare number. Missions of group 1
    // carry no group number, so (1, 1) gives "currentMission1", while (3, 2) gives
    // "3currentMission2level" for the level key.
    const Case cases[] = {
        {std::string(bestStarsOnLevel(7).name()), bestStarsOnLevel(7).type(), "bestStarsOnLevel7"},
        {std::string(currentStarsOnLevel(40).name()), PrefType::Int, "currentStarsOnLevel40"},
        {std::string(gotPriceStar(2, 12).name()), PrefType::String, "gotPriceStar2Level12"},
        {std::string(starsCountedOnLevel(3).name()), PrefType::Int, "S3"},
        {std::string(levelCOLLECTOR(21).name()), PrefType::String, "21COLLECTOR"},
        {std::string(busBought(0).name()), PrefType::String, "0"},
        {std::string(busSECOND(4).name()), PrefType::String, "4SECOND"},
        {std::string(currentAlteration(2).name()), PrefType::Int, "2currentAlteration"},
        {std::string(busSPEED(2).name()), PrefType::Int, "2SPEED"},
        {std::string(busBLASTRADIUS(0).name()), PrefType::Int, "0BLASTRADIUS"},
        {std::string(currentMission(1, 1).name()), PrefType::String, "currentMission1"},
        {std::string(currentMissionLevel(3, 2).name()), PrefType::Int, "3currentMission2level"},
        {std::string(task(2, 3).name()), PrefType::String, "2task3"},
        {std::string(Cvalue(3, 2).name()), PrefType::Float, "3C2value"},
        {std::string(Coins.name()), Coins.type(), "Coins"},
        {std::string(Vibration.name()), PrefType::String, "Vibration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(c.name, c.want);
        const PrefKeyInfo* listed = PrefKeys::find(c.name);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->type, c.type);
    }

    // Every builder, over all the numbers it takes, names a key of the list
    // with the builder's own type.
    auto check = [](auto key) {
        // Being generic, the lambda takes whatever key type a builder returns. A failed ASSERT_NE
        // leaves the lambda alone, so the loops below go on and report each missing key by name.
        const PrefKeyInfo* listed = PrefKeys::find(key.name());
        ASSERT_NE(listed, nullptr) << key.name();
        EXPECT_EQ(listed->type, key.type()) << key.name();
    };
    // Levels, stars, groups and slots count from 1 and include their last number, whereas buses
    // count from 0 and stop before kBuses. A loop with the wrong start would ask for a name such
    // as "currentStarsOnLevel0", which is not in the list.
    for (int n = 1; n <= kLevels; ++n) {
        check(currentStarsOnLevel(n));
        check(bestStarsOnLevel(n));
        check(starsCountedOnLevel(n));
        check(levelUNDAMAGED(n));
        check(levelPRISTINE(n));
        check(levelPACIFIST(n));
        check(levelHARDCORE(n));
        check(levelCOLLECTOR(n));
        for (int star = 1; star <= 3; ++star)
            check(gotPriceStar(star, n));
    }
    for (int b = 0; b < kBuses; ++b) {
        check(busBought(b));
        check(busDEFAULT(b));
        check(busFIRST(b));
        check(busSECOND(b));
        check(currentAlteration(b));
        check(busHEALTH(b));
        check(busSPEED(b));
        check(busRELOADTIME(b));
        check(busBLASTRADIUS(b));
    }
    for (int group = 1; group <= 3; ++group)
        for (int slot = 1; slot <= 3; ++slot) {
            check(currentMission(group, slot));
            check(currentMissionLevel(group, slot));
            check(task(group, slot));
            check(stats(group, slot));
            check(reward(group, slot));
            check(Cvalue(group, slot));
        }
}

// A repeated name shows up because insert gives false in second. The lookup is compared by
// address, so it must return the very entry that made the name, not an equal one; for that the
// loop variable has to stay a reference.
TEST(PrefKeys, EachNameBelongsToOneEntryOnly) {
    std::set<std::string> seen;
    for (const PrefKeyInfo& entry : PrefKeys::list())
        for (const std::string& name : PrefKeys::expand(entry)) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(seen.insert(name).second) << "two entries make " << name;
            EXPECT_EQ(PrefKeys::find(name), &entry);
        }
}

// Near misses of real keys: wrong case, a trailing space, a number just outside its range (level 0
// or 41, bus 5, star 4), a leading zero as in "07" or "00", a missing number, and a group number
// where group 1 has none. A lookup that only matched prefixes or parsed numbers loosely would
// accept some of them.
TEST(PrefKeys, NamesTheGameDoesNotStoreAreNotListed) {
    for (const char* name : {"",
                             "coins",
                             "Coin",
                             "Coins ",
                             "currentLevel1",
                             "currentStarsOnLevel0",
                             "currentStarsOnLevel41",
                             "currentStarsOnLevel07",
                             "bestStarsOnLevel",
                             "5SPEED",
                             "2speed",
                             "SPEED",
                             "S",
                             "S0",
                             "gotPriceStar4Level1",
                             "gotPriceStar1Level",
                             "4currentMission1",
                             "currentMission4",
                             "1currentMission1",
                             "C1",
                             "5",
                             "00",
                             "-1HEALTH"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PrefKeys::find(name), nullptr);
    }
}

// Names that come from data files become keys only when the list holds them
// as whole numbers.
TEST(PrefKeys, ANameFromDataIsAKeyOnlyWhenListedAsAnInt) {
    struct Case {
        const char* name;
        bool isKey;
    };
    // "S40" is the last level's key and passes. "2C1value" is a real key, the one Cvalue(2, 1)
    // builds, but it holds a Float and is therefore refused, and "enemieskilled" fails on its case
    // alone.
    for (Case c : {Case{"enemiesKilled", true}, Case{"3HEALTH", true}, Case{"S40", true},
                   Case{"Sound", false}, Case{"2C1value", false}, Case{"enemieskilled", false},
                   Case{"", false}}) {
        SCOPED_TRACE(c.name);
        auto key = PrefKeys::listedInt(c.name);
        ASSERT_EQ(key.has_value(), c.isKey);
        if (key) {
            EXPECT_EQ(key->name(), c.name);
        }
    }
}

TEST(PrefKeys, CountersStopAtTheEndsOfTheIntRange) {
    // The world has to exist first, because the key object writes into its store; the second
    // expectation below reads the result back from there by plain name.
    TestWorld w;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start, amount, want;
    };
    // kMax - 1 plus 5 would pass the top by 4 and must stay at kMax; kMin + 2 minus 5 would pass
    // the bottom by 3 and must stay at kMin. The pair 0 and kMax lands exactly on the top, and 100
    // with -30 shows that ordinary sums are left alone.
    for (Case c : {Case{kMax - 1, 5, kMax}, Case{kMax, 1, kMax}, Case{kMin + 2, -5, kMin},
                   Case{100, -30, 70}, Case{0, kMax, kMax}}) {
        SCOPED_TRACE(c.start);
        pb::keys::Coins.set(c.start);
        EXPECT_EQ(pb::keys::Coins.add(c.amount), c.want);
        EXPECT_EQ(w.prefs().getInt("Coins"), c.want);
    }
}

// What a battle writes, won or lost, in either mode, is all in the list.
TEST(PrefKeys, ABattleStoresOnlyListedKeys) {
    for (const char* mode : {"Campaign", "Deathmatch"}) {
        SCOPED_TRACE(mode);
        TestWorld w(TestWorld::battle({{"currentMode", std::string(mode)}, {"currentLevel", 3}}));
        w.step(6);
        // One enemy of our own, in case the mode's spawner has sent none yet.
        w.engine().templates().spawn("EnemyStandart", {0, -4.4f, 0});
        w.step(0.1);
        // Kills whatever can die among the objects tagged "logic", so the writes that follow a
        // kill happen in this run. Tagged objects without an IDieable are passed over.
        for (pb::SceneObject* logic : w.scene().findAllWithTag("logic"))
            if (auto* enemy = logic->get<pb::IDieable>()) enemy->Die(true, true, true);
        w.step(0.5);
        auto& camera = w.on<pb::CameraFollow>("cameraFollow");
        // Each mode ends by its own path, a win in Campaign and a loss in Deathmatch, so that the
        // writes of both endings are covered.
        if (std::string(mode) == "Campaign") {
            camera.ifPlayerWon();
            pb::PlayerController::Won = true;
        } else {
            pb::PlayerController::Lost = true;
            camera.ifPlayerLostDeathMatch();
        }
        w.step(4);
        // Proves that the battle really stored something; without a counted kill the list check
        // below could pass on little more than the starting values.
        EXPECT_GT(w.prefs().getInt("enemiesKilled"), 0);
        expectAllListed(w.prefs());
        // Won and Lost are static and outlive the world, so they are cleared before the next mode,
        // or another test, starts its own.
        pb::PlayerController::Won = pb::PlayerController::Lost = false;
    }
}
