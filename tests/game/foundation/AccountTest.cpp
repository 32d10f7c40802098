/*
 * Checks the rules that a loaded account follows during play: levels and time, balances and
 * pieces, items, arena records and mail, stages and timed windows, and the bonuses worked out from
 * tables. The fixture's tests start from a loaded account and often replace table rows, so that a
 * result can be worked out by hand. Several results are read back from files or preferences,
 * because the call itself has to store them. Tests that reach the hero, the session or the rest
 * popup must first spawn it and set its static Instance.
 */
#include <thread>

#include "SmallWorld.h"
#include "base/Json.h"
#include "engine/app/App.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/shop/MileageLogger.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/account/PlayTimer.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class AccountTest : public SmallWorldTest {
protected:
    AccountTest() { LoadAccount(); }

    // Adds rows at a fixed distance and keeps those already there: (2010105, 3, 5) puts 2010105,
    // 2010110 and 2010115.
    static void PutStages(int firstKey, int count, int step = 1) {
        for (int i = 0; i < count; ++i) Tables::Stage::data().Put(firstKey + i * step);
    }

    // Gives one offset for each bonus entry, so the length shows whether a recalculation replaced
    // an entry or added one. PlayerControl::Instance must be set.
    static std::vector<float> HeroBonuses(BUFF_STAT stat) {
        std::vector<float> values;
        for (const auto& bonus : PlayerControl::Instance->RetentionBuffList.ValueOr(stat))
            values.push_back(bonus.offset);
        return values;
    }

    // Bound before the constructor's body runs, so the tests rely on LoadAccount filling this same
    // object.
    AccountManager& account = Account();
};

// ---- Level, timer and rest ----

TEST_F(AccountTest, TheLevelFollowsExperienceUpToTheCap) {
    // The gains add up: 99 stays at level 1, 100 reaches 2, 299 stays at 2 and 300 reaches 3. The
    // last 5000 are dropped, so the total stays at 300.
    const std::pair<int, int> gainAndLevel[] = {{0, 1}, {99, 1}, {1, 2}, {199, 2}, {1, 3}, {5000, 3}};
    for (const auto& [gain, level] : gainAndLevel) {
        account.AddExp(gain);
        EXPECT_EQ(account.GetPlayerLevel(), level) << account.Exp;
    }
    EXPECT_EQ(account.Exp, 300U);

    SetTable("Exp", R"({"1": {"NeedExp": 0}, "3": {"NeedExp": 400}, "4": {"NeedExp": 500}})");
    // 300 lies below the 400 of row 3, so the level is 2 although there is no row 2.
    EXPECT_EQ(account.GetPlayerLevel(), 2) << "a gap in the table";

    // The same experience over rows set anew, of the same count, and new experience set without a gain.
    SetTable("Exp", R"({"1": {"NeedExp": 0}, "2": {"NeedExp": 250}, "3": {"NeedExp": 300}})");
    EXPECT_EQ(account.GetPlayerLevel(), 3);
    // Set directly, without AddExp, so a level remembered from the last gain would still say 3.
    // 260 passes 250 but not 300.
    account.Exp = 260;
    EXPECT_EQ(account.GetPlayerLevel(), 2);
}

TEST_F(AccountTest, PlayTimeIsStoredEveryMinuteAndOnPause) {
    const DateTime start = account.ServerTime();
    account.StartTimer();
    RunSeconds(59.5);
    EXPECT_EQ(Preferences::GetInt("playTime"), 0);
    EXPECT_EQ(RoundToInt((account.ServerTime() - start).TotalSeconds()), 59);
    // 70.5 seconds have run by now. The full minute was stored at 60, and the pause below adds the
    // 10 whole seconds since.
    RunSeconds(11);
    EXPECT_EQ(Preferences::GetInt("playTime"), 60);
    App::SetPaused(true);
    EXPECT_EQ(Preferences::GetInt("playTime"), 70);
}

TEST(PlayTimerTest, TicksOnItsOwnThreadOnTheRealClock) {
    // Declared before the timer, so it is destroyed after it and the callback cannot touch a dead
    // flag. The flag is set before the notify, because a woken waiter checks the value again.
    std::atomic<bool> ticked = false;
    const PlayTimer timer([&ticked] {
        ticked = true;
        ticked.notify_one();
    });
    ticked.wait(false);
}

TEST_F(AccountTest, AResumeAddsTheAbsenceToUnclaimedRest) {
    Utility::nowScene = SCENE::INGAME;
    const Ref<UIRestReward> popup = UIRestReward::Instance = Spawn<UIRestReward>();
    // The clock has to move between the pause and the resume, since the absence is measured across
    // the two.
    const auto sleepFor = [this](TimeSpan span) {
        App::SetPaused(true);
        clock.Advance(span);
        App::SetPaused(false);
    };

    popup->totalMin = 5;
    sleepFor(TimeSpan(0, 0, 30));
    EXPECT_EQ(popup->totalMin, 5);
    EXPECT_FALSE(popup->isInitOpenPopup);

    // 5 unclaimed minutes and 120 away make 125. The nine hours further down would bring that to
    // 665, which is held to 480.
    sleepFor(TimeSpan(2, 0, 0));
    EXPECT_EQ(popup->totalMin, 125);
    EXPECT_EQ(Preferences::GetInt("Local_RestPendingMin"), 125);
    EXPECT_TRUE(popup->isInitOpenPopup);
    EXPECT_EQ(account.pauseTime, 0);

    sleepFor(TimeSpan(9, 0, 0));
    EXPECT_EQ(popup->totalMin, 480);
}

// ---- Holdings ----

TEST_F(AccountTest, BalancesNeitherGoBelowZeroNorWrap) {
    // The balances themselves are tested here, with no action around them.
    const SaveTransaction::Outside setup("test setup");
    for (const int key : {1, 2, 3, 4, 6, 7, 8}) {
        account.AddGoods(key, 300);
        account.AddGoods(key, -120);
        EXPECT_EQ(account.GoodsBalance(key), 180U) << key;
        account.AddGoods(key, -500);
        EXPECT_EQ(account.GoodsBalance(key), 0U) << key;

        // Two additions to zero reach 2^64 - 2, just below the unsigned maximum, so it takes the
        // third to show that the unsigned balance stops there. The others stop at the signed
        // maximum.
        for (int i = 0; i < 3; ++i) account.AddGoods(key, INT64_MAX);
        EXPECT_EQ(account.GoodsBalance(key), key == 1 ? UINT64_MAX : INT64_MAX) << key;
    }
    // Matches the two spends as asked, 120 + 500, and not the 300 that left the balance.
    EXPECT_EQ(Preferences::GetInt("gem"), 620);
    account.AddGoods(GOODS_TYPE::ARENACOIN, 10);
    EXPECT_EQ(account.GoodsBalance(5), 0U);
}

TEST_F(AccountTest, AGainThatADebtTakesIsHeardAsWhatReachedTheBalance) {
    // The debt's filter runs before the balance moves, so the ledger logs only what was left of the gain.
    ASSERT_TRUE(ClawbackDebt::SetAll({{"g8", 30}}));
    AsSetup([&] {
        account.AddGoods(GOODS_TYPE::MILEAGE, 50);
        account.AddGoods(GOODS_TYPE::MILEAGE, 10);
    });
    // Of the gain of 50, 30 go to the debt and 20 arrive. The next 10 find no debt and arrive
    // whole.
    EXPECT_EQ(account.Mileage, 30);
    EXPECT_EQ(ClawbackDebt::Get("g8"), 0);

    const Json ledger = *Json::Parse(*Files::Read(MileageLogger::LocalPath()));
    ASSERT_EQ(ledger["list"].Size(), 2U);
    const Json& first = ledger["list"][0];
    EXPECT_EQ(first["d"].AsInt64(), 20);
    EXPECT_EQ(first["b"].AsInt64(), 0);
    EXPECT_EQ(first["a"].AsInt64(), 20);
    EXPECT_EQ(ledger["list"][1]["a"].AsInt64(), 30);
}

TEST_F(AccountTest, PiecesCompleteACompanionOnce) {
    AccountManager::BeginAcquireCapture();
    account.AddCharacterPiece(kArcher, 29);
    EXPECT_EQ(account.GetMerInfo(kArcher), nullptr);
    // 29 + 37 make 66. The companion costs 30, and the 36 left stay as pieces although they would
    // cover a second one; the last piece makes 37.
    account.AddCharacterPiece(kArcher, 37);
    account.AddCharacterPiece(kArcher, 1);

    EXPECT_EQ(account.GetMerInfo(kArcher)->Level, 1);
    EXPECT_EQ(account.GetMerInfo(kArcher)->PieceCount, 37);
    EXPECT_THAT(AccountManager::LastAutoAcquired, ElementsAre(kArcher));
}

TEST_F(AccountTest, SparePiecesOfTheFullyAwakenedStandInForUniversalOnes) {
    account.AddPiece(Tables::Piece::Get(410003), 4, false);
    account.AddMercenary(kArcher, 9, false);
    EXPECT_EQ(account.GetAggregatePieceCount(410003), 4);

    // The companion used one of the nine copies, so eight are spare. They count only from full
    // awakening on: 4 + 8 = 12. Asking for 13 must take nothing; asking for 10 takes the 4
    // universal pieces first and then 6 spare ones, leaving 2.
    account.GetMerInfo(kArcher)->AwakenCount = AccountManager::AWAKEN_MAX;
    EXPECT_FALSE(account.ConsumeAggregatePieces(410003, 13));
    EXPECT_TRUE(account.ConsumeAggregatePieces(410003, 10));
    EXPECT_EQ(account.PieceList.at(0)->Count, 0);
    EXPECT_EQ(account.GetMerInfo(kArcher)->PieceCount, 2);
}

TEST_F(AccountTest, WithdrawingPiecesNamesWhatIsMissing) {
    std::string reason;
    // WithdrawPartyPiece returns the number withdrawn, and 0 with a reason when it refuses. The
    // cases below run in the order unknown key, not owned, not fully awakened, wrong amount, and
    // no piece defined for the target.
    const auto refusal = [&](int key, int count) {
        return account.WithdrawPartyPiece(key, count, reason) ? "" : reason;
    };
    EXPECT_EQ(refusal(999, 1), "대상 없음");
    EXPECT_EQ(refusal(kMeteor, 1), "미보유");
    account.AddSkill(Tables::Skill::Get(kMeteor), 6, false);
    EXPECT_EQ(refusal(kMeteor, 1), "각성 미완주");
    account.GetSkillInfo(kMeteor)->AwakenCount = 1;
    EXPECT_EQ(refusal(kMeteor, 6), "수량 오류");
    account.AddPet(kWolf, 2, false);
    account.GetPetInfo(kWolf)->AwakenCount = 9;
    EXPECT_EQ(refusal(kWolf, 1), "조각 정의 없음");

    // Six copies were added and one became the skill, so five can go. Success also clears the
    // reason left by the refusal before it.
    EXPECT_EQ(account.WithdrawPartyPiece(kMeteor, 5, reason), 5);
    EXPECT_THAT(reason, IsEmpty());
    EXPECT_THAT(FileText("pieces.json"), HasSubstr(R"("PieceKey":430005,"Count":5)"));
}

TEST_F(AccountTest, ADungeonTicketTakesOverItsPlaceholder) {
    for (const int key : {3002, 3009}) {
        Tables::Ticket& row = Tables::Ticket::data().Put(key);
        row.TicketType = ToInt(TICKET_TYPE::DUNGEON);
        account.AddTicket(&row, 2);
    }
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON, 1).TicketKey, 3002);
    EXPECT_EQ(Ticket(TICKET_TYPE::DUNGEON, 2).TicketKey, 3009);
    EXPECT_EQ(account.GetTicketCount(1, -1), 0);
}

TEST_F(AccountTest, SummonLevelsAndCraftPoolsComeFromTheTables) {
    SetTable("InGamePrice", R"({"PetGachaLvCost_1": {"demandExpQty": 10}, "PetGachaLvCost_2": {"demandExpQty": 20},
                                "PetGachaLvCost_3": {"demandExpQty": 30}})");
    account.SummonCountList.at(6) = 35;
    // The costs add up to 10, 30 and 60, so 35 reaches level 2. Compared one by one, all three
    // costs would be covered.
    EXPECT_EQ(account.GetSummonLevel(SUMMON_TYPE_RENEWAL::PET), 2);

    EXPECT_THAT(AccountManager::GetCraftResultPool(1, 3), ElementsAre(kArcher));
    EXPECT_THAT(AccountManager::GetCraftResultPool(2, 3), ElementsAre(kWolf));
    EXPECT_THAT(AccountManager::GetCraftResultPool(3, 5), ElementsAre(kMeteor));
    EXPECT_THAT(AccountManager::GetCraftResultPool(0, 3), IsEmpty());
}

TEST_F(AccountTest, ItemsGetTheSlotsThatTheirEnhancementOpens) {
    for (const int slot : {3, 4, 5, 15}) {
        Tables::Define::data().Put("Item_Component_Release_Need_Level_" + std::to_string(slot)).value = slot;
    }
    Tables::Item& row = *Tables::Item::Get(kSword);
    row.OptionCount = 4;
    const auto item = GiveItem(kSword, 1);
    const auto lineKeys = [&] {
        AccountManager::EnsureEquipAbilities(item);
        std::vector<int> keys;
        for (const OptionData& line : item->OptionList) keys.push_back(line.OptionKey);
        return keys;
    };

    // Slots count from 0 and the first three need no enhancement. At 15 all the needs set above
    // are met, yet OptionCount keeps the list at four lines. At 0 the fourth line stays in the
    // list but is locked, shown as -1.
    item->EnhanceCount = 15;
    EXPECT_THAT(lineKeys(), ElementsAre(0, 0, 0, 0));
    item->EnhanceCount = 0;
    EXPECT_THAT(lineKeys(), ElementsAre(0, 0, 0, -1));
    row.ItemType = ToInt(ITEM_TYPE::WING);
    // A wing has its fourth line open without any enhancement.
    EXPECT_THAT(lineKeys(), ElementsAre(0, 0, 0, 0));
    EXPECT_THAT(item->AbilityList, ElementsAre(1));
}

TEST_F(AccountTest, CombiningTurnsFiveCopiesIntoOneOfTheNextGrade) {
    SetTable("Item", R"({"10001": {"ItemType": 1, "Job": 1, "ItemGrade": 1, "Quality_Grade": 1},
                         "10002": {"ItemType": 1, "Job": 1, "ItemGrade": 1, "Quality_Grade": 2},
                         "10011": {"ItemType": 1, "Job": 1, "ItemGrade": 2, "Quality_Grade": 1},
                         "10016": {"ItemType": 1, "Job": 1, "ItemGrade": 2, "Quality_Grade": 6, "Ability": [1]}})");
    LocalDataManager::CombineResults results;
    const auto keep = [&results](const auto& produced) { results = produced; };
    const auto swords = GiveItem(10001, 14);
    GiveItem(10002, 5);

    Tables::Define::data().Put("Combine_Quality_Grade_6").value = 99;
    // The quality weights must add up to 100. At 99 the call logs an error and uses up no items.
    Store().CombiningEquipItem(1, 0, keep);
    EXPECT_EQ(swords->Count, 14);
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre(HasSubstr("(합계 99/100)")));

    Tables::Define::Get("Combine_Quality_Grade_6")->value = 100;
    // 14 copies make two items and leave 4, and the 5 of the other quality make a third. With all
    // the weight on quality 6, the three become one stack of 10016, and the emptied stack of 10002
    // leaves the list.
    Store().CombiningEquipItem(1, 0, keep);
    ASSERT_THAT(results, SizeIs(1));
    EXPECT_EQ(results[0]->Count, 3);
    EXPECT_EQ(swords->Count, 4);
    ASSERT_THAT(account.ItemList, SizeIs(2));
    EXPECT_THAT(account.ItemList[1]->AbilityList, ElementsAre(1));
    EXPECT_THAT(FileText("items.json"), HasSubstr(R"("ItemKey":10016,"Count":3)"));

    // With no higher grade, the quality is drawn again, until it is the best.
    GiveItem(10011, 10);
    // No item of grade 3 exists, so ten copies become two of 10016 in the same grade, and 3 + 2 =
    // 5.
    Store().CombiningEquipItemSingle(10011, keep);
    EXPECT_EQ(account.ItemList[1]->Count, 5);
    // The callback has to run with an empty list here, or results would still hold the previous
    // outcome.
    Store().CombiningEquipItemSingle(10016, keep);
    EXPECT_THAT(results, IsEmpty());
}

// ---- Arena and mail ----

TEST_F(AccountTest, SeasonsCompareAsNumbers) {
    // As plain text, "2024W10" would sort before "2024W9".
    EXPECT_TRUE(AccountManager::IsEarlierArenaSeason("2024W9", "2024W10"));
    EXPECT_TRUE(AccountManager::IsEarlierArenaSeason("2024W52", "2025W1"));
    for (const char* text : {"2025W1", "W10", "2024W", "2024-10"}) {
        EXPECT_FALSE(AccountManager::IsEarlierArenaSeason(text, "2025W1")) << text;
    }
}

// The list runs from newest to oldest, so the 21st record pushes out season 1 and season 2 becomes
// the last.
TEST_F(AccountTest, TheBattleLogKeepsTheNewestTwentyAndCompletesDefences) {
    for (int season = 1; season <= 21; ++season) {
        clock.AdvanceSeconds(1);
        account.AddArenaRecord(true, season);
    }
    EXPECT_EQ(AccountManager::LoadArenaRecords().back()->seasonNum, 2);

    const auto defense = std::make_shared<ArenaBattleRecord>();
    defense->isDefense = true;
    defense->recId = "r1";
    defense->atMs = Clock::UnixMs() + 1;
    EXPECT_TRUE(AccountManager::MergeDefenseRecords({defense}));
    EXPECT_FALSE(AccountManager::MergeDefenseRecords({defense}));
    AccountManager::SaveArenaRecordAttacker("r1", "rival", "{}");
    EXPECT_EQ(AccountManager::LoadArenaRecords().front()->enemyJson, "{}");

    defense->enemyUid = "another";
    // Merging an unchanged record reports false. A record with the same id but another enemy
    // replaces it and drops the saved enemy data.
    EXPECT_TRUE(AccountManager::MergeDefenseRecords({defense}));
    EXPECT_THAT(AccountManager::LoadArenaRecords().front()->enemyJson, IsEmpty());
    EXPECT_THAT(AccountManager::LoadArenaRecords(), SizeIs(20));
}

TEST_F(AccountTest, AMailIdGrantsOnceAndMadeUpIdsDiffer) {
    // The repeated id is ignored, while each empty id gets a new one, so four calls leave three
    // mails.
    for (const char* id : {"gift", "gift", "", ""}) account.AddLocalRewardMail(id, "Gift", {2}, {10});
    ASSERT_THAT(account.MailList, SizeIs(3));
    EXPECT_NE(account.MailList[0]->_id, account.MailList[1]->_id);
}

// ---- Stages, boss window and fever ----

TEST_F(AccountTest, OldStageKeysMapOntoTheCurrentTable) {
    PutStages(2010105, 3, 5);
    PutStages(4010101, 250);
    PutStages(5010101, 500);
    // 0 stays 0. A key past its world's last row falls back to that row, and a world without rows
    // to the last stage before it. In the 401 and 501 worlds the position is divided by four:
    // 4010800 is position 700, which gives 175 and so 4010275. 5012500 would give 600 and stops at
    // the 500th row.
    const std::pair<int, int> cases[] = {{0, 0},
                                         {1, 1010101},
                                         {1010150, 1010103},
                                         {2010101, 2010105},
                                         {2010112, 2010110},
                                         {3010101, 2010115},
                                         {4010800, 4010275},
                                         {5011100, 5010350},
                                         {5012500, 5010600}};
    for (const auto& [stored, migrated] : cases) EXPECT_EQ(AccountManager::MigrateStageKey(stored), migrated) << stored;
}

TEST_F(AccountTest, StagesFollowTheTableUpToTheLastOpenWorld) {
    PutStages(7410101, 1);
    PutStages(8010101, 1);
    // The step crosses the gap between worlds, but 7410101 is the end although the table has a
    // later row.
    EXPECT_EQ(AccountManager::GetNextStageOf(1010103), 7410101);
    EXPECT_EQ(AccountManager::GetNextStageOf(7410101), 7410101);
    EXPECT_EQ(account.GetNextStage(), 1010102);
    EXPECT_EQ(account.GetPrevStage(), 1010101);
    account.GameStage = 7410101;
    EXPECT_EQ(account.GetPrevStage(), 1010103);
}

TEST_F(AccountTest, TheBossWindowRunsOutAndCannotBeStretchedByTheClock) {
    SetTable("Define", R"({"Boss_FarmWindow_Cost_1": {"value": 10}, "Boss_FarmWindow_Cost_3": {"value": 30}})");
    for (int i = 0; i < 4; ++i) account.OpenBossFarmWindow(300, 2.5F);
    // Four windows were opened, and the cost stays at the highest one defined.
    EXPECT_EQ(account.BossFarmWindowNextCost(), 30);

    clock.SetUtcNow(Clock::UtcNow().AddHours(-3));
    // Setting the clock back three hours must not add them to the 300 seconds left.
    EXPECT_EQ(account.BossFarmWindowRemainSeconds(), 300);
    EXPECT_EQ(account.BossFarmWindowRewardMul(), 2.5F);
    Preferences::SetString(AccountManager::BOSS_WINDOW_META, "1|300|4");
    EXPECT_EQ(account.BossFarmWindowRewardMul(), 1);

    clock.AdvanceSeconds(300);
    EXPECT_FALSE(account.IsBossFarmWindowActive());
    PassTime(TimeSpan::FromDays(1));
    EXPECT_EQ(account.BossFarmWindowNextCost(), 10);
}

TEST_F(AccountTest, AFullGaugeStartsTheFeverOnce) {
    const Ref<GameManager> session = GameManager::Instance = Spawn<GameManager>();
    session->MaxFever = 100;
    session->m_gameSpeed = 2.9F;
    account.AddFever(99);
    EXPECT_FALSE(session->isFever);

    account.AddFever(5);
    // The fever is already running, so this must change nothing. A second start would multiply the
    // speed by 1.5 again, past 4.35, and keep 4.35 as the speed to return to.
    account.AddFever(100);
    EXPECT_TRUE(session->isFever);
    EXPECT_EQ(account.Fever, 100);
    EXPECT_EQ(account.PurifiedStone, 40);
    EXPECT_FLOAT_EQ(session->m_gameSpeed, 4.35F);
    EXPECT_EQ(session->baseGameSpeedBeforeFever, 2.9F);
}

// ---- Bonuses and coefficients ----

TEST_F(AccountTest, HoldingBonusesAreReplacedWhileCollectionBonusesAddUp) {
    SetTable("BuffData", R"({"1": {"referenceStat": [1], "coefficientMax": [10], "valueType": 1, "AddCoefficient": [2],
                                   "AwakeningCoefficient": [3]},
                             "2": {"referenceStat": [2], "coefficientMax": [7], "AddcoefficientValue": [1]}})");
    SetTable("Collection_title", R"({"1": {"Title_Retained_status": [2]}, "2": {"Title_Retained_status": [2]},
                                     "3": {"Title_Retained_status": [2]}})");
    SetTable("Collection_Enhance", R"({"9": {"Retained_Enhance_Status": [2]}})");
    PlayerControl::Instance = Spawn<PlayerControl>();

    Tables::Skill::Get(kSlash)->Retenion_Effect_Index = 1;
    account.GetSkillInfo(kSlash)->AwakenCount = 2;
    for (const int level : {5, 6}) {
        account.GetSkillInfo(kSlash)->level = level;
        account.CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::SKILL, false);
    }
    // 10 + 2 x 6 levels + 3 x 2 awakenings = 28. The 26 from level 5 was replaced.
    EXPECT_THAT(HeroBonuses(BUFF_STAT::ATTACK), ElementsAre(28));

    for (const int key : {1, 2, 3})
        AppendRecord(account.collectionTitleList, &CollectionData::tbKey, key)->slotSate = 1;
    account.collectionTitleList[2]->slotSate = 0;
    account.CalculateCollectionRetentionOption(COLLECTION_TYPE::TITLE, {1, 2, 3}, false);
    for (const int enhancements : {1, 4}) {
        account.SyncCollectionEnhanceData(9, 1, 1, enhancements, false);
        account.CalculateCollectionRetentionOption(COLLECTION_TYPE::ENHANCEMENT, {9}, false);
    }
    // Two active titles give 7 + 7 = 14; the third is switched off. The enhancement gives 7 + 1 x
    // 4 = 11 in an entry of its own, and its earlier 8 is gone.
    EXPECT_THAT(HeroBonuses(BUFF_STAT::DEFENSE), ElementsAre(14, 11));
}

TEST_F(AccountTest, BuffsGrowByTheirKind) {
    *account.GetSkillInfo(kSlash) = {.key = kSlash, .level = 3, .AwakenCount = 1, .isGet = true};
    Tables::BuffData buff;
    buff.referenceStat = buff.targetStat = {1, 2};
    buff.coefficientMax = {100, 20};
    buff.AddCoefficient = {0.1F};
    buff.AwakeningCoefficient = {10, 5};
    buff.AddcoefficientValue = {3};
    buff.AwakeningcoefficientValue = {4};

    // 100 + 3 x 3 levels + 4 x 1 awakening = 113.
    EXPECT_FLOAT_EQ(account.GetBuffCoefficient(&buff, 0, kSlash, false, true), 113);
    buff.valueType = 1;
    // Here the first level adds nothing: 100 + 0.1 x 2 + 10 = 110.2, shown times 100. The second
    // stat has no step of its own and uses the first one: 20 + 0.2 + 5 = 25.2.
    EXPECT_EQ(account.MultiStatBuffText("{0}% {1}%", &buff, kSlash), "11,020% 2,520%");
    // A template with fewer places than the buff has stats gives an empty text.
    EXPECT_EQ(account.MultiStatBuffText("{0}%", &buff, kSlash), "");
    buff.durationType = ToInt(BUFF_DURATIONTYPE::TICK);
    // A tick buff compounds its growth, so it exceeds the 110.2 of the plain sum.
    EXPECT_FLOAT_EQ(account.GetBuffCoefficient(&buff, 0, kSlash), 133.1F);
    EXPECT_EQ(AccountManager::ReturnValue(100, 0.1F, -2), 100);
}

}  // namespace
}  // namespace vorlane
