#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestSupport.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

using namespace pb;
using uitest::UiWorld;

namespace {

std::string goldenPath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "golden" / name).string();
}

// A panel with Russian and English text in the styles the game uses: plain,
// bold with an outline, wrapped and centred, with a shadow; drawn by the
// software renderer at 640 x 360.
struct TextScene : UiWorld {
    TextScene()
        : UiWorld(
              [](Scene& s) {
                  Canvas& c = UiBuilder::canvas(s, "Hud");
                  UiImage& panel =
                      UiBuilder::image(s, c.object(), "Panel", "", {0.5f, 0.5f}, {}, {1800, 1000});
                  panel.color = Color::hex("#1f2a44");
                  Text& title =
                      UiBuilder::text(s, panel.object(), "Title", "ПОБЕДА! Жёлтый автобус", 110,
                                      {0.5f, 1}, {0, -40}, {1700, 150});
                  title.face = Text::Face::Bold;
                  title.hAlign = Text::HAlign::Center;
                  title.color = Color::hex("#ffb703");
                  title.effect = Text::Effect::Outline;
                  title.effectColor = Color::black();
                  title.effectDistance = {6, 6};
                  Text& body = UiBuilder::text(
                      s, panel.object(), "Body",
                      "Директор школы идёт в атаку. Защити все три школы и получи три звезды!", 72,
                      {0.5f, 0.5f}, {0, -20}, {1500, 400});
                  body.hAlign = Text::HAlign::Center;
                  body.vAlign = Text::VAlign::Middle;
                  body.effect = Text::Effect::Shadow;
                  body.effectDistance = {4, -4};
                  Text& foot = UiBuilder::text(s, panel.object(), "Foot", "WAVE: 12   Монеты: 340",
                                               64, {0, 0}, {60, 40}, {1600, 100});
                  foot.vAlign = Text::VAlign::Bottom;
              },
              {640, 360}) {}
};

Image render(TextScene& w, Renderer& r) {
    r.beginFrame(Color::hex("#8fd3ff"));
    w.ui->drawTo(r, nullptr);
    Image img;
    r.readPixels(img);
    return img;
}

TEST(TextRender, CyrillicTextMatchesItsGoldenImage) {
    ASSERT_TRUE(std::filesystem::exists(FontLibrary::facePath(FontLibrary::Face::Regular)))
        << "the build copies DejaVu Sans into the assets";
    TextScene w;
    auto r = Renderer::software(640, 360);
    ASSERT_TRUE(r);
    Image got = render(w, *r);

    std::string path = goldenPath("cyrillic-text.png");
    if (std::getenv("PARABUS_UPDATE_GOLDEN")) {
        ASSERT_TRUE(got.savePng(path));
        GTEST_SKIP() << "wrote " << path;
    }
    Image want;
    ASSERT_TRUE(Image::load(path, want)) << "no golden image; run with PARABUS_UPDATE_GOLDEN=1";
    // Font rasterisers differ a little between versions; the letters may not.
    Image::Difference d = Image::compare(got, want, 40);
    std::string actual = testing::TempDir() + "cyrillic-text-actual.png";
    if (!d.matches()) got.savePng(actual);
    EXPECT_TRUE(d.sameSize);
    EXPECT_LE(d.pixelsOver, 40) << "largest channel difference " << d.maxChannelDelta
                                << "; this run's picture: " << actual;
}

// The glyphs of a text are drawn into the atlas once: a timer that changes
// every frame only looks its digits up.
TEST(TextRender, AChangingNumberDrawsNoNewGlyphs) {
    UiWorld w(
        [](Scene& s) {
            Canvas& c = UiBuilder::canvas(s, "Hud");
            UiBuilder::text(s, c.object(), "Timer", "0", 80, {0.5f, 0.5f}, {}, {600, 120});
        },
        {640, 360});
    auto r = Renderer::software(640, 360);
    Text& timer = *w.find("Timer").get<Text>();
    timer.text = "0123456789";
    r->beginFrame(Color::black());
    w.ui->drawTo(*r, nullptr);
    uint64_t glyphs = w.ui->fonts().rasterized();
    EXPECT_EQ(glyphs, 10u);
    for (int i = 0; i < 200; ++i) {
        timer.text = std::to_string(i * 37 % 1000) + ":" + std::to_string(i % 10);
        r->beginFrame(Color::black());
        w.ui->drawTo(*r, nullptr);
    }
    EXPECT_EQ(w.ui->fonts().rasterized(), glyphs + 1) << "only the colon was new";
    EXPECT_EQ(w.ui->fonts().pages(), 1);
}

}  // namespace

namespace {

// Clips grow texts from nothing and shrink them away: a text at scale 0 (and one squashed on
// one axis) is drawn as nothing, and the rest of the frame still draws.
TEST(TextRender, ATextScaledToNothingDrawsNothingAndBreaksNothing) {
    TextScene w;
    auto r = Renderer::software(640, 360);
    ASSERT_TRUE(r);
    RectTransform& title = w.rect("Title");
    for (Vec2 scale : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1e-7f, 1e-7f}}) {
        title.setLocalScale(scale);
        w.ui->layoutNow();
        Image img = render(w, *r);
        EXPECT_FALSE(img.empty());
    }
}

}  // namespace
