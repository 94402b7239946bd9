/*
 * Checks how a view of fixed half height maps world units to pixels, first as a plain value and
 * then through the camera component. The parameterised suite fits a view to one screen shape at a
 * time and holds its edges, bars and conversions against the numbers of that case. The component
 * tests then repeat the mapping after a drawn frame, and follow which camera counts as the main
 * one as cameras are added, switched off and tagged.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/CameraView.h"

namespace {

using pb::CameraView;
using pb::Vec2;

struct ScreenCase {
    const char* name;
    float w, h;
    float halfWidth;     // world units seen either side of the centre
    float barsX, barsY;  // pixels of bar on each side
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenShapes : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenShapes, HalfHeightFiveAndTheWidthFollowsTheAspect) {
    const ScreenCase& c = GetParam();
    // Off the origin on both axes, so a conversion that forgets the centre fails: the top edge is
    // 2 + 5 = 7 and the bottom 2 - 5 = -3.
    const Vec2 centre{-3, 2};
    CameraView v = CameraView::fit(centre, 5, {c.w, c.h});
    EXPECT_NEAR(v.halfWidth(), c.halfWidth, 1e-3f);
    EXPECT_NEAR(v.viewport.x, c.barsX, 0.01f);
    EXPECT_NEAR(v.viewport.y, c.barsY, 0.01f);
    // Edges in world units.
    EXPECT_NEAR(v.top(), 7, 1e-4f);
    EXPECT_NEAR(v.bottom(), -3, 1e-4f);
    EXPECT_NEAR(v.left(), -3 - c.halfWidth, 1e-3f);
    EXPECT_NEAR(v.right(), -3 + c.halfWidth, 1e-3f);
    // The centre is the middle of the screen; the view's corners are the
    // viewport's corners.
    Vec2 mid = v.worldToScreen(centre);
    EXPECT_NEAR(mid.x, c.w / 2, 1e-3f);
    EXPECT_NEAR(mid.y, c.h / 2, 1e-3f);
    Vec2 topLeft = v.worldToScreen({v.left(), v.top()});
    EXPECT_NEAR(topLeft.x, c.barsX, 1e-2f);
    EXPECT_NEAR(topLeft.y, c.barsY, 1e-2f);
    Vec2 bottomRight = v.worldToScreen({v.right(), v.bottom()});
    EXPECT_NEAR(bottomRight.x, c.w - c.barsX, 1e-2f);
    EXPECT_NEAR(bottomRight.y, c.h - c.barsY, 1e-2f);
    // Screen y grows downwards.
    EXPECT_LT(v.worldToScreen({0, 4}).y, v.worldToScreen({0, 3}).y);
    // Both ways round, anywhere on the screen.
    for (Vec2 s : {Vec2{0, 0}, Vec2{c.w, c.h}, Vec2{c.w * 0.3f, c.h * 0.8f}}) {
        // On shapes with bars, {0, 0} lies inside a bar, so this also requires that points outside
        // the viewport are not clamped to it.
        Vec2 back = v.worldToScreen(v.screenToWorld(s));
        EXPECT_NEAR(back.x, s.x, 1e-2f);
        EXPECT_NEAR(back.y, s.y, 1e-2f);
    }
}

// On 3200x900 the view stops at 21:9, which is 2100 pixels wide and leaves (3200 - 2100) / 2 = 550
// on each side. On 900x1600 it stops at 4:3, 675 pixels high, leaving 462.5 above and below. Tests
// are named by index because GoogleTest does not accept the spaces and colons of the case names.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenShapes,
    testing::Values(ScreenCase{"16:9", 1920, 1080, 5 * 16 / 9.f, 0, 0},
                    ScreenCase{"4:3", 1024, 768, 5 * 4 / 3.f, 0, 0},
                    ScreenCase{"21:9", 2520, 1080, 5 * 21 / 9.f, 0, 0},
                    ScreenCase{"19.5:9 phone", 2340, 1080, 5 * 2340 / 1080.f, 0, 0},
                    // Beyond the range: bars keep the widest and narrowest views.
                    ScreenCase{"32:9 gets side bars", 3200, 900, 5 * 21 / 9.f,
                               (3200 - 900 * 21 / 9.f) / 2, 0},
                    ScreenCase{"portrait gets top and bottom bars", 900, 1600, 5 * 4 / 3.f, 0,
                               (1600 - 900 * 3 / 4.f) / 2}),
    [](const auto& param) { return "shape" + std::to_string(param.index); });

TEST(CameraComponent, ConvertsWithTheDrawnScreenAndFollowsItsObject) {
    pbtest::RenderWorld w(640, 360);
    w.camera->transform().setPosition({10, -1, -10});
    w.frame();
    EXPECT_NEAR(w.camera->center().x, 10, 1e-5f);
    Vec2 s = w.camera->worldToScreen({10, -1});
    EXPECT_NEAR(s.x, 320, 1e-3f);
    EXPECT_NEAR(s.y, 180, 1e-3f);
    Vec2 corner = w.camera->screenToWorld({0, 0});
    // 640x360 is 16:9, so the half width is 8.889 and the left edge lies at 10 - 8.889 = 1.111.
    EXPECT_NEAR(corner.x, 10 - 5 * 16 / 9.f, 1e-3f);
    EXPECT_NEAR(corner.y, 4, 1e-3f);
    EXPECT_NEAR(w.camera->top(), 4, 1e-4f);
    // A closer camera shows less.
    w.camera->halfHeight = 2.5f;
    // No frame is drawn in between: the new half height counts at once, giving -1 + 2.5 = 1.5.
    EXPECT_NEAR(w.camera->screenToWorld({0, 0}).y, 1.5f, 1e-3f);
}

TEST(CameraComponent, TheMainCameraIsTheTaggedOneOrElseTheFirstActive) {
    pb::Engine e;
    pb::Scene& s = e.scene();
    EXPECT_EQ(pb::Camera::main(), nullptr);
    auto& first = s.create("First").add<pb::Camera>();
    auto& second = s.create("Second").add<pb::Camera>();
    EXPECT_EQ(pb::Camera::main(), &first);
    first.object().setActive(false);
    EXPECT_EQ(pb::Camera::main(), &second);
    // Switching it back on restores it as the main camera, so the time of activation does not
    // matter.
    first.object().setActive(true);
    EXPECT_EQ(pb::Camera::main(), &first);
    pb::SceneObject& taggedObj = s.create("Tagged");
    taggedObj.tag = "MainCamera";
    auto& tagged = taggedObj.add<pb::Camera>();
    EXPECT_EQ(pb::Camera::main(), &tagged);
    // The tag alone is not enough; a disabled camera is passed over even when tagged.
    tagged.setEnabled(false);
    EXPECT_EQ(pb::Camera::main(), &first);
}

}  // namespace
