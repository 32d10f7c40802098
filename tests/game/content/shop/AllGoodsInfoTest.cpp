/*
 * Checks the popup that lists every displayed currency and ticket with its balance, and how those
 * rows follow the account. The tests change balances through the account and read the row labels
 * without refreshing the popup themselves, so they cover the notifications in between. Clawback
 * debts are the special case: a debt replaces the plain count with a negative number in red.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Format.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/shop/UIAllGoodsInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

class AllGoodsInfoTest : public UiTest {
protected:
    AllGoodsInfoTest() { SignInAsGuest(); }

    static UIAllGoodsInfo& Popup() { return *UIAllGoodsInfo::Instance; }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& slot : Popup().AllGoodsInfoSlotList) names.push_back(slot->GoodsName->PlainText());
        return names;
    }
    // Returns null when no row shows the currency; the listing test uses that for the arena coin,
    // while the other callers dereference the result at once.
    static Ref<AllGoodsInfoSlot> GoodsRow(GOODS_TYPE goods) {
        for (const auto& slot : Popup().AllGoodsInfoSlotList)
            if (slot->SlotGoodsType == goods) return slot;
        return nullptr;
    }
    // Looks up by ticket key and not by type, since several tickets can share one type.
    static Ref<AllGoodsInfoSlot> TicketRow(int key) {
        for (const auto& slot : Popup().AllGoodsInfoSlotList)
            if (slot->ticketKey == key) return slot;
        return nullptr;
    }
    static std::string Count(const Ref<AllGoodsInfoSlot>& slot) { return slot->GoodsCountTxt->Text(); }
};

TEST_F(AllGoodsInfoTest, ListsTheListedGoodsInTableOrderThenTheTickets) {
    ASSERT_TRUE(UIAllGoodsInfo::Instance);
    std::vector<std::string> expected;
    // The expected names come from the tables themselves, so a new row there needs no change here,
    // but the order counts: goods first, then tickets.
    for (const auto& row : Tables::Goods::data())
        if (row.DisplayType) expected.push_back(UiManager::GetText(row.GoodsName));
    for (const auto& row : Tables::Ticket::data())
        if (row.DisplayType == 1) expected.push_back(UiManager::GetText(row.TicketName));
    EXPECT_EQ(Names(), expected);
    EXPECT_FALSE(GoodsRow(GOODS_TYPE::ARENACOIN)) << "the arena coin is not listed";
    EXPECT_EQ(Popup().AllGoodsInfoSlotList.front()->SlotGoodsType, GOODS_TYPE::GOLD);
}

TEST_F(AllGoodsInfoTest, ADebtShowsInRedOnceTheBalanceChangesWhileOpen) {
    // Empties the diamonds first, so that the balance cannot hide or pay the 300 of debt added
    // below.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, -static_cast<std::int64_t>(Account().Dia)); });
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::MILEAGE, 40); });
    ASSERT_TRUE(ClawbackDebt::Add(ClawbackDebt::DIA, 300));
    Open(UIAllGoodsInfo::Instance);
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::DIA)), "0") << "the opening shows plain counts";
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::MILEAGE)), "40");

    // A gain repays the debt first, so the balance stays at 0 and the rest of the debt shows.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 1); });
    // The single diamond gained goes to the debt: 300 - 1 = 299 is still owed.
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::DIA)), "[ff5a5a]-299[-]");
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::MILEAGE)), "40") << "another currency's row keeps its count";

    AsSetup([&] { Account().AddGoods(GOODS_TYPE::MILEAGE, 5); });
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::MILEAGE)), "45");
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'500'000); });
    EXPECT_EQ(Count(GoodsRow(GOODS_TYPE::GOLD)), Format("{0:#,0}", Account().Gold));
}

TEST_F(AllGoodsInfoTest, TicketRowsFollowTheirOwnKeyOnly) {
    Open(UIAllGoodsInfo::Instance);
    const auto* mine = Tables::Ticket::Get(3002);
    const auto* nest = Tables::Ticket::Get(3003);
    ASSERT_TRUE(mine && nest);
    const std::string nestBefore = Count(TicketRow(3003));
    Account().AddTicket(mine, 5);
    // The account keeps tickets in lists by type, so the count for 3002 has to be picked out of
    // its list by key.
    const auto& list = *Account().TicketDic.Find(mine->TicketType);
    int held = 0;
    for (const auto& ticket : list)
        if (ticket->TicketKey == 3002) held = ticket->TicketCount;
    EXPECT_EQ(Count(TicketRow(3002)), Format("{0:#,0}", held));
    EXPECT_EQ(Count(TicketRow(3003)), nestBefore) << "a ticket of the same type keeps its own count";

    // A ticket change reaches the rows while the popup is closed too.
    UiManager::Instance->ClosePopup(UIAllGoodsInfo::Instance);
    ASSERT_TRUE(ClawbackDebt::Add(ClawbackDebt::Ticket(3003), 7));
    // Takes away far more than was just granted. The overshoot does not show: the row reads -7,
    // the debt alone, and not a count below zero.
    Account().AddTicket(nest, -held - 100);
    EXPECT_EQ(Count(TicketRow(3003)), "[ff5a5a]-7[-]");
}

}  // namespace
}  // namespace vorlane
