// Stages, dungeons, expeditions, attendance, passes and purchases.

#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/PassRounds.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using namespace ::testing;
using RewardMap = NetworkManager::RewardMap;

// Stage ids that follow each other differ by one here: clearing kFirstStage + 1 leaves the account
// on kFirstStage + 2.
constexpr int kFirstStage = 1010101;
// The index of the monster tab in the SeasonPass lists, and the tab argument that
// GetSeasonPassReward takes.
constexpr int kMonsterTab = ToInt(PassTicketTab::Monster);

// Each test fills just the table rows it needs, acts through the NetworkManager singleton and then
// reads the account. Where a test calls KillAndReload first, its expectations can be met only by
// what the actions saved themselves.
class ProgressTest : public GameTest {
protected:
    // The two lists are parallel: a quantity belongs to the key at the same index. Callers pass
    // lists of unequal length on purpose, to show what a key without a quantity pays.
    static void PutReward(const char* key, std::vector<int> keys, std::vector<int> quantities) {
        Tables::Reward& row = Tables::Reward::data().Put(key);
        row.ItemKey = std::move(keys);
        row.ItemQty = std::move(quantities);
    }

    /// Two daily rows, and two tiers each for the attendance and the monster tab.
    static void UseSmallPass() {
        // An attendance day pays {2: 15, 1: 1} from this row: key 2 adds up to 10 + 5, key 0 is
        // skipped along with its 99, and key 1, which has no quantity, pays one.
        PutReward("Day", {2, 0, 2, 1}, {10, 99, 5});
        // Row 5 belongs to a later round through its RenewalVer. If it counted in round 0, monster
        // progress of 10 would reach two tiers instead of one, and the clamp from 2 to 1 in the
        // load test would not happen.
        SetTable("Attendance", R"({
            "10001": {"RewardIndex": "Day"}, "10002": {"RewardIndex": "Day"},
            "1": {"Type": 2, "NeedValue": 1}, "2": {"Type": 2, "NeedValue": 2},
            "3": {"Type": 2, "NeedValueType": 2, "NeedValue": 10}, "4": {"Type": 2, "NeedValueType": 2, "NeedValue": 20},
            "5": {"Type": 2, "NeedValueType": 2, "NeedValue": 1, "RenewalVer": 1}})");
    }

    // The product grants the Pack row, whose key 2 raises Dia by 100 for each purchase. The row is
    // returned by reference so that a test can add a limit or a BM_PID to it.
    static Tables::BM& PutProduct(int key) {
        PutReward("Pack", {2, 3}, {100});
        Tables::BM& product = Tables::BM::data().Put(key);
        product.BM_Rewards = {"Pack"};
        return product;
    }

    NetworkManager& actions = *NetworkManager::Instance();
    RewardMap rewards;
    // Replaces the whole map on each answer. A test that expects an empty map after a paid one
    // therefore also proves that the callback was called.
    const NetworkManager::RewardCallback keep = [this](const RewardMap& answer) { rewards = answer; };
};

// The stage tab of the pass takes the best stage's id as its progress, while GameStage is already
// one further.
TEST_F(ProgressTest, AStageClearMovesOnAndSurvivesAKill) {
    actions.StageClear(kFirstStage);
    actions.StageClear(kFirstStage + 1);
    KillAndReload();

    EXPECT_EQ(Account().BestStage(), kFirstStage + 1);
    EXPECT_EQ(Account().GameStage, kFirstStage + 2);
    EXPECT_EQ(Account().SeasonPassData.at(ToInt(PassTicketTab::Stage)), kFirstStage + 1);
}

// The clear count belongs to the top floor alone. Two clears and one more of floor 5 make 3, floor
// 4 leaves that at 3, and floor 6 becomes the new top and starts again at 1.
TEST_F(ProgressTest, ASweepNeedsItsTicketsAndCountsClearsOfTheTopFloor) {
    PutReward("Floor", {1, 0, 1}, {10, 99, 5});
    // The four sweeps that pay use 2 + 1 + 1 + 1 = 5 tickets, so one is left, too few for the
    // double sweep tried afterwards.
    Account().TicketDic.at(ToInt(TICKET_TYPE::DUNGEON)).at(0)->TicketCount = 6;

    for (const auto& [floor, clears, topFloorClears] : {std::tuple{5, 2, 2}, {5, 1, 3}, {4, 1, 3}, {6, 1, 1}}) {
        actions.DungeonClear(0, floor, "Floor", clears, keep);
        // One clear pays 10 + 5 of key 1, as key 0 is skipped, so two clears pay 30.
        EXPECT_EQ(rewards, (RewardMap{{1, 15 * clears}}));
        EXPECT_EQ(Account().DungeonTopFloorClearCount.at(0), topFloorClears);
    }
    // Dungeon 0 lacks a ticket for the second clear, and -1 and 99 are no dungeons. A refused
    // sweep pays nothing at all, not even the one clear that a ticket would cover, and leaves
    // floor 6 as the top floor.
    for (const auto& [kind, clears] : {std::pair{0, 2}, {-1, 1}, {99, 1}}) {
        actions.DungeonClear(kind, 7, "Floor", clears, keep);
        EXPECT_THAT(rewards, IsEmpty());
    }

    KillAndReload();
    EXPECT_EQ(Account().dungeonClearStageList.at(0), 6);
    EXPECT_EQ(Account().DungoenClearCount.at(0), 5);
    EXPECT_EQ(Account().GetTicketCount(ToInt(TICKET_TYPE::DUNGEON), 0), 1);
}

// The bonus is the sum of the party size's share and the members' buffs: 0.5 + 0.1 + 0.2 = 0.8.
// The 10 Dia become 18, and the 3 stones become 5.4, of which 5 are paid.
TEST_F(ProgressTest, AnExpeditionPaysByItsPartyAndClimbsTheLadder) {
    SetTable("DispatchDungeon", R"({
        "2": {"dungeonType": 1, "dispatchType": 1, "dungeonIndex": 2, "UseExp": 5},
        "1": {"dungeonType": 1, "dispatchType": 1, "dungeonIndex": 1, "UseExp": 1,
              "rewardItemKey": [2, 3], "rewardItemQty": [10, 3]}})");
    Tables::Define::data().Put("DispatchDungeon_Party_2").value = 0.5F;
    const auto first = Account().MercenaryList.at(0);
    const auto second = Account().MercenaryList.at(1);
    Tables::Party::Get(first->Key())->DispatchBuff = 0.1F;
    Tables::Party::Get(second->Key())->DispatchBuff = 0.2F;

    actions.EnterDispatch(1, 1, {first, second}, {});
    // The reload comes between entering and clearing, so the party, its marks and the running
    // expedition have to be on disk by then.
    KillAndReload();
    // The mercenary is looked up again because second was taken from the account before the
    // reload.
    EXPECT_TRUE(Account().MercenaryList.at(1)->isDispatch);

    Account().Dia = Account().PurifiedStone = 0;
    actions.ClearDispatch(1, 1);
    // The second call finds no running expedition and must not pay again, or Dia would not stay at
    // 18.
    actions.ClearDispatch(1, 1);
    EXPECT_EQ(Account().Dia, 18);
    EXPECT_EQ(Account().PurifiedStone, 5);
    EXPECT_FALSE(Account().MercenaryList.at(1)->isDispatch);
    EXPECT_THAT(actions.BuildOfflineDispatchInfos(),
                ElementsAre(Pointee(AllOf(Field(&DispatchInfo::dispatchKey, 2), Field(&DispatchInfo::count, 1)))));
    // A count far beyond the ladder stays on its last row instead of giving null.
    EXPECT_EQ(NetworkManager::DispatchStageForCount(1, 1, 99)->key, 2);
}

TEST_F(ProgressTest, AttendanceDrivesItsPassThroughACycle) {
    UseSmallPass();
    actions.GetAttendanceReward(keep);
    EXPECT_EQ(rewards, (RewardMap{{2, 15}, {1, 1}}));
    actions.GetAttendanceReward();
    // With true as the last argument one call claims both tiers that two days have reached. The
    // first argument, 0, picks the free track.
    actions.GetSeasonPassReward(0, 0, 0, true);
    EXPECT_EQ(Account().SeasonPassCount.at(0), 2);

    // Without the premium track the cycle restarts with the next day, which here is past the last row.
    actions.GetAttendanceReward(keep);
    // The callback is still called on a day without a row, with an empty map.
    EXPECT_THAT(rewards, IsEmpty());
    EXPECT_EQ(Account().SeasonPassData.at(0), 1);
    EXPECT_EQ(Account().SeasonPassCount.at(0), 0);

    // Progress carried over from an earlier cycle gains one step a day.
    Preferences::SetInt(LocalDataManager::KEY_ATTENDANCE_PASS_BASE, -5);
    actions.GetAttendanceReward();
    EXPECT_EQ(Account().SeasonPassData.at(0), 2);
}

// A round ends only when the free and the premium track are both claimed to their last tier. The
// steps claim one free tier, then the rest, and see the round stay at 0 until the premium track
// follows.
TEST_F(ProgressTest, APassTabMovesOnWhenBothTracksAreClaimed) {
    UseSmallPass();
    // Progress of 20 reaches both tiers of round 0, which need 10 and 20.
    Account().SeasonPassData.at(kMonsterTab) = 20;
    actions.GetSeasonPassReward(0, kMonsterTab, 0, false);
    EXPECT_EQ(Account().SeasonPassCount.at(kMonsterTab), 1);
    actions.GetSeasonPassReward(0, kMonsterTab, 0, true);
    EXPECT_EQ(PassRounds::Get(kMonsterTab), 0);

    // This purchase opens the premium track of the monster tab, so the claim with track 1 in the
    // next line can go through.
    actions.BuyPaidProduct(800504, "");
    actions.GetSeasonPassReward(1, kMonsterTab, 0, true);
    KillAndReload();
    EXPECT_EQ(PassRounds::Get(kMonsterTab), 1);
    EXPECT_EQ(Account().SeasonPassCount.at(kMonsterTab), 0);
    // A new round puts the free track back to 0 but the premium track to -1.
    EXPECT_EQ(Account().SeasonPassPremiumCount.at(kMonsterTab), -1);

    // Several product keys can lead to one tab, as 800506 and 800546 both give 4, and a key that
    // belongs to no tab gives -1.
    for (const auto& [key, tab] : {std::pair{800501, 0},
                                   {800502, 0},
                                   {800506, 4},
                                   {800512, -1},
                                   {800513, 1},
                                   {800517, -1},
                                   {800546, 4},
                                   {800553, -1}}) {
        EXPECT_EQ(NetworkManager::PassTabOfBmKey(key), tab) << key;
    }
}

// Progress of 10 reaches one tier, so a saved claim of 2 is cut to 1. With an empty table no tier
// would be reached and the cut would wipe real claims, so the load leaves them alone then.
TEST_F(ProgressTest, TheLoadClampsPassClaimsOnlyAgainstATableThatIsThere) {
    Account().SeasonPassData.at(kMonsterTab) = 10;
    Account().SeasonPassCount.at(kMonsterTab) = 2;
    Store().SaveSeasonPass();

    SetTable("Attendance", "{}");
    actions.InitSeasonPass();
    EXPECT_EQ(Account().SeasonPassCount.at(kMonsterTab), 2);

    UseSmallPass();
    actions.InitSeasonPass();
    EXPECT_EQ(Account().SeasonPassCount.at(kMonsterTab), 1);
}

TEST_F(ProgressTest, FromItsEighthRoundTheStageTabKeepsWhatWasClaimed) {
    constexpr int kStageTab = ToInt(PassTicketTab::Stage);
    // The needs lie far above any stage id used here, so progress reaches none of the tiers.
    SetTable("Attendance", R"({
        "1": {"Type": 2, "NeedValueType": 3, "NeedValue": 2000000000},
        "2": {"Type": 2, "NeedValueType": 3, "NeedValue": 2000000001},
        "3": {"Type": 2, "NeedValueType": 3, "NeedValue": 2000000002}})");
    // The claims are set and saved anew for each round, because the load before may have cut them.
    const auto claimAndLoad = [this](int round) {
        Preferences::SetInt("Local_PassRound_3", round);
        Account().SeasonPassCount.at(kStageTab) = 2;
        Account().SeasonPassPremiumCount.at(kStageTab) = 1;
        Store().SaveSeasonPass();
        actions.InitSeasonPass();
        return std::pair{Account().SeasonPassCount.at(kStageTab), Account().SeasonPassPremiumCount.at(kStageTab)};
    };
    // Nothing is reached, but the larger of the claims still counts as reached.
    EXPECT_EQ(claimAndLoad(8), std::pair(2, 1));
    EXPECT_EQ(claimAndLoad(7), std::pair(0, 0));
}

// The receipt's first use grants 100 Dia and its second, after a reload, grants nothing, so the
// transaction id has to be saved with the purchase. The purchases without a receipt are held back
// by the limit of 3 alone.
TEST_F(ProgressTest, APurchaseIsGrantedOnceForATransactionAndWithinItsLimit) {
    PutProduct(1).BM_PurchaseCount = 3;
    Account().Dia = 0;
    const std::string receipt = R"({"transactionId": "T-1"})";

    actions.BuyPaidProduct(1, receipt);
    KillAndReload();
    actions.BuyPaidProduct(1, receipt);
    EXPECT_EQ(Account().Dia, 100);

    int calls = 0;
    // Five are asked for, but one of three is already used, so two are granted and Dia goes from
    // 100 to 300.
    actions.BuyPaidProduct(1, "", [&] { ++calls; }, 5);
    // The limit is used up, so nothing is granted, yet the callback runs all the same, and a
    // caller that waits for it is not left hanging.
    actions.BuyPaidProduct(1, "", [&] { ++calls; });
    EXPECT_EQ(Account().Dia, 300);
    EXPECT_EQ(Account().BoughtProductDic.at(1)->BuyCount, 3);
    EXPECT_EQ(calls, 2);
}

// With no transaction id to name the mail after, two purchases in a row must still get different
// mails, or the list would grow by one only.
TEST_F(ProgressTest, EveryMailedPurchaseWithoutATransactionGetsItsOwnMail) {
    PutProduct(1).BM_PID = "immortalpkg_1";
    const std::size_t before = Account().MailList.size();
    actions.BuyPaidProduct(1, "");
    actions.BuyPaidProduct(1, "");
    EXPECT_EQ(Account().MailList.size(), before + 2);
}

TEST_F(ProgressTest, WhatAFailedGrantDidNotReachIsMailed) {
    PutProduct(1);
    // The order matters: key 2 is granted before the failure, 2501 is the grant that fails, and
    // key 3 is the one never reached.
    PutReward("Pack", {2, 2501, 3}, {100, 1, 50});
    Account().Dia = Account().PurifiedStone = 0;
    // As after any first start, every file is there: a purchase stages a file that exists as it saves it.
    Store().SaveAll();

    // Roulette spins are saved as they are granted.
    bool thrown = false;
    Files::SetFaultInjector([&thrown](FileOperation, const std::string& path) {
        // The flag is set only when the path matches, so exactly one file operation throws. Later
        // ones work again, which lets the mail be saved.
        if (path.find("hellmarket") != std::string::npos && !std::exchange(thrown, true))
            throw std::runtime_error("broken");
        return FileError::None;
    });
    actions.BuyPaidProduct(1, R"({"transactionId": "T-1"})");

    EXPECT_EQ(Account().Dia, 100);
    EXPECT_EQ(Account().PurifiedStone, 0);
    const auto mail = FindRecord(Account().MailList, &MailInfo::_id, "iap_T-1");
    ASSERT_TRUE(mail);
    // Only key 3 is mailed. Key 2 was paid, and 2501 is left out as well, since its grant had
    // begun when the save failed.
    EXPECT_THAT(mail->items.list, ElementsAre(FieldsAre("3", 50)));
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre(HasSubstr("broken")));
}

TEST_F(ProgressTest, ClaimedMailSinksAndARepairMailStampsItsProduct) {
    Account().MailList.clear();
    // Each new mail goes to the front, so the list starts as a, b, c.
    for (const char* id : {"c", "b", "a"}) Account().AddLocalRewardMail(id, "", {1}, {1});
    actions.GetRewardBoxReward("a", false);
    // Mail ids are matched by case, so this claims nothing and b keeps status 0.
    actions.MailProcess("B", false);
    // An empty list of ids means no mail, not all of them.
    actions.MailReadAll({});
    const auto mail = [](const char* id, int status) {
        return Pointee(AllOf(Field(&MailInfo::_id, id), Field(&MailInfo::status, status)));
    };
    EXPECT_THAT(Account().MailList, ElementsAre(mail("b", 0), mail("c", 0), mail("a", 1)));

    // Only an id with a numeric product key and a further part is stamped. The two mails for
    // product 8 leave its BuyCount at 1, so a repeated repair doesn't use up the purchase limit.
    for (const char* id : {"iapfix_7", "iapfix_x_1", "iapfix_8_a", "iapfix_8_b"})
        actions.StampIapFixPurchaseIfNeeded(id);
    EXPECT_THAT(Account().BoughtProductDic, ElementsAre(Pair(8, Pointee(Field(&BMProductInfo::BuyCount, 1)))));
}

TEST_F(ProgressTest, DailyClaimsMarkTheirSlotsAndCountTheirUses) {
    // The ad buffs' uses reach the disk with the next save of the daily state, here a claim's.
    actions.GetAdvBuff(4);
    actions.GetAdvBuff(2);
    PassTime(TimeSpan::FromMinutes(5));
    actions.GetAdvBuff(2);
    EXPECT_THAT(Account().AdvBuffCount, ElementsAre(0, 0, 2, 0));
    // The second use restarts the 30 minutes from now. The 25 that were left are not added.
    EXPECT_EQ(Account().advBuffEndTimeList.at(2), ServerClock::LocalNow().AddMinutes(30));

    // The list is empty here, so marking slot 3 also has to fill slots 0 to 2 with zeros.
    Account().PMTimeEventReward.clear();
    actions.GetHotTimeEventReward(1, 3);
    const std::vector<int> morning = Account().AMTimeEventReward;
    // Kind 7 marks neither list.
    actions.GetHotTimeEventReward(7, 0);
    actions.GetAccessTimeEventReward(0, 1);
    Account().FastBattleCount = 0;
    actions.FastBattleReward();
    // With no use left the count stays at 0 rather than going below it.
    EXPECT_EQ(Account().FastBattleCount, 0);

    KillAndReload();
    EXPECT_THAT(Account().PMTimeEventReward, ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(Account().AMTimeEventReward, morning);
    EXPECT_EQ(Account().accessTimeCount.at(1), 1);
    EXPECT_THAT(Account().AdvBuffCount, ElementsAre(0, 0, 2, 0));
}

TEST_F(ProgressTest, AKillAtAnyMomentKeepsAClaimedDailyRewardWithItsMark) {
    // As the event slots claim: the mark is saved, and the reply grants.
    const auto pay = [] { GameManager::GetRewardNoSendServer({ToInt(GOODS_TYPE::DIA)}, {300}, true); };
    // Puts the balance beside the marks, so that a mark without its 300 Dia, or the Dia without
    // the mark, shows as a state of its own.
    const auto state = [] {
        return std::vector<std::int64_t>{Account().Dia, Account().accessTimeCount.at(1),
                                         Account().PMTimeEventReward.at(0), Account().AttendanceCount};
    };
    // Undoes the marks of an earlier claim so that the same reward can be claimed again. The lists
    // are padded first because at() throws on a missing slot.
    const auto unclaimed = [] {
        PadTo(Account().accessTimeCount, 10);
        PadTo(Account().PMTimeEventReward, 3);
        Account().accessTimeCount.at(1) = 0;
        Account().PMTimeEventReward.at(0) = 0;
        Account().IsAttendance = false;
        // Each cut claims the same day, short of a cycle's end, whose renewal would start the count again.
        Account().AttendanceCount = 3;
        Preferences::SetInt(LocalDataManager::KEY_ATTENDANCE, 3);
    };
    SweepKills("a play-time reward", unclaimed, [&] { actions.GetAccessTimeEventReward(0, 1, pay); }, state);
    SweepKills("a hot time's reward", unclaimed, [&] { actions.GetHotTimeEventReward(7, 0, pay); }, state);
    SweepKills(
        "an attendance", unclaimed,
        [&] {
            actions.GetAttendanceReward([](const auto& rewards) {
                for (const auto& [key, count] : rewards) GameManager::GetRewardNoSendServer({key}, {count}, true);
            });
        },
        state);
}

// Only key 2 has both a key and a quantity above zero. Key 0, key 3 with 0 and key 4 without a
// quantity are dropped, unlike in attendance, where a missing quantity pays one. The second
// reward, Later, is not paid.
TEST_F(ProgressTest, ABossClearPaysTheWholeLinesOfItsFirstReward) {
    PutReward("Boss", {2, 0, 3, 4}, {10, 5, 0});
    PutReward("Later", {2}, {99});
    Tables::Dungeon::data().Put(5301).ClearReward = {"Boss", "Later"};

    actions.BossChallengeClear(5301, 1, keep);
    EXPECT_EQ(rewards, (RewardMap{{2, 10}}));
    // A dungeon without a row still answers, with an empty map.
    actions.BossChallengeClear(5999, 1, keep);
    EXPECT_THAT(rewards, IsEmpty());
}

// A cell given twice is stored once, but the total counts all three entries. The -1 among other
// cells is stored like a cell; alone it empties the board and sets the claimed line rewards back
// to 0.
TEST_F(ProgressTest, BingoCellsOpenOnceAndOnlyALoneMinusOneRenews) {
    actions.OpenBingSlot({5, 5, -1});
    actions.GetBingoRewardItem(3, 2, 0, 0);
    KillAndReload();
    EXPECT_THAT(Account().openBingoIndex, ElementsAre(5, -1));
    EXPECT_EQ(Account().totalOpenBingoSlotCnt, 3);
    EXPECT_THAT(Account().CompleteBingoCountRewardList, ElementsAre(0, 0, 1));

    actions.OpenBingSlot({-1});
    EXPECT_THAT(Account().openBingoIndex, IsEmpty());
    EXPECT_THAT(Account().CompleteBingoCountRewardList, Each(0));
}

}  // namespace
}  // namespace vorlane
