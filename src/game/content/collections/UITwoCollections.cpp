// The memories and the truths: their tabs, their combinations, the information and success panels and the unlock.

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionAutoName.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/collections/MemoryCells.h"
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

using Combination = Tables::Collection_Combination;

// Added to a buff's first Buff_List entry to form the key of its label: entry 5 reads
// Collection_Retenion_Effect_905.
constexpr int kRetainedLabelOffset = 900;
constexpr int kFirstTruthTab = 101;
constexpr float kFade = 0.1f;
constexpr float kMessageHold = 0.5f;
constexpr float kMessageFade = 1;

// Searches the key lists of the account's whole knowledge dictionary, skipping null entries. The
// cost is a linear scan per call, and RegisteredCount and SetCollectionInfo call it once per
// member.
bool IsKnown(int thingKey) {
    return std::ranges::any_of(AccountManager::Instance()->collectionKnowledgeDic, [thingKey](const auto& page) {
        return std::ranges::any_of(page.second, [thingKey](const auto& entry) {
            return entry && std::ranges::find(entry->listKey, thingKey) != entry->listKey.end();
        });
    });
}

std::string Shortest(double value) {
    return ToText(value, "R");
}

}  // namespace

// These three values steer the shared code: BuildLayout makes five tabs, and BuildLists takes rows
// of sortation 2 and spreads classifications 101 to 105 over tabs 0 to 4. They must be set before
// either runs.
UICollection_Truth::UICollection_Truth() {
    sortation = 2;
    tabs = 5;
    firstClassification = kFirstTruthTab;
}

// Counts distinct members that the account knows, so a repeated key counts once: members 4, 4 and
// 9, with 4 and 9 known, give 2. An empty member list gives 0.
int UITwoCollections::RegisteredCount(const Combination& row) {
    std::vector<int> counted;
    for (const int member : row.Collection_Unlock_Item) {
        if (std::ranges::find(counted, member) == counted.end() && IsKnown(member)) counted.push_back(member);
    }
    return static_cast<int>(counted.size());
}

// Returns the account's own dictionary by reference, not a copy. Its pages are keyed by
// classification, not by tab index.
OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>& UITwoCollections::Records() const {
    AccountManager& account = *AccountManager::Instance();
    return IsTruth() ? account.collectionTruthDic : account.collectionMemoryDic;
}

std::string UITwoCollections::ReturnRetentionOptionTxt(const Combination& row) {
    std::string text;
    const auto& buffs = row.Retained_Status;
    for (std::size_t i = 0; i < buffs.size(); ++i) {
        const Tables::BuffData* buff = Tables::BuffData::Get(buffs[i]);
        // Guards the [0] reads below. A buff that is missing or has no effect or maximum adds no
        // text.
        if (!buff || buff->Buff_List.empty() || buff->coefficientMax.empty()) continue;
        const std::string label =
            UiManager::GetText(Format("Collection_Retenion_Effect_{0}", buff->Buff_List[0] + kRetainedLabelOffset));
        // The first minimum and maximum decide the format for the whole buff. If they differ,
        // values are shown as percentages, so a maximum of 0.25 is passed on as 25; if they are
        // equal, or there is no minimum, the plain value is shown.
        const bool ratio = !buff->coefficientMin.empty() && buff->coefficientMin[0] != buff->coefficientMax[0];
        const bool last = i + 1 == buffs.size();
        for (std::size_t k = 0; k < buff->referenceStat.size(); ++k) {
            const double value = k < buff->coefficientMax.size() ? buff->coefficientMax[k] : 0.0;
            if (ratio) {
                text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label, Utility::PercentText(Shortest(value * 100)));
            } else {
                text += Format(last ? "{0} +{1}" : "{0} +{1} / ", label, Shortest(value));
            }
        }
    }
    return text;
}

void UITwoCollections::OnCreate() {
    SetShown(collectionInfoPanel, false);
    SetShown(unLockSuccessPanel, false);
    SetShown(successItemEnhanmentObj, false);
}

// Runs once per popup, guarded by listsBuilt. m_TableList takes each row of this sortation,
// displayed or not, and is later thinned out by LightReadyTabs; tabLists holds only displayed rows
// and stays as built. Both keep pointers into the table, so its rows must not move.
void UITwoCollections::BuildLists() {
    listsBuilt = true;
    tabLists.assign(static_cast<std::size_t>(tabs), {});
    for (const Combination& row : Combination::data()) {
        if (row.Collection_Sortation != sortation) continue;
        m_TableList.push_back(&row);
        // Classification 103 with a first classification of 101 goes to tab 2. The range check
        // below keeps a row of an unexpected classification from indexing outside tabLists.
        const int tab = row.Collection_Classification - firstClassification;
        if (row.Display == 1 && tab >= 0 && tab < tabs) tabLists[tab].push_back(&row);
    }
}

// The order matters: the gauge must exist before Arrange can place it, and tabLists must be filled
// before the first tab is chosen, or the grid would open empty.
void UITwoCollections::PopupOpen() {
    CollectionBonusHeader::Ensure(node);
    if (!listsBuilt) BuildLists();
    Arrange();
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    SetShown(collectionInfoPanel, false);
    SetShown(unLockSuccessPanel, false);
    SetShown(successItemEnhanmentObj, false);
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::COLLECTION;
    // topTabObjList holds the highlight images, so the parent is the tab button whose sibling
    // index the handler reads.
    OnClickMemoryKindTab(topTabObjList.at(0)->Parent());
    CheckNotiImage();
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

void UITwoCollections::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    if (reuseGrid) reuseGrid->ScrollToTop();
    SetActiveChildObj(false);
}

// Closes one layer per call, trying the bonus breakdown, then the success panel, then the
// information panel. False means that none was open, and OnTouchBack then hands over to the base
// popup.
bool UITwoCollections::StepBack() {
    if (CloseBonusBreakdown()) return true;
    if (unLockSuccessPanel && unLockSuccessPanel->ActiveSelf()) {
        OnClickCloseUnLockSuccessPanel();
        return true;
    }
    if (collectionInfoPanel && collectionInfoPanel->ActiveSelf()) {
        CloseCollectionInfoPanel();
        return true;
    }
    return false;
}

void UITwoCollections::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// The sibling index serves as the tab index, so the tab row must hold the tab buttons alone, in
// order.
void UITwoCollections::OnClickMemoryKindTab(Ref<Node> tab) {
    if (tab) SetMemoryTypeTabObj(tab->SiblingIndex());
}

void UITwoCollections::SetMemoryTypeTabObj(int index) {
    reuseGrid->Clear();
    for (int i = 0; i < static_cast<int>(topTabObjList.size()); ++i) SetShown(topTabObjList[i], i == index);
    // Counts from 1, unlike index: tab 2 becomes sub type 3. CreateSlot and AfterUnlock subtract
    // the 1 again.
    collection_SubType = index + 1;
    if (index >= 0 && index < static_cast<int>(tabLists.size())) CreateSlot(tabLists[index]);
    reuseGrid->ScrollToTop();
}

void UITwoCollections::CreateSlot(const std::vector<const Combination*>& rows) {
    reuseGrid->Clear();
    // The selection belongs to the cells just cleared, so it is dropped with them; Unlock does
    // nothing while either pointer is null.
    selectCellData = nullptr;
    selectTable = nullptr;
    // Turns the sub type back into a classification: for the truths, sub type 3 gives 3 + 101 - 1
    // = 103. The page may be null, and its cells then keep their default state, as does a cell
    // without a record.
    const auto* page = Records().Find(collection_SubType + firstClassification - 1);
    for (const Combination* row : rows) {
        const auto cell = std::make_shared<CollectionDualCellData>();
        cell->SetIndex(reuseGrid->Count());
        cell->key = row->key;
        cell->parent = this;
        cell->isSelect = reuseGrid->Count() == 0;
        if (const auto record = page ? FindRecord(*page, &CollectionData::tbKey, row->key) : nullptr) {
            cell->slotState = record->slotSate;
        }
        reuseGrid->Add(cell);
    }
    RefreshCells();
}

void UITwoCollections::RefreshCells() {
    if (reuseGrid) reuseGrid->Refresh();
}

void UITwoCollections::OpenCollectionInfoPanel() {
    collectionInfoPanel->SetActive(true);
    TweenAlpha::Begin(collectionInfoPanel, kFade, 1);
    if (collectionUnLockConditionItemGrid) collectionUnLockConditionItemGrid->ScrollToTop();
}

void UITwoCollections::CloseCollectionInfoPanel() {
    SetShown(collectionInfoPanel, false);
}

void UITwoCollections::SetCollectionInfo(const Combination& row, int count) {
    collectionName->SetText(
        Format("{0} ({1}/{2})", CollectionAutoName::Name(&row), count, row.Collection_Unlock_Item.size()));
    collectionUnLockConditionItemGrid->Clear();
    for (std::size_t i = 0; i < row.Collection_Unlock_Item.size(); ++i) {
        const auto member = std::make_shared<CollectionSlotCellData>();
        member->SetIndex(static_cast<int>(i));
        member->type = COLLECTION_TYPE::MEMORY;
        // This is the combination's key, the same for each member cell; the index is what tells
        // the members apart.
        member->key = row.key;
        member->slotState = IsKnown(row.Collection_Unlock_Item[i]) ? 0 : ToInt(COLLECTION_STATE::ING);
        collectionUnLockConditionItemGrid->Add(member);
    }
    collectionUnLockConditionItemGrid->Refresh();
    collectionRetentionOption->SetText(ReturnRetentionOptionTxt(row));
}

// The story comes from selectTable but the price from row, so the caller must have selected the
// same combination first. For the truths the story text is left untouched.
void UITwoCollections::CollectionStory(const Combination& row, bool unlocked) {
    if (!IsTruth()) {
        collectionStoryTxt->SetText(
            unlocked ? CollectionAutoName::Story(selectTable)
                     : Format(UiManager::GetText("UI_Collection_Combination_Unlocked_Message"),
                              UiManager::GetText(
                                  Format("UI_Collection_Combination_Classification{0}", collection_SubType))));
    }
    collectionUnLockCostTxt->SetText(Format("{0:#,0}", row.Collection_Unlock_Goods_Count));
    collectionUnLockInfo->SetText(Format(UiManager::GetText("UI_Collection_Combination_Story_Unlock_Message"),
                                         Format("{0:#,0}", row.Collection_Unlock_Goods_Count)));
    SetShown(copleteObj, unlocked);
    SetShown(unLockCompleteTxtObj, unlocked);
    SetShown(unLockObjs, !unlocked);
    SetShown(lockObj, !unlocked);
}

void UITwoCollections::Unlock(bool ready) {
    const Combination* row = selectTable;
    const auto cell = selectCellData;
    if (!row || !cell) return;
    // The balance tested is that of the goods the combination is paid in, so a short one can never be floored away.
    if (!CollectionBulkActions::HasGoods(*AccountManager::Instance(), row->Collection_Unlock_Goods,
                                         row->Collection_Unlock_Goods_Count)) {
        Start(ActiveOnSuccessItemUI(UiManager::GetText("UI_Collection_Combination_Short_Message")));
        return;
    }
    // State 0 is the only one that can be unlocked. The goods are tested earlier, so a player who
    // is short of goods and also not ready sees the message about goods.
    if (!ready || cell->slotState != 0) {
        Start(ActiveOnSuccessItemUI(UiManager::GetText("UI_Collection_Combination_NotReady_Message")));
        return;
    }
    // Taken before the request, so that AfterUnlock can hand over the bonus as it stood without
    // this combination.
    const double snapshot = CollectionBonus::Snapshot();
    const auto done = [this, snapshot] { AfterUnlock(snapshot); };
    if (IsTruth()) {
        NetworkManager::Instance()->UnLockCollectionTruth({row->key}, done);
    } else {
        NetworkManager::Instance()->UnLockCollectionMemory({row->key}, done);
    }
}

void UITwoCollections::AfterUnlock(double snapshot) {
    CollectionBonus::ToastGainLater(snapshot);
    const Combination& row = *selectTable;
    // Set before the scan below, which looks for cells in state 0; otherwise this cell would still
    // count and keep the tab's dot lit.
    selectCellData->slotState = ToInt(COLLECTION_STATE::RECEIVED);
    RefreshCells();
    AccountManager::Instance()->AddGoods(row.Collection_Unlock_Goods, -row.Collection_Unlock_Goods_Count);
    NetworkManager::Instance()->RenewalGoods();
    const bool stillReady = std::ranges::any_of(reuseGrid->Records(), [](const auto& record) {
        const auto other = std::dynamic_pointer_cast<CollectionDualCellData>(record);
        return other && other->slotState == 0;
    });
    SetShown(topTabNotiList.at(static_cast<std::size_t>(collection_SubType - 1)), stillReady);
    CheckCollectionNotiImage();
    OnClickOpenUnLockSuccessPanel();
    ActiveCollectionTypeTabNotimg();
}

void UITwoCollections::OnClickOpenUnLockSuccessPanel() {
    SetShown(collectionInfoPanel, false);
    unLockSuccessPanel->SetActive(true);
    TweenAlpha::Begin(unLockSuccessPanel, kFade, 1);
    unLockPopupCollectionName->SetText(CollectionAutoName::Name(selectTable));
    unLockSuccessTxt->SetText(UiManager::GetText(IsTruth() ? "UI_Collection_Combination_T_Clear__Message"
                                                           : "UI_Collection_Combination_Clear__Message"));
    unLockRetentionTxt->SetText(selectTable ? ReturnRetentionOptionTxt(*selectTable) : "");
    // This label sits in the information panel. It may still hold the locked message, so it gets
    // the story now, ready for the next time that panel is opened.
    if (collectionStoryTxt && !IsTruth()) collectionStoryTxt->SetText(CollectionAutoName::Story(selectTable));
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_24);
}

void UITwoCollections::OnClickCloseUnLockSuccessPanel() {
    SetShown(unLockSuccessPanel, false);
}

// The message is taken by value because the coroutine outlives the call. The tween of length 0
// brings alpha back to 1, where an earlier message's fade left it at 0.
Routine UITwoCollections::ActiveOnSuccessItemUI(std::string message) {
    successItemEnhanmentTxt->SetText(message);
    successItemEnhanmentObj->SetActive(true);
    TweenAlpha::Begin(successItemEnhanmentObj, 0, 1);
    co_await RealSeconds(kMessageHold);
    TweenAlpha::Begin(successItemEnhanmentObj, kMessageFade, 0);
}

void UICollection_Memory::OnClickUnLockStroy() {
    // The null test comes first to protect the dereference; without a selection Unlock gets false
    // and returns at its own check.
    Unlock(selectTable &&
           RegisteredCount(*selectTable) >= static_cast<int>(selectTable->Collection_Unlock_Item.size()));
}

void UICollection_Truth::OnClickUnLockStroy() {
    // A truth that is not in state 0 is ignored silently, so the not-ready message is not reached
    // from here.
    if (!selectCellData || selectCellData->slotState != 0) return;
    Unlock(true);
}

namespace {

// Lights the dot of each tab that has a complete combination without a record. It only switches
// dots on; AfterUnlock is where one can go off. Rows with a record leave m_TableList for good,
// which shortens later passes.
void LightReadyTabs(UITwoCollections& popup, int firstClassification) {
    auto& list = popup.m_TableList;
    // Walking backwards makes erasing simple: erase returns the element after the gap, already
    // visited, and the next decrement lands on the one before it. With A, B, C and B erased, the
    // iterator stands on C and moves to A.
    for (auto it = list.end(); it != list.begin();) {
        --it;
        const Combination& row = **it;
        const auto* page = popup.Records().Find(row.Collection_Classification);
        if (!page) continue;
        if (FindRecord(*page, &CollectionData::tbKey, row.key)) {
            it = list.erase(it);
            continue;
        }
        if (UITwoCollections::RegisteredCount(row) >= static_cast<int>(row.Collection_Unlock_Item.size())) {
            const int tab = row.Collection_Classification - firstClassification;
            if (tab >= 0 && tab < static_cast<int>(popup.topTabNotiList.size()))
                SetShown(popup.topTabNotiList[tab], true);
        }
    }
}

}  // namespace

void UICollection_Memory::CheckNotiImage() {
    LightReadyTabs(*this, 1);
}

void UICollection_Truth::CheckNotiImage() {
    LightReadyTabs(*this, kFirstTruthTab);
}

}  // namespace vorlane
