#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "RenderTestSupport.h"
#include "platform/render/Atlas.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;
using pb::AtlasPacker;

TEST(AtlasPacker, PlacesEveryRectangleInsideItsPageWithoutOverlaps) {
    // A fixed seed gives the same sizes on every run, so a failing round can be repeated.
    std::mt19937 rng(3);
    for (int round = 0; round < 20; ++round) {
        std::vector<AtlasPacker::Size> sizes;
        int n = 1 + static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i)
            sizes.push_back({1 + static_cast<int>(rng() % 300), 1 + static_cast<int>(rng() % 300)});
        if (round % 5 == 0) sizes.push_back({700, 90});  // larger than a page
        const int page = 512;
        AtlasPacker::Result r = AtlasPacker::pack(sizes, page);
        ASSERT_EQ(r.places.size(), sizes.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            const auto& p = r.places[i];
            ASSERT_LT(p.page, static_cast<int>(r.pages.size()));
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            // The limit is the page's own size rather than 512, because the rectangle 700 wide
            // needs a page larger than the normal one.
            EXPECT_LE(p.x + sizes[i].w, r.pages[p.page].w);
            EXPECT_LE(p.y + sizes[i].h, r.pages[p.page].h);
            // Comparing only with earlier rectangles covers each pair once.
            for (size_t j = 0; j < i; ++j) {
                const auto& q = r.places[j];
                if (q.page != p.page) continue;
                // Touching edges count as apart: one rectangle at x = 0 with width 64 and another
                // at x = 64 do not overlap.
                bool apart = p.x + sizes[i].w <= q.x || q.x + sizes[j].w <= p.x ||
                             p.y + sizes[i].h <= q.y || q.y + sizes[j].h <= p.y;
                ASSERT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
            }
        }
    }
}

TEST(AtlasPacker, FillsPagesDenselyAndShrinksTheLastOne) {
    std::vector<AtlasPacker::Size> sizes(64, {64, 64});
    AtlasPacker::Result r = AtlasPacker::pack(sizes, 512);
    // 512 / 64 = 8, so 8 rows of 8 fill the page exactly; any gap added by the packer would force
    // a second page.
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].w, 512);
    EXPECT_EQ(r.pages[0].h, 512);
    sizes.resize(10);
    r = AtlasPacker::pack(sizes, 512);
    EXPECT_EQ(r.pages[0].h, 128) << "two rows of 64 need only 128";
}

// A catalogue with a picture that is missing, one that is broken, one that is
// fine and one that no catalogue names.
struct BrokenArt {
    BrokenArt() : dir(fs::temp_directory_path() / "parabus-broken-art") {
        // Leftovers from a run that ended early would change what the atlas finds, so the
        // directory starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir / "props");
        fs::copy_file(pbtest::renderTestDir() / "art/testart/red.png", dir / "props/fine.png");
        fs::copy_file(pbtest::renderTestDir() / "art/testart/blue.png", dir / "props/new.png");
        // The temporary stream closes at the end of the statement, so the contents are on disk
        // before an atlas is built.
        std::ofstream(dir / "props/broken.png") << "not a picture";
        std::ofstream(dir / "props/catalogue.json") << R"({"sprites": [
                 {"name": "props/fine", "file": "fine.svg", "pivot": [0.5, 0]},
                 {"name": "props/missing", "file": "missing.svg", "pivot": [0.2, 0.8]},
                 {"name": "props/broken", "file": "broken.svg"},
                 {"file": "nameless.svg"}]})";
    }
    ~BrokenArt() { fs::remove_all(dir); }
    fs::path dir;
};

TEST(AtlasArt, MissingAndBrokenPicturesAreNamedAndShownMagenta) {
    BrokenArt art;
    pb::LogCapture log;
    auto renderer = pb::Renderer::software(64, 64);
    auto atlas = pb::Atlas::build(*renderer, art.dir.string(), {});
    ASSERT_TRUE(atlas);

    // The catalogue names .svg files, but the pictures loaded, and so the paths in the log, are
    // the .png files beside them.
    const std::string missingPng = (art.dir / "props/missing.png").string();
    const std::string brokenPng = (art.dir / "props/broken.png").string();
    EXPECT_TRUE(log.contains("The sprite props/missing is shown as a magenta stand-in: " +
                             missingPng + " is missing or broken"));
    EXPECT_TRUE(log.contains("The sprite props/broken is shown as a magenta stand-in: " +
                             brokenPng + " is missing or broken"));
    // Entries are counted from 1, so the nameless last one is number 4.
    EXPECT_EQ(log.countPrefix("Entry 4 of "), 1) << "the entry without a name";

    const pb::Sprite* missing = atlas->find("props/missing");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->standIn);
    EXPECT_EQ(missing->worldSize().x, 1) << "a one-unit square";
    EXPECT_EQ(missing->pivot, (pb::Vec2{0.2f, 0.8f})) << "still at its catalogued pivot";
    const pb::Sprite* fine = atlas->find("props/fine");
    ASSERT_TRUE(fine);
    EXPECT_FALSE(fine->standIn);
    EXPECT_EQ(fine->width, 32);
    EXPECT_EQ(fine->pivot, (pb::Vec2{0.5f, 0}));
    const pb::Sprite* found = atlas->find("props/new");
    ASSERT_TRUE(found) << "pictures nobody catalogued yet are packed too";
    EXPECT_EQ(found->pivot, (pb::Vec2{0.5f, 0.5f}));

    // Asking for a name nobody has gives the stand-in, logged once.
    EXPECT_EQ(&atlas->get("props/unknown"), &atlas->missing());
    EXPECT_EQ(&atlas->get("props/unknown"), &atlas->missing());
    EXPECT_EQ(log.count("Sprite not found: props/unknown"), 1);
}

TEST(AtlasArt, StandInsDrawMagentaInTheWorld) {
    pb::LogCapture log;
    pbtest::RenderWorld w;
    w.engine.scene().create("Ghost").add<pb::SpriteRenderer>("testart/nothing-here");
    w.frame();
    uint32_t c = w.rgbAt({0.1f, 0.1f});
    // Either of two magenta shades passes, so the check doesn't depend on which one covers this
    // pixel.
    EXPECT_TRUE(c == 0xff00ff || c == 0xa000a0) << std::hex << c;
}

TEST(AtlasArt, AnUnreadableCatalogueIsNamedAndTheRestStillLoads) {
    fs::path dir = fs::temp_directory_path() / "parabus-bad-catalogue";
    fs::remove_all(dir);
    fs::create_directories(dir / "fx");
    fs::create_directories(dir / "ok");
    // The JSON breaks off inside its first entry, so the parser fails on the file as a whole. The
    // good picture lies in another directory, which has no catalogue.
    std::ofstream(dir / "fx/catalogue.json") << "{\"sprites\": [ {\"name\": ";
    fs::copy_file(pbtest::renderTestDir() / "art/testart/red.png", dir / "ok/dot.png");
    pb::LogCapture log;
    auto renderer = pb::Renderer::software(64, 64);
    auto atlas = pb::Atlas::build(*renderer, dir.string(), {});
    EXPECT_TRUE(log.contains("The art catalogue " + (dir / "fx/catalogue.json").string() +
                             " cannot be read (it needs {\"sprites\": [...]})"));
    EXPECT_TRUE(atlas->find("ok/dot"));
    fs::remove_all(dir);
}

TEST(AtlasArt, TheTestArtPacksOnOnePageWithItsBuiltIns) {
    auto renderer = pb::Renderer::software(64, 64);
    auto atlas = pb::Atlas::build(*renderer, pbtest::testArtDir(), {});
    EXPECT_EQ(atlas->pageCount(), 1);
    EXPECT_EQ(atlas->art().size(), 6u);
    EXPECT_TRUE(std::is_sorted(atlas->art().begin(), atlas->art().end(),
                               [](auto* a, auto* b) { return a->name < b->name; }));
    for (const char* builtin : {"builtin/white", "builtin/dot", "builtin/font", "builtin/missing"})
        EXPECT_TRUE(atlas->find(builtin)) << builtin;
    const pb::Sprite* panel = atlas->find("testart/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->slice, (pb::Insets{16, 16, 16, 16}));
    EXPECT_EQ(panel->texture, atlas->pageTexture(0));
    // Every sprite's region lies inside the page.
    for (const pb::Sprite* s : atlas->art()) {
        // Regions are fractions of the page, so a value outside 0 to 1 would sample beyond the
        // texture.
        EXPECT_GE(s->uv.x, 0);
        EXPECT_LE(s->uv.right(), 1);
        EXPECT_GE(s->uv.y, 0);
        EXPECT_LE(s->uv.bottom(), 1);
    }
}

}  // namespace
