// The expedition popup's panel for one area.

#include <algorithm>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/dispatch/DispatchPartySlot.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

using namespace DispatchRules;

namespace {

constexpr float kFadeSeconds = 0.1f;
// A longer list of rewards is cut to its first three.
constexpr std::size_t kMostRewardsShown = 3;

/// Lays out again the grid that the node is a cell of.
void RepositionAround(Ref<Node> cell) {
    // The parent must carry a `Grid`; its result is used unchecked.
    cell->Parent()->Get<Grid>()->Reposition();
}

}  // namespace

// Starts a change of alpha and nothing else, which is why opening and closing the panel also
// switch its touch areas through `SetPartyPanelHit`.
void UIDispatch::Fade(Ref<Panel> panel, bool shown) {
    TweenAlpha::Begin(panel->node, kFadeSeconds, shown ? 1 : 0);
}

void UIDispatch::ShowRewards(Ref<RewardRow> row, const Rewards& rewards) {
    row->Clear();
    for (std::size_t i = 0; i < std::min(rewards.size(), kMostRewardsShown); ++i) {
        row->Add(rewards[i].first, rewards[i].second);
    }
}

// ---- Its four states ----

void UIDispatch::OpenPartySlot() {
    // The area comes from `DispatchType` and `DungeonType`, so both must name the tapped area
    // before this is called.
    ShowArea(GetInfo(DispatchType, DungeonType), DISPATCH_STATUS::SLOT, "Ui_Discover_Area");
}

void UIDispatch::OpenDispatchCancel() {
    ShowArea(GetInfo(DispatchType, DungeonType), DISPATCH_STATUS::CANCLE, "Ui_Discover_Searching");
}

void UIDispatch::OpenRunDispatch(const Record& record) {
    ShowArea(record, DISPATCH_STATUS::RUN, "Ui_Discover_Exploring");
}

void UIDispatch::OpenResultDispatch(const Record& finished, const Rewards& received) {
    ShowArea(finished, DISPATCH_STATUS::RESULT, "Ui_Discover_Exploring_Clear");
    // Has to follow `ShowArea`, which shows the line of received rewards and the effect that is
    // animated next.
    ShowRewards(PartyBackRewardItemSlots, received);
    UiManager::SetSkeletonAnimation(resultEffect, "animation", false);
}

// The common path of all four states. A null record leaves the panel as it was. The steps depend
// on their order: `isCheckTimer` is set before `SetDispatchName` reads it, and `ActiveBtn` records
// the status that later taps are judged by.
void UIDispatch::ShowArea(const Record& record, DISPATCH_STATUS newStatus, std::string_view subtitleKey) {
    if (!record) return;
    SetPartyPanelHit(true);
    Fade(areaPanel, true);
    areaView.subtitle->SetText(UiManager::GetText(subtitleKey));
    // True for a party that is under way, whose time counts down. The other two states show the
    // full time that the area takes.
    isCheckTimer = newStatus == DISPATCH_STATUS::RUN || newStatus == DISPATCH_STATUS::CANCLE;

    ActiveBtn(newStatus);
    SetDispatchBar(record);
    SetDispatchName(record);
    SetDispatchColleagueInfo(record);
}

void UIDispatch::ClosePartySlot() {
    PlayTapSound();
    Fade(areaPanel, false);
    SetPartyPanelHit(false);
}

void UIDispatch::SetPartyPanelHit(bool on) {
    for (const Ref<TouchArea>& area : areaPanel->node->GetAllInChildren<TouchArea>()) area->SetEnabled(on);
}

// ---- What it shows ----

void UIDispatch::ActiveBtn(DISPATCH_STATUS newStatus) {
    status = newStatus;
    // At most one of the three buttons is shown, and `RUN` shows none of them. The grid is laid
    // out afterwards, once it is settled which are in view.
    SetShown(selectBtn, status == DISPATCH_STATUS::SLOT);
    SetShown(cancelBtn, status == DISPATCH_STATUS::CANCLE);
    SetShown(retryBtn, status == DISPATCH_STATUS::RESULT);
    RepositionAround(selectBtn);

    // The row's parent is switched rather than the row, so whatever else stands on that line goes
    // with it.
    const Ref<Node> receivedLine = PartyBackRewardItemSlots->node->Parent();
    SetShown(receivedLine, status == DISPATCH_STATUS::RESULT);
    SetShown(resultEffect, status == DISPATCH_STATUS::RESULT);
    RepositionAround(receivedLine);
}

void UIDispatch::SetDispatchBar(const Record& record) {
    // The same whole percentage feeds the bar and its label, so they agree: 42 sets the bar to
    // 0.42 and the text to 42.
    const int percent = ProgressPercent(*record);
    areaView.background->SetSprite(Landscape(DispatchType, DungeonType));
    areaView.progress->SetValue(static_cast<float>(percent) / 100);
    areaView.progress->label->SetText(Utility::PercentText(ToText(percent)));

    // An area without a table row gets an empty name and no rewards, rather than those of the area
    // shown before.
    const Row* row = RowOf(record);
    areaView.name->SetText(row ? Format("{0} (Lv.{1})", UiManager::GetText(row->dispatchAreaName), row->dungeonIndex)
                               : "");
    ShowRewards(PartyItemSlotList, row ? RewardsOf(*row, MembersOf(*record)) : Rewards());
}

void UIDispatch::SetDispatchName(const Record& record) {
    const Row* row = RowOf(record);
    if (!row) {
        areaView.time->SetText("");
        return;
    }
    const TimeSpan time = isCheckTimer ? Remaining(*record) : TimeSpan::FromSeconds(row->ClearTime);
    areaView.time->SetText(Format("[f5e1b7]{0}[-]", ClockText(time)));
}

/// A free area shows all the places, and a party only those that it fills.
void UIDispatch::SetDispatchColleagueInfo(const Record& record) {
    const std::vector<int> members = MembersOf(*record);
    for (std::size_t i = 0; i < PartyBackColleagueSlots.size(); ++i) {
        PartyBackColleagueSlots[i]->SetInfo(record->dispatchType, ValueAt(members, i));
        // With five places and two members, the last three places are hidden; with no members all
        // five stay, as places to fill. The grid is laid out again below, since the number shown
        // changes.
        SetShown(PartyBackColleagueSlots[i], members.empty() || i < members.size());
    }
    RepositionAround(PartyBackColleagueSlots.front()->node);
}

// ---- What the player can do ----

void UIDispatch::OnClickMember() {
    if (status == DISPATCH_STATUS::SLOT) OpenPartySelect();
}

// Goes from the finished record to the freed one. The rewards and the party are read from
// `finished`, while the area's new state comes from `areas`. If the area is not among them, the
// new list is kept but nothing is repainted.
void UIDispatch::OnClaimed(const Record& finished, const Records& areas) {
    // Taken first: the claim may have raised the area's level, and the party was paid for the old one.
    const Row* sentTo = RowOf(finished);
    const Rewards received = sentTo ? RewardsOf(*sentTo, MembersOf(*finished)) : Rewards();

    DispatchInfos = areas;
    const Record freed = GetInfo(finished->dispatchType, finished->dungeonType);
    if (!freed) return;
    ReplaceRecord(freed);
    // Kinds count from 1 and tabs from 0, so kind 1 owns dot 0.
    SetShown(TopTabs->Dot(freed->dispatchType - 1), false);
    Noti();

    // A copy of its own, so that putting the old party back does not alter the freed record in
    // `DispatchInfos`. The panel draws that party, and `OnClickRetry` sends it again.
    ResultInfo = std::make_shared<DispatchInfo>(*freed);
    ResultInfo->mercenaryList = finished->mercenaryList;
    ResultInfo->petList = finished->petList;
    OpenResultDispatch(ResultInfo, received);
}

void UIDispatch::OnClickRetry() {
    PlayTapSound();
    if (!ResultInfo) return;
    const Row* row = RowOf(ResultInfo);
    const std::vector<int> members = MembersOf(*ResultInfo);
    // The row is that of the freed area, so the party is measured against the level after the
    // claim. If the claim raised it, a party that was good enough before can be refused here, and
    // one member below the level is enough for that.
    if (row && !std::ranges::all_of(members, [row](int key) { return MeetsLevel(*row, key); })) {
        UISystem::Toast("Ui_Discover_Party_Retry_Error");
        return;
    }

    Send(ResultInfo->dispatchType, ResultInfo->dungeonType, members, [this](const Record& record) {
        // Stored before the repaint, so that what follows works from the running record.
        ReplaceRecord(record);
        Noti();
        OpenRunDispatch(record);
    });
}

void UIDispatch::OnClickDispatchCancel() {
    UISystem::Instance->OpenChoicePopup(UiManager::GetText("Ui_Discover_Party_Cancellation_Title"),
                                        UiManager::GetText("Ui_Discover_Party_Cancellation_Message1"),
                                        Bind(&UIDispatch::DispatchCancel));
}

void UIDispatch::DispatchCancel() {
    // Closes the panel first, so it is gone even when the check below stops the cancellation.
    ClosePartySlot();
    // One that has finished while the player was deciding can only be claimed.
    const Record record = GetInfo(DispatchType, DungeonType);
    if (!record || IsFinished(*record)) return;

    // Takes the grade before the kind, the reverse of `GetInfo`.
    NetworkManager::Instance()->CancelDispatch(DungeonType, DispatchType, [this](const Records& areas) {
        DispatchInfos = areas;
        isCheckTimer = false;
        ApplyInfosToSlots();
        UISystem::Toast("Ui_Discover_Party_Cancellation_Message2");
    });
}

}  // namespace vorlane
