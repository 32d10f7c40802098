/*
 * Tests the monthly passes' bookkeeping: how long a pass runs, what it grants and how its file is
 * written and read back. One kind of pass holds an end date, the other a count of daily mails
 * still to come, and RemainingDays answers for both. The tests buy through OnPurchased, move the
 * clock, and call GrantDailyIfDue, which sends mail only while a GameManager exists. Some tests
 * also write the pass file themselves or make its writes fail, to compare what memory and disk
 * hold.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/JsonMapping.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "platform/Files.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;
using MPass = MonthlyPassManager;

class MonthlyPassTest : public GameTest {
protected:
    // The tables must be in place before a test buys a pass, as the mails take their items from
    // the rewards named here. "Sup" has three items, two of them with Reward_Types 2, and its mail
    // is later found to carry two.
    MonthlyPassTest() {
        SetTable("Reward", R"({"Sup": {"ItemKey": [2, 3, 1001], "ItemQty": [500, 7, 3], "Reward_Types": [1, 2, 2]},
                               "Enh": {"ItemKey": [4], "ItemQty": [9], "Reward_Types": [2]}})");
        SetTable("BM", R"({"800202": {"BM_Name_Text": "BuffName"}, "800203": {}, "800204": {"BM_Rewards": ["Sup"]},
                           "800205": {"BM_Rewards": ["Enh"]}, "800206": {}})");
    }

    // Daily grants need this instance, so a test leaves it out to show that nothing is sent.
    void StartSession() { GameManager::Instance = Spawn<GameManager>(); }
    void NextDay() { PassTime(TimeSpan::FromDays(1)); }

    static std::vector<std::string> MailIds() {
        std::vector<std::string> ids;
        for (const auto& mail : Account().MailList) ids.push_back(mail->_id);
        return ids;
    }
};

TEST_F(MonthlyPassTest, DatedPassesRunThirtyDaysFromTheirEnd) {
    MPass::OnPurchased(MPass::BUFF_BM);
    EXPECT_EQ(MPass::RemainingDays(MPass::BUFF_BM), 30);
    // The test's clock starts on 15 January 2025, and 30 days later is 14 February. The end date
    // itself no longer counts as a remaining day.
    EXPECT_EQ(MPass::EntryOf(MPass::BUFF_BM)->exp, "20250214");
    // A second purchase while the pass runs adds to its end, giving 30 + 30 days.
    MPass::OnPurchased(MPass::BUFF_BM);
    EXPECT_EQ(MPass::RemainingDays(MPass::BUFF_BM), 60);

    // After 70 days the 60 bought are over. The next purchase counts from today, not from the old
    // end, or it would give only 20 days.
    PassTime(TimeSpan::FromDays(70));
    EXPECT_EQ(MPass::RemainingDays(MPass::BUFF_BM), 0);
    MPass::OnPurchased(MPass::BUFF_BM);
    EXPECT_EQ(MPass::RemainingDays(MPass::BUFF_BM), 30);

    // A goblin pass sells, but has no effect.
    MPass::OnPurchased(MPass::GOBLIN_BM);
    EXPECT_FALSE(MPass::EntryOf(MPass::GOBLIN_BM)->exp.empty());
    EXPECT_EQ(MPass::RemainingDays(MPass::GOBLIN_BM), 0);
    EXPECT_EQ(MPass::GoblinTimerMul(), 1.0F);
    // A key that belongs to no pass has 0 days.
    EXPECT_EQ(MPass::RemainingDays(800999), 0);
}

TEST_F(MonthlyPassTest, TheBuffPassHelpsOnlyItsActors) {
    // The hero is also made the PlayerControl instance, while the monster is an ordinary actor
    // that the pass must not help.
    const Ref<PlayerControl> hero = PlayerControl::Instance = Spawn<Dummy<PlayerControl>>();
    const Ref<ObjectControl> monster = Spawn<Dummy<MonsterControl>>();
    EXPECT_EQ(MPass::Percent(BUFF_STAT::GOLD, hero), 0);

    MPass::OnPurchased(MPass::BUFF_BM);
    // A frame has to pass between a change and the reading of Percent, here after the purchase and
    // below after the pass has run out.
    RunFrames(1);
    const struct {
        BUFF_STAT stat;
        Ref<ObjectControl> target;
        double percent;
    } cases[] = {
        {BUFF_STAT::GOLD, hero, 1.0},  {BUFF_STAT::ATTACK, hero, 0.2}, {BUFF_STAT::GET_PURIFICATION_STONE, hero, 1.0},
        {BUFF_STAT::DEFENSE, hero, 0}, {BUFF_STAT::GOLD, monster, 0},  {BUFF_STAT::ATTACK, monster, 0},
        {BUFF_STAT::GOLD, nullptr, 0}};
    for (const auto& [stat, target, percent] : cases) {
        EXPECT_EQ(MPass::Percent(stat, target), percent) << EnumName(stat);
    }

    PassTime(TimeSpan::FromDays(30));
    RunFrames(1);
    EXPECT_EQ(MPass::Percent(BUFF_STAT::GOLD, hero), 0);
}

TEST_F(MonthlyPassTest, DailyPassesMailOncePerPlayedDayUntilAllArePaid) {
    MPass::OnPurchased(MPass::SUPPLY_BM);
    MPass::OnPurchased(MPass::ENHANCE_BM);
    EXPECT_EQ(MPass::RemainingDays(MPass::SUPPLY_BM), 30);
    // The day of purchase is already taken from the count, so 29 mails are still to come.
    // RemainingDays adds today back and says 30.
    EXPECT_EQ(MPass::EntryOf(MPass::SUPPLY_BM)->left, 29);

    // Without a battle session nothing is sent.
    NextDay();
    MPass::GrantDailyIfDue();
    EXPECT_THAT(Account().MailList, IsEmpty());

    StartSession();
    // The second call on the same day must send nothing, which the two mails expected below
    // confirm.
    MPass::GrantDailyIfDue();
    MPass::GrantDailyIfDue();
    // The newest mail comes first.
    EXPECT_THAT(MailIds(), ::testing::ElementsAre("mpass_800205_20250116", "mpass_800204_20250116"));
    EXPECT_THAT(Account().MailList[1]->items.list, SizeIs(2));
    EXPECT_EQ(MPass::RemainingDays(MPass::SUPPLY_BM), 29);

    // Days skipped are not lost: every grant comes, one per day the game runs.
    for (int day = 0; day < 40; ++day) {
        PassTime(TimeSpan::FromDays(day % 3 == 0 ? 3 : 1));
        MPass::GrantDailyIfDue();
    }
    EXPECT_THAT(Account().MailList, SizeIs(2 * 29));
    EXPECT_EQ(MPass::RemainingDays(MPass::SUPPLY_BM), 0);
}

TEST_F(MonthlyPassTest, LoadingDropsUnknownPassesAndNegativeCounts) {
    // The file mixes good and bad entries: a negative count becomes 0, the null and the unknown
    // key 123 are dropped, and a missing "last" is read as empty. The end on 20 January is 5 days
    // from the test's 15 January.
    Files::Write(MPass::FilePath(), R"({"v":1,"list":[{"bm":800204,"exp":"","left":-3,"last":"20250101"},
        null, {"bm":123,"exp":"","left":5,"last":""}, {"bm":800202,"exp":"20250120","left":0}]})");
    MPass::ReloadFromDisk();
    EXPECT_EQ(MPass::EntryOf(MPass::SUPPLY_BM)->left, 0);
    EXPECT_FALSE(MPass::EntryOf(123));
    EXPECT_EQ(MPass::EntryOf(MPass::BUFF_BM)->last, "");
    EXPECT_EQ(MPass::RemainingDays(MPass::BUFF_BM), 5);

    // A damaged file falls back to its backup.
    Files::Write(MPass::FilePath() + ".bak", R"({"v":1,"list":[{"bm":800205,"exp":"","left":4,"last":""}]})");
    Files::Write(MPass::FilePath(), "{garbage");
    MPass::ReloadFromDisk();
    // With no grant recorded for today, the remaining days equal the stored count of 4. The supply
    // pass is gone because loading replaces what was in memory.
    EXPECT_EQ(MPass::RemainingDays(MPass::ENHANCE_BM), 4);
    EXPECT_FALSE(MPass::EntryOf(MPass::SUPPLY_BM));
}

TEST_F(MonthlyPassTest, AFailedSaveKeepsThePurchaseAndTheDayGiven) {
    StartSession();
    bool failing = true;
    // The lambda refers to the local flag, so setting failing breaks or mends the disk at once. It
    // must be taken out before that local goes. Only paths with "monthlypass" fail.
    Files::SetFaultInjector([&failing](FileOperation, const std::string& path) {
        return failing && path.find("monthlypass") != std::string::npos ? FileError::DiskFull : FileError::None;
    });
    MPass::OnPurchased(MPass::SUPPLY_BM);
    EXPECT_FALSE(MPass::Save());

    // The next grant keeps what memory holds and writes it once the disk is back.
    NextDay();
    failing = false;
    MPass::GrantDailyIfDue();
    ASSERT_THAT(Account().MailList, SizeIs(1));
    // The purchase left 29 and this grant took one, although the purchase itself never reached the
    // disk.
    EXPECT_EQ(MPass::EntryOf(MPass::SUPPLY_BM)->left, 28);

    // A save that failed after the mail does not give that day back.
    failing = true;
    NextDay();
    MPass::GrantDailyIfDue();
    failing = false;
    // This call repeats the same day, so it sends no third mail but writes the count that could
    // not be saved before.
    MPass::GrantDailyIfDue();
    EXPECT_THAT(Account().MailList, SizeIs(2));
    Files::SetFaultInjector({});

    // Reading from disk proves that the retry was written: 29 less the two mailed days is 27.
    MPass::ReloadFromDisk();
    EXPECT_EQ(MPass::EntryOf(MPass::SUPPLY_BM)->left, 27);
}

TEST_F(MonthlyPassTest, AFileReplacedFromOutsideIsReadAgain) {
    StartSession();
    MPass::OnPurchased(MPass::SUPPLY_BM);
    ASSERT_TRUE(Files::Exists(MPass::FilePath()));
    // The write bypasses the manager, whose memory still holds the supply pass. The grant has to
    // notice the new file first, then pay from it, which takes the enhance pass from 3 to 2.
    Files::Write(MPass::FilePath(), R"({"v":1,"list":[{"bm":800205,"exp":"","left":3,"last":""}]})");
    MPass::GrantDailyIfDue();
    EXPECT_FALSE(MPass::EntryOf(MPass::SUPPLY_BM));
    EXPECT_EQ(MPass::EntryOf(MPass::ENHANCE_BM)->left, 2);
}

}  // namespace
}  // namespace vorlane
