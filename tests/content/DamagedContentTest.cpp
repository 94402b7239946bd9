/*
 * Damages one asset file at a time and checks what the battle makes of it: error lines that name
 * the file and say what was used instead, and objects that still exist with sane values. The
 * changed text is served through an overlay, a world is built on top, and the log is read after
 * things have spawned. The overlay has to come before the world and outlive it, so that whatever
 * the world reads comes from the changed text.
 */
#include <gtest/gtest.h>

#include <string>

#include "bus/BusController.h"
#include "content/ContentWorld.h"
#include "enemies/Enemy.h"
#include "levels/School.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Particles.h"
#include "platform/ui/UiImage.h"

namespace {

using pbtest::AssetOverlay;
using pbtest::ContentWorld;

// The text with `from` (which must be there) replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Just the first match is replaced, so from has to be long enough to hit the intended place.
    // If it is missing, the test fails but the text comes back unchanged.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " is not there";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The shipped file so changed.
std::string edited(const std::string& asset, const std::string& from, const std::string& to) {
    return replaced(pbtest::shipped(asset), from, to);
}

// The battle UI's layout missing, empty, or without the bar the bus's health
// fills (or its picture): one line, and a battle that plays on with the bar
// in its place.
TEST(DamagedContent, TheBattlePlaysOnWithoutItsUiLayout) {
    const std::string asset = "data/layouts/battle-ui.json";
    // Ends in the middle of the element, so that a shorter opening can take its place while the
    // element's remaining text stays as it is.
    const std::string fill = R"({"name": "BusBarFill", "sprite": "ui/bus-bar-fill")";
    struct Case {
        const char* name;
        std::optional<std::string> bytes;
        // The error lines expected for the file, joined by newlines; empty means that none may
        // appear.
        std::string line;
    };
    // Dropping one letter from a name keeps the JSON valid but makes the element impossible to
    // find. The case with two lost names expects a line for each, the bar first.
    const Case cases[] = {
        {"missing", std::nullopt,
         asset + " cannot be read (no such file); using the built-in values"},
        {"empty", "", asset + " is not JSON (line 1, column 1); using the built-in values"},
        {"without the bar", edited(asset, "\"BusBarFill\"", "\"BusBarFil\""),
         asset + ": parts: has no element \"BusBarFill\"; using an empty one"},
        {"without the bar and the pause button",
         replaced(edited(asset, "\"BusBarFill\"", "\"BusBarFil\""), "\"PauseButton\"", "\"Pause\""),
         asset + ": parts: has no element \"BusBarFill\"; using an empty one\n" + asset +
             ": parts: has no element \"PauseButton\"; using an empty one"},
        {"a bar without a picture", edited(asset, fill, R"({"name": "BusBarFill")"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetOverlay overlay(asset, c.bytes);
        ContentWorld w;
        w.exercise();
        // Looked up by tag rather than by name: the bar has to carry the HP tag even when the
        // layout gives no such element.
        pb::SceneObject& bar = w.world().tagged("HP");
        EXPECT_EQ(bar.name, "BusBarFill");
        EXPECT_TRUE(pbtest::posesAreFinite(w.scene()));
        EXPECT_GT(w.world().on<pb::BusController>("BUS").Health, 0);
        std::vector<std::string> lines = w.linesNaming(asset);
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(bar.get<pb::UiImage>(), nullptr);
        } else {
            // Joining the lines lets one comparison check their text, number and order.
            std::string all;
            for (const std::string& line : lines)
                all += (all.empty() ? "" : "\n") + line;
            EXPECT_EQ(all, c.line);
        }
    }
}

// Wrong kinds of value all through the schools' tuning: a line for each, and
// the three schools of the battle as the defaults place them.
TEST(DamagedContent, WrongTypesInTheSchoolsTuningFallBackToTheThreeSchools) {
    const std::string asset = "data/schools.json";
    // The JSON itself is valid, so the reader gets as far as the single values and can replace
    // each on its own.
    AssetOverlay overlay(asset, R"({"groundY": "low", "schools": 3, "physicsLayer": 15,
        "blocks": {"mass": "heavy", "pixels": [], "pushX": {}},
        "cracks": {"name": "Cracks1"}, "children": ["SchoolKid"]})");
    ContentWorld w;
    w.exercise();
    std::vector<pb::SceneObject*> schools = w.scene().findAllWithTag("school");
    ASSERT_EQ(schools.size(), 3u);
    EXPECT_NEAR(schools[1]->transform().position().y, -5, 1e-4);
    for (pb::SceneObject* s : schools)
        EXPECT_NE(s->get<pb::School>(), nullptr);
    // Three of the eight messages are checked word for word. The others come from physicsLayer,
    // blocks.pixels, blocks.pushX, cracks and children, and are covered by the count at the end.
    std::vector<std::string> expected = {
        asset + ": groundY: \"low\" is not a number from -100 to 100; using -5",
        asset + ": schools: 3 is not a list; using its defaults",
        asset + ": blocks.mass: \"heavy\" is not a number from 0.001 to 1000; using 0.4",
    };
    std::vector<std::string> lines = w.linesNaming(asset);
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // One for each wrong value; the schools are said to be wrong once.
    EXPECT_EQ(lines.size(), 8u);
}

// Numbers far too big for the physics in the files that tune bodies: each is
// a line and its default, and the bodies stay in the world.
TEST(DamagedContent, HugeNumbersNeverReachThePhysics) {
    struct Case {
        std::string asset, from, to, line;
    };
    // 1e308 fits a double but not a float, whose largest value is about 3.4e38, so unchecked it
    // could turn into infinity on the way to the physics.
    const Case cases[] = {
        {"data/enemies.json", "\"damage\": 0.008", "\"damage\": 1e308",
         "data/enemies.json: kinds.SchoolBoy.damage: 1e+308 is not a number from 0 to 10; "
         "using 0.01"},
        {"data/enemies.json", "\"box\": [0.325, 0.525]", "\"box\": [1e308, 0.525]",
         "data/enemies.json: kinds.SchoolBoy.skeleton.Body.box: [1e+308,0.525] is not two "
         "numbers from 0.001 to 100; using [0.2, 0.2]"},
        {"data/buses.json", "\"busMass\": 1.0", "\"busMass\": 1e308",
         "data/buses.json: physics.busMass: 1e+308 is not a number from 0.001 to 10000; using 1"},
        {"data/weapons.json", "\"radius\": 0.24", "\"radius\": 1e308",
         "data/weapons.json: projectiles.BombOrdinary.radius: 1e+308 is not a number from 0.01 "
         "to 10; using 0.24"},
        {"data/layouts/school-center.json", "\"y\": 3.38", "\"y\": 1e308",
         "The layout data/layouts/school-center.json: part Roof: \"y\" is 1e+308, beyond 10000; "
         "using 0"},
        {"data/layouts/character-schoolboy.json", "\"rot\": 0.0", "\"rot\": -1e308",
         "The layout data/layouts/character-schoolboy.json: part "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset + " " + c.to);
        AssetOverlay overlay(c.asset, edited(c.asset, c.from, c.to));
        ContentWorld w;
        w.exercise();
        EXPECT_TRUE(pbtest::posesAreFinite(w.scene()));
        std::vector<std::string> lines = w.linesNaming(c.asset);
        // Stops the test here if the count is wrong, because an empty list has no lines[0]. One
        // line is expected although exercise spawns a schoolboy from each edge, both reading the
        // same block.
        ASSERT_EQ(lines.size(), 1u);
        // Finding the text at position 0 makes this a prefix test, which lets the last case leave
        // open which part is named.
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
    // The defaults taken.
    {
        AssetOverlay overlay("data/enemies.json",
                             edited("data/enemies.json", "\"damage\": 0.008", "\"damage\": 1e308"));
        ContentWorld w;
        pb::SceneObject* boy = w.world().engine().templates().spawn("SchoolBoy", {-14, -4.4f, 0});
        ASSERT_NE(boy, nullptr);
        // The default 0.01 differs from the shipped 0.008, so this tells a fallback from the
        // file's own value.
        EXPECT_FLOAT_EQ(boy->child(0)->get<pb::Enemy>()->damage, 0.01f);
    }
    {
        AssetOverlay overlay("data/buses.json",
                             edited("data/buses.json", "\"busMass\": 1.0", "\"busMass\": 1e308"));
        ContentWorld w;
        EXPECT_FLOAT_EQ(w.world().tagged("BUS").get<pb::Body>()->mass(), 1);
    }
    {
        AssetOverlay overlay("data/weapons.json",
                             edited("data/weapons.json", "\"radius\": 0.24", "\"radius\": 1e308"));
        ContentWorld w;
        pb::SceneObject* bomb = w.world().engine().templates().spawn("BombOrdinary", {0, 3, 0});
        ASSERT_NE(bomb, nullptr);
        EXPECT_FLOAT_EQ(bomb->get<pb::CircleCollider>()->radius(), 0.24f);
    }
}

// A physics layer the content asks for that the table lacks: one line however
// many objects ask, and they stay on "Default".
TEST(DamagedContent, AnUndefinedPhysicsLayerIsOneLineAndDefault) {
    const std::string asset = "data/physics-layers.json";
    AssetOverlay overlay(asset, edited(asset, "\"10\": \"Projectile\",", ""));
    ContentWorld w;
    pb::Templates& t = w.world().engine().templates();
    for (int i = 0; i < 4; ++i) {
        pb::SceneObject* bomb = t.spawn("BombOrdinary", {static_cast<float>(i), 3, 0});
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->layer(), 0);
    }
    // Spawns more bombs, so the single line has to hold beyond the four above.
    w.exercise();
    EXPECT_EQ(w.world().log().count(asset + ": layers: \"Projectile\" is not defined; using "
                                            "Default"),
              1);
}

// An effect the recipes lack: one line, and an empty effect that still goes.
TEST(DamagedContent, AMissingParticleEffectIsOneLineAndNothingToSee) {
    const std::string asset = "data/particles.json";
    // The recipe stays in the file under another key, so just the lookup of EnemyBlood fails.
    AssetOverlay overlay(asset, edited(asset, "\"EnemyBlood\": {", "\"EnemyBleed\": {"));
    ContentWorld w;
    pb::Templates& t = w.world().engine().templates();
    // Kept as an ObjectRef rather than a plain pointer, since it is tested again after the object
    // is gone.
    pb::ObjectRef first = t.spawn("EnemyBlood", {0, 0, 0});
    t.spawn("EnemyBlood", {1, 0, 0});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->getAllInChildren<pb::Particles>().empty());
    EXPECT_EQ(w.world().log().count(asset + ": effects.EnemyBlood: is missing; using no "
                                            "particles"),
              1);
    // The effect has to remove itself within this time, even with no particles to wait for.
    w.world().step(2.5);
    EXPECT_FALSE(first);
}

}  // namespace
