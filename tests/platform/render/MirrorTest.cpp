/*
 * Checks that an arrow sprite turned, negatively scaled or flipped on x draws as the mirror image
 * of the plain arrow, and that two such reversals cancel. For each case drawArrow builds a parent
 * and child in a fresh RenderWorld and draws one frame. The test then reads two pixels beside the
 * pivot and compares the whole picture with a plain one, flipped in memory when the case calls for
 * it.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using pb::Vec3;

// The arrow is yellow on its left and has a red head on its right; its pivot
// is a quarter of the way along, so a mirrored arrow also moves.
constexpr uint32_t kHead = 0xc8553d, kBlack = 0x000000;

struct MirrorCase {
    const char* name;
    Vec3 parentEuler, parentScale;
    Vec3 childEuler, childScale;
    bool flipX;
    bool mirrored;
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

class Mirror : public testing::TestWithParam<MirrorCase> {};

// Swaps columns end for end: in a picture 320 wide, column 0 takes column 319 and column 170 takes
// column 149. It reads from img, not out, because the second half would otherwise copy columns
// already overwritten.
pb::Image flippedHorizontally(const pb::Image& img) {
    pb::Image out = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            std::copy_n(img.pixel(img.width - 1 - x, y), 4, out.pixel(x, y));
    return out;
}

pb::Image drawArrow(pbtest::RenderWorld& w, const MirrorCase& c) {
    pb::SceneObject& parent = w.engine.scene().create("Parent");
    parent.transform().setLocalEuler(c.parentEuler);
    parent.transform().setLocalScale(c.parentScale);
    pb::SceneObject& arrow = w.engine.scene().create("Arrow", &parent);
    arrow.transform().setLocalEuler(c.childEuler);
    arrow.transform().setLocalScale(c.childScale);
    arrow.add<pb::SpriteRenderer>("testart/arrow").flipX = c.flipX;
    return w.frame();
}

TEST_P(Mirror, MirroredObjectsDrawMirroredAboutTheirPivot) {
    const MirrorCase& c = GetParam();
    pb::Image plain;
    {
        pbtest::RenderWorld plainWorld;
        plain = drawArrow(plainWorld, {"plain", {}, {1, 1, 1}, {}, {1, 1, 1}, false, false});
    }

    pbtest::RenderWorld w;
    pb::Image drawn = drawArrow(w, c);
    // At 18 pixels per unit (180 rows over 10 units) these two points are columns 170 and 149,
    // which trade places in a flip. rgbAt reads the last capture, so drawArrow has to run first.
    EXPECT_EQ(w.rgbAt({0.6f, 0}), c.mirrored ? kBlack : kHead) << c.name;
    EXPECT_EQ(w.rgbAt({-0.6f, 0}), c.mirrored ? kHead : kBlack) << c.name;
    // The whole picture is the plain one turned over about the pivot (the
    // middle of the screen).
    pb::Image expected = c.mirrored ? flippedHorizontally(plain) : plain;
    pb::Image::Difference d = pb::Image::compare(drawn, expected, 8);
    // For a 320 x 180 frame this allows 57600 / 500 = 115 pixels over the threshold.
    EXPECT_LE(d.pixelsOver, drawn.width * drawn.height / 500) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mirror,
    testing::Values(
        MirrorCase{"half a turn about y", {}, {1, 1, 1}, {0, 180, 0}, {1, 1, 1}, false, true},
        MirrorCase{"negative x scale", {}, {1, 1, 1}, {}, {-1, 1, 1}, false, true},
        MirrorCase{"flipX", {}, {1, 1, 1}, {}, {1, 1, 1}, true, true},
        MirrorCase{"under a turned parent", {0, 180, 0}, {1, 1, 1}, {}, {1, 1, 1}, false, true},
        MirrorCase{
            "turned parent and flipX cancel", {0, 180, 0}, {1, 1, 1}, {}, {1, 1, 1}, true, false},
        MirrorCase{"negative parent scale and turned child cancel",
                   {},
                   {-1, 1, 1},
                   {0, 180, 0},
                   {1, 1, 1},
                   false,
                   false}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

}  // namespace
