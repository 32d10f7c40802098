/*
 * Checks how a remote JSON document becomes the tower's settings, how owed floor rewards turn into
 * mail, and how monster strength is worked out per floor. TowerRemote::Apply writes the parsed
 * values into static state of TowerRemote, InfiniteTower and TowerBalance, which the tests then
 * read back. The mail tests set the best and rewarded floors in Preferences and compare the
 * mailbox after GrantPending. The balance tests compare ratios of the computed stats with the
 * chapter data, and raise TowerBalance::Rev after writing its statics directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/Clock.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/modes/tower/InfiniteTowerRewards.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/modes/tower/TowerBalance.h"
#include "game/modes/tower/TowerRemote.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

// The text has to be valid JSON, since value() is taken without a check; wrong types and ranges
// inside it are what the tests are about.
void Configure(std::string_view json) {
    TowerRemote::Apply(Json::Parse(json).value());
}

// Effective health: hp 100 with half the damage taken counts as 200. The tests compare this and
// not hp, because hp is capped and the remainder of the strength then sits in the taken factor.
double Toughness(const TowerBalance::Stat& s) {
    return s.hp / s.taken;
}

using TowerTuningTest = GameTest;

// Numbers and flags may come as strings, in any letter case for the flags. Out-of-range numbers
// move to the nearest bound (5 seconds becomes 10, "5000" becomes 3600), but a floorSec of 0 is a
// value of its own and is not lifted to 10. A dailyCount of 2.5 is no whole number and reads as
// the default 0.
TEST_F(TowerTuningTest, ValuesAreReadToleratinglyAndHeldInRange) {
    struct Case {
        const char* json;
        float floorSec;
        int dailyCount;
        bool party;
    };
    for (const Case& c : {Case{R"({"floorSec": 5})", 10, 0, true}, Case{R"({"floorSec": 0})", 0, 0, true},
                          Case{R"({"floorSec": -3, "party": false})", 0, 0, false},
                          Case{R"({"floorSec": "5000", "dailyCount": 25})", 3600, 20, true},
                          Case{R"({"dailyCount": 2.5, "party": "FALSE"})", 60, 0, false},
                          Case{R"({"dailyCount": "4", "party": "True"})", 60, 4, true}}) {
        SCOPED_TRACE(c.json);
        Configure(c.json);
        EXPECT_FLOAT_EQ(TowerRemote::FloorSec(), c.floorSec);
        EXPECT_EQ(TowerRemote::DailyCount(), c.dailyCount);
        EXPECT_EQ(TowerRemote::Party(), c.party);
    }
    Configure(R"({"mobCount": 99, "bossAdds": -1, "meetSec": 1, "runCap": 5000, "dailyMax": 3})");
    EXPECT_EQ(TowerRemote::MobCount(), 40);
    EXPECT_EQ(TowerRemote::BossAdds(), 0);
    EXPECT_FLOAT_EQ(TowerRemote::MeetSec(), 3);
    EXPECT_EQ(TowerRemote::RunCap(), 1000);
    EXPECT_EQ(TowerRemote::DailyRise(), 3);
    // The document above has no "open" key, and the tower stays closed without one.
    EXPECT_FALSE(TowerRemote::Open());

    // A missing document closes the tower and lifts every limit but the daily rise.
    TowerRemote::Apply(Json());
    EXPECT_FALSE(TowerRemote::Open());
    EXPECT_EQ(TowerRemote::DailyRise(), 50);
    EXPECT_EQ(TowerRemote::RunCap(), 0);
}

TEST_F(TowerTuningTest, BadCurvesFallBackOneByOne) {
    // Copied before Configure, which may overwrite the static vector.
    const std::vector<double> builtInHp = InfiniteTower::KN_HP;
    // Curves are flat lists of x, y pairs. The hp list has x values 1, 5, 3, which do not rise, so
    // it is refused; the atk list comes as an object with index keys and is accepted as 1, 0,
    // 1000, 10. One refused entry leaves its neighbours in force, as bossHp 3 beside bossAtk 500
    // shows.
    Configure(R"({"curve": {"hp": [1, 1, 5, 2, 3, 4], "atk": {"0": 1, "1": 0, "2": 1000, "3": 10},
                            "div": [1, 0, 1000, 17], "stepFloor": 0.5, "step10": 0.3, "step50": 0.3,
                            "bossHp": 3, "bossAtk": 500}})");
    EXPECT_EQ(InfiniteTower::KN_HP, builtInHp);
    EXPECT_EQ(InfiniteTower::KN_ATK, (std::vector<double>{1, 0, 1000, 10}));
    EXPECT_EQ(InfiniteTower::KN_DIV.size(), 8U);  // a y above 16
    EXPECT_DOUBLE_EQ(InfiniteTower::STEP_FLOOR, 0.6);
    EXPECT_DOUBLE_EQ(InfiniteTower::STEP_10, 0.2);
    EXPECT_DOUBLE_EQ(InfiniteTower::BOSS_HP_LV_MUL, 3);
    EXPECT_DOUBLE_EQ(InfiniteTower::BOSS_ATK_LV_MUL, 1.5);

    // The next document without a curve restores the built-in one.
    Configure(R"({"open": true})");
    EXPECT_EQ(InfiniteTower::KN_ATK.size(), 8U);
    EXPECT_DOUBLE_EQ(InfiniteTower::BOSS_HP_LV_MUL, 2);
}

TEST_F(TowerTuningTest, BalanceAndEnrageValuesOutOfRangeTakeTheBuiltInOnes) {
    const int rev = TowerBalance::Rev;
    // Here a bad value is replaced by the built-in one, not moved to the nearest bound: beyondHp
    // 0.5 becomes 10 and maxStack 51 becomes 5. The anchor floors 1, 20, 15 fall back at the end,
    // which discards the whole list and not just the last pair.
    Configure(R"({"balance": {"on": "FALSE", "beyondHp": 0.5, "beyondAtk": 3,
                              "hurdle": {"r10": 5, "t50": 0, "k100": 0.01},
                              "anchors": [[1, 1], [20, 5], [15, 6]]},
                  "enrage": {"period": 0, "mul": 4, "maxStack": 51}})");
    EXPECT_GT(TowerBalance::Rev, rev);
    EXPECT_FALSE(TowerBalance::On);
    EXPECT_DOUBLE_EQ(TowerBalance::BeyondHp, 10);
    EXPECT_DOUBLE_EQ(TowerBalance::BeyondAtk, 3);
    EXPECT_DOUBLE_EQ(TowerBalance::R10, 5);
    EXPECT_DOUBLE_EQ(TowerBalance::T50, 1.3);
    EXPECT_DOUBLE_EQ(TowerBalance::K100, 0.01);
    EXPECT_TRUE(TowerBalance::AnchorFloor.empty());
    EXPECT_DOUBLE_EQ(TowerBalance::EnragePeriod, 12);
    EXPECT_DOUBLE_EQ(TowerBalance::EnrageMul, 4);
    EXPECT_EQ(TowerBalance::EnrageMaxStack, 5);

    // Two anchors may share a chapter, as floors 10 and 30 do here, as long as the floors rise.
    // Leaving out "on" switches the balance back on.
    Configure(R"({"balance": {"anchors": [[1, 1], [10, 3], [30, 3]]}})");
    EXPECT_TRUE(TowerBalance::On);
    EXPECT_EQ(TowerBalance::AnchorFloor, (std::vector<int>{1, 10, 30}));
}

TEST_F(TowerTuningTest, RewardRulesAddUpPerFloorAndOverridesStandAlone) {
    // The key "x" and the amount 0 are dropped. Floor 50 is a boss floor and also an every50 one,
    // so item 2 adds up to 3 + 5 = 8. The entry "100" replaces the general rules for that floor,
    // and the override does the same for 70, although it is a boss floor.
    Configure(R"({"rewardOn": true, "rewards": {"floor": {"1": 10, "x": 5, "2": 0}, "boss": {"2": 3},
                  "every50": {"2": 5}, "every100": {"3": 1}, "100": {"1": 500},
                  "overrides": {"70": {"4": 7}}}})");
    ASSERT_TRUE(TowerRemote::RewardOn());
    const auto floor = [](int f) {
        TowerRemote::RewardMap map;
        TowerRemote::Current().rewards.AddFloor(f, map);
        return std::vector<std::pair<int, std::int64_t>>(map.begin(), map.end());
    };
    using Pairs = std::vector<std::pair<int, std::int64_t>>;
    EXPECT_EQ(floor(7), (Pairs{{1, 10}}));
    EXPECT_EQ(floor(50), (Pairs{{1, 10}, {2, 8}}));
    EXPECT_EQ(floor(100), (Pairs{{1, 500}}));
    EXPECT_EQ(floor(70), (Pairs{{4, 7}}));

    // The switch alone is not enough: without a single rule the rewards count as off.
    Configure(R"({"rewardOn": true, "rewards": {}})");
    EXPECT_FALSE(TowerRemote::RewardOn());
}

TEST_F(TowerTuningTest, TextsOnLimitsBreakAndLeaveOutWhatTheyRepeat) {
    Configure(R"({"open": true, "dailyMax": 50, "dailyCount": 3, "runCap": 4})");
    EXPECT_EQ(TowerRemote::DailyDoneText(),
              "That's all for today! You can climb again tomorrow at 00:00.\n(Today 0/50 floors)");

    const std::string daily = InfiniteTower::Title().empty() ? "" : TowerRemote::DailyProgressText();
    EXPECT_EQ(daily, "Today 0/50F");
    EXPECT_EQ(TowerRemote::LimitLines(false),
              "\nEntries left today 3/3 · Not used if no floor is cleared.\nUp to 4 floors per run.\nToday 0/50F");

    // The text for reaching the daily limit already tells the day's count, so the progress line is
    // left out; a death leaves it in.
    const std::string risen = TowerRemote::ResultText({InfiniteTower::EndReason::DailyRise, 3, 9});
    EXPECT_EQ(risen.find("Today 0/50F"), std::string::npos);
    EXPECT_NE(risen.find("This run: 3 floors cleared · Best 9F"), std::string::npos);
    EXPECT_NE(TowerRemote::ResultText({InfiniteTower::EndReason::Dead, 0, 9}).find("Today 0/50F"), std::string::npos);
}

class TowerMailTest : public GameTest {
protected:
    TowerMailTest() {
        Configure(R"({"open": true, "rewardOn": true, "rewards": {"floor": {"1": 100}, "boss": {"2": 1}}})");
    }
    // Lists the ids from the front of the mailbox to its back, so the expectations check the order
    // as well.
    static std::vector<std::string> MailIds() {
        std::vector<std::string> ids;
        for (const auto& mail : Account().MailList) ids.push_back(mail->_id);
        return ids;
    }
};

TEST_F(TowerMailTest, OwedFloorsComeByMailInBlocksOfAHundred) {
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 250);
    InfiniteTowerRewards::GrantPending();
    // The newest mail is at the front.
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"tower_ms_201_250", "tower_ms_101_200", "tower_ms_1_100"}));
    // The rewarded record moves up to the best floor, and this is what makes the second
    // GrantPending find nothing owed.
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 250);
    // Rewards are summed by item over the block: 50 floors of item 1 and five boss floors of item
    // 2 make two entries, not 55.
    EXPECT_EQ(Account().MailList.front()->items.list.size(), 2U);

    // Nothing is owed twice.
    InfiniteTowerRewards::GrantPending();
    EXPECT_EQ(MailIds().size(), 3U);
}

TEST_F(TowerMailTest, TheRecordRisesOverMailsAlreadyInTheMailbox) {
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 250);
    // The mailbox holds floors 101 to 200 while the record stands at 120. The mail counts as proof
    // of payment, so the next block starts at 201 and floors 121 to 200 are not paid twice.
    Account().AddLocalRewardMail("tower_ms_101_200", "UiMsg_Tower_MailTitle", {1}, {1});
    Preferences::SetInt(InfiniteTowerSave::KEY_REWARDED, 120);
    InfiniteTowerRewards::GrantPending();
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"tower_ms_201_250", "tower_ms_101_200"}));
}

TEST_F(TowerMailTest, OwedFloorsComeOnceAcrossARestartAndACloudRestore) {
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 250);
    Preferences::SetInt(InfiniteTowerSave::KEY_REWARDED, 100);
    Account().AddLocalRewardMail("tower_ms_1_100", "UiMsg_Tower_MailTitle", {1}, {1});
    // Written out before the snapshot and the reload, so that both work from the values set above.
    Preferences::Flush();
    // Two saves are kept: this one with floors 101 to 250 still owed, and a later one taken after
    // they were mailed. Restoring either has to end with the same three mails.
    const CloudSnapshot owing = CloudSyncManager::Instance()->BuildSnapshot(Clock::UnixMs());

    KillAndReload();
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 100) << "the record outlives a restart";
    InfiniteTowerRewards::GrantPending();
    const std::vector<std::string> mailed = {"tower_ms_201_250", "tower_ms_101_200", "tower_ms_1_100"};
    EXPECT_EQ(MailIds(), mailed);
    Preferences::Flush();
    const CloudSnapshot paid = CloudSyncManager::Instance()->BuildSnapshot(Clock::UnixMs());

    // A device that restores the save made after the mails owes nothing more.
    CloudSyncManager::ApplySnapshot(paid);
    KillAndReload();
    InfiniteTowerRewards::GrantPending();
    EXPECT_EQ(MailIds(), mailed);

    // One that restores the save made before them mails the owed floors once, and never the first hundred again.
    CloudSyncManager::ApplySnapshot(owing);
    KillAndReload();
    EXPECT_EQ(MailIds(), std::vector<std::string>{"tower_ms_1_100"});
    InfiniteTowerRewards::GrantPending();
    InfiniteTowerRewards::GrantPending();
    EXPECT_EQ(MailIds(), mailed);
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 250);
}

// With 31 reached and 10 rewarded, 21 floors are owed. GrantNow refuses that many and has to leave
// the record at 10, or the mail that follows would miss them.
TEST_F(TowerMailTest, TooManyOwedFloorsWaitForTheMail) {
    Preferences::SetInt(InfiniteTowerSave::KEY_BEST, 31);
    Preferences::SetInt(InfiniteTowerSave::KEY_REWARDED, 10);
    EXPECT_FALSE(InfiniteTowerRewards::GrantNow(31));
    EXPECT_EQ(InfiniteTowerRewards::Rewarded(), 10);
    InfiniteTowerRewards::GrantPending();
    EXPECT_EQ(MailIds(), (std::vector<std::string>{"tower_ms_11_31"}));
}

TEST(TowerToastHeadTest, BossFloorsAreDecorated) {
    EXPECT_EQ(InfiniteTowerRewards::FloorHead(31), "Floor 31 cleared!");
    EXPECT_EQ(InfiniteTowerRewards::FloorHead(30), "[ffc81e][b]Floor 30 cleared![/b][-]");
    EXPECT_EQ(InfiniteTowerRewards::FloorHead(100), "[ff8a1e][b]★ Floor 100 cleared! ★[/b][-]");
}

using TowerBalanceTest = GameTest;

TEST_F(TowerBalanceTest, FloorsInterpolateBetweenAnchoredChapters) {
    TowerBalance::Stat s18, s19, s20;
    ASSERT_TRUE(TowerBalance::Of(18, false, s18));
    ASSERT_TRUE(TowerBalance::Of(19, false, s19));
    ASSERT_TRUE(TowerBalance::Of(20, false, s20));
    // The built-in anchors tie floor 20 to chapter 13, so its toughness is that chapter's normal
    // hp times its nDiv.
    const TowerBalance::Chap c13 = TowerBalance::Get(13);
    EXPECT_NEAR(Toughness(s20) / (c13.nHp * c13.nDiv), 1, 1e-9);
    // Between anchors the toughness grows by a constant factor, so floor 19 is the geometric mean
    // of its neighbours: 100 and 400 would give 200, not 250.
    EXPECT_NEAR(Toughness(s19) / std::sqrt(Toughness(s18) * Toughness(s20)), 1, 1e-9);

    // At or below the first anchor, the first chapter.
    TowerBalance::Stat s1;
    ASSERT_TRUE(TowerBalance::Of(1, false, s1));
    EXPECT_NEAR(Toughness(s1) / (TowerBalance::Get(1).nHp * TowerBalance::Get(1).nDiv), 1, 1e-9);

    // One line a floor, each with both lookups.
    const std::string dump = TowerBalance::Dump(1, 21, 10);
    EXPECT_EQ(std::ranges::count(dump, '\n'), 3);
    EXPECT_TRUE(dump.starts_with("1: N hp ")) << dump;
    EXPECT_EQ(dump.find("(실패)"), std::string::npos);

    // With the balance off, Of reports failure through its return value, and callers have to check
    // it before using the stat.
    TowerBalance::On = false;
    ++TowerBalance::Rev;
    EXPECT_FALSE(TowerBalance::Of(20, false, s20));
    EXPECT_NE(TowerBalance::Dump(5, 5, 1).find("(실패)"), std::string::npos);
}

TEST_F(TowerBalanceTest, PastTheLastAnchorFloorsGrowByFixedFactors) {
    TowerBalance::Stat s600, s601, s602;
    ASSERT_TRUE(TowerBalance::Of(600, false, s600));
    ASSERT_TRUE(TowerBalance::Of(601, false, s601));
    ASSERT_TRUE(TowerBalance::Of(602, false, s602));
    // Floor 600 is the last anchor. Beyond it the toughness grows tenfold and the attack doubles
    // per floor, so two floors give 100 and 2 × 2 = 4.
    EXPECT_NEAR(Toughness(s601) / Toughness(s600), 10, 1e-6);
    EXPECT_NEAR(Toughness(s602) / Toughness(s600), 100, 1e-6);
    EXPECT_NEAR(s602.atk / s600.atk, 4, 1e-9);

    // Far up the power overflows a double; the toughness stays finite and the monster still takes damage.
    TowerBalance::Stat s1000;
    // 400 floors past the anchor would need a factor of 10^400, while a double ends near 1.8 ×
    // 10^308. Hp therefore stops at HP_CAP, and the damage taken has to stay above zero or the
    // division in Toughness would give infinity.
    ASSERT_TRUE(TowerBalance::Of(1000, false, s1000));
    EXPECT_LE(s1000.hp, TowerBalance::HP_CAP);
    EXPECT_GT(s1000.taken, 0);
    EXPECT_TRUE(std::isfinite(Toughness(s1000)));
}

TEST_F(TowerBalanceTest, BossesPastTheLastAnchorMeetTheirHurdleOnce) {
    // Boss 610 stands against the floor before it, which already carries nine floors of growth.
    TowerBalance::Stat boss, before;
    ASSERT_TRUE(TowerBalance::Of(610, true, boss));
    ASSERT_TRUE(TowerBalance::Of(609, false, before));
    const TowerBalance::Chap c47 = TowerBalance::Get(47);
    // The boss takes the larger of two targets. The pace target scales floor 609, already at 10^9,
    // by the boss time over the normal time; the chapter target scales chapter 47's boss by 10^10
    // for ten floors. Applying the growth to the pace target again would count it twice.
    const double pace = TowerBalance::R10 * Toughness(before) * TowerBalance::NormalCount() /
                        TowerBalance::NORMAL_TIME * TowerBalance::BOSS_TIME;
    const double chapter = TowerBalance::T10 * c47.bHp * c47.bDiv * std::pow(10.0, 10);
    EXPECT_NEAR(Toughness(boss) / std::max(pace, chapter), 1, 1e-6);

    // The attack follows the same pattern with 2^10 = 1024, and K10 multiplies the larger
    // candidate once, after the choice.
    const double attack =
        std::max(TowerBalance::T10 * c47.bAtk * 1024, TowerBalance::A10 * before.atk) * TowerBalance::K10;
    EXPECT_NEAR(boss.atk / attack, 1, 1e-9);
}

TEST_F(TowerBalanceTest, HurdleTiersFollowTheFloor) {
    TowerBalance::T10 = TowerBalance::T50 = TowerBalance::T100 = 1e-6;  // the pace decides
    TowerBalance::R10 = 1;
    TowerBalance::R50 = 2;
    TowerBalance::R100 = 3;
    ++TowerBalance::Rev;
    // Floor 100 divides by 100, 50 and 10 alike, and the largest tier wins, so R100 applies. Floor
    // 150 takes R50 and 110 takes R10. The literals 27 and 57 are the normal and boss times in
    // seconds.
    for (const auto [floor, r] : {std::pair{100, 3.0}, {150, 2.0}, {110, 1.0}}) {
        TowerBalance::Stat boss, before;
        ASSERT_TRUE(TowerBalance::Of(floor, true, boss));
        ASSERT_TRUE(TowerBalance::Of(floor - 1, false, before));
        EXPECT_NEAR(Toughness(boss) / Toughness(before), r * TowerBalance::NormalCount() / 27.0 * 57.0, 1e-6) << floor;
    }
}

}  // namespace
}  // namespace vorlane
