/*
 * Draws two coloured squares on the same spot and reads the middle pixel to learn which is on top.
 * The parameterised suite covers the rule itself: sorting layer first, then order within the
 * layer, then creation. The later tests change layers, orders, activity or colour between frames
 * and draw again, since a change shows only in the next picture. The list of sorting layers is
 * shared by all tests, so a test that replaces it has to put it back.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/DrawList.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using pb::SpriteRenderer;

// In the form 0xRRGGBB, as the pixel reader returns them.
constexpr uint32_t kRed = 0xff0000, kBlue = 0x0000ff;

struct OrderCase {
    const char* name;
    const char* redLayer;
    int redOrder;
    const char* blueLayer;
    int blueOrder;
    uint32_t top;  // red is made first, so it loses ties
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawOrder : public testing::TestWithParam<OrderCase> {};

// Two squares on the same spot: the pixel in the middle tells which is on top.
TEST_P(DrawOrder, SortingLayerThenOrderThenCreation) {
    const OrderCase& c = GetParam();
    pbtest::RenderWorld w;
    auto& red = w.engine.scene().create("Red").add<SpriteRenderer>("testart/red");
    red.setSortingLayer(c.redLayer);
    red.setOrderInLayer(c.redOrder);
    auto& blue = w.engine.scene().create("Blue").add<SpriteRenderer>("testart/blue");
    blue.setSortingLayer(c.blueLayer);
    blue.setOrderInLayer(c.blueOrder);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), c.top) << c.name;
}

// The values are chosen so that a wrong key would turn the result round: 1700 against 1699 differ
// by a single step, and School at -1000 must still beat Default at 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawOrder,
    testing::Values(OrderCase{"tie: the later one on top", "Default", 0, "Default", 0, kBlue},
                    OrderCase{"higher order wins", "Default", 5, "Default", 4, kRed},
                    OrderCase{"orders grow by hundreds", "Default", 1700, "Default", 1699, kRed},
                    OrderCase{"negative orders", "Default", -3, "Default", -300, kRed},
                    OrderCase{"layer beats order", "School", -1000, "Default", 1000, kRed},
                    OrderCase{"background below everything", "Default", 0, "Background", 99999,
                              kRed},
                    OrderCase{"dialog above School", "dialog", 0, "School", 50, kRed},
                    OrderCase{"ONLYMENU+ above dialog", "dialog", 10, "ONLYMENU+", 0, kBlue}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(DrawOrderChanges, ReorderingAfterCreationAndContentLayerOrder) {
    pbtest::RenderWorld w;
    auto& red = w.engine.scene().create("Red").add<SpriteRenderer>("testart/red");
    w.engine.scene().create("Blue").add<SpriteRenderer>("testart/blue");
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kBlue);

    // Blue was on top only because it was made later, so an order one higher is enough to bring
    // red forward.
    red.setOrderInLayer(1);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);

    // The content decides the order of the layers.
    red.setOrderInLayer(0);
    red.setSortingLayer("Front");
    // Layers are listed from the bottom up: with Front before Default red lies under blue, and
    // with the two swapped it lies over it.
    pb::SortingLayers::set({"Front", "Default", "UI"});
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kBlue);
    pb::SortingLayers::set({"Default", "Front", "UI"});
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);
    // Without this, later tests in the same process would sort by the short list above.
    pb::SortingLayers::set(pbtest::testLayers());
}

TEST(DrawOrderChanges, DisabledAndInactiveSpritesDoNotDraw) {
    pbtest::RenderWorld w;
    w.engine.scene().create("Red").add<SpriteRenderer>("testart/red");
    pb::SceneObject& blueObj = w.engine.scene().create("Blue");
    auto& blue = blueObj.add<SpriteRenderer>("testart/blue");

    blue.setEnabled(false);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);
    blue.setEnabled(true);
    blueObj.setActive(false);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);
    blueObj.setActive(true);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kBlue);
    // Destroyed: gone from the list at the end of the frame.
    w.engine.scene().destroy(&blueObj);
    // The first frame carries out the destruction at its end; the second is the one drawn without
    // blue.
    w.frame();
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);
    EXPECT_EQ(pb::DrawList::count(), 1u);
}

TEST(DrawOrderChanges, UnknownLayerIsLoggedOnceAndDrawsInDefault) {
    pb::LogCapture log;
    pbtest::RenderWorld w;
    auto& red = w.engine.scene().create("Red").add<SpriteRenderer>("testart/red");
    red.setSortingLayer("Nowhere");
    // Red was made first and would lose a tie, so it needs the higher order to win within Default.
    red.setOrderInLayer(1);
    w.engine.scene().create("Blue").add<SpriteRenderer>("testart/blue");
    w.frame();
    // A second frame, so that a message logged on every draw would be counted twice.
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), kRed);
    EXPECT_EQ(log.count("Unknown sorting layer Nowhere; drawing in Default"), 1);
}

TEST(DrawOrderChanges, ColourAndAlphaMultiplyThePicture) {
    pbtest::RenderWorld w;
    w.engine.scene().create("Blue").add<SpriteRenderer>("testart/blue");
    auto& red = w.engine.scene().create("Red").add<SpriteRenderer>("testart/red");
    // Half of opaque red over opaque blue: 255 * 0.5 = 127.5 in both channels, hence 128 with a
    // little room for rounding.
    red.color = pb::Color{1, 1, 1, 0.5f};
    w.frame();
    uint32_t half = w.rgbAt({0, 0});
    EXPECT_NEAR(int(half >> 16), 128, 3);
    EXPECT_NEAR(int(half & 0xff), 128, 3);
    // The tint is multiplied channel by channel, so pure red becomes black. It is opaque again and
    // hides the blue entirely.
    red.color = pb::Color{0, 1, 1, 1};  // no red left in red
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), 0x000000u);
}

}  // namespace
