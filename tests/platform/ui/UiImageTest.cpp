#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

using namespace pb;

namespace {

float area(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i)
        a += cross(poly[i], poly[(i + 1) % poly.size()]);
    return std::abs(a) * 0.5f;
}

Vec2 centroidOf(const std::vector<Vec2>& poly) {
    // Area-weighted, over the fan's triangles.
    Vec2 c;
    float total = 0;
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        float a = std::abs(cross(poly[i] - poly[0], poly[i + 1] - poly[0])) * 0.5f;
        c += (poly[0] + poly[i] + poly[i + 1]) * (a / 3);
        total += a;
    }
    return total > 0 ? c / total : Vec2{};
}

struct FillCase {
    const char* name;
    UiImage::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 centroid;  // of the filled part of the unit square
};

// A cooldown sweeps round from the top, a health bar grows from the left:
// the filled part has the fraction's area and lies where it should.
TEST(UiImage, FillCoversTheFractionFromItsOrigin) {
    const FillCase cases[] = {
        {"left quarter", UiImage::FillMethod::Horizontal, 0, true, 0.25f, {0.125f, 0.5f}},
        {"right quarter", UiImage::FillMethod::Horizontal, 1, true, 0.25f, {0.875f, 0.5f}},
        {"bottom half", UiImage::FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.25f}},
        {"top tenth", UiImage::FillMethod::Vertical, 1, true, 0.1f, {0.5f, 0.95f}},
        // From the bottom, clockwise on screen: through the left side to the top.
        {"radial half", UiImage::FillMethod::Radial, 0, true, 0.5f, {0.25f, 0.5f}},
        {"radial half ccw", UiImage::FillMethod::Radial, 0, false, 0.5f, {0.75f, 0.5f}},
        {"radial quarter from top", UiImage::FillMethod::Radial, 2, true, 0.25f, {0.75f, 0.75f}},
        // From the left round over the top: all but the bottom-left quarter.
        {"radial three quarters",
         UiImage::FillMethod::Radial,
         3,
         true,
         0.75f,
         {0.5f + 1.f / 12, 0.5f + 1.f / 12}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiImage img;
        img.type = UiImage::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.clockwise = c.clockwise;
        img.fillAmount = c.amount;
        std::vector<Vec2> shape = img.fillShape();
        EXPECT_NEAR(area(shape), c.amount, 1e-4);
        Vec2 got = centroidOf(shape);
        EXPECT_NEAR(got.x, c.centroid.x, 1e-3);
        EXPECT_NEAR(got.y, c.centroid.y, 1e-3);
    }
    UiImage empty;
    empty.type = UiImage::Type::Filled;
    empty.fillAmount = 0;
    EXPECT_TRUE(empty.fillShape().empty());
}

}  // namespace
