/*
 * Checks the rift's daily and weekly calendar and how its remote document becomes settings. The
 * settings live in statics of CrystalManager, CrystalCycle and CrystalRemoteConfig, so each
 * document acts on what the last one left, and the sequence of reads matters. The first test moves
 * the clock, the next two hand JSON straight to the readers, and the last publishes a document to
 * the cloud and waits until the manager has taken it in.
 */
#include <gtest/gtest.h>

#include "arcade/RiftTuning.h"
#include "base/DateTime.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Phase = CrystalManager::Phase;

// Milliseconds are added after the conversion, as the date is built from whole seconds. The date
// must exist, since the result is unwrapped at once.
std::int64_t Utc(int year, int month, int day, int hour, int minute = 0, int second = 0, int ms = 0) {
    return DateTime::TryCreate(year, month, day, hour, minute, second).value().ToUnixMs() + ms;
}

/// In UTC+9.
std::int64_t Kst(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    // The offset is subtracted because local time runs ahead: 04:30 here is 19:30 UTC on the day
    // before.
    return Utc(year, month, day, hour, minute, second) - CrystalCycle::KST_OFFSET_MS;
}

using CrystalCalendarTest = GameTest;

TEST_F(CrystalCalendarTest, TheDailyPhasesAndTheirCountdowns) {
    struct Case {
        std::int64_t at;
        Phase phase;
        int secondsLeft;
    };
    // Settle runs until 05:00, Grow until 20:00 and Boss from there past midnight until 04:00. The
    // countdown at 21:00 is therefore 7 hours and has to cross the date.
    for (const Case& c :
         {Case{Kst(2025, 1, 15, 4, 30), Phase::Settle, 1800}, Case{Kst(2025, 1, 15, 21), Phase::Boss, 7 * 3600},
          Case{Kst(2025, 1, 15, 3, 59, 59), Phase::Boss, 1}, Case{Kst(2025, 1, 15, 19, 0, 1), Phase::Grow, 3599}}) {
        clock.SetUtcNow(DateTime::FromUnixMs(c.at));
        const Ref<CrystalManager> manager = CrystalManager::Instance();
        // CurrentPhase holds what the last refresh found, so the clock has to be moved first.
        manager->RefreshPhase();
        EXPECT_EQ(manager->CurrentPhase, c.phase);
        EXPECT_EQ(CrystalManager::SecondsToNextPhase(), c.secondsLeft);
    }
    EXPECT_EQ(CrystalManager::SeasonIdNow(), "D" + std::to_string(CrystalCycle::DayN(Clock::UnixMs())));
    // The letter in front keeps a day's id and a week's id apart even where their numbers are
    // equal.
    CrystalCycle::Weekly = true;
    EXPECT_EQ(CrystalManager::SeasonIdNow(), "W" + std::to_string(CrystalCycle::WeekN(Clock::UnixMs())));
    EXPECT_EQ(CrystalCycle::LastWeekOfTab(5), CrystalCycle::WeekN(Clock::UnixMs()) - 5);
}

TEST_F(CrystalCalendarTest, TheDocumentIsReadToleratinglyIntoTheGateAndTheRaidTuning) {
    const Ref<CrystalManager> manager = CrystalManager::Instance();
    const auto read = [&](std::string_view json) {
        return manager->ApplyGateDocument(CloudResult{.value = Json::Parse(json).value()});
    };
    EXPECT_FALSE(read(R"({"dailyDonateCap": 0})")) << "no switch, no rift";
    // The cap of 0 is raised to 1, and it is read even though the gate stays shut.
    EXPECT_EQ(CrystalManager::DailyDonateCap, 1);
    EXPECT_TRUE(CrystalManager::OpenPushEnabled);
    EXPECT_TRUE(read("true")) << "a plain switch";
    EXPECT_FALSE(CrystalCycle::Weekly);

    // Numbers beyond a limit move to it: 2 becomes 3 here, and 120 becomes 60 below. The text
    // "yes" does not count as true. Fever marks must lie between 0 and 1 with both ends left out;
    // the rest are sorted downwards.
    EXPECT_TRUE(read(R"({"enabled": true, "raid": {"battleSec": 2, "ghostWindowSec": 5, "atkByStage": "yes",
                          "feverPhases": [0.3, 1, 0.8, "x"]}})"));
    EXPECT_EQ(CrystalManager::RaidBattleSec, 3);
    EXPECT_EQ(CrystalManager::GhostWindowSec, 10);
    EXPECT_FALSE(CrystalManager::RaidAtkByStage);
    EXPECT_EQ(CrystalManager::FeverPhases, (std::vector<float>{0.8f, 0.3f}));
    read(R"({"enabled": true, "raid": {"battleSec": 120, "feverPhases": [2, 0]}})");
    EXPECT_EQ(CrystalManager::RaidBattleSec, 60);
    EXPECT_EQ(CrystalManager::FeverPhases, (std::vector<float>{0.8f, 0.3f})) << "no mark in range keeps the marks";

    // The weekly cycle has its own switch; testers get in while it is off.
    EXPECT_FALSE(read(R"({"enabled": true, "cycle": "WEEK", "weekly": {"rewardMul": "2"}})"));
    EXPECT_TRUE(CrystalCycle::Weekly);
    EXPECT_FLOAT_EQ(CrystalCycle::RewardMul, 2);
    EXPECT_FLOAT_EQ(CrystalCycle::RankMul, 5);
    // The tester list names somebody else, so the gate stays shut for this player.
    EXPECT_FALSE(read(R"({"cycle": "week", "qaUids": {"a": "someone-else"}})"));
    // A document that leaves out the cycle and its multipliers restores the defaults; the earlier
    // RewardMul of 2 does not linger.
    read(R"({"enabled": true})");
    EXPECT_FALSE(CrystalCycle::Weekly);
    EXPECT_FLOAT_EQ(CrystalCycle::RewardMul, 5);

    // The four readers differ on purpose.
    EXPECT_TRUE(CrystalCycle::ToBool(Json("1")));
    EXPECT_FALSE(CrystalManager::ToBool(Json("1")));
    EXPECT_EQ(CrystalManager::ToInt(Json(2.5), -1), 2);
    EXPECT_EQ(CrystalManager::ToInt(Json("x"), -1), -1);
    // A null gives 0, not the fallback, unlike text that is no number.
    EXPECT_EQ(CrystalManager::ToInt(Json(), -1), 0);
}

TEST_F(CrystalCalendarTest, TheRemoteTuningOfStagesDaysAndRewards) {
    CrystalRemoteConfig::Apply(
        ReadRift(Json::Parse(R"({"floorStages": [4], "raid": {"finalPhasePct": 2, "hpMode": "Table"},
        "days": {"0": {"tab": 2, "hpMul": 0}, "6": {"rewardMul": 2}},
        "rewards": {"rankTiers": [{"max": 10, "items": [[2, 100]]}, {"max": 5, "items": [[2, 1]]},
                                  {"max": 50, "items": [["2", 2.9], ["a", 5], [2]]}]}})")
                     .value()));
    EXPECT_EQ(CrystalRemoteConfig::FloorMax1, 4);
    EXPECT_EQ(CrystalRemoteConfig::FloorMax2, 7);
    EXPECT_FLOAT_EQ(CrystalRemoteConfig::FinalPhasePct, 0.9f);
    EXPECT_TRUE(CrystalRemoteConfig::HpAuto);
    EXPECT_EQ(CrystalRemoteConfig::DayOf(0).tab, 2);
    EXPECT_EQ(CrystalRemoteConfig::DayOf(3).tab, -1);
    // The tiers have to climb: a max of 5 after 10 is dropped, and the next tier starts at 11, one
    // past the last one kept. Of its items, ["2", 2.9] is read as two of item 2, and the two
    // malformed ones are left out.
    const auto tiers = CrystalRemoteConfig::RankTiersOf(3);
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(tiers[1].from, 11);
    EXPECT_EQ(tiers[1].to, 50);
    EXPECT_EQ(tiers[1].counts, std::vector<int>{2});
    EXPECT_EQ(CrystalRemoteConfig::RewardOf(12, 6), (CrystalRemoteConfig::Items{{2, 30000}}));
    EXPECT_FLOAT_EQ(CrystalRemoteConfig::ClampMul(0, 1), 1);
    EXPECT_FLOAT_EQ(CrystalRemoteConfig::ClampMul(3000, 1), 10);
    EXPECT_FLOAT_EQ(CrystalRemoteConfig::ClampMul(30000, 1), 30);
    // A stage value that is not set is NaN, which keeps it apart from a real 0. It must be tested
    // with isnan, as NaN equals nothing, itself included.
    EXPECT_TRUE(std::isnan(CrystalRemoteConfig::StageVal(std::nullopt, 3)));
    EXPECT_FLOAT_EQ(CrystalRemoteConfig::StageHpMulOf(11), 2.6f);
    // The day's health multiplier is kept at 0.01 or more.
    const double full = CrystalRemoteConfig::RaidHpOf(1, 3, 0);
    // Day 3 has no entry and gives the full health; day 0 asks for a multiplier of 0 and gets a
    // hundredth of it.
    EXPECT_NEAR(CrystalRemoteConfig::RaidHpOf(1, 0, 0), full * 0.01, full * 1e-6);
}

TEST_F(CrystalCalendarTest, TheReferenceDamageAndKillBonusesComeWithEachDocumentAndFallBackWhenMissing) {
    SignInAsGuest();
    const auto publish = [](const char* document) {
        Cloud::Client().OperatorSet("config/crystal", Json::Parse(document).value());
    };
    publish(R"({"enabled": true, "raid": {"refDamage": "2500000", "killBonus": 0.25, "killerBonus": true}})");
    // The call is made to bring the manager into being, which then picks up the document. That
    // takes time, so the test runs on until the value shows.
    CrystalManager::Instance();
    ASSERT_TRUE(RunUntil([] { return CrystalRemoteConfig::RefDamage == 2'500'000; }, 30));
    EXPECT_DOUBLE_EQ(CrystalRemoteConfig::KillBonus, 0.25);
    EXPECT_DOUBLE_EQ(CrystalRemoteConfig::KillerBonus, 1);

    // A later document without them leaves none of the old values behind.
    publish(R"({"enabled": true, "raid": {"killBonus": "x"}})");
    // RefDamage falling to 0 marks the new document's arrival, after which the bonuses can be
    // checked at once. An unreadable bonus ends at 0 just like a missing one.
    ASSERT_TRUE(RunUntil([] { return CrystalRemoteConfig::RefDamage == 0; }, 30));
    EXPECT_DOUBLE_EQ(CrystalRemoteConfig::KillBonus, 0);
    EXPECT_DOUBLE_EQ(CrystalRemoteConfig::KillerBonus, 0);
}

}  // namespace
}  // namespace vorlane
