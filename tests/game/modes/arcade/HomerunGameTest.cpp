/*
 * Tests the pumpkin derby at two levels: its static rules, called directly with numbers, and whole
 * runs on a UI node played frame by frame. The run tests share one path: Start begins a seeded run
 * whose callback appends to a shared list, Step plays frames until a condition holds, and the test
 * then reads the game's state or the list. A pitch is played by waiting for its target to lock,
 * aiming, and tapping when the pitch clock reaches the arrival time. Flights are also tested
 * without frames, by calling Launch and reading the result at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "art/Art.h"
#include "engine/Node.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "support/UiTest.h"

namespace vorlane {
namespace {

using Game = HomerunGame;
using Kind = HomerunGame::PitchKind;
using Target = HomerunGame::ContactTarget;

TEST(HomerunRulesTest, TheJudgeRewardsTimingAndCentringWithinThePitchsWindow) {
    // On time and on the pumpkin: the best contact there is.
    const Game::ContactResult best = Game::Judge(0, {0, 0}, 0);
    EXPECT_FLOAT_EQ(best.quality, 1);
    EXPECT_FLOAT_EQ(best.speed, 42);
    EXPECT_FLOAT_EQ(best.angle, 32);
    // The expected range uses twice the angle of 32 degrees: sin(64°) × 42 × 42 / 9.81 is about
    // 161.6, which rounds to 162 and is then clamped to the limit of 160.
    EXPECT_EQ(best.distance,
              std::clamp(static_cast<int>(std::lround(std::sin(64 * Math::kDegToRad) * 42 * 42 / 9.81)), 1, 160));

    // One call of the judge. The pitch counts from 0, so 3 is ball 4 and 9 is ball 10; a negative
    // timing is early.
    struct Case {
        float timing;
        Vec2 offset;
        int pitch;
        bool contact;
        const char* what;
    };
    const std::vector<Case> cases{
        {-0.2f, {0, 0}, 0, true, "the early edge of ball 1"},
        {-0.2001f, {0, 0}, 0, false, "just before it"},
        {0.12f, {0, 0}, 3, true, "the late edge of ball 4"},
        {0.1201f, {0, 0}, 3, false, "just after it"},
        {-0.17f, {0, 0}, 9, false, "ball 10 allows only 0.16 s early"},
        {0.1f, {0, 0}, 9, true, "and 0.1 s late"},
        {0, {1.1f, 0}, 9, true, "the widest offset"},
        {0, {1.1001f, 0}, 9, false, "beyond it"},
        {std::numeric_limits<float>::quiet_NaN(), {0, 0}, 0, false, "a timing that is no number"},
        {0, {std::numeric_limits<float>::infinity(), 0}, 0, false, "an endless offset"},
    };
    for (const Case& c : cases) {
        const Game::ContactResult result = Game::Judge(c.timing, c.offset, c.pitch);
        // A distance above 0 is what marks a contact, so a timing that is no number and an endless
        // offset must both come out without one.
        EXPECT_EQ(result.distance > 0, c.contact) << c.what;
        if (c.contact) EXPECT_GE(result.quality, Game::MinimumQuality) << c.what;
    }
    // The widest offset that still meets the ball costs quality even with perfect timing: 1 falls
    // to 0.6.
    EXPECT_NEAR(Game::Judge(0, {1.1f, 0}, 9).quality, 0.6f, 1e-6f);
    // Early pulls, late pushes.
    EXPECT_LT(Game::Judge(-0.1f, {0, 0}, 0).yaw, 0);
    EXPECT_GT(Game::Judge(0.05f, {0, 0}, 0).yaw, 0);

    // The bat is drawn half way to the pumpkin, by at most 0.5.
    EXPECT_EQ(Game::AssistAim({0.4f, 1.45f, 1.05f}, {0, 0}), Vec2(0.2f, 0));
    // The pumpkin is 2 to the side, so half way would be 1 and the limit of 0.5 takes over; the
    // case before, 0.4 away, moves by its full half of 0.2.
    const Vec2 far = Game::AssistAim({2, 1.45f, 1.05f}, {0, 0});
    EXPECT_NEAR(far.x, 0.5f, 1e-6f);
    // Outside the slab before and behind the plane there is nothing to meet.
    EXPECT_EQ(Game::JudgeContact({0, 1.45f, 2.2f}, {0, 0}).distance, 0);
    EXPECT_GT(Game::JudgeContact({0, 1.45f, 1.05f}, {0, 0}).distance, 0);

    EXPECT_EQ(Game::ContactWindowForPitch(4), Vec2(0.18f, 0.11f));
    EXPECT_EQ(Game::MultiplierText(1), "");
    EXPECT_EQ(Game::MultiplierText(1.5f), " ×1.5");
    EXPECT_EQ(Game::MultiplierText(3), " ×3");
    EXPECT_EQ(Game::MultiplierDigits(2), "2");
    EXPECT_EQ(Game::MultiplierDigits(1.5f), "1.5");
}

/// The derby on a node of the UI, played frame by frame.
class HomerunGameTest : public UiTest {
protected:
    HomerunGameTest() { art::InstallArt(); }

    Ref<Game> Start(std::int32_t seed) {
        const Ref<Node> host = Node::Create("Derby host", Ui().node);
        const Ref<Game> game = host->Add<Game>();
        // Held by the callback too: a run still going when the test ends reports as the scene is torn down.
        game->Begin(seed, [reports = reports](std::int32_t score, std::int32_t duration, std::int32_t balls) {
            reports->push_back({score, duration, balls});
        });
        return game;
    }
    /// Frames of 1/60 s until `done`, or false after `seconds`.
    template <class Done>
    bool Step(const Ref<Game>& game, Done done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no time, and
        // once more after the last frame, so one met by that frame still counts.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            if (done()) return true;
            player.Run(1.0f / 60);
            if (!game) return done();
        }
        return done();
    }

    // One entry for each report, as score, duration and balls. The callbacks share ownership of
    // the list, so it outlives the fixture if a run reports late.
    std::shared_ptr<std::vector<std::array<std::int32_t, 3>>> reports =
        std::make_shared<std::vector<std::array<std::int32_t, 3>>>();
};

TEST_F(HomerunGameTest, OneSeedThrowsTheSameTenPitches) {
    const Ref<Game> first = Start(424242);
    // The values are kept here because the first run is ended before the second one starts.
    const auto order = first->PitchOrder();
    const Vec2 target = first->PredictedPoint();
    const float bend = first->Bend();
    const auto draws = first->ShotDraws();
    first->End();
    const Ref<Game> second = Start(424242);
    EXPECT_EQ(second->PitchOrder(), order);
    EXPECT_EQ(second->PredictedPoint(), target);
    EXPECT_EQ(second->Bend(), bend);
    EXPECT_EQ(second->ShotDraws(), draws);
    second->End();

    // Every place is fixed but the ninth, which the run's first coin makes a slider or a curve.
    bool slider = false;
    bool curve = false;
    // Twelve seeds have to show both outcomes of the coin, while the places checked below stay the
    // same for each seed.
    for (std::int32_t seed = 1; seed <= 12; ++seed) {
        const Ref<Game> game = Start(seed);
        const auto kinds = game->PitchOrder();
        EXPECT_EQ(kinds[0], Kind::Fastball);
        EXPECT_EQ(kinds[2], Kind::Changeup);
        EXPECT_EQ(kinds[6], Kind::Curve);
        EXPECT_EQ(kinds[9], Kind::Knuckle);
        slider = slider || kinds[8] == Kind::Slider;
        curve = curve || kinds[8] == Kind::Curve;
        game->End();
    }
    EXPECT_TRUE(slider && curve);
    // The two runs of seed 424242 and the twelve of this loop make 14: a run cut short by End
    // still reports, and does so once.
    EXPECT_EQ(reports->size(), 14u);
}

TEST_F(HomerunGameTest, AnEarlyTapIsAWhiffThatLetsThePlayerSwingAgainAndALateTapMissesAtOnce) {
    const Ref<Game> game = Start(7);
    EXPECT_TRUE(game->Running());
    EXPECT_GE(game->StadiumDrawEstimate(), 19);
    player.Run(0.2f);
    game->Tap();  // during the wind-up
    EXPECT_TRUE(game->Swung());
    // The whiff is judged when the swing reaches 0.12 s, and the verdict is read one frame later.
    // The pitch must still be unresolved then, or the second swing below would have nothing to
    // meet.
    ASSERT_TRUE(Step(game, [&] { return game->SwingSeconds() >= 0.12f; }, 1));
    player.Run(1.0f / 60);
    EXPECT_EQ(game->Judgment(), Game::HR("MISS", "헛스윙"));
    EXPECT_FALSE(game->Resolved());
    ASSERT_TRUE(Step(game, [&] { return !game->Swung(); }, 1)) << "the swing ends at 0.37 s";
    // The first swing must be over before the pumpkin arrives; otherwise the second tap would not
    // be a swing at a live pitch.
    EXPECT_LT(game->PitchClock(), game->ArrivalSeconds());
    game->Tap();
    EXPECT_TRUE(game->Swung()) << "a second swing at the same pitch";

    // The next pitch: a tap long after it passed ends it at once, as a miss worth nothing.
    ASSERT_TRUE(Step(game, [&] { return game->CompletedBalls() == 1; }, 6));
    // The next pitch gets no tap here. It is left to pass, and 0.13 s after its arrival it must
    // have resolved itself.
    ASSERT_TRUE(Step(game, [&] { return game->PitchClock() > game->ArrivalSeconds() + 0.13f; }, 3));
    EXPECT_TRUE(game->Resolved()) << "a passed pitch is a miss by itself";
    EXPECT_EQ(game->LastDistance(), 0);
}

TEST_F(HomerunGameTest, APerfectSwingAtEveryPitchScoresItsTenBallsAndReportsOnce) {
    const Ref<Game> game = Start(99);
    for (int ball = 0; ball < Game::PitchCount; ++ball) {
        // Aim at where the pumpkin arrives and tap 0.12 s before it does, so that the bat meets it on time.
        ASSERT_TRUE(Step(game, [&] { return game->TargetLocked(); }, 2)) << ball;
        game->SetAim(game->PredictedPoint());
        // The millisecond of tolerance lets a frame that lands just short of the arrival time
        // count, instead of waiting one more frame and tapping later.
        ASSERT_TRUE(Step(game, [&] { return game->PitchClock() >= game->ArrivalSeconds() - 0.001f; }, 3)) << ball;
        game->Tap();
        ASSERT_TRUE(Step(game, [&] { return game->Hit() || game->Resolved(); }, 1)) << ball;
        EXPECT_TRUE(game->Hit()) << ball << " " << game->Judgment();
        // The tenth ball also ends the run, so the wait accepts either a higher count or a run
        // that has stopped.
        ASSERT_TRUE(Step(game, [&] { return game->CompletedBalls() > ball || !game->Running(); }, 12)) << ball;
        EXPECT_GT(game->BallDistances().back(), 0) << ball;
    }
    // Checked before End is called, so the report must come from the tenth ball itself.
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ((*reports)[0][2], 10);
    std::int32_t sum = 0;
    for (const std::int32_t distance : game->BallDistances()) sum += distance;
    // The score is the plain sum of the ball distances, which can still be read from the game
    // after the run is over.
    EXPECT_EQ((*reports)[0][0], sum);
    EXPECT_GT((*reports)[0][1], 10 * 4500 - 100);
    game->End();
    EXPECT_EQ(reports->size(), 1u) << "End after the end reports nothing";
    EXPECT_FALSE(game->Stage()) << "the stage is gone with the run";
}

TEST_F(HomerunGameTest, PausingTheAppEndsTheRunWithTheBallsThatWereDone) {
    const Ref<Game> game = Start(5);
    ASSERT_TRUE(Step(game, [&] { return game->CompletedBalls() == 2; }, 12));
    // The pause is taken back at once, which also shows that resuming does not bring the run back.
    // No ball was swung at, so the report holds two balls and a score of 0.
    App::SetPaused(true);
    App::SetPaused(false);
    EXPECT_FALSE(game->Running());
    game->End();
    ASSERT_EQ(reports->size(), 1u);
    EXPECT_EQ((*reports)[0][2], 2);
    EXPECT_EQ((*reports)[0][0], 0);
}

TEST_F(HomerunGameTest, FlightsStayWithinTheirLimitsAndOnlyTheSeatsBeforeABounceMakeAHomeRun) {
    const Ref<Game> game = Start(3);
    int homeRuns = 0;
    int fenceRebounds = 0;
    int multiplied = 0;
    int rolls = 0;
    // Twenty angles, ten yaws and four speeds give 800 flights. The yaw goes from -38 to 34 in
    // steps of 8, so it never passes through exactly 0.
    for (float angle = 4; angle <= 42; angle += 2) {
        for (float yaw = -38; yaw <= 38; yaw += 8) {
            for (const float speed : {28.0f, 33.0f, 39.5f, 45.3f}) {
                game->Launch({0, 1.45f, 1.05f}, speed, angle, yaw, 0.026f, 0, 0.9f);
                // FenceIndex is 0 or more for a home run into the seats, not for a ball that
                // strikes the fence; HitFence tells the latter.
                const bool homeRun = game->FenceIndex() >= 0;
                EXPECT_EQ(homeRun, Game::CountsAsHomeRun(game->FirstContactTarget(), game->BounceCount()) &&
                                       game->FirstContactTarget() == Target::Grandstand)
                    << angle << " " << yaw << " " << speed;
                EXPECT_LE(game->BaseDistance(), 160.0f);
                // With a multiplier the limit rises to 480, three times the 160 that bounds the
                // distance before it.
                EXPECT_LE(game->StopDistance(), game->Multiplier() > 1 ? 480.0f : 160.0f);
                if (game->Multiplier() >= 2) EXPECT_TRUE(homeRun) << "the fence's placards count for home runs only";
                homeRuns += homeRun;
                multiplied += game->Multiplier() > 1;
                if (game->HitFence()) {
                    ++fenceRebounds;
                    // If the fence was the first contact, both sides are true and nothing more is
                    // asked. If it was not, the right side must be false too, so the ball has to
                    // have bounced before it reached the fence.
                    EXPECT_EQ(game->FirstContactTarget() == Target::Fence,
                              game->BounceCount() == 0 || game->FirstContactTarget() == Target::Fence);
                    // Takes the multiplier back out before comparing: a stop at 120 with ×1.5
                    // counts as 80 and passes.
                    EXPECT_LT(game->StopDistance() * (1 / game->Multiplier()), 100.0f) << "it came back off the fence";
                }
                if (game->RollIndex() >= 0) ++rolls;
            }
        }
    }
    // The checks inside the loops depend on the kind of flight, so the sweep must have produced at
    // least one of each kind.
    EXPECT_GT(homeRuns, 0);
    EXPECT_GT(fenceRebounds, 0);
    EXPECT_GT(multiplied, 0);
    EXPECT_GT(rolls, 0);

    // A liner at 4 degrees hugs the ground and rolls out.
    game->Launch({0, 1.45f, 1.05f}, 30, 4, 0, 0.026f, 0, 0.9f);
    EXPECT_EQ(game->FirstContactTarget(), Target::Field);
    EXPECT_GE(game->RollIndex(), 0);
    EXPECT_FALSE(game->IsHomeRun());
    game->End();
}

TEST_F(HomerunGameTest, AHomeRunCutsFromTheFreezeThroughThreeReplaysToTheSeatsWhileAnotherHitFollowsItsFlight) {
    // The half-angle of each shot, which the field of view widens for the view's shape.
    const std::map<std::string, float> halfAngles{
        {"impact", 24},          {"replay 1", 27.5f},          {"replay 2", 27.5f},
        {"replay 3", 27.5f},     {"grandstand collision", 26}, {"follow-through", 27.5f},
        {"infield high", 27.5f}, {"outfield follow", 26},      {"landing / roll", 23},
        {"stopped", 23}};
    const std::vector<std::string> homeRunOrder{
        "impact",         "replay 1",     "replay 2",        "replay 3",
        "follow-through", "infield high", "outfield follow", "grandstand collision"};
    const std::vector<std::string> otherOrder{"infield high", "outfield follow", "landing / roll", "stopped"};
    // Each shot in its place of the order, every one of them at most once.
    const auto inOrder = [](const std::vector<std::string>& shots, const std::vector<std::string>& order) {
        // The search resumes just past the last match. For "impact", "replay 2", "replay 1" it
        // goes on from places 1 and then 3, finds no "replay 1" there and fails. Shots may be left
        // out, and an empty list passes, which is why the caller rules that out first.
        std::size_t at = 0;
        for (const std::string& shot : shots) {
            const auto found = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), shot);
            if (found == order.end()) return false;
            at = static_cast<std::size_t>(found - order.begin()) + 1;
        }
        return true;
    };

    int homeRuns = 0;
    int others = 0;
    // Further seeds are played only until both a home run and another hit have been seen, with
    // five runs at most.
    for (std::int32_t seed = 99; seed < 104 && (homeRuns == 0 || others == 0); ++seed) {
        const Ref<Game> game = Start(seed);
        const Ref<Camera> camera = game->Stage()->GetInChildren<Camera>();
        ASSERT_TRUE(camera);
        for (int ball = 0; ball < Game::PitchCount && game->Running(); ++ball) {
            ASSERT_TRUE(Step(game, [&] { return game->TargetLocked(); }, 2)) << ball;
            EXPECT_EQ(game->CameraCut(), "catcher");
            EXPECT_FLOAT_EQ(camera->fieldOfView, Game::CatcherFov);
            // Every other ball the bat meets the pumpkin high above its middle: a low liner, no home run.
            game->SetAim(game->PredictedPoint() + Vec2(0, ball % 2 == 0 ? 0 : 0.8f));
            ASSERT_TRUE(Step(game, [&] { return game->PitchClock() >= game->ArrivalSeconds() - 0.001f; }, 3));
            game->Tap();
            ASSERT_TRUE(Step(game, [&] { return game->Hit() || game->Resolved(); }, 1)) << ball;
            // A miss has no flight to film, so the loop goes on to the next ball.
            if (!game->Hit()) continue;

            // The flight's outcome is already known at the hit. It is read before any frame of the
            // flight is played and decides which order of shots applies.
            const bool homeRunFlight = game->FenceIndex() >= 0;
            std::vector<std::string> shots;
            while (game->Running() && game->CompletedBalls() == ball) {
                const std::string& cut = game->CameraCut();
                // Records a shot only when it changes, so the list holds one entry per cut and not
                // one per frame.
                if (shots.empty() || shots.back() != cut) shots.push_back(cut);
                if (cut.starts_with("replay ")) {
                    // Each replay lasts 0.18 s and the third takes whatever follows: a clock of
                    // 0.2 gives replay 2, and 0.6 gives 3, capped to 2, hence replay 3.
                    const int n = std::min(static_cast<int>(std::floor(game->ReplayClock() / 0.18f)), 2) + 1;
                    EXPECT_EQ(cut, "replay " + std::to_string(n)) << game->ReplayClock();
                }
                if (halfAngles.contains(cut)) {
                    const float half = halfAngles.at(cut) * Math::kDegToRad;
                    // The half-angle is widened through its tangent by 520/340. For "impact", 24
                    // degrees become about 34.25, a field of view of about 68.5.
                    EXPECT_NEAR(camera->fieldOfView, 2 * std::atan(std::tan(half) * 520 / 340) * Math::kRadToDeg, 1e-3f)
                        << cut;
                } else {
                    ADD_FAILURE() << "no such shot: " << cut;
                }
                player.Run(1.0f / 60);
            }
            ASSERT_FALSE(shots.empty());
            if (homeRunFlight) {
                ++homeRuns;
                // The bound of four keeps the range inside a shorter list, so a missing shot fails
                // the comparison instead of reading past the end.
                EXPECT_EQ(
                    std::vector<std::string>(shots.begin(), shots.begin() + std::min<std::size_t>(4, shots.size())),
                    (std::vector<std::string>{"impact", "replay 1", "replay 2", "replay 3"}));
                EXPECT_EQ(shots.back(), "grandstand collision");
                EXPECT_TRUE(inOrder(shots, homeRunOrder)) << ::testing::PrintToString(shots);
            } else {
                ++others;
                EXPECT_EQ(shots.front(), "infield high") << "no freeze and no replay for a hit that is no home run";
                EXPECT_EQ(shots.back(), "stopped");
                EXPECT_TRUE(inOrder(shots, otherOrder)) << ::testing::PrintToString(shots);
            }
        }
        game->End();
    }
    EXPECT_GT(homeRuns, 0);
    EXPECT_GT(others, 0);
}

}  // namespace
}  // namespace vorlane
