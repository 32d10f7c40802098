// Stages, dungeons, boss challenges and fast battles.

#include <set>

#include "base/Format.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/app/title/StoreReview.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/StageTables.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

using namespace actions;

namespace {

// The number of entries that InitDungeon replies with when the dungeon table has no rows to count.
constexpr std::size_t kDefaultDungeonKinds = 6;
/// A boss challenge's key is this, plus 100 for each group, plus its floor.
constexpr int kBossKeyBase = 5000;
// Dividing a key's offset from the base by this gives the group, and the remainder is the floor,
// so a group's floors have to stay below 100.
constexpr int kBossKeysPerGroup = 100;

// The reward screen's choice to stay on a stage counts only in normal mode. In any other mode, or
// when that screen does not exist, the answer is to move on. A missing GameManager is treated as
// normal mode.
bool MovesOnAfterClear() {
    const bool onStageField = !GameManager::Instance || GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
    return !onStageField || !UIStageReward::Instance || UIStageReward::Instance->IsNextStage();
}

// A key without a table row sends no clear report, but the segment and tier are still updated.
// Chapter 3, zone 7 is reported as Ch03 and St007.
void ReportStageClear(int stageKey) {
    if (const Tables::Stage* stage = Tables::Stage::Get(stageKey)) {
        ActionViews::ReportCleared(Format("Ch{0:00}", stage->Chapter), Format("St{0:000}", stage->Zone));
    }
    GameAnalyticsManager::UpdateSegmentAndTier();
}

// Null when the account holds no dungeon tickets at all, so callers have to test the result before
// reading the count.
std::shared_ptr<TicketData> DungeonTicket(int kind) {
    const RecordList<TicketData>* tickets = Account().TicketDic.Find(ToInt(TICKET_TYPE::DUNGEON));
    return tickets ? ValueAt(*tickets, kind) : nullptr;
}

// Adds clears of one floor to the four per-kind records. With a best floor of 5 and 2 clears on
// it, 3 clears of floor 7 leave a best floor of 7 with 3 clears. Clearing floor 4 instead would
// add only to the total.
void RecordDungeonClears(int kind, int floor, int clears) {
    AccountManager& account = Account();
    int& bestFloor = GrowTo(account.dungeonClearStageList, kind);
    int& topFloorClears = GrowTo(account.DungeonTopFloorClearCount, kind);
    int& totalClears = GrowTo(account.DungoenClearCount, kind);
    int& sRankFloor = GrowTo(account.DungeonSRankList, kind);

    // Both comparisons need the old best floor, so it is raised only after them. A new best starts
    // its count from zero, and an equal floor adds to the count it has.
    if (floor > bestFloor) topFloorClears = 0;
    if (floor >= bestFloor) topFloorClears = SaturatingAdd(topFloorClears, clears);
    bestFloor = std::max(bestFloor, floor);
    sRankFloor = std::max(sRankFloor, floor);
    totalClears = SaturatingAdd(totalClears, clears);
}

}  // namespace

// Changes only the stage being played; the best stage is raised in StageClear.
void NetworkManager::SetGameStage(int stageKey, const Callback& success) {
    Account().GameStage = stageKey;
    Store().SaveStageProgress();
    Reply(success);
}

void NetworkManager::SetZoneBoss(int value, const Callback& success) {
    Account().ZoneBoss = value;
    Reply(success);
}

// Records the clear, moves the player on and saves inside one transaction. The guide arrow, review
// question, report and reply follow once that scope has closed, and so see the new stage.
void NetworkManager::StageClear(int stageKey, const Callback& success) {
    {
        const auto whole = SaveTransaction::Scope();
        AccountManager& account = Account();
        // The best stage and tempStage are taken from GameStage, so both have to be set before the
        // line below moves it to the next stage.
        if (account.GameStage > account.BestStage()) account.SetBestStage(account.GameStage);
        if (GameManager::Instance) GameManager::Instance->tempStage = account.GameStage;
        if (MovesOnAfterClear()) account.GameStage = account.GetAutoNextStage(stageKey);

        constexpr std::size_t kStageTab = ToInt(PassTicketTab::Stage);
        // The stage tab of the pass mirrors the best stage. The size check covers an account whose
        // pass data is empty or too short to have that tab.
        if (account.SeasonPassData.size() > kStageTab) account.SeasonPassData[kStageTab] = account.BestStage();
        Store().SaveAll();

        CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::STAGE), stageKey);
        if (RankingManager::Instance) RankingManager::Instance->RecordStageMilestone(stageKey);
    }
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->RefreshArrowByStage();
    TryOpenReviewPopup(stageKey);
    ReportStageClear(stageKey);
    Reply(success);
}

// Asks for a store review once the best stage has reached the one set in the Define table. If that
// value is 50, a best stage of 49 returns early and 50 goes on to ask. A missing table row means
// no question.
void NetworkManager::TryOpenReviewPopup(int /*stageKey*/) {
    if (StoreReview::IsAlreadyReview()) return;
    const Tables::Define* firstStage = Tables::Define::Get("Open_Review_Popup_StageIndex");
    if (!firstStage || TruncToInt(firstStage->value) > Account().BestStage()) return;
    if (!UISystem::Instance || !UiManager::Instance) return;

    // The next stage begins by closing every popup.
    if (UIChoicePopup::Instance) UIChoicePopup::Instance->isAlwaysPop = true;
    // Marked before the player answers, so declining or ignoring the question does not bring it
    // back after the next stage. The checks for the UI come earlier, so a moment when nothing can
    // be shown does not use up the one chance.
    StoreReview::SetIsAlreadyReview(true);

    // The popup is looked up again here because the button is pressed later, when the instance may
    // be gone.
    const auto decline = [] {
        if (UIChoicePopup::Instance) UIChoicePopup::Instance->ResetAlwaysPop();
    };
    UISystem::Instance->OpenChoicePopup(UiManager::GetText("UI_Review_Popup_Info"),
                                        UiManager::GetText("UI_Review_Popup_Message"), StoreReview::Open, decline);
}

// The number of entries is the whole answer; the strings themselves are empty. Rows of types 0, 0
// and 1 give two entries, as the set drops repeats.
void NetworkManager::InitDungeon(const Answer<const std::vector<std::string>&>& success) {
    std::set<int> kinds;
    for (const Tables::Dungeon& floor : Tables::Dungeon::data()) kinds.insert(floor.Type);
    Reply(success, std::vector<std::string>(kinds.empty() ? kDefaultDungeonKinds : kinds.size()));
}

// Entering costs nothing here; DungeonClear spends the ticket.
void NetworkManager::EnterDungeon(int /*type*/, const Callback& success) {
    Reply(success);
}

// Pays out one or several clears of a floor at once. The grade is used directly as the key of the
// reward row, and each clear costs one ticket.
void NetworkManager::DungeonClear(int type, int clearStage, const std::string& clearGrade, int clearCount,
                                  const RewardCallback& success) {
    const std::shared_ptr<TicketData> ticket = DungeonTicket(type);
    // Too few tickets still bring a reply, with an empty map, and leave records, tickets and
    // quests as they were.
    if (!ticket || ticket->TicketCount < clearCount) return Reply(success, RewardMap());

    {
        // The ticket is spent with the clear that it paid for.
        const auto whole = SaveTransaction::Scope();
        RecordDungeonClears(type, clearStage, clearCount);
        Store().SaveAll();
        AccountManager::ConsumeTicketCount(ticket, clearCount);
        Store().SaveTickets();

        // Kinds count from 0 here but from 1 in the guide missions and in the report below, so
        // kind 0 is counted as 1.
        ActionViews::CountGuideMission(GUIDE_MISSION_TYPE::SWEEP, type + 1, clearCount);
        GameManager::AddQuestCount(QUEST_TYPE::DUNGEON_CLEAR, clearCount);
    }
    InitInventory();

    RewardMap rewards;
    ForEachLine(Tables::Reward::Get(clearGrade), [&](int key, int quantity) {
        // A line of 200 with 3 clears adds 600. The multiplication saturates, so a huge count
        // stops at the limit and does not wrap around.
        if (key > 0) AddReward(rewards, key, SaturatingMul(quantity, clearCount));
    });
    // The boost works on the finished totals, so it has to come after all lines have been added.
    GrowthBoost::ApplyDict(GrowthBoost::Src::Dungeon, rewards);
    ActionViews::ReportCleared(Format("Dungeon{0}", type + 1), Format("Floor{0:000}", clearStage));
    Reply(success, rewards);
}

void NetworkManager::InitBossChallenge(const Callback& success) {
    Reply(success);
}

// The quest counts the challenge whether or not the key has a table row. Without a row, or with an
// empty reward list, the reply carries no table rewards and the floor is reported as 0.
void NetworkManager::BossChallengeClear(int dungeonKey, int /*clearCount*/, const RewardCallback& success) {
    GameManager::AddQuestCount(QUEST_TYPE::CHALLENGE_BOSS, 1);

    const Tables::Dungeon* boss = Tables::Dungeon::Get(dungeonKey);
    RewardMap rewards;
    if (boss && !boss->ClearReward.empty()) {
        ForEachLine(Tables::Reward::Get(boss->ClearReward.front()), [&rewards](int key, int quantity) {
            if (key > 0 && quantity > 0) AddReward(rewards, key, quantity);
        });
    }
    GrowthBoost::ApplyDict(GrowthBoost::Src::Boss, rewards);

    // Key 5203 gives (5203 - 5000) / 100 = 2, the group. The floor is read from the table row and
    // not worked out from the key.
    const int group = (dungeonKey - kBossKeyBase) / kBossKeysPerGroup;
    ActionViews::ReportCleared(Format("Boss_G{0}", group), Format("F{0}", boss ? boss->Floor : 0));
    Reply(success, rewards);
}

void NetworkManager::FastBattleReward(const Callback& success) {
    // The check keeps the count of remaining fast battles from going below zero.
    if (Account().FastBattleCount > 0) --Account().FastBattleCount;
    Store().SaveDailyState();
    Reply(success);
}

}  // namespace vorlane
