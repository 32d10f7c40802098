/*
 * Tests the rules and the saved record of the first days' programme: the staged chest, the goal
 * and its carry-over, the teaser, the HUD label and the remote settings. Tick starts the chest and
 * notes a finished goal, PassTime moves the clock, and ClaimAll pays what is due. FirstDays::D()
 * gives access to the current user's record, which tests may edit directly to reach a state
 * quickly. Much of the care goes into storage, where a failed write or a kill during a claim must
 * neither lose diamonds nor pay them twice.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/JsonMapping.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/FirstDaysHud.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

constexpr double kHour = 3600;

/// A player signed in for the first time, in a battle, with the chest started by the first tick.
class FirstDaysTest : public GameTest {
protected:
    void SetUp() override {
        uid = SignInAsGuest();
        // A claim needs a battle session to pay into, and this lighter fixture has none of its
        // own, so one is created before the first tick.
        GameManager::Instance = Node::Create("Session")->Add<GameManager>();
        FirstDays::Tick();
        start = FirstDays::D().chestStart;
    }

    void Later(double seconds) { PassTime(TimeSpan::FromSeconds(seconds)); }

    std::int64_t Dia() const { return Account().Dia; }

    std::string uid;
    double start = 0;
};

TEST_F(FirstDaysTest, TheChestOpensInStagesFromItsStartAndReadyStagesArePaidTogether) {
    ASSERT_GT(start, 0);
    EXPECT_EQ(FirstDays::DayIndex(), 1);
    EXPECT_NEAR(FirstDays::ChestRemain(), 2 * kHour, 1);
    // 7,323 seconds are two hours, two minutes and three seconds.
    EXPECT_EQ(FirstDays::Hms(2 * kHour + 123), "02:02:03");

    // Five hours cover the first two stages, worth 5,000 and 10,000. The third opens 20 hours from
    // the start, which leaves 15; counted from this claim it would be further off.
    Later(5 * kHour);
    EXPECT_EQ(FirstDays::ChestRemain(), 0);
    const std::int64_t dia = Dia();
    FirstDays::ClaimAll();
    EXPECT_EQ(Dia(), dia + 15000);
    EXPECT_EQ(FirstDays::D().chestStage, 2);
    EXPECT_NEAR(FirstDays::ChestRemain(), 15 * kHour, 1) << "the third stage counts from the start too";

    FirstDays::ClaimAll();
    EXPECT_EQ(Dia(), dia + 15000) << "nothing is due";

    Later(15 * kHour);
    FirstDays::ClaimAll();
    EXPECT_EQ(Dia(), dia + 45000);
    EXPECT_TRUE(FirstDays::D().chestClaimed);
    // 0 means a stage is waiting to be claimed, and -1 that no stage is left.
    EXPECT_EQ(FirstDays::ChestRemain(), -1);
}

TEST_F(FirstDaysTest, AFailedWriteOfTheRecordPaysNothingAndLeavesTheClaimOnOffer) {
    Later(3 * kHour);
    const std::string path = FirstDays::PathOf();
    bool refuse = true;
    // Matching by prefix also refuses files named after the record with something added. Reads and
    // listings still work, so the failure is that of a full disk and not of a missing record.
    Files::SetFaultInjector([&](FileOperation operation, const std::string& target) {
        const bool writes = operation != FileOperation::Read && operation != FileOperation::List;
        return refuse && writes && target.starts_with(path) ? FileError::DiskFull : FileError::None;
    });
    const std::int64_t dia = Dia();
    FirstDays::ClaimAll();
    EXPECT_EQ(Dia(), dia);
    // The stage is back at 0, in step with the unpaid balance. Left advanced in memory, it would
    // cost the player the reward.
    EXPECT_EQ(FirstDays::D().chestStage, 0);
    EXPECT_EQ(FirstDays::ChestRemain(), 0);

    refuse = false;
    // The guard writes what is pending now that writes succeed. Were the claimed stage among it,
    // the file would say paid when nothing was.
    SaveFailGuard::RetryPending(true);
    Files::SetFaultInjector({});
    const auto stored = FromJsonText<FirstDays::Data>(Files::Read(path).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->chestStage, 0) << "the guard's retry writes the unpaid record";

    FirstDays::ClaimAll();
    EXPECT_EQ(Dia(), dia + 5000);
    EXPECT_EQ(FromJsonText<FirstDays::Data>(Files::Read(path).value_or(""))->chestStage, 1);
}

// The record of the stage claimed and the diamonds it pays are one action: a kill at any file operation of a claim
// keeps both, or neither. A record that cannot be written refuses the claim.
TEST_F(FirstDaysTest, AKillAtAnyMomentOfAClaimKeepsTheStageWithItsDiamonds) {
    Later(3 * kHour);
    // The sweep sets up a due claim, kills the game during ClaimAll, and compares the balance and
    // the stage as one pair. Forget drops the record held in memory, so that the comparison rests
    // on what was stored.
    SweepKills(
        "the first days' chest",
        [] {
            // A kill can take the session with it, so the setup makes a new one when there is
            // none.
            if (!GameManager::Instance) GameManager::Instance = Node::Create("Session")->Add<GameManager>();
            // The stage is put back and saved before a run, so that the first reward is due again:
            // three hours have passed and the stage needs two.
            FirstDays::D().chestStage = 0;
            FirstDays::D().chestClaimed = false;
            ASSERT_TRUE(FirstDays::Save());
        },
        [] { FirstDays::ClaimAll(); }, [this] { return std::vector<std::int64_t>{Dia(), FirstDays::D().chestStage}; },
        FirstDays::Forget, true);
}

TEST_F(FirstDaysTest, AClaimSurvivesAKillOnceTheRecordIsWritten) {
    Later(3 * kHour);
    FirstDays::ClaimAll();
    const std::int64_t dia = Dia();
    KillAndReload();
    // The reload leaves no session behind, and without one the second claim would not be a fair
    // attempt at being paid again.
    GameManager::Instance = Node::Create("Session")->Add<GameManager>();
    FirstDays::ClaimAll();
    EXPECT_EQ(FirstDays::D().chestStage, 1);
    EXPECT_LE(Account().Dia, dia) << "the stage is not paid again";
}

TEST_F(FirstDaysTest, TheGoalPaysMoreWhenCarriedOverAndNothingFromTheThirdDay) {
    EXPECT_TRUE(FirstDays::GoalVisible());
    EXPECT_FALSE(FirstDays::GoalCarry());
    // The flag alone changes nothing in the record; the next tick turns it into a goal finished on
    // day 1.
    Account().isFinishGuideMission = true;
    FirstDays::Tick();
    EXPECT_EQ(FirstDays::D().goalDoneDay, 1);
    EXPECT_EQ(FirstDays::GoalReward(), 20000);

    // Today is still the first day, so the higher reward must come from the day on record and not
    // from the clock.
    FirstDays::D().goalDoneDay = 2;
    EXPECT_EQ(FirstDays::GoalReward(), 30000);
    const std::int64_t dia = Dia();
    FirstDays::ClaimAll();
    // The chest's first stage is not due yet, so the 30,000 are the goal's alone.
    EXPECT_EQ(Dia(), dia + 30000);
    EXPECT_FALSE(FirstDays::GoalClaimable());

    // Marking the chest as claimed takes it out of the picture, and the fresh record forgets the
    // goal while the account's finished flag stays set.
    FirstDays::D() = FirstDays::Data{.uid = uid, .chestClaimed = true};
    Later(40 * kHour);
    // Forty hours are less than two full days and still reach day 3, so the index does not count
    // spans of 24 hours from the sign-in.
    EXPECT_EQ(FirstDays::DayIndex(), 3);
    FirstDays::Tick();
    // The tick sees the finished flag but records nothing, because the goal is over by the third
    // day.
    EXPECT_EQ(FirstDays::D().goalDoneDay, 0);
    EXPECT_FALSE(FirstDays::GoalVisible());
}

TEST_F(FirstDaysTest, TheProgrammeShowsForAWeekAndLaterOnlyWhileSomethingWaits) {
    EXPECT_TRUE(FirstDays::Active());
    Later(8 * 24 * kHour);
    EXPECT_EQ(FirstDays::ChestRemain(), 0);
    EXPECT_TRUE(FirstDays::Active()) << "the chest still waits";
    // After eight days the stages are all due, so one claim empties the chest and nothing keeps
    // the programme showing.
    FirstDays::ClaimAll();
    EXPECT_FALSE(FirstDays::Active());
    EXPECT_EQ(FirstDays::ExitTeaser(), "");
}

TEST_F(FirstDaysTest, TheQuitDialogNamesTomorrowsGifts) {
    const std::string teaser = FirstDays::ExitTeaser();
    EXPECT_TRUE(teaser.starts_with("\n\n[FFD27A]")) << teaser;
    EXPECT_NE(teaser.find("Treasure chest opens in 02:00:00"), std::string::npos) << teaser;
    // The chest's goods are counted as the day's gift is: "Diamond ×5,000 + ... ×10 (1/3)".
    EXPECT_NE(teaser.find(" ×5,000 + "), std::string::npos) << teaser;
    EXPECT_NE(teaser.find(" ×10 (1/3)"), std::string::npos) << teaser;
    EXPECT_NE(teaser.find("Goal carry-over bonus (30,000 Diamonds)"), std::string::npos) << teaser;
}

TEST_F(FirstDaysTest, ARecordOfAnotherUserIsNeverUsed) {
    // The record lies where the current user's is expected, so its uid is the only thing that
    // gives it away. Using it would hand over the other user's stage 2.
    FirstDays::Data foreign{.uid = "someone", .chestStart = 1, .chestStage = 2};
    Files::Write(FirstDays::PathOf(), ToJsonText(foreign));
    EXPECT_EQ(FirstDays::D().uid, uid);
    EXPECT_EQ(FirstDays::D().chestStage, 0);
}

// The HUD and the gift page ask for the record many times a frame: the file is read again only once something has
// changed it, and what changed it is then seen; the other saves of the game, which come every few seconds, leave it.
TEST_F(FirstDaysTest, TheRecordIsReadAgainOnlyAfterItsFileHasChanged) {
    const std::string path = Files::Resolve(FirstDays::PathOf());
    // Another file, which shares no count of changes with the record's (files share them by their names' hash).
    std::string elsewhere;
    // Names are tried until a write to one leaves the record's change count as it was; a name
    // sharing that count would make the last check below fail for the wrong reason.
    for (int i = 0; elsewhere.empty(); ++i) {
        const std::string name = "elsewhere" + std::to_string(i) + ".json";
        const std::uint64_t before = Files::ChangesOf(path);
        Files::Write(name, "{}");
        if (Files::ChangesOf(path) == before) elsewhere = name;
    }
    // Loading the record before the counter is installed means that a read counted afterwards is a
    // repeated one.
    FirstDays::D();
    int reads = 0;
    Files::SetFaultInjector([&](FileOperation operation, const std::string& target) {
        if (operation == FileOperation::Read && target == path) ++reads;
        return FileError::None;
    });
    for (int i = 0; i < 10; ++i) FirstDays::ChestRemain();
    EXPECT_EQ(reads, 0);

    FirstDays::Data changed = FirstDays::D();
    // The copy is changed and written straight to the file, so the new stage can reach D() only by
    // way of a fresh read.
    changed.chestStage = 2;
    Files::Write(FirstDays::PathOf(), ToJsonText(changed));
    EXPECT_EQ(FirstDays::D().chestStage, 2);
    // The change costs two reads in all, and the calls further down must add none to that.
    EXPECT_EQ(reads, 2) << "the record read again after its change";
    Files::Write(elsewhere, "{}");
    FirstDays::D();
    FirstDays::D();
    EXPECT_EQ(reads, 2) << "another file's change leaves the record as it was read";
    // The injector holds references to this test's locals, so it is removed before they go out of
    // scope.
    Files::SetFaultInjector({});
}

TEST_F(FirstDaysTest, TheHudDrivesTheProgrammeOnceASecondAndTellsItsState) {
    // An unstarted record replaces the fixture's, which leaves it to the HUD's own tick to start
    // the chest.
    FirstDays::D() = FirstDays::Data{.uid = uid};
    FirstDaysHud::Ensure();
    RunSeconds(1.5);
    EXPECT_GT(FirstDays::D().chestStart, 0) << "the first tick starts the chest";
    // Leaving off the last digit allows for the seconds that pass before the label is read.
    EXPECT_TRUE(FirstDaysHud::LabelText().starts_with("01:59:5")) << FirstDaysHud::LabelText();
    Later(2 * kHour);
    EXPECT_EQ(FirstDaysHud::LabelText(), "[7CFC7C]Claim![-]");
    FirstDays::ClaimAll();
    // Only the first stage was due, so the chest is marked finished by hand; the label then moves
    // on from the chest to 0/50.
    FirstDays::D().chestClaimed = true;
    EXPECT_EQ(FirstDaysHud::LabelText(), "0/50");
}

TEST_F(FirstDaysTest, TheRemoteStageListIsReadTolerantly) {
    struct Case {
        Json value;
        std::vector<double> hours;
    };
    // A 0 is dropped from a list, so "0,4" leaves {4}, and a plain number counts as a list of one.
    // "1 2 3 4" and "none" are not usable and leave the former hours in place.
    const Case cases[] = {{"1.5, 3", {1.5, 3}}, {"0,4", {4}}, {"1 2 3 4", {1.5, 3}}, {"none", {1.5, 3}}, {6, {6}}};
    FirstDaysRemote::ChestHours = {1.5, 3};
    for (const Case& c : cases) {
        FirstDaysRemote::OnChanged(Json::Object({{"chestHours", c.value}}));
        EXPECT_EQ(FirstDaysRemote::ChestHours, c.hours) << c.value.Dump();
        // A one-stage result is put back to the starting list, since the unusable values are
        // expected to leave just that list standing.
        if (c.hours.size() == 1) FirstDaysRemote::ChestHours = {1.5, 3};
    }
    FirstDaysRemote::OnChanged(Json::Object({{"chestHours", "6"}}));
    EXPECT_EQ(FirstDays::ChestStageCount(), 1);

    // Numbers beyond their range are brought to its edge: 10 becomes 4 and hour 25.7 becomes 23.
    // The switch is read regardless of case and of the space at its end.
    FirstDaysRemote::OnChanged(Json::Object({{"restMulDay1", 10}, {"pushDay2Hour", 25.7}, {"push2h", "TRUE "}}));
    EXPECT_EQ(FirstDaysRemote::RestMulDay1, 4);
    EXPECT_EQ(FirstDaysRemote::PushDay2Hour, 23);
    EXPECT_TRUE(FirstDaysRemote::Push2h);
    FirstDaysRemote::OnChanged(Json::Object({{"push2h", "yes"}, {"pushDay2Hour", 9.9}}));
    EXPECT_TRUE(FirstDaysRemote::Push2h);
    // The fraction is cut off and not rounded, so 9.9 gives hour 9.
    EXPECT_EQ(FirstDaysRemote::PushDay2Hour, 9);
}

}  // namespace
}  // namespace vorlane
