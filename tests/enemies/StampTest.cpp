/*
 * Marks road sprites with blood, through a dying enemy or by direct stamps, and reads the result
 * back from the pixels of the layer. Stamping changes the layer at once, while the texture upload
 * follows with a drawn frame, so the upload test runs frames and the others check straight after
 * the stamp.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyWorld.h"
#include "enemies/MakeStamp.h"
#include "platform/render/DestructibleSprite.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

using pb::DestructibleSprite;
using pbtest::EnemyWorld;

namespace {

// A road tile (8 units wide, pivot at its bottom left) that keeps marks.
DestructibleSprite& road(EnemyWorld& w, float x) {
    pb::SceneObject& o = w.scene().create("Road");
    // The pivot makes x the left edge: a road at -4 reaches to 4 and lies under an enemy at 0,
    // while one at 20 starts well clear of it.
    o.transform().setPosition({x, EnemyWorld::kGroundY, 0});
    o.add<pb::SpriteRenderer>("backgrounds/city-road");
    return DestructibleSprite::makeDestructible(o);
}

// The lowest byte of a pixel is its alpha, so even a faint mark counts.
int markedPixels(const DestructibleSprite& d) {
    int n = 0;
    for (int y = 0; y < d.layerHeight(); ++y)
        for (int x = 0; x < d.layerWidth(); ++x)
            n += (d.pixelAt(x, y) & 0xff) ? 1 : 0;
    return n;
}

}  // namespace

TEST(MakeStamp, ADeathWithAStampMarksTheRoadUnderIt) {
    EnemyWorld w;
    auto& here = road(w, -4);
    auto& far = road(w, 20);
    auto* root = w.spawn("EnemyStandart", 0);
    w.step(0.1);
    // The third flag asks for the stamp.
    EnemyWorld::logic(root)->Die(false, false, true);
    ASSERT_TRUE(here.marked());
    EXPECT_FALSE(far.marked());
    int marked = markedPixels(here);
    // A splat of about 2 x 1.3 units, cut where the road ends (at the ground).
    EXPECT_GT(marked, 500);
    EXPECT_LT(marked, here.layerWidth() * here.layerHeight() / 4);
    // Blood red, only where the road is.
    uint32_t px = 0;
    for (int x = 0; x < here.layerWidth() && !px; ++x)
        for (int y = here.layerHeight() - 1; y >= 0 && !px; --y)
            if ((here.pixelAt(x, y) & 0xff) > 200) px = here.pixelAt(x, y);
    // Zero means that no pixel passed, since one with alpha above 200 cannot be zero.
    ASSERT_NE(px, 0u);
    // Red is the top byte and green the next: 0xb3001bff gives 179 and 0.
    EXPECT_GT(px >> 24, 120u);
    EXPECT_LT((px >> 16) & 0xff, 40u);
}

TEST(DestructibleSprite, MarksOfAFrameReachTheTextureInOneUpload) {
    EnemyWorld w;
    auto& d = road(w, -4);
    pb::StampLayer::Stamp s;
    s.shape = "effects/blood-splat";
    s.size = {1, 1};
    s.color = pb::Color::hex("#b3001bff");
    for (float x : {-2.f, 0.f, 2.f}) {
        s.position = {x, EnemyWorld::kGroundY + 0.5f};
        // The return value is the number of sprites marked, here the single road.
        EXPECT_EQ(pb::StampLayer::stamp(s), 1);
    }
    auto* render = w.engine().system<pb::RenderSystem>();
    ASSERT_NE(render, nullptr);
    render->requestCapture();
    w.world().frames(1);
    EXPECT_EQ(d.uploads(), 1);
    // Nothing new: nothing sent; one more mark: one more upload.
    render->requestCapture();
    w.world().frames(1);
    EXPECT_EQ(d.uploads(), 1);
    s.position = {1, EnemyWorld::kGroundY + 0.8f};
    pb::StampLayer::stamp(s);
    // Two stamps before one frame still add a single upload, taking the count from 1 to 2.
    pb::StampLayer::stamp(s);
    render->requestCapture();
    w.world().frames(1);
    EXPECT_EQ(d.uploads(), 2);
}

TEST(DestructibleSprite, StampsOnlyTheLayersAskedForAndErases) {
    EnemyWorld w;
    auto& d = road(w, -4);
    d.object().setLayer(w.layer("Scenery"));
    pb::StampLayer::Stamp s;
    s.shape = "effects/blood-splat";
    s.position = {0, EnemyWorld::kGroundY + 0.5f};
    // The mask has one bit per layer; a road outside it is skipped and stays unmarked.
    EXPECT_EQ(pb::StampLayer::stamp(s, 1u << w.layer("Default")), 0);
    EXPECT_FALSE(d.marked());
    EXPECT_EQ(pb::StampLayer::stamp(s, 1u << w.layer("Scenery")), 1);
    int marked = markedPixels(d);
    EXPECT_GT(marked, 0);
    s.paint = pb::StampLayer::Paint::Erase;
    s.size = {3, 3};
    pb::StampLayer::stamp(s);
    // The eraser has a shape of its own, so a remnant is allowed: of 500 marked pixels, at most
    // 49.
    EXPECT_LT(markedPixels(d), marked / 10);
}
