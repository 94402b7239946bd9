#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/DebugText.h"
#include "platform/render/Gallery.h"
#include "platform/render/Particles.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Over the test art: one page holds the family, with a labelled cell per
// sprite and the samples.
TEST(Gallery, ShowsEverySpriteWithItsNameAndTheSamples) {
    pb::Engine e;
    pb::RenderConfig c;
    c.headless = true;
    c.windowSize = {640, 360};
    c.artDir = pbtest::testArtDir();
    auto& render = e.addSystem(std::make_unique<pb::RenderSystem>(c));
    pb::registerGalleryScene(e);
    ASSERT_TRUE(e.loadSceneNow("Gallery"));
    EXPECT_GE(pb::galleryPageCount(e), 1);

    pb::SceneObject* grid = e.scene().find("Grid");
    ASSERT_TRUE(grid);
    // Cells are named after their sprites (names with a '/', so not a path).
    for (const pb::Sprite* s : render.atlas().art()) {
        bool found = false;
        for (pb::SceneObject* cell : grid->children())
            found |= cell->name == s->name;
        EXPECT_TRUE(found) << s->name;
    }
    int labels = 0;
    for (auto* t : grid->getAllInChildren<pb::DebugText>())
        labels += t->text == "panel" || t->text == "arrow";
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(e.scene().find("Gallery")->getAllInChildren<pb::Particles>().size(), 2u);

    render.requestCapture();
    pb::Loop::runFixed(e, 30);
    EXPECT_FALSE(render.lastCapture().empty());
}

// The gallery knows no game's layers: its backdrops go on the first layer
// and its labels on the last one under the UI, whatever list it is given.
TEST(Gallery, DrawsOnTheLayersItIsGiven) {
    pb::SortingLayers::set({"Sky", "Default", "Front", "UI", "Cover"});
    pb::Engine e;
    pb::RenderConfig c;
    c.headless = true;
    c.windowSize = {640, 360};
    c.artDir = pbtest::testArtDir();
    e.addSystem(std::make_unique<pb::RenderSystem>(c));
    pb::registerGalleryScene(e);
    ASSERT_TRUE(e.loadSceneNow("Gallery"));
    pb::SceneObject* grid = e.scene().find("Grid");
    ASSERT_TRUE(grid);
    int labels = 0, backdrops = 0;
    for (auto* t : e.scene().find("Gallery")->getAllInChildren<pb::DebugText>()) {
        EXPECT_EQ(t->sortingLayer(), "Front") << t->text;
        ++labels;
    }
    for (auto* sr : grid->getAllInChildren<pb::SpriteRenderer>())
        if (sr->object().name == "Patch") {
            EXPECT_EQ(sr->sortingLayer(), "Sky");
            ++backdrops;
        }
    EXPECT_GT(labels, 0);
    EXPECT_GT(backdrops, 0);
    pb::SortingLayers::set(pbtest::testLayers());
}

}  // namespace
