/*
 * Checks the local advert service through the callbacks it makes and the frames they arrive on.
 * boot() creates an engine with the service and attaches a Recorder, which stores each callback as
 * text ending in the frame number. A test then calls initialize(), steps a frame so that the
 * placement loads, calls show() and steps on, comparing the record with now(). The rule behind
 * most checks is that callbacks come from a later frame, not from inside the call that caused
 * them.
 */
#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace pb;

namespace {

// Writes down every callback, with the frame it came on.
struct Recorder : LocalAdService::Listener {
    // at() reads the clock through this pointer, so boot() sets it before the service is given the
    // listener.
    Engine* engine = nullptr;
    std::vector<std::string> calls;
    std::string at() const { return "@" + std::to_string(engine->clock().frameCount()); }
    void onAdsReady(const std::string& p) override { calls.push_back("ready " + p + at()); }
    void onAdsDidStart(const std::string& p) override { calls.push_back("start " + p + at()); }
    void onAdsDidFinish(const std::string& p, LocalAdService::ShowResult r) override {
        calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)) + at());
    }
    void onAdsDidError(const std::string&) override { calls.push_back("error" + at()); }
};

class LocalAdServiceTest : public ::testing::Test {
  protected:
    // The override is shared by the whole process, so it is reset on both sides of a test: a
    // leftover offline state would keep placements from becoming ready.
    void SetUp() override { Device::setOfflineOverride(false); }
    void TearDown() override { Device::setOfflineOverride(false); }

    // Replaces the previous engine and thereby destroys its service, so a reference from an
    // earlier boot() must not be used again. Tests that loop over cases rely on this for a fresh
    // service each time, but the Recorder is kept and they clear it themselves.
    LocalAdService& boot(LocalAdService::Outcome outcome) {
        engine_ = std::make_unique<Engine>();
        LocalAdService& s = engine_->addSystem(
            std::make_unique<LocalAdService>(LocalAdService::Config{{"rewardedVideo"}, outcome}));
        rec_.engine = engine_.get();
        s.setListener(&rec_);
        return s;
    }
    void frame() { engine_->frame(1.0 / 60); }
    // Gives the current frame in the Recorder's format; it matches a callback only if no further
    // frame has been stepped since.
    std::string now() const { return "@" + std::to_string(engine_->clock().frameCount()); }

    std::unique_ptr<Engine> engine_;
    Recorder rec_;
    LogCapture log_;
};

TEST_F(LocalAdServiceTest, NothingIsReadyBeforeInitialisationAndItsFirstFrame) {
    LocalAdService& s = boot(LocalAdService::Outcome::Finished);
    frame();
    EXPECT_FALSE(s.isReady("rewardedVideo"));
    s.initialize("1234", true);
    EXPECT_FALSE(s.isReady("rewardedVideo")) << "placements load in the background";
    EXPECT_TRUE(rec_.calls.empty());
    frame();
    EXPECT_TRUE(s.isReady("rewardedVideo"));
    EXPECT_FALSE(s.isReady("banner")) << "not a placement of the game";
    EXPECT_EQ(rec_.calls, std::vector<std::string>{"ready rewardedVideo" + now()});
    EXPECT_EQ(s.gameId(), "1234");
    EXPECT_TRUE(s.testMode());
}

TEST_F(LocalAdServiceTest, WithoutTheNetworkNothingIsReadyAndAShowIsAnError) {
    LocalAdService& s = boot(LocalAdService::Outcome::Finished);
    Device::setOfflineOverride(true);
    s.initialize("1234", false);
    frame();
    frame();
    EXPECT_FALSE(s.isReady("rewardedVideo"));
    EXPECT_TRUE(rec_.calls.empty()) << "no ready call offline";
    // show() is still accepted while nothing is ready; the refusal is logged once and reported as
    // an error on the next frame.
    s.show("rewardedVideo");
    EXPECT_TRUE(rec_.calls.empty()) << "never inside the call that asked";
    frame();
    EXPECT_EQ(rec_.calls, std::vector<std::string>{"error" + now()});
    EXPECT_EQ(log_.count("Placement rewardedVideo is not ready"), 1);
    EXPECT_FALSE(s.showing());
}

TEST_F(LocalAdServiceTest, ADecidedAdvertStartsAndFinishesOnLaterFramesEachResultOnce) {
    using O = LocalAdService::Outcome;
    struct Case {
        O outcome;
        int result;
    };
    // The numbers are the ShowResult values that the Recorder prints, so a finished advert on
    // frame 3 is recorded as "finish rewardedVideo 2@3".
    for (Case c : {Case{O::Finished, 2}, Case{O::Skipped, 1}, Case{O::Failed, 0}}) {
        rec_.calls.clear();
        LocalAdService& s = boot(c.outcome);
        s.initialize("1234", true);
        frame();
        // Drops the ready call, so that the start is entry 0 and the finish entry 1.
        rec_.calls.clear();
        s.show("rewardedVideo");
        EXPECT_TRUE(s.showing());
        EXPECT_FALSE(s.isReady("rewardedVideo")) << "one advert at a time";
        EXPECT_TRUE(rec_.calls.empty());
        frame();
        EXPECT_EQ(rec_.calls, std::vector<std::string>{"start rewardedVideo" + now()});
        frame();
        ASSERT_EQ(rec_.calls.size(), 2u);
        EXPECT_EQ(rec_.calls[1], "finish rewardedVideo " + std::to_string(c.result) + now());
        for (int i = 0; i < 5; ++i)
            frame();
        // The count staying at 2 also shows that the placement becomes ready again without a
        // second ready call.
        EXPECT_EQ(rec_.calls.size(), 2u) << "one finish per advert";
        EXPECT_FALSE(s.showing());
        EXPECT_TRUE(s.isReady("rewardedVideo"));
    }
}

TEST_F(LocalAdServiceTest, ACardReportsWatchedOrSkippedOnTheFrameAfterItCloses) {
    for (bool watched : {true, false}) {
        rec_.calls.clear();
        LocalAdService& s = boot(LocalAdService::Outcome::Player);
        uint64_t session = 0;
        s.setPresenter([&](const std::string& p, uint64_t id) {
            EXPECT_EQ(p, "rewardedVideo");
            session = id;
            // Returning true accepts the card; from here the service waits for presentationEnded
            // with this same id.
            return true;
        });
        s.initialize("1234", true);
        frame();
        rec_.calls.clear();
        s.show("rewardedVideo");
        frame();
        ASSERT_NE(session, 0u);
        EXPECT_EQ(s.presenting(), session);
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(rec_.calls.size(), 1u) << "the card decides when it ends";
        // Only the middle call may count. In the skipped case a wrongly accepted first or third
        // call would report 2 (finished) where 1 is expected.
        s.presentationEnded(session + 1, true);  // not this card's
        s.presentationEnded(session, watched);
        s.presentationEnded(session, true);  // a second close changes nothing
        EXPECT_EQ(rec_.calls.size(), 1u);
        frame();
        ASSERT_EQ(rec_.calls.size(), 2u);
        EXPECT_EQ(rec_.calls[1],
                  std::string("finish rewardedVideo ") + (watched ? "2" : "1") + now());
    }
}

TEST_F(LocalAdServiceTest, NoCardToDrawOrNoIdentifierIsAnError) {
    LocalAdService& s = boot(LocalAdService::Outcome::Player);
    s.initialize("", true);
    frame();
    EXPECT_EQ(rec_.calls, std::vector<std::string>{"error" + now()});
    EXPECT_FALSE(s.initialized());
    rec_.calls.clear();
    // The failed attempt must leave the service able to initialise properly afterwards.
    s.initialize("1234", true);
    frame();
    rec_.calls.clear();
    // Returning false means that no card could be shown. The start has already been reported by
    // then, so the advert must end in an error for the caller to stop waiting.
    s.setPresenter([](const std::string&, uint64_t) { return false; });
    s.show("rewardedVideo");
    frame();
    frame();
    frame();
    ASSERT_EQ(rec_.calls.size(), 2u);
    // rfind with position 0 matches only at the beginning, so these lines check the kind of
    // callback and leave the frame number open.
    EXPECT_EQ(rec_.calls[0].rfind("start", 0), 0u);
    EXPECT_EQ(rec_.calls[1].rfind("error", 0), 0u);
    EXPECT_FALSE(s.showing());
}

}  // namespace
