/*
 * Builds one recycled cell of the title list, fills it from a record and equips its title on a
 * tap. Make lays out the widgets once; UpdateData then stores the record that IsOwned and
 * OnClickTitle read, so it must have run before either of them.
 */
#include "game/content/hero/character/CharTitleSlot.h"

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<RecyclingCell> CharTitleSlot::Make(Ref<Node> parent) {
    // The card is 8 smaller than its cell each way, 472 by 56 in 480 by 64, which leaves the gaps
    // between rows.
    const Place whole(Vec2::Zero, kCellSize - Vec2(8, 8));
    const auto card = Theme::Card(parent, "CharTitleSlot", whole);
    const Ref<CharTitleSlot> slot = card->node->Add<CharTitleSlot>();
    Theme::Clickable(card, CLICK_ON(slot, OnClickTitle));
    slot->ActiveObj = Theme::Image(card, "Active", "ui_round_edge", whole).Tint(Theme::kGold);
    slot->TitleTxt = Theme::Body(card, "Title", "", {-24, 0, 384, 40}).Left();
    slot->CheckObj = Theme::Icon(card, "Check", "item_mark_equipped", {204, 0}, 32);
    slot->TitleNewObj = Theme::RedDot(card);
    return slot;
}

bool CharTitleSlot::IsOwned() const {
    // An entry in another state does not make the title owned, even when its key matches.
    constexpr int kCompleted = 1;
    return std::ranges::any_of(AccountManager::Instance()->collectionTitleList, [this](const auto& entry) {
        return entry->slotSate == kCompleted && entry->tbKey == cellData->titleTb->key;
    });
}

void CharTitleSlot::UpdateData(std::shared_ptr<IReuseCellData> record, int index) {
    cellData = std::static_pointer_cast<CharInfoTitleListCellData>(record);
    m_index = index;

    const Tables::Collection_title& title = *cellData->titleTb;
    const bool isEquipped = title.key == AccountManager::Instance()->currentEquipedTitle;
    TitleTxt->SetText(Format("[{0}]{1}[-]", IsOwned() ? "f7e6de" : "866e62", UiManager::GetText(title.Title_name)));
    SetShown(ActiveObj, isEquipped);
    SetShown(CheckObj, isEquipped);
}

void CharTitleSlot::OnClickTitle() {
    if (!IsOwned()) return;
    const int key = cellData->titleTb->key;
    // This is set before the redraw because UpdateData compares each title with it. Nothing here
    // waits for the request, which goes out last.
    AccountManager::Instance()->currentEquipedTitle = key;

    UICharInfo& panel = *UICharInfo::Instance;
    panel.CharTitleGrid->Refresh();
    panel.SetTitleInfo();
    panel.SetCharProfileDetailInfo();
    NetworkManager::Instance()->EquipedTitle(key);
}

}  // namespace vorlane
