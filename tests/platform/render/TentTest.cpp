/*
 * Checks the full-screen cover built by buildTent: it starts opaque, fades away by itself, and
 * turns opaque again through an Animator trigger or a ClipPlayer clip. The tests step fixed frames
 * and read the sprite's alpha, or the captured pixels where coverage matters.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/Animator.h"
#include "platform/render/ClipPlayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tent.h"

namespace {

struct TentWorld : pbtest::RenderWorld {
    // The base class is constructed first, so the engine and its scene already exist when the tent
    // is built.
    TentWorld() : tent(pb::buildTent(engine.scene())) {}
    void run(double seconds) {
        pb::Loop::runFixed(engine, static_cast<uint64_t>(seconds * 60 + 0.5));
    }
    float alpha() const { return tent.get<pb::SpriteRenderer>()->color.a; }
    pb::SceneObject& tent;
};

TEST(Tent, OpensTheSceneThenDarkensOnTheTrigger) {
    TentWorld w;
    EXPECT_EQ(w.engine.scene().findWithTag("tent"), &w.tent);
    EXPECT_EQ(w.tent.name, "tent");
    EXPECT_FLOAT_EQ(w.alpha(), 1);
    w.run(0.5);
    EXPECT_FLOAT_EQ(w.alpha(), 0);
    w.frame();
    EXPECT_EQ(w.rgbAt({0, 0}), 0u);

    w.engine.scene().findWithTag("tent")->get<pb::Animator>()->setTrigger("DARK");
    w.run(0.25);
    EXPECT_NEAR(w.alpha(), 0.5f, 0.1f);
    // 0.25 s is 15 frames and 0.27 s rounds to 16, so the fade has had 31 frames, one more than
    // its half second needs.
    w.run(0.27);
    EXPECT_FLOAT_EQ(w.alpha(), 1);
}

TEST(Tent, DarkerTestAndTheDefaultClipBothFadeToDark) {
    for (const char* clip : {"darkerTest", ""}) {
        TentWorld w;
        w.run(0.5);
        auto* player = w.tent.get<pb::ClipPlayer>();
        ASSERT_TRUE(player);
        EXPECT_FALSE(player->isPlaying()) << "nothing plays by itself";
        EXPECT_FLOAT_EQ(player->length("darkerTest"), 0.5f);
        // An empty entry selects play() without a name, which has to end just as dark as the named
        // clip.
        if (*clip)
            player->play(clip);
        else
            player->play();
        w.run(0.52);
        EXPECT_FLOAT_EQ(w.alpha(), 1) << clip;
    }
}

TEST(Tent, CoversTheWholeScreenWhateverTheCamera) {
    TentWorld w;
    w.camera->transform().setPosition({40, 12, -10});
    // Against white, a spot the tent missed would read 255 instead of 0. The points below take in
    // the corners, edge middles and centre.
    w.camera->background = pb::Color::white();
    w.tent.get<pb::Animator>()->setTrigger("DARK");
    w.run(0.6);
    const pb::Image& f = w.frame();
    for (int x : {0, 160, 319})
        for (int y : {0, 90, 179})
            EXPECT_EQ(f.pixel(x, y)[0], 0) << x << "," << y;
}

}  // namespace
