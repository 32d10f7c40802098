#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "base/Format.h"
#include "base/Json.h"
#include "engine/Missing.h"
#include "engine/Time.h"
#include "game/app/services/FirebaseManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/FirstDays.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/ExpCoupon.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiModeHudButton.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/modes/market/UIShop.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIArenaResult.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

/// A signed-in player past the guide, hunting on the first stages, with automated play's runner made.
class AiRoutineTest : public BareBattleTest {
protected:
    void Start() {
        PassGuide();
        uid = SignInAsGuest();
    }
    void Enter() {
        EnterBattle();
        FinishSetUp();
        Settle();
        AiDailyMode::Ensure();
    }
    static AiDailyMode& Runner() { return *AiDailyMode::_inst; }
    static void Post(const std::string& path, const std::string& json) {
        Cloud::Client().OperatorSet(path, Json::Parse(json).value());
    }
    void PlayPreparedAccount(const std::vector<std::string>& tasks, const std::vector<std::string>& expected);
    static bool Logged(std::string_view start) {
        return std::ranges::any_of(Runner()._log, [&](const std::string& line) { return line.starts_with(start); });
    }
    std::string uid;
};

// The game prompts a timed offer by itself once the screen is free, and it stays until it is answered: the mode
// neither waits on it for as long as the player is away nor buys anything, and closes it with the windows that the
// game opened.
TEST_F(AiRoutineTest, ATimedOfferThatTheGameOpenedHoldsNothingBackAndIsClosedUnbought) {
    Start();
    Enter();
    ASSERT_TRUE(RunUntil([] { return TimedOfferPopup::Instance->IsOpen(); }, 60)) << "the game's own prompt";
    RunSeconds(AiDailyMode::INPUT_QUIET_SECONDS + 1);
    EXPECT_TRUE(AiDailyMode::AnyAutoPopupOpen());

    const TimedOffers::Offer* offer = TimedOfferPopup::Instance->Offer();
    ASSERT_TRUE(offer);
    AiDailyMode::Run();
    ASSERT_TRUE(RunUntil([] { return !TimedOfferPopup::Instance->IsOpen(); }, 120)) << AiDailyMode::WaitReason;
    EXPECT_TRUE(RunUntil([] { return AiDailyMode::Running; }, 60)) << "the mode goes on with its work";
    EXPECT_TRUE(TimedOffers::IsActive(offer)) << "still on offer, unbought";
    TakeLoggedErrors();
}

// Work that a task could not do must not count as pending, or it backs off all day, every day: the day's boss
// tickets before any boss is beaten, the rift's raid tickets while the guide has not yet unlocked it.
TEST_F(AiRoutineTest, TicketsThatNothingCanUseLeaveTheirTaskWithNothingToDo) {
    Start();
    Post("config/crystal", R"({"enabled": true})");
    Enter();
    ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled && UICrystal::Instance; }, 30));
    ASSERT_GT(Account().GetTicketCount(ToInt(TICKET_TYPE::BOSS), 0), 0) << "the day's boss tickets";
    ASSERT_TRUE(UIBoss::ClearedBossSet().empty());
    EXPECT_FALSE(AiDailyMode::BossPending()) << "no floor cleared: nothing to sweep";
    UIBoss::MarkBossCleared(5001);
    EXPECT_TRUE(AiDailyMode::BossPending());

    // The test clock stands at 21:00 in UTC+9, in the raid's hours, and the week's raid tickets are given.
    ASSERT_EQ(CrystalManager::Instance()->CurrentPhase, CrystalManager::Phase::Boss);
    ASSERT_GT(CrystalManager::Instance()->TicketCount(TICKET_TYPE::CRYSTAL_RAID), 0);
    EXPECT_TRUE(AiDailyMode::CrystalPending());
    auto& gate = *Tables::Manager::Get(ContentUnlocks::CRYSTAL);
    const auto [quest, stage] = std::pair(gate.NeedGuideQuest, gate.NeedStage);
    gate.NeedGuideQuest = 200;
    gate.NeedStage = 0;
    Account().isFinishGuideMission = false;
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{30, 0, 0})};
    ASSERT_FALSE(ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL));
    EXPECT_FALSE(AiDailyMode::CrystalPending()) << "a locked rift's button only tells what opens it";
    gate.NeedGuideQuest = quest;
    gate.NeedStage = stage;
    TakeLoggedErrors();
}

// A prepared account: every content open and something to do in each (mail, a spend tier, an operator's picture
// banner, collections and summon levels reached, market boxes, rest minutes, expeditions, S-ranked dungeon floors,
// cleared bosses, a guild whose boss was fought once, arena rivals, the rift's raid tickets, a reward box, a complete
// guide quest, a place on the power board that pays). With the mode on, each task of the part's does its work through
// its own screen, one after another, and the mode buys nothing. The day's work list is played in three parts, each on
// an account prepared alike, with the closing of the windows that the game opens in each.
void AiRoutineTest::PlayPreparedAccount(const std::vector<std::string>& tasks,
                                        const std::vector<std::string>& expected) {
    const auto runs = [&](std::string_view task) { return std::ranges::find(tasks, task) != tasks.end(); };
    Start();
    AccountManager& account = Account();
    account.Dia = 1'000'000;
    account.Gold = 1'000'000'000;
    account.AddLocalRewardMail("ai_routine", "UI_AI_OPT_TITLE", {1}, {500});
    account.accessTime = 24 * 60;
    if (account.SummonCountList.empty()) account.SummonCountList.resize(3);
    account.SummonCountList[0] = 100'000;
    account.DungeonSRankList = {1, 1, 1, 1};
    for (const int key : {101001, 101002, 101003, 102001}) account.AddMercenary(key, 1, false);
    account.SetBestStage(Tables::Collection_title::Get(1)->Title_unlock_Value);
    Post("config/spendRewards/events/e",
         R"({"name": {"en": "Winter", "ko": "겨울"}, "tiers": [{"krw": 10, "items": [{"key": 2, "count": 100}]}]})");
    Post("payments/" + uid + "/t", R"({"krw": 10, "at": 5})");
    // The save that the server last accepted, which holds what the boards are sent: this test uploads none.
    Post("saves/" + uid + "/summary", R"("{\"power\": 1000000000000, \"level\": 1000, \"bestStage\": 99999999}")");
    Post("event_popups/ai", R"({"active": true, "id": "ai", "order": 1, "mode": "image",
        "imageRes": "MiniGame/homerun/clay.png", "title": {"en": "Winter"}, "body": {"en": "A new event"}})");
    Post("config/crystal", R"({"enabled": true})");
    Enter();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }, 60));
    FirstDays::D().guildPrompted = true;
    account.SpinRouletteCount = UIRoultteGame::CostumeBoxNeed() * 2;

    GuildManager::Instance();
    ASSERT_TRUE(RunUntil([] { return GuildManager::Instance()->ConfigLoaded; }, 90));
    std::optional<std::string> founded;
    GuildManager::Instance()->Create("Autumn", "", false, 0, [&](const std::string& word) { founded = word; });
    ASSERT_TRUE(RunUntil([&] { return founded.has_value(); }, 60));
    ASSERT_EQ(*founded, "ok");
    // The boss fought once by the player: its sweep repeats that battle's damage for the tries left.
    std::optional<std::string> entered;
    GuildManager::Instance()->BossEnter([&](const std::string& word) { entered = word; });
    ASSERT_TRUE(RunUntil([&] { return entered.has_value(); }, 60));
    ASSERT_EQ(*entered, "ok");
    ASSERT_TRUE(RunUntil([] { return GuildManager::Instance()->BossLastDmg > 0 && AiDailyMode::IsNormal(); }, 300));
    ASSERT_GT(GuildManager::Instance()->BossLeft, 0);
    // The battle's end shows the guild again with the battle's report over it, both of which the player closes.
    ASSERT_TRUE(RunUntil([] { return UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen(); }, 30))
        << "the battle's report";
    Ui().ClosePopup(UIChoicePopup::Instance);
    if (UIGuild::Instance && UIGuild::Instance->IsOpen()) Ui().ClosePopup(UIGuild::Instance);
    // Minutes of rest that the rest popup holds and has not shown yet.
    UIRestReward::Instance->totalMin = 60;
    UIRestReward::Instance->isGetReward = false;
    // The first boss's first two floors cleared, not its third: the highest cleared is the one swept.
    UIBoss::MarkBossCleared(5001);
    UIBoss::MarkBossCleared(5002);
    int guideQuest = 0;
    for (const auto& row : Tables::GuideQuest::data()) guideQuest = std::max(guideQuest, row.key);
    account.GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{guideQuest - 1, 1'000'000, 0})};
    account.isFinishGuideMission = false;
    UIGuideMisstion::Instance->index = 0;
    UIGuideMisstion::Instance->SetQuest();
    ASSERT_TRUE(UIGuideMisstion::Instance->isComplete);
    // The test clock stands in the raid's hours of the rift, with the week's tickets given.
    ASSERT_TRUE(RunUntil([] { return CrystalManager::CrystalEnabled; }, 30));
    ASSERT_GT(CrystalManager::Instance()->TicketCount(TICKET_TYPE::CRYSTAL_RAID), 0);
    // A reward box in the bag, which marks the bag's button as a grant does.
    const Tables::UseItem* box = nullptr;
    for (const auto& row : Tables::UseItem::data()) {
        if (row.UseItemBoxType != 2 && UIInventory::IsBoxGradeOpen(&row)) {
            box = &row;
            break;
        }
    }
    ASSERT_TRUE(box);
    AsSetup([&] { GameManager::GetReward({box->key}, {1}, "test"); });
    const auto boxesHeld = [&] {
        int held = 0;
        for (const auto& item : account.UseItemList) held += item && item->UseItemKey == box->key ? item->Count : 0;
        return held;
    };
    int boxesBefore = boxesHeld();
    ASSERT_EQ(boxesBefore, 1);
    bool boxesOpened = false;
    RunSeconds(3);

    std::erase_if(Runner()._work,
                  [&](const AiDailyMode::Work& item) { return item.name != "창 정리" && !runs(item.name); });
    ASSERT_EQ(Runner()._work.size(), tasks.size() + 1) << "every task of the part is on the work list";

    // Watched frame by frame: diamonds never fall, and the first rival challenged is the lowest-scored one listed
    // below the player's own score.
    std::int64_t diamonds = account.Dia;
    bool spent = false;
    std::string challenged, lowest;
    AiDailyMode::Run();
    const auto allDone = [&] {
        spent = spent || account.Dia < diamonds;
        boxesOpened = boxesOpened || boxesHeld() < boxesBefore;
        boxesBefore = boxesHeld();
        diamonds = account.Dia;
        if (challenged.empty() && AiTapper::LastPath.starts_with("ChallengeOpponent(")) {
            challenged = AiTapper::LastPath;
            std::int64_t best = std::numeric_limits<std::int64_t>::max();
            for (const auto& rival : UIArena::Instance->OtherRankerData) {
                if (!rival || rival->score >= account.ArenaScore || rival->score >= best || !rival->xbase) continue;
                best = rival->score;
                lowest = Concat("ChallengeOpponent(", rival->xbase->NickName, " ", rival->score, ")");
            }
        }
        return std::ranges::all_of(expected, [](const std::string& line) { return Logged(line); });
    };
    RunUntil(allDone, 3600);
    std::string work;
    for (const AiDailyMode::Work& item : Runner()._work) work += Concat(item.name, ": ", item.failures, " failures; ");
    for (const Ref<UIPopup>& popup : Ui().PopupList) work += Concat(popup ? popup->ClassName() : "none", " open; ");
    for (const std::string& line : expected) {
        EXPECT_TRUE(Logged(line)) << line << " not done; " << work << AiDailyMode::WaitReason;
    }
    EXPECT_FALSE(spent) << "no diamond spent";
    EXPECT_FALSE(account.IsBuyDeleteAdv);
    if (runs("투기장")) {
        EXPECT_EQ(challenged, lowest);
        EXPECT_FALSE(challenged.empty());
    }
    if (runs("보상 상자")) EXPECT_TRUE(boxesOpened) << "the bag's boxes were opened";
    if (runs("가이드 보상"))
        EXPECT_FALSE(UIGuideMisstion::Instance->isComplete) << "the guide's done quest was claimed";
    if (runs("도전 보스")) {
        ASSERT_TRUE(UIBoss::Instance->CurrentDungeonTb);
        EXPECT_EQ(UIBoss::Instance->CurrentDungeonTb->key, 5002) << "the highest boss cleared is swept";
    }
    AiDailyMode::Stop();
    TakeLoggedErrors();
    // The spend tier's mail is titled by the operator's name of the event, which is no text of the game's.
    std::vector<std::string> missing = Missing::Take();
    std::erase(missing, std::string("text \"Winter\""));
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

TEST_F(AiRoutineTest, APreparedAccountGetsItsRewardsClaimedAndBuysNothing) {
    PlayPreparedAccount(
        {"공지 배너", "우편", "출석", "스페셜 출석", "접속 보상", "핫타임", "신규 선물", "누적 결제", "임무", "패스",
         "도감", "칭호", "컬렉션 달성", "소환 레벨 보상", "이벤트 달성 보상", "무료·광고 상점 보상", "휴식 보상"},
        {"공지 배너 닫기", "우편", "출석", "스페셜 출석", "접속 보상", "핫타임", "신규 선물", "누적 결제", "임무",
         "패스", "도감", "칭호", "컬렉션 달성", "소환 레벨", "이벤트 달성", "무료·광고 상점", "휴식 보상"});
}

TEST_F(AiRoutineTest, APreparedAccountGetsItsSweepsGuildAndBoxesDoneAndBuysNothing) {
    PlayPreparedAccount(
        {"빠른 전투", "파견", "던전 소탕", "길드", "도전 보스", "랭킹 보상", "보상 상자", "가이드 보상"},
        {"빠른 전투", "파견 보내기", "던전 소탕", "길드 출석", "길드 기부", "길드 보스", "도전 보스", "랭킹 보상",
         "보상 상자", "가이드 보상"});
}

TEST_F(AiRoutineTest, APreparedAccountGetsItsArenaAndRiftBattlesFoughtAndBuysNothing) {
    PlayPreparedAccount({"투기장", "균열"}, {"투기장", "균열 레이드"});
}

// Stopped amid an arena battle by the player's press on its button, the step winds down: the press is his stop, not a
// take-over, so the battle is fought to its end, its result closed, and the mode lets go only back in normal hunting;
// meanwhile the button's badge says so, and the button stays above the battle.
TEST_F(AiRoutineTest, StoppedAmidABattleTheStepWindsDownBeforeItLetsGo) {
    Start();
    Enter();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }, 60));
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& item) { return item.name != "투기장"; });
    AiDailyMode::Run();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::ARENA; }, 300)) << AiDailyMode::WaitReason;

    const Ref<AiModeHudButton> hud = Ui().node->FindDeep("AiModeBtn")->Get<AiModeHudButton>();
    const int inputs = AiTapper::InputVersion;
    const Vec3 at = AiTapper::Center(hud->node);
    player.TapAt(UiPlayer::PixelOf({at.x, at.y}));
    RunFrames(2);
    EXPECT_EQ(AiTapper::InputVersion, inputs) << "the stop's own press";
    EXPECT_FALSE(AiDailyMode::Enabled);
    EXPECT_TRUE(AiDailyMode::Stopping());
    RunFrames(2);
    EXPECT_EQ(hud->_stateBadge->Text(), "STOP");
    EXPECT_TRUE(AiTapper::Usable(hud->node)) << "the stop stays within reach during the battle";

    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, AiDailyMode::BATTLE_MAX + 10));
    EXPECT_EQ(Session().CurrentGameMode, GAME_MODE::NORMAL) << "let go only back in normal hunting";
    EXPECT_FALSE(AiTapper::IsOpen(UIArenaResult::Instance)) << "its result closed";
    EXPECT_TRUE(AiDailyMode::CurrentStep.empty());
    RunFrames(2);
    EXPECT_FALSE(hud->_stateBadge->node->ActiveSelf());
    EXPECT_EQ(hud->_txt->Text(), "A.I");
    TakeLoggedErrors();
}

// A battle that the game leaves without a result, cut off by the game itself, is over for the arena task too: it does
// not wait out the longest battle on the arena's page, and a battle that spent no ticket ends its run.
TEST_F(AiRoutineTest, AnArenaBattleThatTheGameLeftWithoutAResultIsNotWaitedOut) {
    Start();
    Enter();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }, 60));
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& item) { return item.name != "투기장"; });
    const int tickets = Account().ArenaTicket;
    AiDailyMode::Run();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::ARENA; }, 300)) << AiDailyMode::WaitReason;
    // Back to the stage's field, as the game goes when it gives a mode up.
    Session().CurrentDungeonTb = nullptr;
    Session().ChangeGameMode();
    ASSERT_TRUE(RunUntil([] { return Session().CurrentGameMode == GAME_MODE::NORMAL; }, 30));
    const double cut = Time::RealSinceStart();
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, AiDailyMode::BATTLE_MAX + 30));
    EXPECT_LT(Time::RealSinceStart() - cut, AiDailyMode::WAIT_MAX + 10) << "not the longest battle's wait";
    EXPECT_FALSE(AiTapper::IsOpen(UIArena::Instance)) << "its page closed";
    EXPECT_GE(Account().ArenaTicket, tickets - 1);
    AiDailyMode::Stop();
    TakeLoggedErrors();
}

// The battle goes on under the bag while the reward boxes step opens everything, and a box that it drops meanwhile
// marks the bag again: that box is the next visit's work, not a failure of this one, which would hold the task back
// for the rest of the day. A coupon, which opening everything leaves for the player, is no box to open.
TEST_F(AiRoutineTest, ABoxThatDropsWhileTheBoxesOpenIsTheNextVisitsWork) {
    Start();
    Enter();
    const auto held = [](int key) {
        int count = 0;
        for (const auto& stack : Account().UseItemList) count += stack && stack->UseItemKey == key ? stack->Count : 0;
        return count;
    };
    constexpr int kCoupon = 680003;
    ASSERT_TRUE(ExpCoupon::IsCoupon(Tables::UseItem::Get(kCoupon)));
    AsSetup([&] { GameManager::GetReward({kCoupon}, {1}, "test"); });
    ASSERT_TRUE(AiDailyMode::Dot(Ui().BagNewObj));
    EXPECT_FALSE(AiDailyMode::BoxesPending()) << "a coupon alone";

    constexpr int kGoldBox = 690050;
    AsSetup([&] { GameManager::GetReward({kGoldBox}, {3}, "test"); });
    ASSERT_TRUE(AiDailyMode::BoxesPending());
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& item) { return item.name != "보상 상자"; });
    AiDailyMode::Run();
    bool opening = false;
    bool dropped = false;
    const Ref<UIInventory> bag = UIInventory::Instance;
    ASSERT_TRUE(RunUntil(
        [&] {
            opening = opening || bag->_openAllRunning;
            if (opening && !bag->_openAllRunning && !dropped) {
                EXPECT_EQ(held(kGoldBox), 0) << "all opened";
                AsSetup([&] { GameManager::GetReward({kGoldBox}, {1}, "test"); });
                dropped = true;
            }
            return dropped && !AiDailyMode::Running;
        },
        300))
        << AiDailyMode::WaitReason;
    EXPECT_TRUE(Logged("보상 상자"));
    EXPECT_EQ(held(kGoldBox), 1) << "the box that dropped meanwhile";
    EXPECT_EQ(held(kCoupon), 1);
    EXPECT_TRUE(AiDailyMode::BoxesPending()) << "for the next visit";
    EXPECT_EQ(Runner()._work.front().failures, 0);
    AiDailyMode::Stop();
    TakeLoggedErrors();
}

}  // namespace
}  // namespace vorlane
