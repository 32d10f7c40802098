/*
 * Fills a popup with a row for each currency and ticket marked for display, and brings the amounts
 * up to date when it opens. OnCreate clones the rows once, goods first and tickets after them.
 * UpdateCount later walks the same two tables with the same filters and finds a row by its
 * position, so the two walks must stay alike. UpdateGoodsCount and UpdateTicketCount instead
 * compare a key, and a slot ignores a change meant for another. Amounts are read from the
 * account's records.
 */
#include "game/content/shop/UIAllGoodsInfo.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "base/Format.h"
#include "base/Log.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/GuideEnums.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/TicketTooltip.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

/// The guide's count of the popup's openings.
constexpr int kGuideOpenPopup = 15;

/// The player's record of a ticket, or null.
const TicketData* FindTicket(const Tables::Ticket& row) {
    // The result points into a record that the account's list owns, so it is for use at once;
    // SetTicketInfo copies the record where the slot has to keep it.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    const auto* list = account->TicketDic.Find(row.TicketType);
    if (!list) return nullptr;
    for (const std::shared_ptr<TicketData>& ticket : *list) {
        if (ticket && ticket->TicketKey == row.key) return ticket.get();
    }
    return nullptr;
}

std::uint64_t Balance(GOODS_TYPE goodsType) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // The account keeps no balance of arena coins.
    if (!account || goodsType == GOODS_TYPE::ARENACOIN) return 0;
    return account->GoodsBalance(static_cast<int>(goodsType));
}

}  // namespace

std::string AllGoodsInfoSlot::GoodsCountText(GOODS_TYPE goodsType, std::uint64_t count) {
    if (const auto kind = ClawbackDebt::GoodsKind(static_cast<int>(goodsType))) {
        // Display gets a signed number, so the count is capped first: a value above INT64_MAX
        // would turn negative in the cast.
        return ClawbackDebt::Display(*kind, static_cast<std::int64_t>(std::min<std::uint64_t>(count, INT64_MAX)));
    }
    return Format("{0:#,0}", count);
}

void AllGoodsInfoSlot::SetGoodsInfo(const Tables::Goods& row) {
    SlotGoodsType = static_cast<GOODS_TYPE>(row.key);
    // A key outside 1 to 8 still gets a row, but with an empty name, no sprite name and a count of
    // 0. The description is looked up all the same: key 9 asks for "UI_Goods_List_Description9".
    const bool known = row.key >= 1 && row.key <= 8;
    if (GoodsName) GoodsName->SetText(known ? UiManager::GetText(row.GoodsName) : "");
    if (GoodsDec) GoodsDec->SetText(UiManager::GetText(Format("UI_Goods_List_Description{0}", row.key)));
    if (GoodsIcon) {
        GoodsIcon->SetSprite(known ? row.GoodsIcon : "");
        TicketTooltip::Attach(GoodsIcon, row.key);
    }
    GoodsCount = known ? Balance(SlotGoodsType) : 0;
    if (GoodsCountTxt) GoodsCountTxt->SetText(GoodsCountText(SlotGoodsType, GoodsCount));
}

// Name, description and icon come from the table and are set before the account is asked, so a
// ticket without a record still has a readable row; just its count is left alone.
void AllGoodsInfoSlot::SetTicketInfo(const Tables::Ticket& row) {
    ticketKey = row.key;
    if (GoodsName) GoodsName->SetText(UiManager::GetText(row.TicketName));
    if (GoodsDec) GoodsDec->SetText(UiManager::GetText(row.TicketDescription));
    if (GoodsIcon) {
        GoodsIcon->SetSprite(row.TicketIcon);
        TicketTooltip::Attach(GoodsIcon, row.key);
    }
    // Inside the class the member TicketData hides the type of the same name, hence the full
    // qualification.
    const ::vorlane::TicketData* ticket = FindTicket(row);
    if (!ticket) {
        Log::Error("TicketData is Null");
        return;
    }
    TicketData = *ticket;
    if (GoodsCountTxt) {
        GoodsCountTxt->SetText(ClawbackDebt::Display(ClawbackDebt::Ticket(row.key), ticket->TicketCount));
    }
}

void AllGoodsInfoSlot::UpdateGoodsCount(GOODS_TYPE goodsType, std::uint64_t count) {
    // SetTicketInfo sets no goods type, and NONE is refused outright so that an unset slot can't
    // match an argument of NONE.
    if (SlotGoodsType == GOODS_TYPE::NONE || SlotGoodsType != goodsType) return;
    GoodsCount = count;
    if (GoodsCountTxt) GoodsCountTxt->SetText(GoodsCountText(goodsType, count));
}

void AllGoodsInfoSlot::UpdateTicketCount(const ::vorlane::TicketData& ticketData) {
    // Key 0 means that the slot shows no ticket; without this test a record with key 0 would match
    // it.
    if (ticketKey == 0 || ticketKey != ticketData.TicketKey) return;
    TicketData = ticketData;
    if (GoodsCountTxt) {
        GoodsCountTxt->SetText(ClawbackDebt::Display(ClawbackDebt::Ticket(ticketKey), ticketData.TicketCount));
    }
}

void AllGoodsInfoSlot::UpdataCount(std::uint64_t count) {
    GoodsCount = count;
    if (GoodsCountTxt) GoodsCountTxt->SetText(Format("{0:#,0}", count));
}

void UIAllGoodsInfo::OnCreate() {
    // A filled list means that the rows exist already; building again would double them and upset
    // the positions UpdateCount relies on.
    if (!AllGoodsInfoSlotList.empty() || !GoodsInfoSlotGrid) return;
    for (const Tables::Goods& row : Tables::Goods::data()) {
        if (!row.DisplayType) continue;
        if (const Ref<AllGoodsInfoSlot> slot = AddRow()) {
            slot->SetGoodsInfo(row);
            AllGoodsInfoSlotList.push_back(slot);
        }
    }
    for (const Tables::Ticket& row : Tables::Ticket::data()) {
        if (row.DisplayType != 1) continue;
        if (const Ref<AllGoodsInfoSlot> slot = AddRow()) {
            slot->SetTicketInfo(row);
            AllGoodsInfoSlotList.push_back(slot);
        }
    }
    // The grid is arranged once, after the last row is in, and the content then stays hidden until
    // PopupOpen.
    GoodsInfoSlotGrid->Reposition();
    SetActiveChildObj(false);
}

Ref<AllGoodsInfoSlot> UIAllGoodsInfo::AddRow() {
    if (!GoodsInfoSlotObj) return nullptr;
    const Ref<Node> copy = GoodsInfoSlotObj->Clone(GoodsInfoSlotGrid->node);
    copy->SetName("GoodsInfoSlot");
    copy->SetActive(true);
    const Ref<AllGoodsInfoSlot> slot = copy->GetInChildren<AllGoodsInfoSlot>();
    // A copy without the slot component could never be filled, so it is removed instead of leaving
    // a blank cell in the grid.
    if (!slot) copy->Destroy();
    return slot;
}

void UIAllGoodsInfo::PopupOpen() {
    SetActiveChildObj(true);
    if (ScrollView) ScrollView->ResetPosition();
    // Amounts are read afresh at each opening, so changes made while the popup was closed show up
    // here.
    UpdateCount();
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance) {
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, kGuideOpenPopup, 1);
    }
}

void UIAllGoodsInfo::PopupClose() {
    SetActiveChildObj(false);
}

void UIAllGoodsInfo::UpdateCount() {
    const Ref<AccountManager> account = AccountManager::Existing();
    std::size_t index = 0;
    // Hands out the slots in building order. With three displayed goods, positions 0 to 2 are
    // theirs and the first displayed ticket gets position 3. Past the end it gives null.
    const auto next = [&]() -> AllGoodsInfoSlot* {
        return index < AllGoodsInfoSlotList.size() ? AllGoodsInfoSlotList[index++].Get() : nullptr;
    };
    for (const Tables::Goods& row : Tables::Goods::data()) {
        if (!row.DisplayType) continue;
        if (AllGoodsInfoSlot* slot = next()) {
            const bool known = row.key >= 1 && row.key <= 8;
            slot->UpdataCount(known ? Balance(static_cast<GOODS_TYPE>(row.key)) : 0);
        }
    }
    for (const Tables::Ticket& row : Tables::Ticket::data()) {
        if (row.DisplayType != 1) continue;
        // The slot is taken before the checks below, so a ticket without a record still uses up
        // its position; otherwise the tickets after it would write into the wrong rows.
        AllGoodsInfoSlot* slot = next();
        if (!slot || !account) continue;
        if (const ::vorlane::TicketData* ticket = FindTicket(row)) {
            // Negative counts become 0 before the cast, since -1 as an unsigned 64-bit number
            // would read as 18,446,744,073,709,551,615.
            slot->UpdataCount(static_cast<std::uint64_t>(std::max(ticket->TicketCount, 0)));
        }
    }
}

}  // namespace vorlane
