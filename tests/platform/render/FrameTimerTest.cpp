// Frame-time statistics over a sliding window of recent frames.
#include <gtest/gtest.h>

#include "platform/render/FrameTimer.h"

namespace {

TEST(FrameTimer, ReportsTheLastMeanAndWorstOfTheRecentFrames) {
    Engine::FrameTimer timer;
    EXPECT_EQ(timer.GetAverageMs(), 0.0);
    EXPECT_EQ(timer.GetMaxMs(), 0.0);
    timer.Record(2.0);
    timer.Record(4.0);
    EXPECT_EQ(timer.GetFrameCount(), 2);
    EXPECT_DOUBLE_EQ(timer.GetLastMs(), 4.0);
    EXPECT_DOUBLE_EQ(timer.GetAverageMs(), 3.0);
    EXPECT_DOUBLE_EQ(timer.GetMaxMs(), 4.0);

    // A slow frame leaves the window once kWindow newer frames were recorded.
    Engine::FrameTimer sliding;
    sliding.Record(50.0);
    for (int i = 0; i < Engine::FrameTimer::kWindow - 1; ++i) sliding.Record(1.0);
    EXPECT_DOUBLE_EQ(sliding.GetMaxMs(), 50.0);
    sliding.Record(1.0);
    EXPECT_DOUBLE_EQ(sliding.GetMaxMs(), 1.0);
    EXPECT_DOUBLE_EQ(sliding.GetAverageMs(), 1.0);
    EXPECT_EQ(sliding.GetFrameCount(), Engine::FrameTimer::kWindow + 1);
}

} // namespace
