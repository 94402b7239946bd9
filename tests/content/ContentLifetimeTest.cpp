/*
 * Checks that tuning belongs to one engine and that a new enemy kind can be added from data. Both
 * tests change the shipped text, put it in place with an overlay and then build a world, because
 * the files are read for the engine being built. What the world holds afterwards, such as a mass,
 * a position or an enemy's damage, shows which text it used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/ContentKit.h"
#include "content/ContentWorld.h"
#include "content/templates/enemies/EnemyKit.h"
#include "enemies/Enemy.h"
#include "enemies/PartsOfEnemy.h"
#include "platform/physics/Body.h"
#include "platform/render/Animator.h"

namespace {

using pbtest::AssetOverlay;
using pbtest::ContentWorld;

// Changes just the first match of from. When it is absent the test is marked as failed but goes on
// with the shipped text unchanged.
std::string edited(const std::string& asset, const std::string& from, const std::string& to) {
    std::string text = pbtest::shipped(asset);
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each engine reads the tuning files anew: a world built after another one
// with other files sees its own (tests build many engines one after another).
TEST(ContentLifetime, EveryEngineReadsTheTuningItIsBuiltWith) {
    struct Case {
        const char* name;
        std::string asset, from, to;
        // Reads the tuned value back from a live object, so the check covers the way from the file
        // into the battle.
        std::function<float(ContentWorld&)> probe;
        float edited, shipped;
    };
    const Case cases[] = {
        {"enemies", "data/enemies.json", "\"damage\": 0.008", "\"damage\": 0.5",
         [](ContentWorld& w) {
             pb::SceneObject* e = w.world().engine().templates().spawn("SchoolBoy", {0, -4.4f, 0});
             return e->child(0)->get<pb::Enemy>()->damage;
         },
         0.5f, 0.008f},
        {"schools", "data/schools.json", "\"groundY\": -5", "\"groundY\": -4",
         [](ContentWorld& w) { return w.world().tagged("school").transform().position().y; }, -4,
         -5},
        {"buses", "data/buses.json", "\"busMass\": 1.0", "\"busMass\": 2.5",
         [](ContentWorld& w) { return w.world().tagged("BUS").get<pb::Body>()->mass(); }, 2.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Declared before the world, so it is destroyed after it; its destructor clears the
            // overlays, which lets the second world below read the shipped file again.
            AssetOverlay overlay(c.asset, edited(c.asset, c.from, c.to));
            ContentWorld w;
            EXPECT_FLOAT_EQ(c.probe(w), c.edited);
        }
        ContentWorld w;
        EXPECT_FLOAT_EQ(c.probe(w), c.shipped);
    }
}

// A new kind is its controller, its block in data/enemies.json and one
// registration line: here the plain Enemy and a block like the schoolboy's.
TEST(ContentLifetime, AnEnemyKindIsAControllerADataBlockAndOneLine) {
    const std::string asset = "data/enemies.json";
    std::string text = pbtest::shipped(asset);
    size_t kinds = text.find("\"kinds\": {");
    ASSERT_NE(kinds, std::string::npos);
    // The searched text is 10 characters long, so this lands just after the opening brace. The
    // block ends in a comma because the shipped kinds follow it.
    text.insert(kinds + 10, R"(
    "EnemyDummy": {"layout": "character-schoolboy", "speed": 2, "damage": 0.02,
      "gait": {"period": 0.6}, "animations": [{"hit": "kick", "hitSeconds": 0.8}],
      "skeleton": {"Body": {"box": [0.3, 0.5]}, "Head": {"circle": 0.2}}},)");
    AssetOverlay overlay(asset, text);
    ContentWorld w;
    auto kit = std::make_shared<pb::EnemyKit>(std::make_shared<pb::ContentKit>());
    pb::addEnemyKind<pb::Enemy>(w.world().engine(), kit, "EnemyDummy");

    pb::ObjectRef dummy = w.world().engine().templates().spawn("EnemyDummy", {-16, -4.4f, 0});
    ASSERT_TRUE(dummy);
    // The Enemy component sits on the first child, while the root holds the Animator and the
    // Skeleton.
    pb::Enemy* logic = dummy->child(0)->get<pb::Enemy>();
    ASSERT_NE(logic, nullptr);
    EXPECT_FLOAT_EQ(logic->damage, 0.02f);
    pb::SceneObject* skeleton = dummy->findChild("Skeleton");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(skeleton->findDescendant("Body")->get<pb::Body>(), nullptr);
    EXPECT_EQ(dummy->get<pb::Animator>()->controller()->states().size(), 4u);
    float x = dummy->transform().position().x;
    w.world().step(1);
    // The block's speed of 2 gives about 2 units in one second, so 1.5 leaves some slack.
    EXPECT_GT(dummy->transform().position().x, x + 1.5f);
    logic->Die(true, true, true);
    w.world().step(0.5);
    EXPECT_TRUE(logic->IsDead());
    EXPECT_TRUE(pbtest::posesAreFinite(w.scene()));
    EXPECT_TRUE(w.linesNaming(asset).empty());
}

}  // namespace
