/*
 * Checks the level tiles of the menu: the stars they light, and how a locked tile looks and
 * reacts. atTheLevels walks the menu to the level page with the given settings, and the helpers
 * then read a tile by the position of its children.
 */
#include <gtest/gtest.h>

#include <memory>

#include "menus/MenuWorld.h"
#include "platform/render/ClipPlayer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

using pbtest::MenuWorld;

namespace {

// Adds FilmPlayed to the settings of the test, then goes through the shop and picks a bus.
std::unique_ptr<MenuWorld> atTheLevels(std::vector<pb::Options::Set> sets) {
    sets.push_back({"FilmPlayed", 1});
    auto m = std::make_unique<MenuWorld>(std::move(sets));
    m->toShop();
    m->click("Bus0");
    return m;
}

pb::SceneObject* tile(MenuWorld& m, int level) {
    pb::SceneObject* levels = m.find("Levels");
    return levels ? levels->findChild(std::to_string(level)) : nullptr;
}

// Stars count from 1, children from 0. A star has a lit and an unlit picture, and exactly one of
// them must be on.
bool lit(MenuWorld& m, int level, int star) {
    // The :: is needed because the local variable hides the function of the same name.
    pb::SceneObject* tile = ::tile(m, level);
    pb::SceneObject* s = tile->child(1)->child(static_cast<size_t>(star - 1));
    EXPECT_NE(s->child(0)->activeSelf(), s->child(1)->activeSelf());
    return s->child(0)->activeSelf();
}

}  // namespace

TEST(LevelTiles, ShowTheBestStarsOfTheirLevel) {
    auto world = atTheLevels({{"unlockedLevels", 5},
                              {"bestStarsOnLevel1", 3},
                              {"bestStarsOnLevel2", 2},
                              {"bestStarsOnLevel3", 1},
                              {"bestStarsOnLevel4", 7}});
    MenuWorld& m = *world;
    ASSERT_EQ(m.page(), "LevelSelection");
    EXPECT_TRUE(lit(m, 1, 1) && lit(m, 1, 2) && lit(m, 1, 3));
    EXPECT_TRUE(lit(m, 2, 1) && lit(m, 2, 2));
    EXPECT_FALSE(lit(m, 2, 3));
    EXPECT_TRUE(lit(m, 3, 1));
    EXPECT_FALSE(lit(m, 3, 2));
    // A value out of range lights nothing.
    EXPECT_FALSE(lit(m, 4, 1));
    EXPECT_EQ(tile(m, 2)->child(0)->get<pb::Text>()->text, "2");
}

TEST(LevelTiles, ALockedTilePointsAtTheFurthestLevelAndLoadsNothing) {
    auto world = atTheLevels({{"unlockedLevels", 3}, {"currentLevel", 2}});
    MenuWorld& m = *world;
    // With three levels unlocked, tile 4 is the first locked one.
    pb::SceneObject* locked = tile(m, 4);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->get<pb::UiImage>()->spriteName(), "ui/tab-blocked");
    EXPECT_FALSE(locked->child(0)->activeSelf());
    EXPECT_FALSE(locked->child(1)->activeSelf());
    // Level 4 brings a new enemy: it shows as a dark shape.
    auto* head = locked->child(2)->child(1)->child(0)->get<pb::UiImage>();
    EXPECT_FLOAT_EQ(head->color.r, 0.1f);
    EXPECT_FLOAT_EQ(head->color.a, 0.7f);
    // The open tile of a new enemy shows it in colour.
    EXPECT_FLOAT_EQ(tile(m, 2)->child(2)->child(1)->child(0)->get<pb::UiImage>()->color.r, 1.f);

    m.click("Level4", 2);
    EXPECT_EQ(m.world.log().count("TARGET LEVEL: 3   Number"), 1);
    EXPECT_EQ(m.scene(), "Menu");
    // The click on the locked tile must not change the chosen level.
    EXPECT_EQ(m.world.prefs().getInt("currentLevel"), 2);
    m.world.click("Level4");
    m.world.frames(3);
    // The feedback plays on tile 3, the furthest open level, not on the tile that was clicked.
    EXPECT_TRUE(tile(m, 3)->get<pb::ClipPlayer>()->isPlaying("PLAYrelease"));
}
