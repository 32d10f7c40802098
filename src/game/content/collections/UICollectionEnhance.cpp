// The enhancement collection: its tabs, its sets and the panels that confirm and celebrate a step.

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using Set = Tables::Collection_Enhance;

// Text keys for retained buffs are numbered from the buff's id plus this offset, so id 5 looks up
// Collection_Retenion_Effect_905.
constexpr int kRetainedLabelOffset = 900;
constexpr int kOpenGuide = 18;
constexpr float kFade = 0.1f;

std::string Shortest(double value) {
    return ToText(value, "R");
}

}  // namespace

// Builds one "label +value" part for each retained buff, with " / " between parts. A buff takes
// part when its row exists, its Buff_List has exactly one entry and it has a maximum coefficient;
// the rest are passed over silently.
std::string UICollection_Enhance::ReturnRetentionOptionTxt(const Set& row, int level) {
    std::string text;
    const auto& buffs = row.Retained_Enhance_Status;
    for (std::size_t i = 0; i < buffs.size(); ++i) {
        const Tables::BuffData* buff = Tables::BuffData::Get(buffs[i]);
        if (!buff || buff->Buff_List.size() != 1 || buff->coefficientMax.empty()) continue;
        const std::string label =
            UiManager::GetText(Format("Collection_Retenion_Effect_{0}", buff->Buff_List[0] + kRetainedLabelOffset));
        const bool last = i + 1 == buffs.size();
        // A missing minimum counts as equal to the maximum, which sends the buff to the
        // plain-number branch.
        const float low = buff->coefficientMin.empty() ? buff->coefficientMax[0] : buff->coefficientMin[0];
        if (low != buff->coefficientMax[0]) {
            // Differing bounds mark a ratio, shown as a percentage. A maximum of 0.05 with a step
            // of 0.01 at level 3 gives (0.05 + 0.03) * 100, so 8 percent.
            const double step = buff->AddCoefficient.empty() ? 0 : buff->AddCoefficient[0];
            const double value = (buff->coefficientMax[0] + step * level) * 100;
            text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label, Utility::PercentText(Shortest(value)));
        } else {
            // Equal bounds mark a plain number, and its growth comes from the other step column,
            // AddcoefficientValue. A maximum of 10 with a step of 2 at level 3 gives 16.
            const double step = buff->AddcoefficientValue.empty() ? 0 : buff->AddcoefficientValue[0];
            const double value = buff->coefficientMax[0] + level * step;
            text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label, Shortest(value));
        }
    }
    return text;
}

// The first line holds the prefix, the set's name and its level; the second holds the bonus at
// that level. The codes in square brackets are colours and each [-] ends the latest one still
// open, so they must stay paired when the format changes.
std::string UICollection_Enhance::LevelText(const Set& row, int level) {
    return Format("[dbd0a6]{0}{1}[ffdd56]{2}[-][-]\n[2cca2c] {3}[-]",
                  UiManager::GetText("UI_Collection_Enhance_Message4"), UiManager::GetText(row.Collection_Enhance_Name),
                  Format(UiManager::GetText("UI_Collection_Enhance_Message5"), level),
                  ReturnRetentionOptionTxt(row, level));
}

void UICollection_Enhance::OnCreate() {
    SetShown(EventPanel, false);
    SetShown(SuccessPanel, false);
}

void UICollection_Enhance::OnStart() {
    CollectionBulkActions::AttachEnhance(this);
}

// Sorts the rows with Display 1 into one list per tab, keeping the table's order; a classification
// without a case, such as 5, reaches no tab. The lists store pointers to the table's rows, not
// copies, so they hold only while those rows stay in place.
void UICollection_Enhance::BuildTabLists() {
    listsBuilt = true;
    for (const Set& row : Set::data()) {
        if (row.Display != 1) continue;
        switch (row.Collection_Enhance_Classification) {
            case 1: TablieEquipmentList.push_back(&row); break;
            case 2: TablieMerList.push_back(&row); break;
            case 3: TabliePetList.push_back(&row); break;
            case 4: TablieSkillList.push_back(&row); break;
            case 6: TablieRelicList.push_back(&row); break;
            default: break;
        }
    }
}

// The order matters here. The bonus header is ensured before Arrange, which places it only if it
// finds it under the node, and the tab lists must be built before the first tab is selected, as
// that fills the grid from them.
void UICollection_Enhance::PopupOpen() {
    CollectionBonusHeader::Ensure(node);
    if (!listsBuilt) BuildTabLists();
    Arrange();
    SetActiveChildObj(true);
    SetShown(EventPanel, false);
    SetShown(SuccessPanel, false);
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::COLLECTION;
    ActiveCollectionTypeTabNotimg();
    SetEnhanceTypeTabObj(0);
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, kOpenGuide, 1);
        UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    }
}

void UICollection_Enhance::PopupClose() {
    if (reuseGrid) reuseGrid->ScrollToTop();
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
    // A cancel action still stored means that a confirmation was left open. Closing the popup then
    // counts as a refusal, so whoever asked gets its cancel.
    if (RightAction) OnClickNoBtn();
}

// Closes at most one layer per call, from the bonus breakdown through the success panel to the
// confirmation, and tells whether it closed one. With false, OnTouchBack hands the key to the base
// popup.
bool UICollection_Enhance::StepBack() {
    if (CloseBonusBreakdown()) return true;
    if (SuccessPanel && SuccessPanel->ActiveSelf()) {
        OnClickCloseSuccessEnhancePanel();
        return true;
    }
    if (EventPanel && EventPanel->ActiveSelf()) {
        OnClickNoBtn();
        return true;
    }
    return false;
}

void UICollection_Enhance::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

void UICollection_Enhance::OnClickEnhanceKindTab(Ref<Node> tab) {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
    if (tab) SetEnhanceTypeTabObj(tab->SiblingIndex());
}

void UICollection_Enhance::SetEnhanceTypeTabObj(int index) {
    // Cleared here as well as in CreateSlot, so an index without a list leaves an empty grid.
    reuseGrid->Clear();
    for (int i = 0; i < static_cast<int>(topTabObjList.size()); ++i) SetShown(topTabObjList[i], i == index);
    // Relics sit on the fifth tab but carry classification 6, so index 4 becomes 6, while index 2
    // simply becomes 3. This must be set before CreateSlot, which uses it to find the account's
    // records for the tab.
    collection_SubType = index == 4 ? 6 : index + 1;
    switch (index) {
        case 0: CreateSlot(TablieEquipmentList); break;
        case 1: CreateSlot(TablieMerList); break;
        case 2: CreateSlot(TabliePetList); break;
        case 3: CreateSlot(TablieSkillList); break;
        case 4: CreateSlot(TablieRelicList); break;
        default: break;
    }
    CollectionBulkActions::RefreshEnhanceTabNotis(this);
    reuseGrid->ScrollToTop();
}

// Makes one cell per row and lays the account's record over it. A row without a record still gets
// a cell, which keeps its default state and counts. The earlier selection is dropped first, as its
// cell leaves the grid.
void UICollection_Enhance::CreateSlot(const std::vector<const Set*>& rows) {
    reuseGrid->Clear();
    selectCellData = nullptr;
    selectTable = nullptr;
    const AccountManager& account = *AccountManager::Instance();
    const auto* page = account.collectionEnhanceDic.Find(collection_SubType);
    for (const Set* row : rows) {
        const auto cell = std::make_shared<CollectionEnhanceCellData>();
        cell->SetIndex(reuseGrid->Count());
        cell->parent = this;
        cell->key = row->key;
        // Read before the cell is added, so the count is 0 just for the first one, which starts
        // out selected.
        cell->isSelect = reuseGrid->Count() == 0;
        if (const auto record = page ? FindRecord(*page, &CollectionEnhanceData::CollectionKey, row->key) : nullptr) {
            cell->slotState = record->slotState;
            cell->enhanceCount = record->enhanceCount;
            cell->maxEnhance = record->maxEnhance;
        }
        reuseGrid->Add(cell);
    }
    RefreshCells();
}

void UICollection_Enhance::RefreshCells() {
    if (reuseGrid) reuseGrid->Refresh();
}

// Shows the confirmation in one of its two forms. An unlock uses the title and body and ignores
// `before` and `after`. Both actions stay stored until a button takes them or
// CloseEnhanceChoicPanel drops them.
void UICollection_Enhance::OpenEnhanceChoicePanel(bool isUnlock, const std::string& title, const std::string& body,
                                                  std::function<void()> confirm, std::function<void()> cancel,
                                                  const std::string& before, const std::string& after) {
    EventPanel->SetActive(true);
    SetShown(UnLockObj, isUnlock);
    SetShown(EnhanceEventObj, !isUnlock);
    if (isUnlock) {
        EventPanelUnLockTitle->SetText(title);
        EventPanelUnLockCategory->SetText(body);
    } else {
        EventPanelEnhanceTitle->SetText(title);
        EventPanelEnhanceCategory->SetText(body);
        EnhanceBeforeTxt->SetText(before);
        EnhanceAfterTxt->SetText(after);
    }
    LeftAction = std::move(confirm);
    RightAction = std::move(cancel);
}

// Drops both actions without running them and clears the caller's own `busy` flag through the
// reference. A later PopupClose then finds no cancel waiting.
void UICollection_Enhance::CloseEnhanceChoicPanel(bool& busy) {
    SetShown(EventPanel, false);
    busy = false;
    LeftAction = nullptr;
    RightAction = nullptr;
}

void UICollection_Enhance::OnClickYesBtn() {
    // Taken first: the action closes the panel, which forgets both.
    if (auto action = std::exchange(LeftAction, nullptr)) action();
}

// Also reached from the overlay, the back key and PopupClose. The cancel is moved out before it
// runs, so it can't run twice, and the panel is hidden even when no action was stored.
void UICollection_Enhance::OnClickNoBtn() {
    if (auto action = std::exchange(RightAction, nullptr)) action();
    SetShown(EventPanel, false);
}

// For an unlock, `before` carries the whole message and `after` is ignored; an enhancement shows
// the two side by side as old and new.
void UICollection_Enhance::OpenSuccessEnhancePanel(const std::string& title, const std::string& category,
                                                   const std::string& before, const std::string& after,
                                                   bool isEnhance) {
    SuccessPanel->SetActive(true);
    TweenAlpha::Begin(SuccessPanel, kFade, 1);
    SuccessTitleTxt->SetText(title);
    SuccessCategory->SetText(category);
    SetShown(EnhanceSuccessObjs, isEnhance);
    SetShown(UnLockSuccessObjs, !isEnhance);
    if (isEnhance) {
        SuccessPanelBeforeText->SetText(before);
        SuccessPanelAfterText->SetText(after);
    } else {
        SuccessUnLockText->SetText(before);
    }
}

void UICollection_Enhance::OnClickCloseSuccessEnhancePanel() {
    SetShown(SuccessPanel, false);
}

}  // namespace vorlane
