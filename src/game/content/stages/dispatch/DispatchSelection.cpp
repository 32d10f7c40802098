// The expedition popup's panel that selects a party.

#include <algorithm>

#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/dispatch/DispatchPartySlot.h"
#include "game/content/stages/dispatch/DispatchSlot.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

using namespace DispatchRules;

namespace {

// The step reported to the guide when this panel opens; the tabs report 2 and the map cells 3.
constexpr int kGuideSelectionStep = 4;

/// The area's own grade first, latest on top; then the higher grades, and then the lower ones.
std::vector<int> CandidatesInOrder(int kind, int grade) {
    std::vector<int> fitting;
    std::vector<int> higher;
    std::vector<int> lower;
    for (const int key : AllCompanions(kind)) {
        const Tables::Party* row = Tables::Party::Get(key);
        // A key without a table row, or one the reveal gate hides, gets no card at all.
        if (!row || CostumeRevealGate::HideParty(key, CompanionOf(kind, key)->isGet)) continue;
        (row->Grade == grade ? fitting : (row->Grade > grade ? higher : lower)).push_back(key);
    }
    // Only the area's own grade is turned round; the other two groups keep the account's order.
    // For grade 3, companions a3, b4, c2, d3, e5 come out as d3, a3, b4, e5, c2.
    std::ranges::reverse(fitting);
    fitting.insert(fitting.end(), higher.begin(), higher.end());
    fitting.insert(fitting.end(), lower.begin(), lower.end());
    return fitting;
}

/// Why nobody can go, given those who are idle and all of too low a level.
std::string NobodyFitsText(const Row& row, const std::vector<int>& idle) {
    // This check also guards the search below, which would otherwise dereference the end of an
    // empty list.
    if (idle.empty()) return UiManager::GetText("Ui_Discover_Party_Retry_Error");
    const auto levelOf = [&row](int key) { return CompanionOf(row.dispatchType, key)->Level; };
    // Names the idle companion who is closest to the limit: with levels 12, 30 and 25 against a
    // limit of 50, the text reports 30.
    return LevelLockText(row, *std::ranges::max_element(idle, {}, levelOf));
}

/// A text in one colour, with its value in another.
std::string Figure(std::string_view textColor, std::string_view key, std::string_view valueColor, float value) {
    // The inner call colours and formats the number, and the outer one puts the result into the
    // translated text. The pattern groups thousands and shows at most two decimals, so 1250.5
    // reads 1,250.5 and 25 stays 25.
    return Format("[{0}]{1}", textColor, Format(UiManager::GetText(key), Format("[{0}]{1:#,0.##}", valueColor, value)));
}

}  // namespace

// Copies what the other view's widgets show at this moment and does not work it out from a record,
// so the other view must be filled first.
void UIDispatch::AreaView::CopyFrom(const AreaView& other) const {
    subtitle->SetText(other.subtitle->Text());
    background->SetSprite(other.background->SpriteName());
    name->SetText(other.name->Text());
    time->SetText(other.time->Text());
    progress->SetValue(other.progress->Value());
    progress->label->SetText(other.progress->label->Text());
}

void UIDispatch::OpenPartySelect() {
    PlayTapSound();
    const Row* row = CurrentRow();
    if (!row) return;

    Fade(selectionPanel, true);
    // Cleared before the cards are filled, since each card asks IsSelected while it is being set.
    // Zero stands for a free place.
    selection = {};
    selectionView.CopyFrom(areaView);
    ShowCondition(*row);
    FillCandidates();
    ShowSelection();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->TabClickArrow(this, kGuideSelectionStep, 1);
}

void UIDispatch::ClosePartySelect() {
    PlayTapSound();
    selection = {};
    Fade(selectionPanel, false);
}

void UIDispatch::ShowCondition(const Row& row) {
    const std::string grade = UiManager::GetText(Format("UI_GRADE_TITLE_{0}", row.restrictionGrade));
    const std::string condition =
        Format("{0} {1}{2}/Lv.{3}", UiManager::GetText(DispatchType == kPets ? "UI_PET" : "UI_MERCENARY"), grade,
               UiManager::GetText("UI_Grade"), row.restrictionLevel);
    PartySelectDispatchCondition->SetText(
        Format("[ecd7c2]※[-]{0}", UiManager::GetGradeColor(row.restrictionGrade, condition)));
}

void UIDispatch::FillCandidates() {
    const std::vector<int> keys = CandidatesInOrder(DispatchType, DungeonType);
    // Cards are reused between openings, so the pool grows to the longest list seen and never
    // shrinks here.
    while (candidates.size() < keys.size()) {
        candidates.push_back(DispatchPartySlot::MakeCandidate(candidateList, Concat("Candidate", candidates.size())));
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        SetShown(candidates[i], i < keys.size());
        // Surplus cards get key 0 as well as being hidden. That empties them, and later calls of
        // CheckGet on them return at once.
        candidates[i]->SetInfo(DispatchType, i < keys.size() ? keys[i] : 0);
    }
    // The layout comes after the cards are shown or hidden, and the scroll view is reset once the
    // new layout stands.
    candidateList->Reposition();
    candidateList->node->GetInParents<ScrollView>()->ResetPosition();
}

// ---- The party ----

std::vector<int> UIDispatch::SelectedKeys() const {
    // Leaves out the free places, so positions are lost: {0, 7, 9} becomes {7, 9}. Its size is
    // therefore the true size of the party.
    std::vector<int> keys(selection.begin(), selection.end());
    std::erase(keys, 0);
    return keys;
}

bool UIDispatch::IsSelected(int key) const {
    return std::ranges::count(selection, key) > 0;
}

void UIDispatch::SelectCompanion(int key, bool isAuto) {
    // A tap on a chosen companion frees its place, while the automatic search leaves it alone. A
    // new one takes the first free place: from {5, 0, 8}, tapping 5 gives {0, 0, 8}, and then 9
    // gives {9, 0, 8}. With no free place the party stays as it is.
    if (IsSelected(key)) {
        if (!isAuto) std::ranges::replace(selection, key, 0);
    } else if (const auto free = std::ranges::find(selection, 0); free != selection.end()) {
        *free = key;
    }
    ShowSelection();
}

void UIDispatch::OnClickUnSelectedParty(int position) {
    // The other members keep their places, and the gap is filled by the next choice. An index
    // outside the party throws.
    selection.at(position) = 0;
    ShowSelection();
}

void UIDispatch::OnClickSelectCancel(int position) {
    PlayTapSound();
    OnClickUnSelectedParty(position);
}

void UIDispatch::ShowSelection() {
    // Brings everything that depends on the selection up to date, so each change of it must end
    // here: the chosen places and their minus buttons, the marks on the candidates, then the
    // totals.
    for (std::size_t position = 0; position < selection.size(); ++position) {
        SelectedPartySlots[position]->SetInfo(DispatchType, selection[position]);
        SetShown(PartySelectBtnMinus[position], selection[position] != 0);
    }
    for (const Ref<DispatchPartySlot>& candidate : candidates) candidate->CheckGet();
    SetPercent();
}

void UIDispatch::SetPercent() {
    const Row* row = CurrentRow();
    if (!row) return;

    const std::vector<int> members = SelectedKeys();
    // The factor includes the base of 1, which is taken off for display: 1.25 reads as 25 percent.
    const float bonusPercent = (RewardFactor(members) - 1) * 100;
    PartySelectCurrentBuff->SetText(Figure("fff8ea", "Ui_Discover_Party_Buff", "ffe932", bonusPercent));
    PartySelectValueTxt->SetText(
        Format("{0}    {1}", Figure("f5b08a", "Ui_Discover_Select_Party", "fff8ea", static_cast<float>(members.size())),
               Figure("f5b08a", "Ui_Discover_Total_Buff", "fff8ea", bonusPercent)));
    ShowRewards(PartySelectItemSlot, RewardsOf(*row, members));
}

void UIDispatch::OnClickAutoSearch() {
    PlayTapSound();
    const Row* row = CurrentRow();
    if (!row) return;

    const std::vector<int> idle = IdleCompanions(*row, DispatchInfos);
    // The full idle list is kept next to the filtered one, because the message for an empty result
    // needs those whose level is too low.
    std::vector<int> able = idle;
    std::erase_if(able, [row](int key) { return !MeetsLevel(*row, key); });
    if (able.empty()) UISystem::Instance->SetMsg(NobodyFitsText(*row, idle));
    // Members already chosen by hand stay. The free places fill in the account's order, not by
    // strength, and once the party is full the remaining calls change nothing.
    for (const int key : able) SelectCompanion(key, true);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OpenPopupChecker(this);
}

void UIDispatch::OnClickDispatch() {
    PlayTapSound();
    const std::vector<int> members = SelectedKeys();
    if (members.empty()) {
        UISystem::Toast("Ui_Discover_Party_Retry_Message");
        return;
    }
    const Row* row = CurrentRow();
    // Stops at the first member below the limit, so one message appears and no request goes out.
    for (const int key : members) {
        if (!row || MeetsLevel(*row, key)) continue;
        UISystem::Instance->SetMsg(LevelLockText(*row, key));
        return;
    }
    Send(DispatchType, DungeonType, members, [this](const Record& record) { OnStartAccepted(record); });
}

void UIDispatch::OnStartAccepted(const Record& record) {
    // The record goes in first, so that the map cell and the panel opened last both work from the
    // accepted expedition. Closing the selection also empties it for the next area.
    ReplaceRecord(record);
    if (const Ref<DispatchSlot> slot = SlotOf(*record)) slot->RandSpine();
    ClosePartySelect();
    OpenRunDispatch(record);
}

}  // namespace vorlane
