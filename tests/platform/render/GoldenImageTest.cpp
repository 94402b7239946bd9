/*
 * Draws one fixed scene and compares it, pixel by pixel, with a picture kept on disk. The same
 * drawing function also serves to test the comparison: it is called with small variations that
 * must be noticed, while noise within the tolerance must not be. This works only if the scene
 * comes out the same on each run, so it uses a fixed seed and a fixed number of steps. In blessing
 * mode the drawn picture replaces the stored one and nothing is compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "platform/render/DebugText.h"
#include "platform/render/Particles.h"
#include "platform/render/SpriteRenderer.h"

// Run with PARABUS_BLESS=1 to write the golden pictures anew after a change
// meant to alter them; look at them before committing.

namespace {

using pb::Color;
using pb::SpriteRenderer;
using pb::Vec3;

constexpr int kTolerance = 4;  // per channel, 0..255

// The defaults change nothing, so the golden scene and the altered ones go through exactly the
// same drawing code.
struct Variation {
    Vec3 boxShift{};
    Color arrowTint = Color::white();
};

// A small fixed scene of the test art: a sliced panel, rotated and scaled
// boxes, a mirrored arrow, an alpha overlap, seeded particles and a label.
const pb::Image& drawScene(pbtest::RenderWorld& w, const Variation& v = {}) {
    pb::Scene& s = w.engine.scene();
    w.camera->background = Color::hex("#8fd3ff");

    auto& panel = s.create("Panel").add<SpriteRenderer>("testart/panel");
    panel.drawMode = SpriteRenderer::DrawMode::Sliced;
    panel.size = {12, 4};
    panel.setSortingLayer("Background");
    panel.transform().setPosition({0, -2.5f, 0});

    // The boxes stand at x = -6, -3.5, -1 and 1.5, turned by 0, 15, 30 and 45 degrees and scaled
    // from 2 to 3.5. Each has its own order, so overlaps do not hang on creation order.
    for (int i = 0; i < 4; ++i) {
        pb::SceneObject& box = s.create("Box");
        box.transform().setPosition(Vec3{-6.f + 2.5f * i, -4.f, 0} + v.boxShift);
        box.transform().setLocalEuler({0, 0, 15.f * i});
        box.transform().setLocalScale({2 + 0.5f * i, 2 + 0.5f * i, 1});
        auto& sr = box.add<SpriteRenderer>("testart/box");
        sr.setOrderInLayer(i);
    }
    pb::SceneObject& arrow = s.create("Arrow");
    arrow.transform().setPosition({4, 1, 0});
    // Half a turn about the vertical axis shows the arrow mirrored.
    arrow.transform().setLocalEuler({0, 180, 0});
    arrow.transform().setLocalScale({2, 2, 1});
    arrow.add<SpriteRenderer>("testart/arrow", v.arrowTint);

    auto& red = s.create("Red").add<SpriteRenderer>("testart/red", Color{1, 1, 1, 0.6f});
    red.transform().setPosition({-1, 2, 0});
    red.transform().setLocalScale({4, 4, 1});
    auto& blue = s.create("Blue").add<SpriteRenderer>("testart/blue", Color{1, 1, 1, 0.6f});
    blue.transform().setPosition({0, 2.5f, 0});
    blue.transform().setLocalScale({4, 4, 1});
    blue.setSortingLayer("School");

    pb::ParticleSettings ps;
    // A fixed seed makes the random speeds, sizes and colours repeat, without which no stored
    // picture could match.
    ps.seed = 42;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 30, 30, 1, 0}};
    ps.shape = pb::ParticleSettings::Shape::Circle;
    ps.radius = 0.5f;
    ps.startSpeed = {1, 2};
    ps.startSize = {0.2f, 0.5f};
    // Far longer than the thirty steps run below, so no particle dies before the picture is taken.
    ps.startLifetime = 10;
    ps.startColor = {Color::hex("#ffb703"), Color::hex("#b3001b")};
    auto& fx = s.create("Sparks").add<pb::Particles>(ps);
    fx.transform().setPosition({-5, 2, 0});
    fx.setSortingLayer("dialog");

    auto& text = s.create("Label").add<pb::DebugText>("golden 1", 0.6f, Color::hex("#2b2118"));
    text.transform().setPosition({5, 4.5f, 0});
    text.setSortingLayer("ONLYMENU+");

    // Lets the particles spread before drawing. Changing the number of steps moves them and calls
    // for a new golden picture.
    pb::Loop::runFixed(w.engine, 30);
    return w.frame();
}

std::filesystem::path goldenPath(const char* name) {
    return pbtest::renderTestDir() / "golden" / (std::string(name) + ".png");
}

// Only the exact value 1 counts; with the variable unset or set to something else the pictures are
// compared.
bool blessing() {
    const char* b = std::getenv("PARABUS_BLESS");
    return b && std::string(b) == "1";
}

TEST(GoldenImage, FixedSceneMatchesTheBlessedPicture) {
    pbtest::RenderWorld w(320, 180);
    pb::Image drawn = drawScene(w);
    std::filesystem::path golden = goldenPath("scene");
    if (blessing()) {
        ASSERT_TRUE(drawn.savePng(golden.string()));
        // Skipped rather than passed, so a run that only wrote the picture is not mistaken for one
        // that checked it.
        GTEST_SKIP() << "blessed " << golden;
    }
    pb::Image expected;
    // A missing picture is a failure and is not created silently; otherwise a lost file would make
    // the test pass with whatever was drawn.
    ASSERT_TRUE(pb::Image::load(golden.string(), expected))
        << "no golden picture: run with PARABUS_BLESS=1 to make " << golden;
    pb::Image::Difference d = pb::Image::compare(drawn, expected, kTolerance);
    if (!d.matches()) {
        // Keeps the picture of the failed run for viewing beside the golden one. The name is
        // fixed, so the next failure overwrites it.
        auto actual = std::filesystem::temp_directory_path() / "parabus-golden-scene-actual.png";
        drawn.savePng(actual.string());
        ADD_FAILURE() << d.pixelsOver << " pixels differ (largest channel difference "
                      << d.maxChannelDelta << "); this run drew " << actual;
    }
}

TEST(GoldenImage, TheComparisonCatchesSmallChanges) {
    pb::Image base;
    {
        pbtest::RenderWorld w(320, 180);
        // Assigned by value, so the picture outlives the world that ends with this block.
        base = drawScene(w);
    }
    // A tenth of a unit (under two pixels here) or a tint is a difference...
    for (Variation v :
         {Variation{{0.1f, 0, 0}, Color::white()}, Variation{{}, Color{1, 0.8f, 0.8f, 1}}}) {
        // A new world each time, so that the objects of the previous variation are not drawn as
        // well. At 180 pixels for 10 units, the shift of 0.1 is 1.8 pixels.
        pbtest::RenderWorld w(320, 180);
        pb::Image changed = drawScene(w, v);
        pb::Image::Difference d = pb::Image::compare(base, changed, kTolerance);
        // Makes sure the mismatch comes from the pixels and not from the dimensions.
        EXPECT_TRUE(d.sameSize);
        EXPECT_FALSE(d.matches());
        EXPECT_GT(d.pixelsOver, 10);
    }
    // ...noise within the tolerance is not.
    pb::Image noisy = base;
    for (size_t i = 0; i < noisy.rgba.size(); ++i) {
        // The pattern repeats every three bytes and a pixel has four, so each channel meets all
        // three shifts.
        int delta = static_cast<int>(i % 3) * kTolerance / 2 - kTolerance / 2;  // -2, 0, +2
        // Clamped because a byte would wrap: 255 + 2 would turn into 1, a difference of 254
        // instead of none.
        noisy.rgba[i] = static_cast<uint8_t>(std::clamp(noisy.rgba[i] + delta, 0, 255));
    }
    EXPECT_TRUE(pb::Image::compare(base, noisy, kTolerance).matches());
    // A picture of another size never matches.
    pb::Image smaller = base;
    smaller.height -= 1;
    // Drops the bytes of one row, 320 * 4 = 1280, so the buffer still agrees with the reduced
    // height.
    smaller.rgba.resize(smaller.rgba.size() - smaller.width * 4);
    EXPECT_FALSE(pb::Image::compare(base, smaller, kTolerance).matches());
}

}  // namespace
