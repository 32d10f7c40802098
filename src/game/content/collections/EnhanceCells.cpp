/*
 * Shows one set of the enhancement collection as a recycled row and carries out its unlocking and
 * its enhancement. Binding a record first measures the members, which yields the collected count
 * and the maximum flag, and then draws the row from those results, so the two steps have to keep
 * that order. The rules for needs and prices come from CollectionBulkActions. A click opens a
 * confirmation panel in the popup; its confirm button sends the request, and the reply updates the
 * record, the account and the popup. The record holds the state that outlives the cell, such as
 * selection, level and maximum.
 */
#include "game/content/collections/EnhanceCells.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/collections/SetRowCell.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The code relies on CLEAR ranking below RECEIVED: a set is CLEAR when its members suffice for
// unlocking, and RECEIVED once it is unlocked.
constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kEnhanceGuide = 41;

std::string GoodsSprite(int goods) {
    const Tables::Goods* row = Tables::Goods::Get(goods);
    return row ? row->GoodsIcon : std::string();
}

// The lambdas below call this anew when they run, instead of holding the pointer while the panel
// is open.
UICollection_Enhance* Popup() {
    return UICollection_Enhance::Instance.Get();
}

}  // namespace

Ref<Collection_EnhanceSlot> Collection_EnhanceSlot::Make(Ref<Node> parent) {
    // MakeSetRowCell builds the common parts of a set row and hands them back here; the steps
    // after it add what this kind of row has on top.
    SetRowParts parts;
    const Ref<Collection_EnhanceSlot> cell =
        MakeSetRowCell<Collection_EnhanceSlot>(parent, "Set",
                                               {.nameY = 64,
                                                .statsY = 34,
                                                .membersY = -44,
                                                .unlock = "UI_Collection_Enhance_Unlock"_key,
                                                .doneName = "Max",
                                                .done = "UI_Collection_Enhance_Max"_key,
                                                .doneTint = Theme::kTitle},
                                               parts);
    const Ref<Sprite> row = cell->slotBg;
    // This group holds the price and both buttons, so hiding it at the maximum removes all three
    // at once.
    cell->UnLockObj = parts.actions;
    cell->cost = parts.price;
    cell->UseCostTxt = parts.price->label;
    cell->enhanceMaxObj = parts.done->node;
    // The next level's stats under the current ones, and the enhance button in the unlock button's place.
    cell->slotNextRetentionOptionTxt =
        Theme::Caption(row, "NextStats", "", {parts.textLeft, 10, parts.textWidth, 24}).Left().Lines(1);
    // Both buttons occupy the same spot. ChangeSlotData shows the unlock button below RECEIVED and
    // this one from RECEIVED on, so they do not overlap.
    cell->EnhanceBtnObj =
        Theme::MainButton(cell->UnLockObj, "Enhance", "UI_Collection_Enhance_Enhance"_key,
                          {0, -24, kSetRowButton.x, kSetRowButton.y}, CLICK_ON(cell, OnClickEnhanceBtn));
    cell->EnhanceNotiImg = Theme::RedDot(cell->EnhanceBtnObj);
    return cell;
}

// A record of another type or an unknown key leaves cominationTb null and ends here. The click
// handlers test that pointer, or data, before they act.
void Collection_EnhanceSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    data = std::dynamic_pointer_cast<CollectionEnhanceCellData>(cellData);
    collectionGotcount = 0;
    cominationTb = data ? Tables::Collection_Enhance::Get(data->key) : nullptr;
    if (!cominationTb) return;
    node->SetName(Format("Set{0}", cominationTb->key));
    // Has to run before ChangeSlotData, which reads the collectionGotcount and maxEnhance that are
    // set here.
    ChangeItemSlotData();
    ChangeSlotData();
}

// Gives each member cell its need and its mark, and derives the set's count and maximum flag on
// the way. It needs data and cominationTb to be set. For example, a set at level 2 with a step of
// 10 and a cap of 50 asks for 30, so a member at 25 stays unmarked.
void Collection_EnhanceSlot::ChangeItemSlotData() {
    const Tables::Collection_Enhance& row = *cominationTb;
    const AccountManager& account = *AccountManager::Instance();
    const bool unlocked = data->slotState >= kReceived;
    const int level = data->enhanceCount;
    const auto& members = row.Collection_Unlock_Enhance_Item;
    collectionGotcount = 0;
    // Starts false for a set without members, which can therefore not count as finished.
    bool everyAtCap = !members.empty();
    // The cells are built once and reused for sets of different sizes, and the spare ones are
    // hidden through their holders. A set must not have more members than there are cells: the
    // surplus would not be counted, and AllCollected would stay false.
    for (std::size_t i = 0; i < itemSlotList.size(); ++i) {
        const Ref<Collection_KnowledgeSlot>& member = itemSlotList[i];
        SetShown(member->node->Parent(), i < members.size());
        if (i >= members.size()) continue;
        const int need = CollectionBulkActions::NeedOf(row, i, unlocked, level);
        int have = 0;
        // Ownership is kept apart from the level, since a member that is not owned leaves have at
        // 0 and would otherwise meet a need of 0.
        const bool owned = CollectionBulkActions::HasTarget(account, members[i], have);
        const bool collected = owned && have >= need;
        collectionGotcount += collected;
        const auto& caps = row.Collection_Enhance_Condition_Mex;
        everyAtCap = everyAtCap && owned && i < caps.size() && have >= caps[i];

        const auto cell = std::make_shared<CollectionSlotCellData>();
        // The cell receives the key of the set, not of the member; the index tells it which member
        // to show.
        cell->SetIndex(static_cast<int>(i));
        cell->type = COLLECTION_TYPE::ENHANCEMENT;
        cell->key = row.key;
        cell->slotState = collected ? kReceived : ToInt(COLLECTION_STATE::ING);
        cell->isCheckMark = collected;
        // Must be set before UpdateData, which writes this number into the cell's "+N" text.
        member->NeedEnhanceCount = need;
        member->UpdateData(cell, static_cast<int>(i));
    }
    ArrangeMemberRow(itemGrid, slotBg->Width(), kSetRowButton.x, static_cast<int>(members.size()));
    bool stepsDone = true;
    for (std::size_t i = 0; i < members.size(); ++i)
        stepsDone = stepsDone && level >= CollectionBulkActions::TopOf(row, i);
    // Both the set's level and its members must be at the end. With caps of 50 and 30 and steps of
    // 10, the set has to be at level 5 and the members at 50 and 30.
    data->maxEnhance = !members.empty() && stepsDone && everyAtCap;
}

bool Collection_EnhanceSlot::AllCollected() const {
    return cominationTb && collectionGotcount >= static_cast<int>(cominationTb->Collection_Unlock_Enhance_Item.size());
}

// Draws the row from what ChangeItemSlotData left behind. The price and the goods test are stored
// in the cell because the click handlers use them again.
void Collection_EnhanceSlot::ChangeSlotData() {
    const Tables::Collection_Enhance& row = *cominationTb;
    UiParts::MarkRow(slotBg, data->isSelect);
    // The popup's selection is renewed whenever the selected record is drawn, so it follows the
    // record and not the cell that happens to show it.
    if (data->isSelect && Popup()) {
        Popup()->selectCellData = data;
        Popup()->selectTable = cominationTb;
    }
    SetRetentionOptionTxt();
    slotName->SetText(Format("{0} ({1}/{2})", UiManager::GetText(row.Collection_Enhance_Name), collectionGotcount,
                             row.Collection_Unlock_Enhance_Item.size()));

    needCost = CollectionBulkActions::PriceAt(row, data->enhanceCount);
    // What is paid is what is tested.
    enoughGoods = CollectionBulkActions::HasGoods(*AccountManager::Instance(), row.Collection_Enhance_Goods, needCost);
    cost->Set(GoodsSprite(row.Collection_Enhance_Goods), Format("{0:#,0}", needCost));
    UseCostTxt->SetColor(enoughGoods ? Color{1, 1, 1, 1} : Theme::kBad);

    // The state is raised on the record itself and only upwards, so an unlocked set is not set
    // back to CLEAR. OnClickUnLockBtn depends on this, as it accepts CLEAR alone.
    if (AllCollected() && data->slotState < kClear) data->slotState = kClear;
    isNotiActive = !data->maxEnhance && AllCollected() && enoughGoods;
    SetShown(EnhanceBtnObj, !data->maxEnhance && data->slotState >= kReceived);
    SetShown(unLockBtn, data->slotState < kReceived && data->enhanceCount == 0);
    // The unlock button follows the state alone and is not greyed for a lack of goods; the click
    // then tells the player what is missing. The enhance button is greyed for that as well.
    unLockBtn->SetGreyed(data->slotState != kClear);
    EnhanceBtnObj->SetGreyed(!isNotiActive);
    // One flag drives both dots, as only the dot on the visible button can be seen.
    SetShown(unLockNotiImg, isNotiActive);
    SetShown(EnhanceNotiImg, isNotiActive);
    SetShown(enhanceMaxObj, data->maxEnhance);
    SetShown(UnLockObj, !data->maxEnhance);
}

// Writes the stats of the current level and of the one after it. The current line has the same
// dull colour as the next one until the set is unlocked, and then turns to brighter colours. The
// bracketed codes are colour markup, and "[-]" ends a colour.
void Collection_EnhanceSlot::SetRetentionOptionTxt() {
    const Tables::Collection_Enhance& row = *cominationTb;
    const int level = data->enhanceCount;
    const std::string owning = UiManager::GetText("UI_Collection_Combination_RetentionCapability");
    const std::string levelName = Format(UiManager::GetText("UI_Collection_Enhance_Message5"), level);
    const std::string stats = UICollection_Enhance::ReturnRetentionOptionTxt(row, level);
    slotRetentionOptionTxt->SetText(
        data->slotState < kReceived ? Format("[b8a283]{0} {1}:{2}[-]", owning, levelName, stats)
                                    : Format("[dbd0a6]{0}[-] [ffdd56]{1}:[-][2cca2c]{2}[-]", owning, levelName, stats));
    slotNextRetentionOptionTxt->SetText(Format("[b8a283]{0} {1}:{2}[-]", owning,
                                               Format(UiManager::GetText("UI_Collection_Enhance_Message5"), level + 1),
                                               UICollection_Enhance::ReturnRetentionOptionTxt(row, level + 1)));
}

// Selection lives in the records, so the flag is cleared through the whole grid and not just in
// the visible cells; otherwise a set that is scrolled out of view would come back marked. A set
// that is already selected needs no work.
void Collection_EnhanceSlot::OnClickSlot() {
    UICollection_Enhance* popup = Popup();
    if (!data || data->isSelect || !popup) return;
    for (const auto& record : popup->reuseGrid->Records()) {
        if (const auto set = std::dynamic_pointer_cast<CollectionEnhanceCellData>(record)) set->isSelect = false;
    }
    data->isSelect = true;
    popup->selectCellData = data;
    popup->selectTable = cominationTb;
    popup->RefreshCells();
}

// Asks for confirmation before unlocking. Only a CLEAR set passes, and a lack of goods ends in a
// message instead of the panel.
void Collection_EnhanceSlot::OnClickUnLockBtn() {
    UICollection_Enhance* popup = Popup();
    if (isNetworking || !data || !cominationTb || data->slotState != kClear || !popup) return;
    if (!enoughGoods) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText("UI_NOT_ENOUGH_COST"));
        return;
    }
    // The lambdas test this reference before use, because the panel's buttons and the reply come
    // after this method has returned.
    const Ref<Collection_EnhanceSlot> self(this);
    popup->OpenEnhanceChoicePanel(
        true, UiManager::GetText("UI_Collection_Enhance_MessageT1"),
        Format(UiManager::GetText("UI_Collection_Enhance_Message1"), Format("{0:#,0}", needCost),
               UiManager::GetText(cominationTb->Collection_Enhance_Name)),
        [self] {
            // A second press while a request is running is dropped here, so the set is not
            // requested twice.
            if (!self || self->isNetworking) return;
            self->isNetworking = true;
            // Taken before the request, so that the gain can be told from the total as it stood
            // without the new bonus.
            const double snapshot = CollectionBonus::Snapshot();
            const Tables::Collection_Enhance& row = *self->cominationTb;
            NetworkManager::Instance()->CollectionEnhance(row.key, row.Collection_Enhance_Classification,
                                                          [self, snapshot] {
                                                              if (self) self->CompleteUnlock(snapshot);
                                                          });
            if (self && self->isNetworking && Popup()) Popup()->CloseEnhanceChoicPanel(self->isNetworking);
        },
        [self] {
            if (self && Popup()) Popup()->CloseEnhanceChoicPanel(self->isNetworking);
        });
}

// Applies a successful unlock: first to the record and the row, then to the goods and the account.
// The price is copied at the start because ChangeSlotData writes needCost again.
void Collection_EnhanceSlot::CompleteUnlock(double snapshot) {
    UICollection_Enhance* popup = Popup();
    const Tables::Collection_Enhance& row = *cominationTb;
    const std::int64_t price = needCost;
    CollectionBonus::ToastGainLater(snapshot);
    OnClickSlot();
    // Must precede the member update, since unlocking raises the need from 1 to 5. A member at
    // level 3 had its mark before and loses it now.
    data->slotState = kReceived;
    ChangeItemSlotData();
    ChangeSlotData();
    popup->OpenSuccessEnhancePanel(UiManager::GetText("UI_Collection_Enhance_MessageT4"),
                                   UiManager::GetText("UI_Collection_Enhance_Message6"),
                                   UICollection_Enhance::LevelText(row, 0), {}, false);
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::UNLOCK,
                                                           ToInt(GUIDEMISSION_COLLECTION_UNLOCK::ENHANCE), 1);
    }
    AccountManager& account = *AccountManager::Instance();
    // The payment is booked before RefreshCells, so that the rows are tested against the goods
    // that are left.
    account.AddGoods(row.Collection_Enhance_Goods, -price);
    NetworkManager::Instance()->RenewalGoods();
    // Passes on the maxEnhance that ChangeItemSlotData has just worked out, together with level 0.
    account.SyncCollectionEnhanceData(row.key, row.Collection_Enhance_Classification, kReceived, 0, data->maxEnhance);
    popup->RefreshCells();
    popup->CloseEnhanceChoicPanel(isNetworking);
    CollectionBulkActions::RefreshEnhanceTabNotis(popup);
    popup->ActiveCollectionTypeTabNotimg();
}

void Collection_EnhanceSlot::OnClickEnhanceBtn() {
    UICollection_Enhance* popup = Popup();
    if (isNetworking || !data || !cominationTb || !popup) return;
    // The members must meet the need of the current level, and the set must be unlocked and
    // unfinished; the goods are tested apart from this, because only their lack has a message.
    if (data->slotState != kReceived || data->maxEnhance || !AllCollected()) return;
    if (!enoughGoods) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText("UI_NOT_ENOUGH_COST"));
        return;
    }
    // The level and both texts are fixed when the panel opens, so the panel, the success message
    // and the booking all speak of the same step.
    const int level = data->enhanceCount;
    const std::string before = UICollection_Enhance::LevelText(*cominationTb, level);
    const std::string after = UICollection_Enhance::LevelText(*cominationTb, level + 1);
    const Ref<Collection_EnhanceSlot> self(this);
    popup->OpenEnhanceChoicePanel(
        false, UiManager::GetText("UI_Collection_Enhance_MessageT2"),
        Format(UiManager::GetText("UI_Collection_Enhance_Message2"), Format("{0:#,0}", needCost),
               UiManager::GetText(cominationTb->Collection_Enhance_Name)),
        [self, level, before, after] {
            if (!self || self->isNetworking) return;
            self->isNetworking = true;
            const double snapshot = CollectionBonus::Snapshot();
            const Tables::Collection_Enhance& row = *self->cominationTb;
            NetworkManager::Instance()->CollectionEnhance(row.key, row.Collection_Enhance_Classification,
                                                          [self, snapshot, level, before, after] {
                                                              if (self)
                                                                  self->CompleteEnhance(snapshot, level, before, after);
                                                          });
            if (self && self->isNetworking && Popup()) Popup()->CloseEnhanceChoicPanel(self->isNetworking);
        },
        [self] {
            if (self && Popup()) Popup()->CloseEnhanceChoicPanel(self->isNetworking);
        },
        before, after);
}

// Applies a successful enhancement from the level that was confirmed, not from whatever the cell
// holds by then.
void Collection_EnhanceSlot::CompleteEnhance(double snapshot, int level, const std::string& before,
                                             const std::string& after) {
    UICollection_Enhance* popup = Popup();
    const Tables::Collection_Enhance& row = *cominationTb;
    // Worked out from the old level: with a base of 100 and an increase of 50, going from level 2
    // to 3 costs 200.
    const std::int64_t price = CollectionBulkActions::PriceAt(row, level);
    CollectionBonus::ToastGainLater(snapshot);
    data->enhanceCount = level + 1;
    popup->OpenSuccessEnhancePanel(UiManager::GetText("UI_Collection_Enhance_MessageT3"),
                                   UiManager::GetText("UI_Collection_Enhance_Message3"), before, after, true);
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENHANCE_OR_LEVELUP, kEnhanceGuide, 1);
    }
    AccountManager& account = *AccountManager::Instance();
    account.AddGoods(row.Collection_Enhance_Goods, -price);
    NetworkManager::Instance()->RenewalGoods();
    // Runs after the level was raised and before the account is synchronised, because it decides
    // whether the new level is the maximum, and that flag is stored with it.
    ChangeItemSlotData();
    account.SyncCollectionEnhanceData(row.key, row.Collection_Enhance_Classification, kReceived, level + 1,
                                      data->maxEnhance);
    popup->CloseEnhanceChoicPanel(isNetworking);
    popup->RefreshCells();
    CollectionBulkActions::RefreshEnhanceTabNotis(popup);
    popup->ActiveCollectionTypeTabNotimg();
}

}  // namespace vorlane
