#include "platform/store/FailureLog.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

using pb::FailureLog;
using namespace std::chrono_literals;

// A save that fails every frame for three minutes, then works: a line at the
// first failure, one a minute after it with the count, one when it works.
TEST(FailureLog, OneLineAMinuteWithTheCountAndOneWhenItWorksAgain) {
    pb::LogCapture log;
    FailureLog failures("Could not save progress to p", "Saved progress to p again");
    FailureLog::Clock::time_point start{};
    const int frames = 3 * 60 * 60;
    for (int f = 0; f < frames; ++f)
        failures.failed("disk is full", start + f * 1000ms / 60);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, "Could not save progress to p: disk is full; trying again");
    EXPECT_EQ(log.lines()[1].text,
              "Could not save progress to p: disk is full (3600 failed tries since the last "
              "report)");
    EXPECT_EQ(log.lines()[2].text, log.lines()[1].text);
    EXPECT_EQ(failures.failures(), frames);

    failures.succeeded();
    failures.succeeded();  // nothing more to say
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[3].level, pb::Log::Level::Info);
    EXPECT_EQ(log.lines()[3].text, "Saved progress to p again after 10800 failed tries");

    // The next trouble starts with a line of its own at once.
    failures.failed("disk is full", start + 1h);
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[4].text, log.lines()[0].text);
    failures.succeeded();
    EXPECT_EQ(log.lines().back().text, "Saved progress to p again after 1 failed try");
}
