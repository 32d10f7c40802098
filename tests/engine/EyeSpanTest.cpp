#include "engine/EyeSpan.h"

#include "engine/Time.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using EyeSpanTest = EngineTest;

TEST_F(EyeSpanTest, ARunMakesUpForTheFramesSinceTheLastAndForTheLastQuarterSecondOfALongerGap) {
    constexpr float kFrame = 1.0F / 60;
    EyeSpan span;
    RunFrames(3);
    EXPECT_TRUE(span.Take(0.25F, 15).Plain()) << "the first run covers its own frame";
    EXPECT_EQ(span.Take(0.25F, 15).count, 0) << "a second run in the same frame has nothing to do";

    RunFrames(1);
    const EyeSpan::Frames one = span.Take(0.25F, 15);
    EXPECT_TRUE(one.Plain());
    EXPECT_EQ(one.seconds, Time::Delta());

    RunFrames(10);
    const EyeSpan::Frames ten = span.Take(0.25F, 15);
    EXPECT_EQ(ten.count, 10);
    EXPECT_NEAR(ten.seconds, kFrame, 1e-5F);
    EXPECT_EQ(ten.skipped, 0);
    EXPECT_EQ(ten.share, 1);
    EXPECT_FALSE(ten.restart);

    RunSeconds(2);
    const EyeSpan::Frames gap = span.Take(0.25F, 15);
    EXPECT_TRUE(gap.restart);
    EXPECT_EQ(gap.count, 15);
    EXPECT_NEAR(gap.seconds, kFrame, 1e-5F);
    EXPECT_NEAR(gap.skipped, 1.75F, 1e-4F);
    EXPECT_NEAR(gap.share, 0.125F, 1e-5F);
    EXPECT_NEAR(gap.Total(), 2, 1e-4F);

    // A restart in a frame leaves that frame to the next run; frames after it are made up for from the restart.
    RunFrames(5);
    span.Restart();
    EXPECT_TRUE(span.Take(0.25F, 15).Plain());
    span.Restart();
    RunFrames(1);
    EXPECT_TRUE(span.Take(0.25F, 15).Plain());
    span.Restart();
    RunFrames(4);
    EXPECT_EQ(span.Take(0.25F, 15).count, 4);

    // No game time passes while the game stands still.
    Time::SetScale(0);
    RunFrames(5);
    EXPECT_EQ(span.Take(0.25F, 15).count, 0);
    Time::SetScale(1);
}

}  // namespace
}  // namespace vorlane
