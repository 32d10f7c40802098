/*
 * Runs the mission window: it builds one row for each mission, shows one category at a time, keeps
 * the badges and pays out claim-all. The rows are created once at the start and kept; a tab change
 * only shows, hides and reorders them. Refreshes re-read the rows first, since the order, the
 * badges and the claim-all button are all judged from what the rows hold. Claim-all waits a frame,
 * gathers its claims in one go and sends them as a single grant, whose callback refreshes
 * everything. `isNetworking` bars a second press until then.
 */
#include "game/content/missions/UIMission.h"

#include <algorithm>

#include "base/Log.h"
#include "base/ScopeGuard.h"
#include "game/actions/NetworkManager.h"
#include "game/content/missions/InGameMissionSlot.h"
#include "game/content/missions/MissionRules.h"
#include "game/content/missions/MissionSlot.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

constexpr Color kEnabledText = Color::Hex(0xffffff);
constexpr Color kDisabledText = Color::Hex(0x8c93a3);
constexpr float kClaimAllProcessingSeconds = 60;

/// One tab: its category, the title and description keys.
struct TabInfo {
    MISSION_TYPE category;
    const char* title;
    const char* description;
};

// In strip order, since `SelectTab` indexes it with `TabPosition`, not with the category's number.
constexpr std::array<TabInfo, 4> kTabs = {{
    {MISSION_TYPE::DAILY, "DailyQuest", "Quest_Description"},
    {MISSION_TYPE::WEEKLY, "WeeklyQuest", "Quest_Description"},
    {MISSION_TYPE::ACHIEVE, "MainQuest", "Quest_Description"},
    {MISSION_TYPE::SPECIAL, "SpecialQuest", "SpecialQuest_Description"},
}};

void PlayEffect(SOUND_EFFECT effect) {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(effect);
}

}  // namespace

// The default suits only daily and weekly, whose numbers equal their places 0 and 1. A new
// category needs its own case here, as the result indexes the tab arrays and `kTabs`.
int UIMission::TabPosition(MISSION_TYPE category) {
    switch (category) {
        case MISSION_TYPE::SPECIAL: return 3;
        case MISSION_TYPE::ACHIEVE: return 2;
        default: return ToInt(category);
    }
}

void UIMission::OnCreate() {}

// The order matters: the HUD widget must exist before it is sorted, and the rows before the first
// tab is selected, because `Init` walks them. The window is then hidden until `PopupOpen`.
void UIMission::OnStart() {
    BuildHudWidgets();
    CreateMissionSlot();
    OnClickTab1();
    SetActiveChildObj(false);
    if (ingameNomalMissionSlot) ingameNomalMissionSlot->SortiongList();
    for (const Ref<Node>& badge : TabNewObjList) SetShown(badge, false);
    RepositionHud();
}

void UIMission::CreateMissionSlot() {
    if (!Missions.empty()) return;
    // Creates an empty list for each of the four categories, so that the lookup below drops quests
    // of any other type.
    for (const MISSION_TYPE category : kCategories) questDictionary[category];
    for (const Tables::Quest& row : Tables::Quest::data()) {
        const auto category = static_cast<MISSION_TYPE>(row.QuestType);
        if (const auto rows = questDictionary.find(category); rows != questDictionary.end()) {
            rows->second.push_back(&row);
        }
    }

    for (const auto& [category, rows] : questDictionary) {
        for (const Tables::Quest* row : rows) {
            const Ref<MissionSlot> slot = MissionSlot::Make(GridTrans->node);
            slot->myType = category;
            slot->SetMission(row);
            Missions.push_back(slot);
            if (slot->isRewardGet()) SetClaimAllEnabled(true);
        }
    }
}

void UIMission::OnClickTab1() {
    SelectTab(ToInt(MISSION_TYPE::DAILY));
}

void UIMission::OnClickTab2() {
    SelectTab(ToInt(MISSION_TYPE::WEEKLY));
}

void UIMission::OnClickTab4() {
    SelectTab(ToInt(MISSION_TYPE::ACHIEVE));
}

void UIMission::OnClickTab5() {
    // The lock takes a finger's taps; this stops a call by the handler's name too.
    if (!ContentGate::CheckOrToast(kSpecialMissions)) return;
    SelectTab(ToInt(MISSION_TYPE::SPECIAL));
}

// Goes through the tab handlers rather than `SelectTab`, so the special missions stay behind their
// gate; while locked, the current selection remains.
void UIMission::ShowCategory(MISSION_TYPE category) {
    switch (category) {
        case MISSION_TYPE::DAILY: return OnClickTab1();
        case MISSION_TYPE::WEEKLY: return OnClickTab2();
        case MISSION_TYPE::ACHIEVE: return OnClickTab4();
        case MISSION_TYPE::SPECIAL: return OnClickTab5();
    }
}

// `currentTab` keeps the category's number, while the marks, the strip and the texts use its
// position. Both selections share `initRoutine`, so a quick second tap replaces an `Init` that is
// still waiting.
void UIMission::SelectTab(int category) {
    PlayEffect(SOUND_EFFECT::NO_34);
    currentTab = category;
    const int position = TabPosition(static_cast<MISSION_TYPE>(category));
    for (int i = 0; i < static_cast<int>(TabOnObj.size()); ++i) SetShown(TabOnObj[i], i == position);
    SelectTabStrip(position);
    const TabInfo& tab = kTabs.at(position);
    missionTypeText->SetText(UiManager::GetText(tab.title));
    missionDeco->SetText(UiManager::GetText(tab.description));
    Restart(initRoutine, Init());
}

// Shows the selected category's rows and hides the others behind them. Claimable rows go to the
// front one by one, so of two, A before B, B ends up first. The claim-all button is judged here by
// this category alone.
Routine UIMission::Init() {
    SetClaimAllEnabled(false);
    const auto category = static_cast<MISSION_TYPE>(currentTab);
    const int inCategory = static_cast<int>(questDictionary[category].size());
    // A copy: moving rows among their siblings must not disturb the walk.
    const std::vector<Ref<MissionSlot>> rows = Missions;
    for (const Ref<MissionSlot>& row : rows) {
        if (row->myType == category) {
            SetShown(row->node, true);
            if (row->isRewardGet()) {
                row->node->MoveToFirst();
                SetClaimAllEnabled(true);
            } else if (row->isDone) {
                // The last place within the category: index 4 when it has five missions.
                row->node->SetSiblingIndex(std::max(inCategory - 1, 0));
            }
        } else {
            SetShown(row->node, false);
            row->node->MoveToLast();
        }
    }

    // The new order is laid out a fixed step later, and only then is the list scrolled back to its
    // start.
    co_await NextFixedStep();
    GridTrans->Reposition();
    if (MissionScrollView) MissionScrollView->ResetPosition();
}

void UIMission::PopupOpen() {
    // Comes before the window is shown: if this popup were among those closed, its `PopupClose`
    // would hide the content again.
    if (UiManager::Instance) UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    // Re-read before `Init`, which sorts by the rows' claimable and done states.
    for (const Ref<MissionSlot>& row : Missions) row->RenewalMissionInfo(row->targetQuest);
    Restart(initRoutine, Init());
    RefreshAllRewardButton();
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 2, 1);
        guide->StartGuideMissionStepChecker(this);
    }
}

void UIMission::PopupClose() {
    SetActiveChildObj(false);
}

void UIMission::SetClaimAllEnabled(bool enabled) {
    if (!AllRewardBtn) return;
    AllRewardBtn->SetInteractable(enabled);
    AllRewardTxt->SetColor(enabled ? kEnabledText : kDisabledText);
}

void UIMission::RefreshAllRewardButton() {
    SetClaimAllEnabled(std::ranges::any_of(Missions, [](const Ref<MissionSlot>& row) { return row->isRewardGet(); }));
}

void UIMission::ShowTabBadge(MISSION_TYPE category, bool shown) {
    SetShown(TabNewObjList.at(TabPosition(category)), shown);
}

// Skipped during claim-all, where claims themselves raise the counts of other missions; the
// callback refreshes all rows once instead. An unknown quest key is ignored.
void UIMission::RenewalQuestInfo(int questKey) {
    if (batchingClaims || !Tables::Quest::Get(questKey)) return;
    const auto bound = std::ranges::find_if(Missions, [questKey](const Ref<MissionSlot>& row) {
        return row->targetQuest && row->targetQuest->key == questKey;
    });
    if (bound != Missions.end()) (*bound)->RenewalMissionInfo((*bound)->targetQuest);
    RefreshBadges();
}

// Only lights tab badges, for rows complete but not yet claimed; it never clears one. Whoever
// needs a badge out must clear it first, as claim-all does. The HUD's mark is set both ways.
void UIMission::RefreshBadges() {
    bool any = false;
    for (const Ref<MissionSlot>& row : Missions) {
        if (!row->isComplate || row->isDone) continue;
        ShowTabBadge(row->myType, true);
        any = true;
    }
    if (UiManager::Instance) SetShown(UiManager::Instance->MissionNewObj, any);
    if (any) RefreshAllRewardButton();
}

void UIMission::ShowOnHud(const Tables::Quest& row, const MissionProgress& progress) {
    // Compared by address, which works because rows and widget point into the same quest table.
    if (ingameNomalMissionSlot && ingameNomalMissionSlot->targetQuest == &row) {
        ingameNomalMissionSlot->SetMissionProgress(progress.current, SaturatingCast<int>(progress.goal));
    }
}

void UIMission::ShowNormalMissionSlot() {
    if (!ingameNomalMissionSlot) return;
    ingameNomalMissionSlot->node->SetActive(true);
    ingameNomalMissionSlot->SortiongList();
}

void UIMission::AfterClaim(MISSION_TYPE category) {
    ShowTabBadge(category, false);
    if (ingameNomalMissionSlot) ingameNomalMissionSlot->SortiongList();
}

// Only displays the rewards; reward keys missing from the table are passed over.
void UIMission::OpenMissionReward(const Tables::Quest& row) {
    const Ref<UIItemSmallResultPopup> result = UIItemSmallResultPopup::Instance;
    if (!result) return;
    for (const std::string& rewardKey : row.QuestReward) {
        if (const Tables::Reward* reward = Tables::Reward::Get(rewardKey)) result->SetItemByRewardTb(reward);
    }
    ShowResult();
}

void UIMission::OpenMissionReward(const OrderedMap<int, std::int64_t>& rewards) {
    const Ref<UIItemSmallResultPopup> result = UIItemSmallResultPopup::Instance;
    if (!result) return;
    for (const auto& [key, count] : rewards) result->AddItem(key, count);
    ShowResult();
}

void UIMission::ShowResult() {
    NetworkManager::Instance()->RenewalGoods({});
    if (UiManager::Instance) UiManager::Instance->OpenPopup(UIItemSmallResultPopup::Instance);
    PlayEffect(SOUND_EFFECT::NO_14);
}

// ---- Claim-all ----

void UIMission::AllMissionReward() {
    // `_allRewardQueued` covers the frame between the press and the start of the claims,
    // `isNetworking` the claims themselves.
    if (isNetworking || _allRewardQueued) return;
    _allRewardQueued = true;
    if (UISystem::Instance) UISystem::Instance->ShowProcessing(kClaimAllProcessingSeconds);
    Start(ClaimAllNextFrame());
}

Routine UIMission::ClaimAllNextFrame() {
    co_await NextFrame();
    _allRewardQueued = false;
    // Another claim may have started during the awaited frame; this press then lifts its cover and
    // gives up.
    if (isNetworking) {
        if (UISystem::Instance) UISystem::Instance->HideProcessing();
        co_return;
    }
    isNetworking = true;
    // What the claims throw reaches the frame loop's log; the cover and the busy flag must not outlive it.
    const ScopeGuard release([this] {
        // Already cleared when the grant's callback has run, so there is nothing left to undo.
        if (!isNetworking) return;
        batchingClaims = false;
        isNetworking = false;
        if (UISystem::Instance) UISystem::Instance->HideProcessing();
    });
    ClaimAll();
}

// Adds a mission's key once per claim and sums the items for the popup: a mission claimed three
// times for 100 of an item gives three keys and a total of 300.
void UIMission::ClaimAll() {
    std::vector<int> claims;
    OrderedMap<int, std::int64_t> shown;
    batchingClaims = true;
    // A copy: each claim changes the records that the rows read.
    const std::vector<Ref<MissionSlot>> rows = Missions;
    // Every repeatable mission, the special ones as well as the main ones, is claimed as often as its count allows.
    // Each claim counts towards the missions that count claims, some of which stand earlier in the list, so the list
    // is walked again until a walk claims nothing: the press leaves no claim button behind.
    std::vector<int> repeatsLeft(rows.size(), kMaxRepeatsPerPress);
    for (bool claimed = true; claimed;) {
        claimed = false;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const Ref<MissionSlot>& row = rows[at];
            // A reference, so the allowance runs down across all walks of one press. That holds
            // the limit per press and also guarantees that the outer loop ends.
            int& repeats = repeatsLeft[at];
            for (; repeats > 0 && row->isRewardGet(); --repeats) {
                claimed = true;
                claims.push_back(row->targetQuest->key);
                for (const std::string& rewardKey : row->targetQuest->QuestReward) {
                    const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
                    if (!reward) continue;
                    for (std::size_t line = 0; line < reward->ItemKey.size(); ++line) {
                        std::int64_t& total = shown[reward->ItemKey[line]];
                        total = SaturatingAdd(total, std::int64_t{ValueAt(reward->ItemQty, line)});
                    }
                }
                row->Reward(false);
            }
        }
    }
    // Lowered before the grant, so that counts arriving from here on refresh their rows again.
    batchingClaims = false;

    SetClaimAllEnabled(false);
    const Ref<UIMission> self = this;
    NetworkManager::Instance()->GetQuestReward(claims, 0, [self, shown] {
        if (!self) return;
        if (UISystem::Instance) UISystem::Instance->HideProcessing();
        // Once for the whole press, beside the grant that paid it.
        LocalDataManager::Instance()->SaveQuests();
        for (const Ref<MissionSlot>& row : self->Missions) row->RenewalMissionInfo(row->targetQuest);
        // All badges go out first, because `RefreshBadges` can only light them.
        for (const MISSION_TYPE category : kCategories) self->ShowTabBadge(category, false);
        self->RefreshBadges();
        if (self->ingameNomalMissionSlot) self->ingameNomalMissionSlot->SortiongList();
        if (!shown.empty()) self->OpenMissionReward(shown);
        // Selects the current tab again, which reorders its rows now that claimed ones may be
        // done.
        self->ShowCategory(static_cast<MISSION_TYPE>(self->currentTab));
        self->RefreshAllRewardButton();
        // Last, so that no new claim-all can start before the rows and the button are up to date.
        self->isNetworking = false;
    });
}

}  // namespace vorlane
