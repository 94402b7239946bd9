#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"

namespace {

using pb::Color;
using pb::Renderer;

uint32_t rgb(const pb::Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

pb::Image drawn(Renderer& r) {
    pb::Image img;
    EXPECT_TRUE(r.readPixels(img));
    return img;
}

TEST(RendererTextures, FromRgbaPixelsAndUpdatedInPlace) {
    auto r = Renderer::software(64, 64);
    // 2 x 1: red then green, in R, G, B, A byte order.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255};
    pb::TextureId t = r->createTexture(2, 1, px, 0, Renderer::Filter::Nearest);
    ASSERT_NE(t, Renderer::kNoTexture);
    EXPECT_EQ(r->textureSize(t), (pb::Vec2{2, 1}));
    r->beginFrame(Color::black());
    r->drawImage(t, {0, 0, 64, 64});
    pb::Image a = drawn(*r);
    EXPECT_EQ(rgb(a, 10, 30), 0xff0000u);
    EXPECT_EQ(rgb(a, 50, 30), 0x00ff00u);

    // A glyph atlas changes a region of its texture between frames.
    const uint8_t blue[] = {0, 0, 255, 255};
    ASSERT_TRUE(r->updateTexture(t, 1, 0, 1, 1, blue));
    r->beginFrame(Color::black());
    r->drawImage(t, {0, 0, 64, 64}, {0, 0, 1, 1}, Color{1, 1, 1, 1});
    pb::Image b = drawn(*r);
    EXPECT_EQ(rgb(b, 10, 30), 0xff0000u);
    EXPECT_EQ(rgb(b, 50, 30), 0x0000ffu);

    // Vertex colours multiply the texture.
    r->beginFrame(Color::black());
    r->drawImage(t, {0, 0, 64, 64}, {0, 0, 1, 1}, Color{0.5f, 1, 1, 1});
    EXPECT_NEAR(int(rgb(drawn(*r), 10, 30) >> 16), 128, 2);

    r->destroyTexture(t);
    EXPECT_EQ(r->textureSize(t), (pb::Vec2{0, 0}));
}

TEST(RendererDrawing, ClipRectanglesNestAndRestore) {
    auto r = Renderer::software(100, 100);
    r->beginFrame(Color::black());
    r->pushClip({10, 10, 50, 50});
    r->pushClip({40, 40, 50, 50});  // only 40..60 is left
    r->fillRect({0, 0, 100, 100}, Color{1, 0, 0, 1});
    r->popClip();
    r->fillRect({0, 0, 100, 5}, Color{0, 1, 0, 1});  // inside the outer clip only: nothing
    r->fillRect({0, 12, 100, 3}, Color{0, 0, 1, 1});
    r->popClip();
    EXPECT_FALSE(r->clip().has_value());
    r->fillRect({0, 95, 100, 5}, Color{1, 1, 1, 1});
    pb::Image img = drawn(*r);
    EXPECT_EQ(rgb(img, 50, 50), 0xff0000u);
    EXPECT_EQ(rgb(img, 30, 30), 0x000000u);
    EXPECT_EQ(rgb(img, 70, 70), 0x000000u);
    EXPECT_EQ(rgb(img, 50, 2), 0x000000u);
    EXPECT_EQ(rgb(img, 30, 13), 0x0000ffu);
    EXPECT_EQ(rgb(img, 5, 13), 0x000000u);
    EXPECT_EQ(rgb(img, 5, 97), 0xffffffu);
}

TEST(RendererDrawing, NineSliceBordersKeepTheirSize) {
    auto r = Renderer::software(400, 200);
    auto atlas = pb::Atlas::build(*r, pbtest::testArtDir(), {});
    const pb::Sprite& panel = atlas->get("testart/panel");  // 48 px, borders 16, a 4 px rim
    const uint32_t fill = 0x1f2a44;
    for (float width : {120.f, 380.f}) {
        r->beginFrame(Color::black());
        r->drawNineSlice(panel, {10, 10, width, 150});
        pb::Image img = drawn(*r);
        EXPECT_NE(rgb(img, 10 + 2, 85), fill) << "the rim stays 4 pixels wide";
        EXPECT_EQ(rgb(img, 10 + 20, 85), fill) << width;
        EXPECT_EQ(rgb(img, static_cast<int>(10 + width - 20), 85), fill) << width;
    }
    // Stretched whole instead, the rim grows with the picture.
    r->beginFrame(Color::black());
    r->drawSprite(panel, {10, 10, 380, 150});
    EXPECT_NE(rgb(drawn(*r), 10 + 20, 85), fill);
}

TEST(RendererDrawing, DrawsSharingATextureGoOutAsOneCall) {
    auto r = Renderer::software(64, 64);
    pb::TextureId a = r->createTexture(4, 4);
    pb::TextureId b = r->createTexture(4, 4);
    r->beginFrame(Color::black());
    for (int i = 0; i < 100; ++i)
        r->drawImage(a, {float(i % 60), 0, 4, 4});
    r->flush();
    EXPECT_EQ(r->stats().drawCalls, 1);
    EXPECT_EQ(r->stats().vertices, 400);
    for (int i = 0; i < 10; ++i)
        r->drawImage(i % 2 ? a : b, {0, 0, 4, 4});
    r->flush();
    EXPECT_EQ(r->stats().drawCalls, 11);
    r->drawImage(a, {0, 0, 4, 4}, {0, 0, 1, 1}, Color::white(), Renderer::Blend::Additive);
    r->drawImage(a, {0, 0, 4, 4});
    r->present();
    EXPECT_EQ(r->stats().drawCalls, 13) << "a blend change starts a batch";
}

}  // namespace

namespace {

// Shapes an animation can pass through on its way in or out: squashed to nothing, a point,
// a corner pushed to a number that is not finite, one stretched far past the screen. SDL's
// software renderer divides by a triangle's area, so none of these may reach it.
TEST(RendererDrawing, DegenerateAndRunawayQuadsAreSkippedNotCrashed) {
    auto r = Renderer::software(64, 64);
    const uint8_t white[] = {255, 255, 255, 255};
    pb::TextureId t = r->createTexture(1, 1, white, 0, Renderer::Filter::Linear);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const pb::RectF cases[] = {
        {10, 10, 0, 0},
        {10, 10, 20, 0},
        {10, 10, 0, 20},
        {10, 10, 1e-6f, 1e-6f},
        {nan, 10, 20, 20},
        {10, 10, inf, 20},
        {-1e9f, -1e9f, 2e9f, 2e9f},
    };
    for (const pb::RectF& d : cases) {
        r->beginFrame(Color::black());
        r->drawImage(t, d);
        r->drawImage(t, {40, 40, 8, 8});  // what else the frame holds still draws
        pb::Image img = drawn(*r);
        EXPECT_EQ(rgb(img, 44, 44), 0xffffffu);
    }
    r->destroyTexture(t);
}

}  // namespace
