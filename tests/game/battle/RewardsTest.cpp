/*
 * Grants rewards through GameManager and checks what reaches the account, the save and the
 * mailbox, then grades dungeon runs and reads the boss-farm tuning. Keys and counts go in as two
 * parallel lists, each grant runs inside AsSetup, and the outcome is read back from the account's
 * records or from the local save. BossFarmConfig keeps its tuning and the marked multiplier in
 * static state, so in its tests the order of OnChanged, MarkEntry and ApplyRunMul matters.
 */
#include <limits>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "support/UiTest.h"

namespace vorlane {
namespace {

using ::testing::AnyOf;

constexpr int kGold = 1;
constexpr int kDiamonds = 2;
constexpr int kMaterial = 2001;
constexpr int kSpins = 2501;
constexpr int kWeapon = 10002;
constexpr int kMercenary = 101001;
constexpr int kPet = 201001;
constexpr int kBox = 610002;
// The highest count a stack can reach; grants beyond it stop here instead of overflowing.
constexpr int kMost = std::numeric_limits<int>::max();

template <class Table>
int FirstKey() {
    return Table::data().at(0).key;
}

// A missing stack counts as 0, so callers need not tell "none" from "not yet recorded".
int MaterialCount() {
    const auto stack = FindRecord(AccountManager::Instance()->MaterialList, &InvenMaterial::MaterialKey, kMaterial);
    return stack ? stack->Count : 0;
}

using RewardsTest = UiTest;

TEST_F(RewardsTest, EveryKindOfRewardIsGrantedAndSurvivesAKill) {
    const std::uint64_t gold = Account().Gold;
    const int spins = Account().SpinRouletteCount;
    const Tables::Ticket* ticket = &Tables::Ticket::data().at(0);
    const int tickets = GameManager::CurTicketCount(ticket);
    const int jewel = FirstKey<Tables::Jewel>();
    const int piece = FirstKey<Tables::Piece>();

    // An unknown key, a negative count and a missing count spoil nothing around them.
    AsSetup([&] {
        // There are 13 keys but 12 counts. The unknown key 99 pairs with 1, the second kGold with
        // -100, and the last kGold has no count, so gold must rise by exactly the first 500.
        GameManager::GetReward(
            {kGold, 99, kMaterial, kSpins, ticket->key, kMercenary, kPet, kWeapon, kBox, jewel, piece, kGold, kGold},
            {500, 1, 7, 3, 2, 1, 1, 4, 5, 6, 8, -100}, "test");
    });
    // The game is killed and loaded again, so the checks below see what was saved and not what was
    // merely in memory.
    KillAndReload();

    EXPECT_EQ(Account().Gold, gold + 500);
    EXPECT_EQ(MaterialCount(), 7);
    EXPECT_EQ(Account().SpinRouletteCount, spins + 3);
    EXPECT_EQ(GameManager::CurTicketCount(ticket), tickets + 2);
    EXPECT_TRUE(Account().GetMerInfo(kMercenary));
    EXPECT_TRUE(Account().GetPetInfo(kPet));
    EXPECT_EQ(GameManager::CurUseItemCount(kBox), 5);
    EXPECT_EQ(GameManager::CurJewelCount(jewel), 6);
    EXPECT_EQ(GameManager::CurPieceCount(piece), 8);
    const auto weapon = FindRecord(Account().ItemList, &InvenItem::ItemKey, kWeapon);
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->Count, 4);
}

TEST_F(RewardsTest, CountsStopAtTheLimit) {
    AsSetup([&] { GameManager::GetReward({kMaterial, kBox}, {kMost - 50, kMost}, "test"); });
    // The material stands 50 below the limit, so 100 passes it and the further 1 arrives at a full
    // stack. The box gets kMost on top of kMost, which an int sum could not hold.
    AsSetup([&] { GameManager::GetReward({kMaterial, kMaterial, kBox}, {100, 1, kMost}, "test"); });

    EXPECT_EQ(MaterialCount(), kMost);
    EXPECT_EQ(GameManager::CurUseItemCount(kBox), kMost);
    // 2 to the 40th does not fit an int and is cut to kMost; a negative count becomes 0.
    EXPECT_EQ(GameManager::ClampRewardCount(std::int64_t{1} << 40), kMost);
    EXPECT_EQ(GameManager::ClampRewardCount(-1), 0);
}

TEST_F(RewardsTest, ASecondCopyOfACostumeBecomesDiamonds) {
    const int costume = Tables::CostumeItem::data().at(1).key;
    const std::int64_t diamonds = Account().Dia;

    // The same key twice in one call: the first copy is granted, and the second finds it owned and
    // pays diamonds instead.
    AsSetup([&] { GameManager::GetRewardNoSendServer({costume, costume}, {1, 1}); });

    EXPECT_TRUE(FindRecord(Account().CostumeList, &InvenCostume::key, costume)->isGet);
    EXPECT_EQ(Account().Dia, diamonds + Tables::Define::Int("Costume_Dup_Reward_Dia", 300));
    EXPECT_TRUE(RunUntil([] { return UiPlayer::Sees("already own"); }, 1));
}

TEST_F(RewardsTest, ABatchSavesItsGoodsOnlyWhenItIsFlushed) {
    // Saving first makes the stored diamonds equal to those held, so the later difference comes
    // from the batch alone.
    Store().SaveGoods();
    const std::int64_t saved = LocalDataManager::LoadLong(LocalDataManager::KEY_DIA);

    // With false as the last argument the diamonds are granted but not written: the stored value
    // stays the same after 10 and then 5.
    AsSetup([&] { GameManager::GetRewardNoSendServer({kDiamonds}, {10}, false); });
    AsSetup([&] { GameManager::GetRewardNoSendServer({kDiamonds}, {5}, false); });
    EXPECT_EQ(LocalDataManager::LoadLong(LocalDataManager::KEY_DIA), saved);

    // Empty lists with true grant nothing and write what is pending, so both earlier grants, 15 in
    // all, appear at once.
    AsSetup([&] { GameManager::GetRewardNoSendServer({}, {}, true); });
    EXPECT_EQ(LocalDataManager::LoadLong(LocalDataManager::KEY_DIA), saved + 15);
}

TEST_F(RewardsTest, MissionsCountByType) {
    PassGuide();  // the missions are open
    LockContentManager::Instance = Spawn<LockContentManager>();
    const auto& [type, missions] = Account().QuestDic.front();

    GameManager::AddQuestCount(type, 2);
    GameManager::AddQuestCount(type, 3);
    // No mission has this type; the call must leave the counts and the send lists as they were.
    GameManager::AddQuestCount(static_cast<QUEST_TYPE>(-7), 1);

    EXPECT_EQ(missions.front()->count, 5);
    // The two calls of 2 and 3 merge into one entry to send, with the type listed once and the
    // total 5 beside it.
    EXPECT_THAT(Account().sendQuestKeyList, ::testing::ElementsAre(type));
    EXPECT_THAT(Account().sendQuestValueList, ::testing::ElementsAre(5));
}

TEST_F(RewardsTest, RunsAreGradedByTimeOrByCount) {
    struct Case {
        GAME_MODE mode;
        std::vector<std::int64_t> thresholds;
        int result;
        int rank;
        const char* reward;
    };
    // In a time attack less is better and a threshold is exclusive: 19 is under 20 and ranks 0,
    // while 20 ranks 1. In the counted modes more is better and a threshold is inclusive: 9 ranks
    // 0 and 8 ranks 1. A result that misses them all still ranks 2. The boss case ranks 2 as well,
    // yet is paid the first reward.
    const Case cases[] = {
        {GAME_MODE::TIME_ATTACK, {20, 30, 40}, 19, 0, "s"},
        {GAME_MODE::TIME_ATTACK, {20, 30, 40}, 20, 1, "a"},
        {GAME_MODE::TIME_ATTACK, {20, 30, 40}, 99, 2, "b"},
        {GAME_MODE::SAFE_OBJECT, {9, 6, 3}, 9, 0, "s"},
        {GAME_MODE::PIECE, {9, 6, 3}, 8, 1, "a"},
        {GAME_MODE::PARTY_TRAINING, {9, 6, 3}, 0, 2, "b"},
        {GAME_MODE::BOSS, {1000}, 5, 2, "s"},
    };
    Tables::Dungeon floor;
    floor.ClearReward = {"s", "a", "b"};
    // GetDungeonClear returns a row of the reward table, so each key the floor names needs a row
    // there.
    for (const std::string& key : floor.ClearReward) Tables::Reward::data().Put(key);
    GameManager session;
    session.CurrentDungeonTb = &floor;

    for (const Case& each : cases) {
        SCOPED_TRACE(Concat(each.mode, ' ', each.result));
        floor.Type = ToInt(each.mode);
        floor.ClearTime = each.thresholds;
        // Count and time are set to the same number, so the mode alone decides which of them is
        // graded and in which direction.
        Ui().ClearCount = each.result;
        Ui().ClearTime = static_cast<float>(each.result);
        EXPECT_EQ(session.GetRank(), each.rank);
        EXPECT_EQ(session.GetDungeonClear()->key, each.reward);
    }
}

using RewardsOutsideBattleTest = GameTest;

TEST_F(RewardsOutsideBattleTest, EquipmentIsMailedWhileThereIsNoBag) {
    const std::int64_t diamonds = Account().Dia;
    const std::size_t mails = Account().MailList.size();

    AsSetup([&] { GameManager::GrantRewardOrMail({kDiamonds}, {10}, "first", "Purchase"); });
    // One piece of equipment sends the whole bundle to the mail, diamonds included: the balance
    // rises by the first 10 only, and one mail is added.
    AsSetup([&] { GameManager::GrantRewardOrMail({kDiamonds, kWeapon}, {10, 1}, "second", "Purchase"); });

    EXPECT_EQ(Account().Dia, diamonds + 10);
    EXPECT_EQ(Account().MailList.size(), mails + 1);
}

TEST(BossFarmConfigTest, RemoteValuesAreLimitedOrDefaulted) {
    // Seconds are held between 60 and 1800 and the multiplier between 1 and 5. A value that cannot
    // be used falls back to its default, 300 or 2, without affecting the other: "soon" gives 300
    // although the case before it left 1800, and "Infinity" gives 2, not the upper limit.
    const std::tuple<const char*, int, float> cases[] = {
        {R"({"durationSec": 30, "rewardMul": 0.5})", 60, 1},
        {R"({"durationSec": 5000, "rewardMul": 9})", 1800, 5},
        {R"({"durationSec": "soon", "rewardMul": 3})", 300, 3},
        {R"({"durationSec": 90, "rewardMul": "Infinity"})", 90, 2},
        {"null", 300, 2},
    };
    for (const auto& [document, seconds, mul] : cases) {
        BossFarmConfig::OnChanged(*Json::Parse(document));
        EXPECT_EQ(BossFarmConfig::DurationSec(), seconds) << document;
        EXPECT_EQ(BossFarmConfig::RewardMul(), mul) << document;
    }
    EXPECT_EQ(BossFarmConfig::MinutesText(90), "1.5");
    EXPECT_EQ(BossFarmConfig::MulText(2), "2");
}

TEST(BossFarmConfigTest, ARunsMultiplierIsSpentOnceAndSparesDiamonds) {
    OrderedMap<int, int> items = {{kGold, 3}, {kDiamonds, 10}, {kMaterial, kMost}};
    BossFarmConfig::MarkEntry(2.5F);

    EXPECT_EQ(BossFarmConfig::ApplyRunMul(items), 2.5F);
    // The first call used up the mark, so a second one returns 1 and changes nothing.
    EXPECT_EQ(BossFarmConfig::ApplyRunMul(items), 1);
    // 3 * 2.5 is 7.5, and either neighbouring whole number is accepted. The diamonds keep their
    // 10, and the material, already at the limit, stays there.
    EXPECT_THAT(items.at(kGold), AnyOf(7, 8));
    EXPECT_EQ(items.at(kDiamonds), 10);
    EXPECT_EQ(items.at(kMaterial), kMost);

    // A multiplier that is not a number counts as 1.
    BossFarmConfig::MarkEntry(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(BossFarmConfig::ApplyRunMul(items), 1);
}

TEST(BossFarmConfigTest, ANewRunForgetsTheTuningAndTheMultiplierOfTheRunEntered) {
    // Both values are within their limits and differ from the defaults, so the reset shows in each
    // of them.
    BossFarmConfig::OnChanged(*Json::Parse(R"({"durationSec": 90, "rewardMul": 3})"));
    BossFarmConfig::MarkEntry(2.5F);
    RunState::StartNewRun();

    EXPECT_FALSE(BossFarmConfig::Loaded());
    EXPECT_EQ(BossFarmConfig::DurationSec(), BossFarmConfig::DEFAULT_DURATION_SEC);
    EXPECT_EQ(BossFarmConfig::RewardMul(), BossFarmConfig::DEFAULT_REWARD_MUL);
    // A run entered in a window of the last run would pay the next one's first boss reward more, and draw a chance.
    OrderedMap<int, int> items = {{kGold, 3}};
    EXPECT_EQ(BossFarmConfig::ApplyRunMul(items), 1);
    EXPECT_EQ(items.at(kGold), 3);
}

}  // namespace
}  // namespace vorlane
