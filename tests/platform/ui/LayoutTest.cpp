#include <gtest/gtest.h>

#include "UiTestSupport.h"

using namespace pb;
using uitest::UiWorld;

namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
};
const Screen kScreens[] = {{"16:9", {1920, 1080}}, {"19.5:9", {2340, 1080}}, {"4:3", {1440, 1080}}};

void expectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

// The same layout on three shapes of screen, with the canvas matching its
// reference height and then its width: corners stay at their corners, a
// stretched panel keeps its margins, and the scale follows the matched side.
TEST(Layout, HoldsOnEveryShapeOfScreen) {
    for (float match : {1.f, 0.f}) {
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(s.name) +
                         (match == 1 ? " matching height" : " matching width"));
            UiWorld w(
                [&](Scene& scene) {
                    Canvas& c = UiBuilder::canvas(scene, "Hud", match);
                    UiBuilder::element(scene, c.object(), "Pause", {1, 1}, {-40, -30}, {120, 100});
                    UiBuilder::element(scene, c.object(), "Stick", {0, 0}, {80, 60}, {300, 300});
                    RectTransform& panel = UiBuilder::stretched(scene, c.object(), "Panel");
                    panel.setSizeDelta({-100, -200});
                    UiBuilder::element(scene, panel.object(), "Title", {0.5f, 1}, {0, -10},
                                       {400, 80});
                },
                s.pixels);
            float scale = match == 1 ? s.pixels.y / 1080 : s.pixels.x / 1920;
            Canvas& canvas = *w.find("Hud").get<Canvas>();
            EXPECT_FLOAT_EQ(canvas.scaleFactor(), scale);
            expectNear(canvas.size(), s.pixels / scale, "canvas size");

            Vec2 c[4];
            w.rect("Pause").screenCorners(c);
            expectNear(c[1], {s.pixels.x - 40 * scale, 30 * scale}, "pause top-right");
            expectNear(c[3], {s.pixels.x - 160 * scale, 130 * scale}, "pause bottom-left");
            w.rect("Stick").screenCorners(c);
            expectNear(c[3], {80 * scale, s.pixels.y - 60 * scale}, "stick bottom-left");
            expectNear(w.rect("Stick").size(), {300, 300}, "stick size");
            expectNear(w.rect("Panel").size(), s.pixels / scale - Vec2{100, 200}, "panel size");
            w.rect("Title").screenCorners(c);
            expectNear(c[0], {s.pixels.x / 2 - 200 * scale, (100 + 10) * scale}, "title top-left");
        }
    }
}

// A blend of width and height is fair to both: at 0.5 a screen twice as wide
// as the reference is scaled by the square root of two.
TEST(Layout, MatchingBetweenWidthAndHeightBlendsOnALogScale) {
    UiWorld w([](Scene& s) { UiBuilder::canvas(s, "Hud", 0.5f); }, {3840, 1080});
    EXPECT_NEAR(w.find("Hud").get<Canvas>()->scaleFactor(), std::sqrt(2.f), 1e-5f);
}

TEST(Layout, OnlyWhatChangedIsLaidOutAgain) {
    UiWorld w([](Scene& s) {
        Canvas& c = UiBuilder::canvas(s, "Hud");
        RectTransform& panel =
            UiBuilder::element(s, c.object(), "Panel", {0.5f, 0.5f}, {}, {600, 400});
        UiBuilder::stretched(s, panel.object(), "Back");
        UiBuilder::element(s, panel.object(), "Close", {1, 1}, {-10, -10}, {50, 50});
        UiBuilder::element(s, c.object(), "Other", {0, 0}, {}, {50, 50});
    });
    uint64_t before = w.ui->elementsLaidOut();
    w.frames(3);
    EXPECT_EQ(w.ui->elementsLaidOut(), before) << "nothing changed";

    // A new size moves the panel's children, not its siblings.
    w.rect("Panel").setSizeDelta({800, 400});
    w.frames(1);
    EXPECT_EQ(w.ui->elementsLaidOut(), before + 3);
    EXPECT_NEAR(w.rect("Back").size().x, 800, 1e-4);
    EXPECT_NEAR(w.rect("Close").screenCenter().x, 960 + 400 - 35, 1e-3);

    before = w.ui->elementsLaidOut();
    w.input->setScreenSize({2340, 1080});
    w.frames(1);
    // The canvas is resized: its children are laid out again; the panel keeps
    // its size, so what is inside it only moves along with it.
    EXPECT_EQ(w.ui->elementsLaidOut(), before + 2);
    EXPECT_NEAR(w.rect("Close").screenCenter().x, 1170 + 400 - 35, 1e-3);
}

// Game code moves UI objects through their Transforms too (a panel sliding
// up): the move is kept as the element's new anchored position.
TEST(Layout, MovingTheTransformDirectlyIsKept) {
    UiWorld w([](Scene& s) {
        Canvas& c = UiBuilder::canvas(s, "Hud");
        RectTransform& p =
            UiBuilder::element(s, c.object(), "Panel", {0.5f, 0}, {0, 100}, {200, 100});
        UiBuilder::element(s, p.object(), "Label", {0.5f, 0.5f}, {}, {100, 50});
    });
    RectTransform& panel = w.rect("Panel");
    Vec3 p = panel.transform().localPosition();
    panel.transform().setLocalPosition({p.x, p.y + 250, p.z});
    w.frames(1);
    EXPECT_NEAR(panel.anchoredPosition().y, 350, 1e-4);
    EXPECT_NEAR(w.rect("Label").screenCenter().y, 1080 - 350 - 50, 1e-3);
    // A later change of size keeps the moved position.
    panel.setSizeDelta({300, 100});
    w.frames(1);
    EXPECT_NEAR(panel.anchoredPosition().y, 350, 1e-4);
    EXPECT_NEAR(w.rect("Label").screenCenter().y, 1080 - 350 - 50, 1e-3);
}

}  // namespace
