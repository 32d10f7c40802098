#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "arcade/MiniGameArcade.h"

namespace vorlane::MiniGameArcade {
namespace {

/// The side with no branch at the player's height nor on the segment that comes down.
std::int32_t SafeSide(TreeChop& run) {
    return run.Branch(run.Index()) == 1 || run.Branch(run.Index() + 1) == 1 ? 2 : 1;
}

/// A player who chops on the side away from the next branch, every `gap` ticks, until the run ends or `chops` pass.
TreeChop PlayTreeChop(std::int32_t seed, int gap, int chops) {
    TreeChop run(seed);
    for (int made = 0; made < chops && !run.Over();) {
        if (run.CanChop() && (run.Score() == 0 || run.Ticks() % gap == 0)) {
            run.Chop(SafeSide(run));
            ++made;
        }
        run.Tick();
    }
    return run;
}

TEST(MiniGameArcadeTest, TheGeneratorAndTheCodecAreTheWrittenOnes) {
    Rng rng(std::uint32_t{0});
    EXPECT_EQ(rng.Next(), 1144304738u);
    EXPECT_THROW(Rng(1).NextInt(0), std::invalid_argument);

    struct Case {
        std::vector<std::int32_t> values;
        const char* text;
    };
    for (const Case& c : {Case{{0}, "A"}, Case{{31}, "f"}, Case{{32}, "gB"}, Case{{61}, "9B"}, Case{{600}, "4S"},
                          Case{{61, 9, 12}, "9BJM"}, Case{{1073741824}, "ggggggB"}, Case{{}, ""}}) {
        EXPECT_EQ(Codec::Encode(c.values), c.text);
        std::vector<std::int32_t> back{99};
        EXPECT_TRUE(Codec::TryDecode(c.text, back)) << c.text;
        EXPECT_EQ(back, c.values) << c.text;
    }
    EXPECT_THROW(Codec::Encode(std::vector<std::int32_t>{-1}), std::out_of_range);
    EXPECT_THROW(Codec::Encode(std::vector<std::int32_t>{1073741825}), std::out_of_range);
    std::vector<std::int32_t> values;
    for (const char* bad : {"______B", "g", "A*", "gggggggA!"}) {
        EXPECT_FALSE(Codec::TryDecode(bad, values)) << bad;
        EXPECT_TRUE(values.empty());
    }
    ASSERT_TRUE(Codec::TryDecode("gA", values));
    EXPECT_EQ(values, std::vector<std::int32_t>{0});
}

TEST(MiniGameArcadeTest, ATreeChopRunReplaysToItsScoreAndTheTreeIsTheSameWhateverWasLookedAt) {
    TreeChop lookingAhead(12345);
    for (int i = 30; i >= 0; --i) lookingAhead.Branch(i);
    TreeChop inOrder(12345);
    for (int i = 0; i <= 30; ++i) EXPECT_EQ(inOrder.Branch(i), lookingAhead.Branch(i)) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inOrder.Branch(i), 0);
    for (int i = 3; i < 30; ++i) {
        const int a = inOrder.Branch(i), b = inOrder.Branch(i + 1);
        EXPECT_FALSE(a != 0 && b != 0 && a != b) << "a branch is never followed by one on the other side";
    }

    for (const std::int32_t seed : {1, -7, 2147483647}) {
        TreeChop run = PlayTreeChop(seed, 6, 400);
        const ReplayResult again = Replay("treechop", seed, run.Replay());
        ASSERT_TRUE(again.ok) << seed;
        EXPECT_EQ(again.score, run.Score()) << seed;
        EXPECT_GT(run.Score(), 100) << seed;
        // Another seed does not give the same run.
        EXPECT_NE(Replay("treechop", seed + 1, run.Replay()), again) << seed;
    }
}

TEST(MiniGameArcadeTest, TreeChopTimingRules) {
    // The first chop may come at once, and a re-run of a first wait beyond the start time-out fails.
    EXPECT_TRUE(ReplayTreeChop(5, Codec::Encode(std::vector<std::int32_t>{0})).ok);
    EXPECT_FALSE(ReplayTreeChop(5, Codec::Encode(std::vector<std::int32_t>{2 * 901})).ok);
    // After the first chop four ticks is the least wait.
    EXPECT_FALSE(ReplayTreeChop(5, Codec::Encode(std::vector<std::int32_t>{0, 2 * 3})).ok);
    EXPECT_TRUE(ReplayTreeChop(5, Codec::Encode(std::vector<std::int32_t>{0, 2 * 4})).ok);
    EXPECT_EQ(ReplayTreeChop(5, ""), (ReplayResult{true, 0, 0, 0}));

    TreeChop idle(9);
    for (int t = 0; t < TreeChop::StartTimeout; ++t) idle.Tick();
    EXPECT_TRUE(idle.Over());
    EXPECT_EQ(idle.EndReason(), NoStart);

    // From level 56 a chop every four ticks drains more than it gains.
    EXPECT_GT(4 * (TreeChop::DrainBase + TreeChop::DrainPerLevel * 56), TreeChop::Gain);
    EXPECT_EQ(4 * (TreeChop::DrainBase + TreeChop::DrainPerLevel * 55), TreeChop::Gain);
}

TEST(MiniGameArcadeTest, AGiftStackRunReplaysAndItsEdgesHold) {
    for (const std::int32_t seed : {3, -3, 1 << 30}) {
        GiftStack run(seed);
        // Drops the moment each block is over the stack's centre, as near as a tick allows.
        while (!run.Over() && run.Score() < 150) {
            run.Tick();
            if (run.CanDrop() &&
                std::abs(run.MovingCenter() - (run.TopLeft() + run.TopWidth() / 2)) <= run.Speed() / 2) {
                run.Drop();
            }
        }
        const ReplayResult again = Replay("giftstack", seed, run.Replay());
        ASSERT_TRUE(again.ok) << seed;
        EXPECT_EQ(again.score, run.Score()) << seed;
        EXPECT_GT(run.Score(), 20) << seed;
    }

    // A drop within the tolerance is perfect, one beyond it is cut by its overhang, and one a whole width off misses.
    const GiftStack fresh(77);
    const std::int32_t tolerance = std::min(fresh.Speed() * 3 / 4, fresh.TopWidth() / 3);
    int perfect = 0, cut = 0, missed = 0;
    GiftStack probe = fresh;
    for (std::int32_t e = GiftStack::MinDrop; e < GiftStack::AutoDrop; ++e) {
        while (probe.Ticks() < e) probe.Tick();
        const std::int32_t diff = probe.MovingCenter();  // the base's centre is 0
        GiftStack trial = fresh;
        const std::int32_t result = trial.Apply(e);
        if (std::abs(diff) <= tolerance) {
            EXPECT_TRUE(result == 0 && trial.LastPerfect() && trial.TopWidth() == GiftStack::W0) << e;
            ++perfect;
        } else if (std::abs(diff) < GiftStack::W0) {
            EXPECT_TRUE(result == 0 && trial.LastCut() == diff && trial.TopWidth() == GiftStack::W0 - std::abs(diff))
                << e;
            ++cut;
        } else {
            EXPECT_TRUE(result == 1 && trial.Over() && trial.EndReason() == Fatal) << e;
            ++missed;
        }
    }
    EXPECT_GT(perfect, 0);
    EXPECT_GT(cut, 0);
    EXPECT_GT(missed, 0);

    GiftStack early(1);
    for (int t = 0; t < 5; ++t) early.Tick();
    EXPECT_EQ(early.Drop(), -1) << "a block can be dropped from its sixth tick";
    EXPECT_EQ(early.Replay(), "");
    GiftStack waiting(1);
    for (int t = 0; t < GiftStack::AutoDrop; ++t) waiting.Tick();
    EXPECT_NE(waiting.LastAuto(), -1) << "a block left alone drops by itself";
    std::vector<std::int32_t> moves;
    ASSERT_TRUE(Codec::TryDecode(waiting.Replay(), moves));
    EXPECT_EQ(moves, std::vector<std::int32_t>{600});

    EXPECT_FALSE(ReplayGiftStack(1, Codec::Encode(std::vector<std::int32_t>(3002, 600))).ok);
    EXPECT_FALSE(ReplayGiftStack(1, Codec::Encode(std::vector<std::int32_t>{5})).ok);
    EXPECT_FALSE(Replay("flappy", 1, "").ok);
    EXPECT_FALSE(Is("homerun"));
    EXPECT_TRUE(Is("giftstack"));
}

}  // namespace
}  // namespace vorlane::MiniGameArcade
