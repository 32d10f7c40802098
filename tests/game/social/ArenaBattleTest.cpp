/*
 * Plays arena battles against opponents built by the tests and checks what follows: tickets,
 * coins, the local log, the result window, the top bar, the buff bars, costumes and ranking
 * pictures. A typical test builds a RankerInfo with Opponent, starts it with Fight, forces an end
 * with Finish, then closes the result and waits for the normal game mode before the next battle.
 * Controls and windows are reached through static instances, so what one battle leaves behind
 * meets the next. Tests that need the ranking service sign in first and wait until RankingManager
 * is ready.
 */
#include <gmock/gmock.h>

#include "game/app/server/ServerContext.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaBattle.h"
#include "game/social/arena/ArenaBuffBar.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaEnemyCostume.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/social/arena/ArenaRankThumb.h"
#include "game/social/arena/ArenaTopHud.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArenaResult.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// Keys of rows in the game's tables; the tests look several of them up again to compare a fighter
// with its row.
constexpr int kCleave = 1010101;
constexpr int kFireball = 1020101;
constexpr int kMercenary = 101001;
constexpr int kPet = 201001;
constexpr int kRanger = 810301;
constexpr int kPaladin = 810302;

enum class End { Win, Loss, TimeOut };

// A complete snapshot with final stats and one skill set, number 0. Tests change the returned
// object before the fight, for example by clearing FinalStat to force the stats to come from the
// tables.
std::shared_ptr<RankerInfo> Opponent(const std::string& pid, std::vector<int> skills = {kCleave, kFireball}) {
    auto opponent = std::make_shared<RankerInfo>();
    opponent->pid = pid;
    opponent->uid = "npc_" + pid;
    opponent->xbase->NickName = "Rival " + pid;
    opponent->xprofile->StatList = {1};
    opponent->xprofile->FinalStat = {{ToInt(STAT::ATTACK), 50},    {ToInt(STAT::HP), 4000},
                                     {ToInt(STAT::MP), 200},       {ToInt(STAT::DEFENSE), 5},
                                     {ToInt(STAT::ATTACK_SPD), 1}, {ToInt(STAT::MOVE_SPD), 4}};
    opponent->xprofile->SkillSet[0] = std::move(skills);
    return opponent;
}

/// The battle scene with an arena battle against an opponent that a test builds.
class ArenaBattleTest : public BattleTest {
protected:
    static ArenaEnemyControl& Enemy() { return *ArenaEnemyControl::Instance; }
    static UIArenaResult& Result() { return *UIArenaResult::Instance; }

    // Returns once both sides have started. An ASSERT that fails in here leaves this helper and
    // not the test that called it.
    static void Fight(std::shared_ptr<RankerInfo> opponent) {
        ArenaBattle::Fight(std::move(opponent), true);
        ASSERT_TRUE(RunUntil([] { return Enemy().isBattleStart && Hero().isBattleStart; }, 20));
    }

    // A win or a loss sets the health to zero and calls CheckDead directly, so its effects can be
    // checked without running a frame. A time-out needs frames, because the battle has to notice
    // its clock by itself.
    static void Finish(End how) {
        switch (how) {
            case End::Win:
                Enemy().HealthPoint = 0;
                Enemy().CheckDead();
                break;
            case End::Loss:
                Hero().HealthPoint = 0;
                Hero().CheckDead();
                break;
            case End::TimeOut:
                // The player has kept the smaller share of his health.
                Hero().HealthPoint = 1;
                Ui().ClearTime = Ui().AttackTime;
                RunFrames(2);
                break;
        }
    }

    static int Records() { return static_cast<int>(Account().LoadArenaRecords().size()); }
};

// The three battles run in one scene, so the counts are read anew before each of them and compared
// as differences. The opponents get distinct ids, P0 to P2, from the enum value.
TEST_F(ArenaBattleTest, EveryEndSpendsOneTicketAtOncePaysAndLogsItsOpponentOnce) {
    const struct {
        End how;
        bool isWin;
        std::int64_t coins;
    } cases[] = {{End::Win, true, 200}, {End::Loss, false, 100}, {End::TimeOut, false, 100}};
    for (const auto& each : cases) {
        const int tickets = Account().ArenaTicket;
        const std::int64_t coins = Account().DungeonCoin;
        const int records = Records();
        Fight(Opponent("P" + std::to_string(static_cast<int>(each.how))));
        Finish(each.how);

        // No wait stands between the end and these checks: the ticket and the coins are settled at
        // the end itself and not when the window closes.
        EXPECT_TRUE(ArenaBattle::Ended());
        EXPECT_EQ(Account().ArenaTicket, tickets - 1);
        EXPECT_EQ(Account().DungeonCoin, coins + each.coins);
        EXPECT_TRUE(Result().IsOpen());
        ASSERT_EQ(Records(), records + 1);
        const auto logged = Account().LoadArenaRecords().front();
        EXPECT_EQ(logged->isWin, each.isWin);
        EXPECT_EQ(logged->enemyPid, Account().ArenaEnemy->pid);

        // A second end of the same battle, as when both heroes fall in one exchange, changes nothing.
        ArenaBattle::End(!each.isWin);
        EXPECT_EQ(Account().ArenaTicket, tickets - 1);
        EXPECT_EQ(Records(), records + 1);

        Result().ManagerClosePopup();
        ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 20));
    }
}

TEST_F(ArenaBattleTest, ALateAnswerLogsItsOwnOpponentAndLeavesANewerBattlesResultCounting) {
    SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    // Both battles' submissions are held back for 40 seconds, long enough for the second battle to
    // be over before the first answer arrives.
    Cloud::Faults().Add({.operation = "call",
                         .target = "submitArenaResult",
                         .effect = CloudFault::Effect::Delay,
                         .seconds = 40,
                         .times = 2});

    const int tickets = Account().ArenaTicket;
    Fight(Opponent("FIRST"));
    Finish(End::Win);
    EXPECT_EQ(Account().ArenaTicket, tickets - 1);
    EXPECT_TRUE(Result().isPending);
    EXPECT_TRUE(UiPlayer::Sees("Points : Counting"));

    // Closing is refused while counting, and allowed once the wait is over.
    Result().ManagerClosePopup();
    EXPECT_TRUE(Result().IsOpen());
    RunSeconds(UIArenaResult::kPendingSeconds + 0.5);
    // The end of the wait lifts the lock on closing, but the points still read as counting because
    // no answer has come.
    EXPECT_FALSE(Result().isPending);
    EXPECT_TRUE(UiPlayer::Sees("Points : Counting"));
    Result().ManagerClosePopup();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 20));

    // A second battle ends on the unanswered first one's heels.
    Fight(Opponent("SECOND"));
    Finish(End::Loss);
    EXPECT_EQ(Account().ArenaTicket, tickets - 2);
    // The first answer arrives while the second result is on screen. It has to log the opponent it
    // was sent for, not the current one, and leave the open window alone.
    ASSERT_TRUE(RunUntil([] { return Records() == 1; }, 40));
    EXPECT_EQ(Account().LoadArenaRecords().front()->enemyPid, "FIRST");
    EXPECT_TRUE(Account().LoadArenaRecords().front()->isWin);
    EXPECT_TRUE(UiPlayer::Sees("Points : Counting")) << "the first battle's answer filled the second's result";

    // The second battle's own answer adds the second entry and ends its counting.
    ASSERT_TRUE(RunUntil([] { return Records() == 2; }, 60));
    EXPECT_EQ(Account().LoadArenaRecords().front()->enemyPid, "SECOND");
    EXPECT_FALSE(Result().isPending);
}

TEST_F(ArenaBattleTest, TheFirstWinLineShowsOnlyForTheWinItPaidAndInTheLanguageOfTheMoment) {
    SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    // Starts the battle, ends it as asked and waits until the result is no longer pending, so the
    // checks that follow see the settled window.
    const auto settle = [](End how, const std::string& pid) {
        // With the match token that the server settles the result by.
        ArenaBattle::Fight(Opponent(pid), false);
        ASSERT_TRUE(RunUntil([] { return Enemy().isBattleStart && Hero().isBattleStart; }, 20));
        Finish(how);
        ASSERT_TRUE(RunUntil([] { return !Result().isPending; }, 20));
    };
    // The label may not exist yet, so it is tested before its node is.
    const auto firstWinShown = [] {
        return Result().arenaFirstWinTxt && Result().arenaFirstWinTxt->node->ActiveSelf();
    };
    const auto closeResult = [] {
        Result().ManagerClosePopup();
        ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 20));
    };

    // The level reached in the field since the stored one was last written: the top bar and the opening banner
    // both show it, in one form.
    Account().Exp = Tables::Exp::Get(4)->NeedExp;
    settle(End::Win, "FIRST");
    EXPECT_EQ(Ui().ArenaMyNicknameTxt->Text(), "Lv.4 " + Account().NickName);
    EXPECT_EQ(Ui().MyArenaBattleInfoNicknameTxt->Text(), Ui().ArenaMyNicknameTxt->Text());
    ASSERT_TRUE(firstWinShown());
    EXPECT_THAT(Result().arenaFirstWinTxt->Text(), ::testing::HasSubstr("Diamond +1,000"));
    closeResult();

    // Within the two minutes of the grant: a loss, and a win that was not the day's first, were paid nothing.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::Korean));
    settle(End::Loss, "SECOND");
    EXPECT_FALSE(firstWinShown());
    closeResult();
    settle(End::Win, "THIRD");
    EXPECT_FALSE(firstWinShown());
    closeResult();

    // What the arena's window tells of the grant names its goods in the language chosen since.
    EXPECT_THAT(ArenaFirstWinManager::Existing()->RecentGrantSummary(), ::testing::HasSubstr("다이아 +1,000"));
}

TEST_F(ArenaBattleTest, TheOpponentTakesHisSnapshotsNumbersAndNoSkillsOfTheOneBefore) {
    auto first = Opponent("A", {kCleave, kFireball, kCleave});
    // A zero here is a real value: the opponent must have no dodge, not the one from the tables.
    first->xprofile->DodgeFinal = 0;
    first->xprofile->CoolRate = 0.25f;
    first->xprofile->CoolRateRaw = 150;
    first->xprofile->GemAtkDownRate = 0.9f;
    first->xprofile->GemDefDownRate = 0.9f;
    first->xprofile->PermRate = {{ToInt(BUFF_STAT::ATTACK), 0}, {ToInt(BUFF_STAT::HP_MAX), 0.2f}};
    Fight(first);
    EXPECT_EQ(Enemy().ObjName, "Rival A");
    EXPECT_EQ(Enemy().GetStat(STAT::DODGE), 0);
    EXPECT_EQ(Enemy().GetStat(STAT::ATTACK), 50);
    // Rates from the snapshot are capped: 0.9 becomes 0.6 for attack and 0.75 for defense, and the
    // raw cooldown value of 150 becomes 100.
    EXPECT_EQ(Enemy().GemAtkDownRate, 0.6f);
    EXPECT_EQ(Enemy().GemDefDownRate, 0.75f);
    EXPECT_EQ(Enemy().SnapCdrRaw, 100);
    EXPECT_FALSE(Enemy().SnapHasRes);
    EXPECT_EQ(Enemy().GetSkillCoolTime(Tables::Skill::Get(kFireball)), 5.25f);
    // The attack rate of 0 is dropped, which leaves one entry. The rate 0.2 for HP_MAX lands in
    // the second place of the pair.
    EXPECT_EQ(Enemy().ExtraPermBuff.size(), 1U);
    EXPECT_EQ(Enemy().ExtraPermBuff.ValueOr(ToInt(BUFF_STAT::HP_MAX)), (std::vector<float>{0, 0.2f}));
    // The third slot has to be filled here, or finding it empty after the next opponent would
    // prove nothing.
    ASSERT_TRUE(Enemy().Skills[2]);
    Finish(End::Win);
    // This close may be refused while the result is pending, so it is repeated once the longest
    // wait has passed.
    Result().ManagerClosePopup();
    RunSeconds(UIArenaResult::kPendingSeconds + 1);
    Result().ManagerClosePopup();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 20));

    // An unknown key, and then a snapshot with no preset at all: the slots are empty, not the last opponent's.
    auto second = Opponent("B", {kFireball, 999});
    // The selected set number 2 was not filled by Opponent, and the skills still come from set 0.
    second->xprofile->SkillSetNum = 2;
    Fight(second);
    EXPECT_EQ(Enemy().Skills[0], Tables::Skill::Get(kFireball));
    EXPECT_FALSE(Enemy().Skills[1]);
    EXPECT_FALSE(Enemy().Skills[2]);
    Enemy().GetSkillInfo();
    // The test still holds the record that the battle was given, so clearing it here shows in the
    // next GetSkillInfo call.
    second->xprofile->SkillSet.clear();
    Enemy().GetSkillInfo();
    for (const Tables::Skill* skill : Enemy().Skills) EXPECT_FALSE(skill);
}

// Without FinalStat the opponent takes his stats from the first character row. Permanent buffs are
// read separately and still apply.
TEST_F(ArenaBattleTest, AnOpponentWithoutSnapshotStatsIsBuiltFromTheTables) {
    auto opponent = Opponent("T");
    opponent->xprofile->FinalStat.clear();
    opponent->xprofile->StatList = {};
    opponent->xprofile->PermBuff = {{ToInt(BUFF_STAT::ATTACK), {5, 0}}};
    Fight(opponent);
    const Tables::Character& row = *Tables::Character::Get(1);
    EXPECT_EQ(Enemy().GetStat(STAT::ATTACK), static_cast<float>(row.Attack));
    EXPECT_EQ(Enemy().GetStat(STAT::HIT), row.Hit);
    EXPECT_EQ(Enemy().ExtraPermBuff.size(), 1U);
    // Rates that are zero throughout give no value at all, rather than an empty or zero-filled
    // set.
    EXPECT_EQ(ArenaEnemyControl::RateToExtraPermBuff({{ToInt(BUFF_STAT::ATTACK), 0}}), std::nullopt);
}

TEST_F(ArenaBattleTest, TheCompanionsComeFromTheSnapshotAndWaitForTheHero) {
    auto opponent = Opponent("C");
    opponent->xprofile->Mercenary = std::make_shared<MercenaryInfo>();
    opponent->xprofile->Mercenary->MercenaryKey = kMercenary;
    opponent->xprofile->Mercenary->Level = 1;
    opponent->xprofile->Pet = std::make_shared<PetInfo>();
    opponent->xprofile->Pet->PetKey = kPet;
    opponent->xprofile->Pet->Level = 3;
    opponent->xprofile->PetStat = {{ToInt(STAT::ATTACK), 77}};
    Fight(opponent);

    ArenaMercenaryControl& mercenary = *ArenaMercenaryControl::Instance;
    ArenaPetControl& pet = *ArenaPetControl::Instance;
    ASSERT_TRUE(mercenary.node->ActiveSelf() && pet.node->ActiveSelf());
    const Tables::Party& row = *Tables::Party::Get(kMercenary);
    // The mercenary has no stats in the snapshot, so its numbers come from its table row at level
    // 1. The pet's attack comes from PetStat.
    EXPECT_EQ(mercenary.GetStat(STAT::ATTACK), static_cast<float>(row.Attack));
    EXPECT_EQ(mercenary.GetStat(STAT::CRI_RATE), row.CriticalRate);
    EXPECT_EQ(pet.GetStat(STAT::ATTACK), 77);
    // Pet level 3 is passed on as skill level 2, while the mercenary uses the opponent's own level
    // for the skill.
    EXPECT_EQ(pet.SenderSkillLevel(kPet), 2);
    EXPECT_EQ(mercenary.SenderSkillLevel(kCleave), Enemy().SenderSkillLevel(kCleave));

    // Before the start, and once a hero has fallen, they stand.
    Finish(End::Loss);
    // A second of running time would let a companion that still acts leave the idle state.
    RunSeconds(1);
    EXPECT_EQ(mercenary.m_ObjectState, OBJ_STATE::IDLE);
    EXPECT_EQ(pet.m_ObjectState, OBJ_STATE::IDLE);
}

// Ranks count from 0 and are shown from 1, and -1 means no rank. Going from 4 to 2 shows place 3
// and a rise of 2. If either rank is missing, the change is a dash, as it is for a change of 0
// points.
TEST_F(ArenaBattleTest, TheResultShowsThePointsAndThePlacesChange) {
    const struct {
        int points;
        int before;
        int rank;
        std::string pointChange;
        std::string place;
        std::string placeChange;
    } cases[] = {
        {24, 4, 2, "[4aa3ff]▲ +24[-]", "3", "[4aa3ff]▲ +2[-]"},
        {-17, 2, 4, "[ff5a4a]▼ -17[-]", "5", "[ff5a4a]▼ -2[-]"},
        {0, -1, 6, "-", "7", "-"},
        {5, 3, -1, "[4aa3ff]▲ +5[-]", "-", "-"},
    };
    for (const auto& each : cases) {
        Account().ArenaRankBefore = each.before;
        Result().SetResultUI(true, each.points, each.rank);
        EXPECT_EQ(Result().ArenaPointOffsetTxt->Text(), each.pointChange);
        EXPECT_EQ(Result().ArenaRankTxt->Text(), "[eac386]Rank :[-] [faefdf]" + each.place + "[-]");
        EXPECT_EQ(Result().ArenaRankOffsetTxt->Text(), each.placeChange);
        EXPECT_EQ(Account().ArenaRank, each.rank);
    }
    // kCounting takes the place of the rank while the answer is awaited. The coins do not depend
    // on it and are shown at once.
    Result().SetResultUI(false, 0, UIArenaResult::kCounting);
    EXPECT_EQ(Result().ArenaResultSysTxt->Text(), "Defeat");
    EXPECT_EQ(Result().ArenaPointTxt->Text(), "[eac386]Points :[-] [faefdf]Counting[-]");
    EXPECT_EQ(Result().arenaCoinRewardTxt->Text(), "[eac386]Rewards :[-] [faefdf]Dark Coin +100[-]");
}

TEST_F(ArenaBattleTest, TheTopBarTrailsLossesAndBurstsOnBigHits) {
    Fight(Opponent("H"));
    ArenaTopHud& bar = *ArenaTopHud::Instance;
    // Percentages round up, so the smallest remainder of health reads 1% and 0% is left for a real
    // zero.
    for (const auto& [shown, text] :
         std::vector<std::pair<float, std::string>>{{1e-6f, "1%"}, {0, "0%"}, {0.505f, "51%"}, {1, "100%"}}) {
        EXPECT_EQ(ArenaTopHud::PercentText(shown), text);
    }
    // A maximum of 0 gives 0 instead of a division by zero, and other results are held between 0
    // and 1.
    EXPECT_EQ(ArenaTopHud::Ratio(5, 0), 0);
    EXPECT_EQ(ArenaTopHud::Ratio(-5, 10), 0);
    EXPECT_EQ(ArenaTopHud::Ratio(50, 10), 1);
    EXPECT_EQ(ArenaTopHud::ShardCount(0.5f), 14);
    EXPECT_EQ(ArenaTopHud::ShardCount(0.12f), 5);
    EXPECT_EQ(ArenaTopHud::ShardCount(0.1f), 5);

    // Works on a copy of the side, so the battle's own updates do not disturb the values traced
    // below.
    ArenaTopHud::Side side = bar.enemy;
    bar.ResetSide(side);
    const auto live = [&bar] {
        return std::ranges::count_if(bar.Pool(), [](const ArenaTopHud::Shard& shard) { return shard.live; });
    };
    // The pool is shared with the running battle, so it is emptied by hand to let the count start
    // from zero.
    for (ArenaTopHud::Shard& shard : const_cast<std::vector<ArenaTopHud::Shard>&>(bar.Pool())) shard.live = false;
    // The times are passed in by hand. The first step loses 0.099 and frees no shard; the second,
    // from 0.901 to 0.8015, loses 0.0995 and frees five.
    bar.Track(side, 0.901f, false, 100, 0.01f);
    EXPECT_EQ(live(), 0) << "a loss of 0.099 bursts";
    EXPECT_LT(side.shakeUntil, 100);
    bar.Track(side, 0.8015f, false, 100.1f, 0.01f);
    EXPECT_EQ(live(), 5);
    EXPECT_GT(side.shakeUntil, 100.1f);

    // The ghost holds for 0.35 s after the first loss, then falls at three times the gap, never slower than 0.55.
    EXPECT_FLOAT_EQ(side.ghostVal, 1);
    bar.Track(side, 0.8015f, false, 100.3f, 0.1f);
    EXPECT_FLOAT_EQ(side.ghostVal, 1);
    // At 100.4 the first loss is 0.4 s old but the second just 0.3 s, so the movement shows that a
    // further loss does not restart the hold.
    bar.Track(side, 0.8015f, false, 100.4f, 0.1f);
    // The gap is 0.1985 and three times that, 0.5955, exceeds the minimum speed, so the ghost
    // falls by 0.0596 to about 0.9404.
    EXPECT_NEAR(side.ghostVal, 1 - 0.1f * (1 - 0.8015f) * 3, 1e-4);
    bar.Track(side, 0.8015f, false, 100.5f, 0.1f);
    const float gap = side.ghostVal - 0.8015f;
    bar.Track(side, 0.8015f, false, 100.6f, 0.1f);
    // Now the gap is about 0.139 and three times that is 0.417, so the minimum of 0.55 decides and
    // the ghost falls by 0.055.
    EXPECT_NEAR(side.ghostVal, 0.8015f + gap - 0.1f * std::max(0.55f, gap * 3), 1e-4);
    bar.Track(side, 1, false, 100.7f, 0.1f);
    EXPECT_FLOAT_EQ(side.ghostVal, 1) << "a heal lifts the ghost with the bar";

    // A burst beyond the pool takes the oldest shards again.
    bar.Burst(side, 0, 1, false);
    bar.Burst(side, 0, 1, false);
    EXPECT_EQ(live(), ArenaTopHud::kShardPool);
}

TEST_F(ArenaBattleTest, TheOpponentWearsTheCostumeOfHisProfileAndEachModelIsMadeOnce) {
    const auto leave = [] {
        Finish(End::Loss);
        RunSeconds(UIArenaResult::kPendingSeconds + 1);
        Result().ManagerClosePopup();
        ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 20));
    };
    // The default model's listener, taken before the first battle, is the reference for telling
    // when the opponent is back in his default look.
    const Ref<AniEventListener> basic = Enemy().listener;
    auto plain = Opponent("PLAIN");
    Fight(plain);
    EXPECT_EQ(Enemy().listener, basic);
    EXPECT_FALSE(ArenaEnemyCostume::Made());
    leave();

    auto dressed = Opponent("DRESSED");
    dressed->xbase->Costume = kRanger;
    Fight(dressed);
    const Ref<Node> made = ArenaEnemyCostume::Made();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Name(), "ArenaEnemyCostume_" + std::to_string(kRanger));
    EXPECT_TRUE(made->ActiveSelf());
    // The two models replace each other: the default one is hidden but kept, since a later
    // opponent without a usable costume needs it again.
    EXPECT_FALSE(basic->node->ActiveSelf());
    EXPECT_EQ(Enemy().listener->node, made);
    // The new model's listener has to point at the opponent as well, or its animation events would
    // have no fighter to act on.
    EXPECT_EQ(Enemy().listener->m_Object, ArenaEnemyControl::Instance);
    leave();

    // The same costume again is the same model; an unknown one falls back to the default look.
    Fight(dressed);
    // The same node after a battle in between shows that the model was reused and not built again.
    EXPECT_EQ(ArenaEnemyCostume::Made(), made);
    leave();
    auto unknown = Opponent("UNKNOWN");
    unknown->xbase->Costume = 899999;
    Fight(unknown);
    EXPECT_EQ(Enemy().listener, basic);
    EXPECT_TRUE(basic->node->ActiveSelf());
    // Falling back hides the costume model, so the two do not stand in the same place.
    EXPECT_FALSE(made->ActiveSelf());
    leave();
    auto other = Opponent("OTHER");
    other->xbase->Costume = kPaladin;
    Fight(other);
    EXPECT_EQ(ArenaEnemyCostume::MadeKey(), std::to_string(kPaladin));
}

TEST_F(ArenaBattleTest, ABoardPictureIsReadOnceForEachRankerAndDrawnOnlyWhereHeStillIs) {
    const std::string me = SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    // The profile holds a different picture from the board's entry, so the drawn name tells which
    // source it came from.
    Cloud::Client().OperatorSetDocument("user_profiles/rival",
                                        Json::Parse(R"({"nickname": "Rival", "profileImage": "cha_img_002"})").value());
    const auto ranker = std::make_shared<RankerInfo>();
    ranker->uid = "rival";
    ranker->xbase->ProfileImage = "cha_img_001";
    const auto other = std::make_shared<RankerInfo>();
    other->uid = "npc_7";
    other->xbase->ProfileImage = "cha_img_003";

    const Ref<Node> cells = Node::Create("Cells");
    const Ref<Sprite> first = cells->AddChild<Sprite>("First");
    const Ref<Sprite> second = cells->AddChild<Sprite>("Second");
    const Ref<Sprite> side = cells->AddChild<Sprite>("Side");
    std::map<Sprite*, std::string> drawn;
    // Stands in for the real drawing and keeps the last image given to each cell, which is enough
    // to tell a late answer from an early one.
    const auto set = [&drawn](Ref<Sprite> picture, Ref<Sprite>, const std::string& image, const std::string&) {
        drawn[picture.Get()] = image;
    };
    ArenaRankThumb::Show(first, side, ranker, set);
    // Two cells ask for the same ranker while the first request is open. Requests are tracked by
    // uid, so both wait for one answer.
    ArenaRankThumb::Show(second, nullptr, ranker, set);
    EXPECT_EQ(drawn[first.Get()], "cha_img_001") << "the board's picture is drawn at once";
    EXPECT_TRUE(ArenaRankThumb::Pending("rival"));
    // The second cell is taken by an NPC before the answer, which is never read.
    ArenaRankThumb::Show(second, nullptr, other, set);
    EXPECT_FALSE(ArenaRankThumb::Pending("npc_7"));
    ASSERT_TRUE(RunUntil([] { return !ArenaRankThumb::Pending("rival"); }));
    EXPECT_EQ(drawn[first.Get()], "cha_img_002");
    // The answer for "rival" must not reach this cell, because it was given to another ranker in
    // the meantime.
    EXPECT_EQ(drawn[second.Get()], "cha_img_003");
    ASSERT_TRUE(ArenaRankThumb::Cached("rival") && ArenaRankThumb::Cached("rival")->hit);

    // Shown again, from the cache.
    ArenaRankThumb::Show(second, nullptr, ranker, set);
    // Nothing is pending after the call, so the picture drawn next has come from the cache.
    EXPECT_FALSE(ArenaRankThumb::Pending("rival"));
    EXPECT_EQ(drawn[second.Get()], "cha_img_002");

    // On server 2 the board names the player by his character's key: his own row shows him as he is now, unread.
    ServerContext::SetActiveForSwitch(me, ServerContext::S2);
    ASSERT_EQ(RankingManager::Instance->ScoreKey(), me + ServerContext::S2_SUFFIX);
    Account().CharacterProfileImage = "cha_img_004";
    const auto mine = std::make_shared<RankerInfo>();
    mine->uid = RankingManager::Instance->ScoreKey();
    mine->xbase->ProfileImage = "cha_img_001";
    ArenaRankThumb::Show(first, side, mine, set);
    EXPECT_EQ(drawn[first.Get()], "cha_img_004");
    EXPECT_FALSE(ArenaRankThumb::Pending(mine->uid));
}

TEST_F(ArenaBattleTest, TheBuffBarsShowEachCastersEffectsOnceAndClearWhenTheArenaIsLeft) {
    // Ten seconds and more round up to whole seconds, so 12.3 becomes 130 tenths. Below that,
    // times round up to tenths: 9.95 gives 100 and 0.04 gives 1, so an effect still running does
    // not read as zero.
    EXPECT_EQ(ArenaBuffBar::Tenths(12.3f), 130);
    EXPECT_EQ(ArenaBuffBar::Tenths(9.95f), 100);
    EXPECT_EQ(ArenaBuffBar::Tenths(0.04f), 1);
    // The dark brown is exchanged for a light tone, while the grey and the gold stay as they are.
    EXPECT_EQ(ArenaBuffBar::LightenDark("[442d15]a[-] [777777]b[-] [FFD27A]c[-]"),
              "[E8DCC4]a[-] [777777]b[-] [FFD27A]c[-]");

    Fight(Opponent("BUFF"));
    ArenaBuffBar& bar = *Ui().ArenaBarObj->Get<ArenaBuffBar>();
    EXPECT_EQ(bar.TimeText(130), "13s");
    EXPECT_EQ(bar.TimeText(1), "0.1s");
    const Tables::BuffData* row = nullptr;
    for (const Tables::BuffData& each : Tables::BuffData::data()) {
        const bool stunOnly = each.Buff_List.size() == 1 && each.Buff_List.front() == 202;
        // Picks a fitting row by its properties and not by key. More than 2 seconds of duration
        // leave time on the effect even when it is entered as one second old.
        if ((each.durationType == 2 || each.durationType == 3) && each.retentionTime > 2 && !stunOnly) {
            row = &each;
            break;
        }
    }
    ASSERT_TRUE(row);
    const auto cast = [row](float ran) {
        return std::make_shared<Buff::State>(Buff::State{
            .buffKey = row->key, .SenderKey = kCleave, .SenderObj = ArenaEnemyControl::Instance, .CurTime = ran});
    };
    // The opponent's one skill on the hero twice: one debuff, with the longer time left.
    Hero().BuffList[BUFF_STAT::ATTACK].push_back(cast(1));
    Hero().BuffList[BUFF_STAT::DEFENSE].push_back(cast(0));
    bar.Poll(1000);
    ASSERT_EQ(bar.Order(true).size(), 1U);
    const ArenaBuffBar::Entry& entry = **bar.Entries(true).Find(bar.Order(true).front());
    EXPECT_TRUE(entry.debuff);
    EXPECT_FLOAT_EQ(entry.remain, row->retentionTime);
    EXPECT_EQ(entry.buffKeys, std::vector<int>{row->key});
    // The debuff lies on the hero, so the opponent's side of the bar stays empty although he cast
    // it.
    EXPECT_TRUE(bar.Order(false).empty());

    // A tap opens its details, a second one closes them.
    ASSERT_FALSE(bar.my.slots.empty());
    bar.OnSlot(bar.my.slots.front(), true);
    EXPECT_EQ(bar.PopKey(), entry.key);
    EXPECT_TRUE(bar.popup->ActiveSelf());
    bar.OnSlot(bar.my.slots.front(), true);
    EXPECT_FALSE(bar.popup->ActiveSelf());

    // Leaving the arena before the end is shown takes the battle's icons and details away.
    bar.OnSlot(bar.my.slots.front(), true);
    Session().CurrentGameMode = GAME_MODE::NORMAL;
    // The next poll notices that the mode is no longer the arena and clears both the entries and
    // the open details, without the battle having ended.
    bar.Poll(1001);
    EXPECT_FALSE(bar.Live());
    EXPECT_TRUE(bar.Order(true).empty());
    EXPECT_FALSE(bar.popup->ActiveSelf());
    EXPECT_FALSE(bar.my.slots.front().go->ActiveSelf());
    // Puts the mode back and removes the effects added by hand, so that the teardown does not meet
    // this made-up state.
    Session().CurrentGameMode = GAME_MODE::ARENA;
    Hero().BuffList[BUFF_STAT::ATTACK].clear();
    Hero().BuffList[BUFF_STAT::DEFENSE].clear();
}

}  // namespace
}  // namespace vorlane
