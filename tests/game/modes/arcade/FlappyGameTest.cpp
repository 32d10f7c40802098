/*
 * Checks that the flappy course generator is repeatable and keeps its gaps fair, and that a run of
 * the game falls, reports and ends as it should. The course is drawn straight from CourseGenerator
 * without a node, while FlappyGame is added to a node and driven by Step and Tap in frames of 1/60
 * s. A run lasts from Begin, which takes the callback for the report, to a fall or End.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/modes/arcade/flappy/FlappyCourse.h"
#include "game/modes/arcade/flappy/FlappyGame.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

TEST(FlappyCourseTest, TheGeneratorIsTheStandardSeededOneAndTheEarlyCourseIsGentle) {
    // The first draws of the standard subtractive generator for seed 0 and seed 42.
    FlappyRandom zero(0);
    EXPECT_NEAR(zero.NextDouble(), 0.7262432699679598, 1e-15);
    FlappyRandom answer(42);
    EXPECT_NEAR(answer.NextDouble(), 0.6681064659115423, 1e-15);

    CourseGenerator one(7);
    CourseGenerator same(7);
    // 240 counts as a wide gap before the first gate, so the rule that a gap under 140 is followed
    // by one of at least 232 first bites at the second gate.
    float lastGap = 240;
    for (int gate = 0; gate < 40; ++gate) {
        const FlappyGate a = one.Next(150, 145);
        const FlappyGate b = same.Next(150, 145);
        EXPECT_EQ(a.center, b.center);
        EXPECT_EQ(a.gap, b.gap);
        using enum FlappyPattern;
        EXPECT_TRUE(a.pattern == StairUp || a.pattern == StairDown || a.pattern == Rest || a.pattern == Candy);
        EXPECT_GE(a.gap, 205);
        EXPECT_LE(std::abs(a.center), 55);
        if (lastGap < 140) EXPECT_GE(a.gap, 232);
        lastGap = a.gap;
    }
    // Past 200 metres narrow gates come, and each is followed by a wide one.
    CourseGenerator later(11);
    float before = 240;
    bool narrow = false;
    for (int gate = 0; gate < 200; ++gate) {
        const FlappyGate g = later.Next(900, 270);
        if (before < 140) EXPECT_GE(g.gap, 232) << gate;
        narrow = narrow || g.gap < 140;
        before = g.gap;
    }
    // Without one narrow gate the rule checked in the loop would have had nothing to test.
    EXPECT_TRUE(narrow);
}

class FlappyGameTest : public GameTest {};

TEST_F(FlappyGameTest, WithoutAPressThePetFallsOnThe67thStepAndTheRunReportsOnce) {
    const Ref<FlappyGame> game = Node::Create("Flappy")->Add<FlappyGame>();
    int reports = 0;
    std::optional<std::int32_t> score;
    game->Begin(1, [&](std::int32_t got, std::int32_t, std::int32_t balls) {
        ++reports;
        score = got;
        EXPECT_EQ(balls, 0);
    });
    int steps = 0;
    while (game->Running() && steps < 1000) {
        game->Step(1.0f / 60);
        ++steps;
    }
    EXPECT_EQ(steps, 67);
    // Read before End, so the fall itself must have reported: an optional still empty would not
    // equal 0.
    EXPECT_EQ(score, 0);
    game->End();
    EXPECT_EQ(reports, 1);

    // Held against the ceiling, the pet stays at 252 without a collision.
    const Ref<FlappyGame> held = Node::Create("Held")->Add<FlappyGame>();
    held->Begin(1, [](std::int32_t, std::int32_t, std::int32_t) {});
    for (int step = 0; step < 120 && held->Running(); ++step) {
        held->Tap();
        held->Step(1.0f / 60);
    }
    EXPECT_TRUE(held->Running());
    EXPECT_FLOAT_EQ(held->Y(), 252);
    held->End();
}

}  // namespace
}  // namespace vorlane
