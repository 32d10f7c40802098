// The titles: their list, their unlocks and the one that is worn.

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/TitleCells.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using Title = Tables::Collection_title;

// The states are held as int because the cell data and the account records store them that way.
constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kIng = ToInt(COLLECTION_STATE::ING);
constexpr int kRetainedLabelOffset = 900;
constexpr int kWornTitleGuide = 81;
constexpr float kFade = 0.2f;

std::string Shortest(double value) {
    return ToText(value, "R");
}

}  // namespace

// Builds one line from the buffs that a title grants while it is held, and gives an empty string
// for a null row. A value of type 0 is shown as it is, so 5 gives +5; type 1 is a fraction, so
// 0.25 becomes 25 before it is written as a percentage. Other types add nothing.
std::string UICollectionTitle::ReturnRetentionOptionTxt(const Title* row) {
    if (!row) return {};
    std::string text;
    const auto& buffs = row->Title_Retained_status;
    for (std::size_t i = 0; i < buffs.size(); ++i) {
        const Tables::BuffData* buff = Tables::BuffData::Get(buffs[i]);
        // An unknown buff or one with an empty list is passed over, which also makes reading
        // Buff_List[0] below valid.
        if (!buff || buff->Buff_List.empty()) continue;
        // The wording key is the first list entry plus 900, so entry 12 looks up
        // Collection_Retenion_Effect_912.
        const std::string label =
            UiManager::GetText(Format("Collection_Retenion_Effect_{0}", buff->Buff_List[0] + kRetainedLabelOffset));
        const bool last = i + 1 == buffs.size();
        for (std::size_t j = 0; j < buff->referenceStat.size(); ++j) {
            // A stat without a matching coefficient is shown with the value 0.
            const float value = j < buff->coefficientMax.size() ? buff->coefficientMax[j] : 0.f;
            if (buff->valueType == 0) {
                text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label, Shortest(value));
            } else if (buff->valueType == 1) {
                text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label,
                               Utility::PercentText(Shortest(static_cast<double>(value) * 100)));
            }
        }
    }
    return text;
}

int UICollectionTitle::ReturnAchievementCount(const Title& row) {
    const AccountManager& account = *AccountManager::Instance();
    // The goal of a stage is a stage key, which the best stage reaches or not.
    if (static_cast<COLLECTION_TITLE_TYPE>(row.Title_unlock1) == COLLECTION_TITLE_TYPE::STAGE) {
        return account.BestStage();
    }
    return CollectionBulkActions::TitleAchieveCount(account, row);
}

void UICollectionTitle::OnCreate() {
    SetShown(unLockPopUpObj, false);
    ActiveCollectionTypeTabNotimg();
    CollectionBulkActions::AttachTitle(this);
}

// The other popups are closed before PopupType is set, because closing one may reset it to NONE.
// The unlock panel is hidden again in case it was left open last time.
void UICollectionTitle::PopupOpen() {
    CollectionBonusHeader::Ensure(node);
    Arrange();
    UiManager& manager = *UiManager::Instance;
    manager.CloseAllPopup();
    SetActiveChildObj(true);
    SetShown(unLockPopUpObj, false);
    manager.PopupType = FULL_POPUP_TYPE::COLLECTION;
    Start(CreateSlot());
    SetCurrentEquipedTitleInfo();
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

void UICollectionTitle::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    if (slotReuseGrid) slotReuseGrid->ScrollToTop();
    SetActiveChildObj(false);
}

// Closes one layer per call, the bonus breakdown before the unlock panel, and returns false when
// neither was open. OnTouchBack then passes the press on to UIPopup.
bool UICollectionTitle::StepBack() {
    if (CloseBonusBreakdown()) return true;
    if (unLockPopUpObj && unLockPopUpObj->ActiveSelf()) {
        CloseUnLockInfoPopUp();
        return true;
    }
    return false;
}

void UICollectionTitle::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// Rebuilds the records in table order and selects the first title listed. The redraw and the
// scroll to the top wait for the next frame.
Routine UICollectionTitle::CreateSlot() {
    slotReuseGrid->Clear();
    const AccountManager& account = *AccountManager::Instance();
    for (const Title& row : Title::data()) {
        if (row.Display != 1) continue;
        const auto cell = std::make_shared<CollectionTitleCellData>();
        // Count is read before the record is added, so indices run from 0 without holes even where
        // hidden rows are skipped.
        cell->SetIndex(slotReuseGrid->Count());
        cell->key = row.key;
        cell->type = static_cast<COLLECTION_TITLE_TYPE>(row.Title_unlock1);
        cell->isSelect = slotReuseGrid->Count() == 0;
        // A title with no record in the account is treated as still in progress.
        const auto owned = FindRecord(account.collectionTitleList, &CollectionData::tbKey, row.key);
        cell->slotState = owned ? owned->slotSate : kIng;
        if (cell->isSelect) {
            // The row and the cell data must describe the same title: unlocking reads the state
            // from one and the key from the other. The row pointer leads into the table, which has
            // to outlive the selection.
            selectCollectionTb = &row;
            selectCollectionCellData = cell;
        }
        slotReuseGrid->Add(cell);
    }
    co_await NextFrame();
    RefreshCells();
    slotReuseGrid->ScrollToTop();
}

void UICollectionTitle::RefreshCells() {
    if (slotReuseGrid) slotReuseGrid->Refresh();
}

// Shows the worn title, where any key below 1 means that none is worn and clears both texts. A key
// missing from the table leaves the texts as they were.
void UICollectionTitle::SetCurrentEquipedTitleInfo() {
    const int worn = AccountManager::Instance()->currentEquipedTitle;
    SetShown(takeOffBtn, worn >= 1);
    if (worn < 1) {
        titleName->SetText("");
        titleOption->SetText("");
        return;
    }
    const Title* row = Title::Get(worn);
    if (!row) return;
    titleName->SetText(UiManager::GetText(row->Title_name));
    titleOption->SetText(ReturnRetentionOptionTxt(row));
    // PopupOpen calls this method too, so a title put on earlier counts for the guide as soon as
    // the list is opened.
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::EQUIPMENT, kWornTitleGuide, 1);
    }
}

// Unlocks the selected title, provided that its state is CLEAR; titles in progress or already
// received return at once.
void UICollectionTitle::OnClickUnLockTitleCollection() {
    // The callback holds this cell itself, so the right record is marked even if the selection has
    // moved on.
    const auto cell = selectCollectionCellData;
    const Title* row = selectCollectionTb;
    if (!cell || !row || cell->slotState != kClear || isNetworking) return;
    isNetworking = true;
    // Taken before the request, because the toast compares the bonus after the unlock with this
    // value.
    const double snapshot = CollectionBonus::Snapshot();
    NetworkManager::Instance()->UnLockCollectionTitle({row->key}, [this, cell, snapshot] {
        CollectionBonus::ToastGainLater(snapshot);
        OpenUnLockInfoPopUp();
        ActiveCollectionTypeTabNotimg();
        // Set before the cells are refreshed, so they draw the new state and another click is
        // turned away.
        cell->slotState = kReceived;
        RefreshCells();
        if (UIGuideMisstion::Instance) {
            UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::UNLOCK,
                                                               ToInt(GUIDEMISSION_COLLECTION_UNLOCK::TITLE), 1);
        }
        isNetworking = false;
    });
    // The service answers before it returns; a refusal must not leave the list waiting for it.
    isNetworking = false;
}

void UICollectionTitle::OnClickEquipTitle() {
    if (!selectCollectionTb) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText("UI_Collection_Title_Select_Message"));
        return;
    }
    // Wearing the same title again would change nothing, so no request is sent.
    if (AccountManager::Instance()->currentEquipedTitle == selectCollectionTb->key) return;
    NetworkManager::Instance()->EquipedTitle(selectCollectionTb->key, [this] {
        SetCurrentEquipedTitleInfo();
        RefreshCells();
    });
}

void UICollectionTitle::OnClickUnEquipTitle() {
    // Key 0 stands for no title, which SetCurrentEquipedTitleInfo shows as empty texts and a
    // hidden take-off button.
    NetworkManager::Instance()->EquipedTitle(0, [this] {
        SetCurrentEquipedTitleInfo();
        RefreshCells();
    });
}

// The panel is made active first and then fades to full opacity over 0.2 seconds, while its texts
// are filled in.
void UICollectionTitle::OpenUnLockInfoPopUp() {
    if (!unLockPopUpObj) return;
    unLockPopUpObj->SetActive(true);
    TweenAlpha::Begin(unLockPopUpObj, kFade, 1);
    SetUnLockCompletePanel();
}

// Reads the current selection rather than a title passed in, so selectCollectionTb must still be
// the unlocked title when the panel opens.
void UICollectionTitle::SetUnLockCompletePanel() {
    const Title* row = selectCollectionTb;
    if (!row) return;
    unLockName->SetText(UiManager::GetText(row->Title_name));
    unLockCollectionType->SetText(UiManager::GetText("UI_Collection_Title_Clear_Message"));
    unLockRetentionTxt->SetText(UiManager::GetText("UI_Collection_Combination_Clear__Reward"));
    unLockRetentionValueTxt->SetText(ReturnRetentionOptionTxt(row));
    if (UICharInfo::Instance) UICharInfo::Instance->MarkNewTitle();
}

// Reached from StepBack as well, so the back button plays the same closing sound; without a
// SoundManager the panel closes silently.
void UICollectionTitle::CloseUnLockInfoPopUp() {
    SetShown(unLockPopUpObj, false);
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_24);
}

}  // namespace vorlane
