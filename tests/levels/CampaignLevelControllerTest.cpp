#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "enemies/IDieable.h"
#include "levels/LevelOrganizer.h"
#include "levels/campaignLevelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "state/PlayerController.h"
#include "support/TestWorld.h"

using pb::campaignLevelController;
using pb::LevelOrganizer;
using pb::PlayerController;
using LevelInfo = LevelOrganizer::LevelInfo;

namespace {

// An enemy as the level run sees one: a root tagged "Enemy" with a sprite and
// a logic object that can be killed, and nothing that walks or fights.
struct Dummy : pb::Component, pb::IDieable {
    bool dead = false;
    void Die(bool, bool, bool) override { setIsDead(true); }
    bool IsDead() const override { return dead; }
    void setIsDead(bool d) override { dead = d; }
};

constexpr const char* kDummy = "CampaignTestDummy";
constexpr pb::Vec2 kLeft{-20.7f, -4.4f}, kRight{15.8f, -4.4f};

LevelInfo levelWith(int required, int first, int middle, int last,
                    std::vector<LevelOrganizer::EnemyInGameInfo> kinds = {
                        {LevelInfo::EnemyStandart, 100}}) {
    LevelInfo l;
    l.requiredAmountOfEnemiesOrdinary = required;
    l.enemiesInFirstWave = first;
    l.enemiesInMiddleWave = middle;
    l.enemiesInLastWave = last;
    l.enemies = std::move(kinds);
    // Quick, so that a whole level plays in a few seconds of game time (the
    // game still adds up to 3 s of slack to every wait).
    l.startSecondsToSpawnOrdinary = 0.2f;
    l.lastSecondsToSpawnOrdinary = 0.1f;
    return l;
}

class CampaignLevelControllerTest : public ::testing::Test {
  protected:
    // The campaign holder alone, playing `level` as level 1, with every kind
    // spawning the dummy unless `templates` says otherwise.
    void load(const LevelInfo& level, std::vector<std::string> templates = {}) {
        PlayerController::Won = PlayerController::Lost = false;
        if (templates.empty()) templates.assign(LevelInfo::All, kDummy);
        w.prefs().setInt("currentLevel", 1);
        w.engine().templates().add(kDummy, [](pb::Scene& s) -> pb::SceneObject& {
            pb::SceneObject& root = s.create(kDummy);
            root.tag = "Enemy";
            root.add<pb::SpriteRenderer>().setOrderInLayer(2);
            pb::SceneObject& logic = s.create("Logic", &root);
            logic.tag = "logic";
            logic.add<Dummy>();
            return root;
        });
        w.engine().scenes().add("CampaignTest", [level, templates](pb::Scene& s) {
            pb::SceneObject& holder = s.create("RUSHController");
            holder.tag = "rushController";
            holder.add<LevelOrganizer>().levels = {level};
            auto& c = holder.add<campaignLevelController>();
            c.enemies = templates;
            pb::SceneObject& left = s.create("LeftPoint", &holder);
            left.transform().setPosition({kLeft.x, kLeft.y, 0});
            pb::SceneObject& right = s.create("RightPoint", &holder);
            right.transform().setPosition({kRight.x, kRight.y, 0});
            c.leftPoint = &left;
            c.rightPoint = &right;
        });
        ASSERT_TRUE(w.engine().loadSceneNow("CampaignTest"));
    }
    campaignLevelController& run() {
        return *w.scene().findWithTag("rushController")->get<campaignLevelController>();
    }
    LevelOrganizer& organizer() {
        return *w.scene().findWithTag("rushController")->get<LevelOrganizer>();
    }
    LevelInfo& level() { return *organizer().CurrentLevel(); }
    std::vector<pb::SceneObject*> enemies() { return w.scene().findAllWithTag("Enemy"); }
    void killAll() {
        for (pb::SceneObject* logic : w.scene().findAllWithTag("logic"))
            logic->get<Dummy>()->Die(false, false, false);
    }
    // Frame by frame until `done` holds or `seconds` of game time have passed.
    template <class F>
    bool until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            w.frames(1);
        }
        return done();
    }

    pbtest::TestWorld w;
};

}  // namespace

TEST_F(CampaignLevelControllerTest, TwentyOrdinaryEnemiesBringTheWavesAfterTheFifthTwelfthAndLast) {
    load(levelWith(20, 2, 3, 4));
    // Each wave starts with the ordinary count it was reached at, and the
    // trickle rests while it runs.
    std::vector<std::pair<std::string, int>> starts;
    std::vector<int> atEnd;
    bool running = false;
    ASSERT_TRUE(until(
        [&] {
            if (run().isSpawningWave && !running)
                starts.emplace_back(run().waveBeingSpawned(),
                                    organizer().currentAmountOfEnemiesOrdinary);
            if (!run().isSpawningWave && running)
                atEnd.push_back(organizer().currentAmountOfEnemiesOrdinary);
            running = run().isSpawningWave;
            killAll();  // nothing stays alive, so the level can end
            return PlayerController::Won;
        },
        300));
    const std::vector<std::pair<std::string, int>> expected = {
        {"First", 5}, {"Middle", 12}, {"Last", 20}};
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(atEnd, (std::vector<int>{5, 12, 20}));
    EXPECT_EQ(w.log().count("NOT LAST WAVE"), 2);  // after the first and middle waves only
    EXPECT_EQ(w.log().count("LEVEL ENDED!"), 1);
    EXPECT_TRUE(run().levelended);
    // Every spawn went into a band of its own, later ones in front.
    EXPECT_GE(organizer().overallAmountOfEnemies, 20 + 2 + 3 + 4);
}

TEST_F(CampaignLevelControllerTest, AWaveOfOneCanBringTwo) {
    // Across seeds, the second spawn of a step comes whatever the count: the
    // last wave of one brings one or two enemies, and both happen.
    bool sawOne = false, sawTwo = false;
    for (uint64_t seed = 1; seed <= 12 && !(sawOne && sawTwo); ++seed) {
        SCOPED_TRACE(seed);
        pb::Random::seed(seed);
        load(levelWith(1, 0, 0, 1));
        ASSERT_TRUE(
            until([&] { return level().enemiesInLastWave == 0 && !run().isSpawningWave; }, 30));
        int fromWave = organizer().overallAmountOfEnemies - 1;
        ASSERT_TRUE(fromWave == 1 || fromWave == 2) << fromWave;
        (fromWave == 1 ? sawOne : sawTwo) = true;
        EXPECT_EQ(level().EnemiesInCurrentWave(), 1 - fromWave);
        EXPECT_FALSE(level().EnabledWave("Last"));
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTwo);
}

TEST_F(CampaignLevelControllerTest, TheDirectorAlwaysComesFromTheLeftOthersFromBothSides) {
    struct Case {
        LevelInfo::EnemiesToPlay kind;
        bool leftOnly;
    };
    for (Case c : {Case{LevelInfo::EnemyDirector, true}, Case{LevelInfo::EnemyStandart, false}}) {
        SCOPED_TRACE(std::string(LevelInfo::nameOf(c.kind)));
        load(levelWith(16, 0, 0, 1, {{c.kind, 100}}));
        ASSERT_TRUE(until([&] { return organizer().currentAmountOfEnemiesOrdinary >= 16; }, 120));
        int left = 0, right = 0;
        for (pb::SceneObject* e : enemies()) {
            pb::Vec2 at = e->transform().position2D();
            bool fromRight = e->name == std::string(kDummy) + "Right";
            // Spawned where it stands still: the dummies never walk.
            EXPECT_NEAR(at.x, fromRight ? kRight.x : kLeft.x, 1e-4);
            EXPECT_NEAR(at.y, kLeft.y, 1e-4);
            // From the right it faces left: turned half a turn about the vertical.
            EXPECT_EQ(e->transform().mirrored(), fromRight);
            if (!fromRight) {
                EXPECT_EQ(e->name, kDummy);
            }
            ++(fromRight ? right : left);
        }
        EXPECT_EQ(left + right, 16);
        if (c.leftOnly) {
            EXPECT_EQ(right, 0);
        } else {
            EXPECT_GT(left, 0);
            EXPECT_GT(right, 0);
        }
    }
}

TEST_F(CampaignLevelControllerTest, LaterEnemiesDrawInFrontOfEarlierOnes) {
    load(levelWith(3, 0, 0, 1));
    ASSERT_TRUE(until([&] { return organizer().overallAmountOfEnemies >= 3; }, 60));
    std::vector<int> orders;
    for (pb::SceneObject* e : enemies())
        orders.push_back(e->get<pb::SpriteRenderer>()->orderInLayer());
    EXPECT_EQ(orders, (std::vector<int>{2, 302, 602}));
}

TEST_F(CampaignLevelControllerTest, AfterTheLastWaveTheLevelIsWonTheMomentTheLastEnemyDies) {
    load(levelWith(2, 0, 0, 2));
    ASSERT_TRUE(until([&] { return level().enemiesInLastWave <= 0 && !run().isSpawningWave; }, 60));
    int spawned = organizer().overallAmountOfEnemies;
    ASSERT_GE(spawned, 4);
    // However long they live, nothing more comes and the level runs on.
    w.step(20);
    EXPECT_EQ(organizer().overallAmountOfEnemies, spawned);
    EXPECT_EQ(organizer().currentAmountOfEnemiesOrdinary, 2);
    EXPECT_FALSE(PlayerController::Won);
    EXPECT_EQ(run().aliveEnemies(), spawned);

    std::vector<pb::SceneObject*> logic = w.scene().findAllWithTag("logic");
    for (size_t i = 0; i + 1 < logic.size(); ++i)
        logic[i]->get<Dummy>()->Die(false, false, false);
    w.step(1);
    EXPECT_FALSE(PlayerController::Won);
    EXPECT_EQ(run().aliveEnemies(), 1);

    logic.back()->get<Dummy>()->Die(false, false, false);
    w.frames(1);  // the next physics step
    EXPECT_TRUE(PlayerController::Won);
    EXPECT_TRUE(run().levelended);
    EXPECT_EQ(w.log().count("LEVEL ENDED!"), 1);
    w.step(2);
    EXPECT_EQ(w.log().count("LEVEL ENDED!"), 1);
    EXPECT_EQ(run().stateJson()["levelended"], true);
    EXPECT_EQ(run().stateJson()["enemiesAlive"], 0);
}

TEST_F(CampaignLevelControllerTest, AKindWithoutATemplateSpawnsNothingButItsDrawsStillCount) {
    std::vector<std::string> templates(LevelInfo::All, kDummy);
    templates[LevelInfo::EnemyBig] = "NoSuchTemplateYet";
    load(levelWith(3, 0, 0, 2, {{LevelInfo::EnemyBig, 100}}), templates);
    // With nothing ever alive, the level is won once every draw has been made.
    ASSERT_TRUE(until([] { return PlayerController::Won; }, 120));
    EXPECT_EQ(organizer().currentAmountOfEnemiesOrdinary, 3);
    EXPECT_EQ(organizer().overallAmountOfEnemies, 0);
    int draws = w.log().count("NO ENEMY TEMPLATE FOR EnemyBig");
    EXPECT_GE(draws, 3 + 2);  // one line for each draw, ordinary and wave
    EXPECT_LE(draws, 3 + 4);
    EXPECT_TRUE(enemies().empty());
}

TEST_F(CampaignLevelControllerTest, ALostBattleStopsTheSpawning) {
    load(levelWith(30, 0, 0, 5));
    ASSERT_TRUE(until([&] { return organizer().currentAmountOfEnemiesOrdinary >= 2; }, 60));
    PlayerController::Lost = true;
    // A wait already under way may still bring one more.
    w.step(4);
    int spawned = organizer().overallAmountOfEnemies;
    w.step(30);
    EXPECT_EQ(organizer().overallAmountOfEnemies, spawned);
    killAll();
    w.step(1);
    EXPECT_FALSE(PlayerController::Won);
    PlayerController::Lost = false;
}

TEST_F(CampaignLevelControllerTest, ALossDuringTheTricklesWaitSpawnsNothingMore) {
    load(levelWith(30, 0, 0, 5));
    // The trickle starts after a second and waits 3 more before its first enemy.
    w.step(2);
    ASSERT_FALSE(run().firstEnemy);
    ASSERT_EQ(organizer().overallAmountOfEnemies, 0);
    PlayerController::Lost = true;
    w.step(10);
    EXPECT_EQ(organizer().overallAmountOfEnemies, 0);
    EXPECT_EQ(organizer().currentAmountOfEnemiesOrdinary, 0);
    PlayerController::Lost = false;
}

TEST_F(CampaignLevelControllerTest, ALossJustAfterAWaveEnemyStopsItsPartnerToo) {
    // Half the time a second wave enemy follows the first after 0.3 s; over
    // these runs some do.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        pb::Random::seed(seed);
        load(levelWith(1, 0, 0, 3));
        ASSERT_TRUE(until([&] { return organizer().overallAmountOfEnemies >= 2; }, 30));
        ASSERT_EQ(organizer().overallAmountOfEnemies, 2);  // the ordinary one, then the wave's
        PlayerController::Lost = true;
        w.step(1);
        EXPECT_EQ(organizer().overallAmountOfEnemies, 2);
        PlayerController::Lost = false;
    }
}
