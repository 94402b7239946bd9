/*
 * Writes small layout files to the temporary directory, loads them and checks the objects built
 * from them. Loading and building are separate steps that find different problems: a missing or
 * malformed file stops the load, while a parent that does not exist is reported only by the build.
 * Each test removes the files it wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "platform/render/Layout.h"
#include "platform/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

// The file name without its extension becomes the layout's name, so the tests expect it again on
// the root object and in messages. The stream is a temporary that closes at the end of its
// statement, so the text is fully written before the path is returned.
fs::path writeLayout(const char* name, const char* json) {
    fs::path p = fs::temp_directory_path() / (std::string(name) + ".json");
    std::ofstream(p) << json;
    return p;
}

TEST(Layouts, BuildPartsUnderTheirParentsWithTheirSprites) {
    // The child comes before its parent in the file.
    fs::path file = writeLayout("parabus-layout-robot", R"({"parts": [
        {"name": "Head", "sprite": "testart/red", "x": 0, "y": 0.5, "rot": 10, "sx": -1,
         "sy": 2, "layer": "School", "order": 7, "color": "#ff000080", "parent": "Body"},
        {"name": "Body", "sprite": "testart/blue", "x": 1, "y": 2, "layer": "Default",
         "order": 3, "parent": ""},
        {"name": "Group", "sprite": "", "x": -4, "y": 0, "parent": ""}]})");
    auto layout = pb::Layout::load(file.string());
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->forScreen());
    EXPECT_EQ(layout->name(), "parabus-layout-robot");

    pbtest::RenderWorld w;
    pb::SceneObject& root = layout->build(w.engine.scene());
    EXPECT_EQ(root.name, "parabus-layout-robot");
    // Found under Body although it was listed first, so parents are matched by name and not by
    // file order.
    pb::SceneObject* head = root.findChild("Body/Head");
    ASSERT_TRUE(head);
    // Positions are relative to the parent: (1, 2) + (0, 0.5) = (1, 2.5).
    EXPECT_EQ(head->transform().position2D(), (pb::Vec2{1, 2.5f}));
    EXPECT_FLOAT_EQ(head->transform().localEuler().z, 10);
    // Comes from the negative x scale of the part.
    EXPECT_TRUE(head->transform().mirrored());
    auto* sr = head->get<pb::SpriteRenderer>();
    ASSERT_TRUE(sr);
    EXPECT_EQ(sr->spriteName(), "testart/red");
    EXPECT_EQ(sr->sortingLayer(), "School");
    EXPECT_EQ(sr->orderInLayer(), 7);
    // The last two digits of the colour are alpha: 0x80 is 128 / 255, about 0.502.
    EXPECT_NEAR(sr->color.a, 0.5f, 0.01f);
    pb::SceneObject* group = root.findChild("Group");
    ASSERT_TRUE(group);
    // An empty sprite name makes a plain object to group others, without a renderer.
    EXPECT_EQ(group->get<pb::SpriteRenderer>(), nullptr);
    fs::remove(file);
}

TEST(Layouts, ProblemsAreLoggedWithTheFile) {
    pb::LogCapture log;
    // Valid JSON of the wrong shape: parts is a number where a list is needed.
    fs::path bad = writeLayout("parabus-layout-bad", "{\"parts\": 3}");
    EXPECT_FALSE(pb::Layout::load(bad.string()));
    EXPECT_TRUE(log.contains("The layout " + bad.string() +
                             " cannot be read (it needs {\"parts\": [...]})"));
    EXPECT_FALSE(pb::Layout::load("/nonexistent/parabus.json"));
    EXPECT_TRUE(log.contains("The layout /nonexistent/parabus.json is missing"));

    fs::path orphan = writeLayout(
        "parabus-layout-orphan", R"({"parts": [{"name": "Arm", "sprite": "", "parent": "Body"}]})");
    pbtest::RenderWorld w;
    // The load succeeds here, and the build goes on after logging the unknown parent. The message
    // gives the layout's name, not its path.
    pb::Layout::load(orphan.string())->build(w.engine.scene());
    EXPECT_TRUE(log.contains("The layout parabus-layout-orphan has no part Body (parent of Arm)"));
    fs::remove(bad);
    fs::remove(orphan);
}

TEST(Layouts, ScreenLayoutsAreRecognised) {
    fs::path ui = writeLayout("parabus-layout-ui",
                              R"({"canvas": [1920, 1080], "parts": [{"name": "Fire"}]})");
    auto layout = pb::Layout::load(ui.string());
    ASSERT_TRUE(layout);
    // The canvas entry is what marks a layout for the screen. Its part has only a name, so the
    // other fields may be left out.
    EXPECT_TRUE(layout->forScreen());
    fs::remove(ui);
}

}  // namespace
