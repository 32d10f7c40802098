// Materials, jewels, boxes, pieces and tickets.

#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

using namespace actions;

namespace {

/// The lines whose grade is open. A key without a row passes.
template <class Row>
RewardLines OpenGrades(const std::vector<int>& keys, const std::vector<int>& counts, int Row::* grade) {
    RewardLines open;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Row* row = Row::Get(keys[i]);
        // Keys and counts are matched by position. A count list shorter than the keys makes at()
        // throw once an open line lacks its count.
        if (!row || GradeGate::IsOpen(row->*grade)) open.Add(keys[i], counts.at(i));
    }
    return open;
}

/// How much of a spending the holding covers.
int Covered(int amount, int held) {
    // Spending 5 with 3 held counts as 3, and a holding below zero counts as 0. The usage records
    // thus show what was really there to spend.
    return std::min(amount, std::max(0, held));
}

std::shared_ptr<InvenMaterial> FindMaterial(int key) {
    return FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
}

/// An emptied stack of materials leaves the bag.
void TakeMaterial(const std::shared_ptr<InvenMaterial>& stack, int count) {
    // The subtraction stops at the limits of int instead of wrapping round, and any result below 1
    // removes the stack. The caller must pass its own copy of the pointer, not a reference into
    // MaterialList, because erasing shifts the elements that it is compared with.
    stack->Count = SaturatingSub(stack->Count, count);
    if (stack->Count < 1) std::erase(Account().MaterialList, stack);
}

// Applies no grade gate, so a caller that needs one has to filter first, as AddJewel does. The
// save and the refreshes run once for the whole batch.
void StackJewels(const RewardLines& jewels) {
    AccountManager& account = Account();
    for (std::size_t i = 0; i < jewels.keys.size(); ++i) {
        AddToStack(account.JewelList, &InvenJewel::JewelKey, jewels.keys[i], jewels.counts.at(i), account.JewelCount);
    }
    ActionViews::MarkBagNew();
    ActionViews::RefreshJewelCrafting();
    Store().SaveJewels();
    ActionViews::RefreshBag(ActionViews::BagTab::Jewels);
}

}  // namespace

void NetworkManager::AddMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                                 const std::string& /*mathod*/, const Callback& success) {
    const RewardLines gains = OpenGrades(materialKeyList, materialCountList, &Tables::Material::MaterialGrade);
    // When each line is held back by its grade, nothing is saved or redrawn, yet the callback
    // still runs, so the caller's flow goes on.
    if (gains.keys.empty()) return Reply(success);

    AccountManager& account = Account();
    for (std::size_t i = 0; i < gains.keys.size(); ++i) {
        const int key = gains.keys[i];
        // The look-up has to come before AddToStack, which would create the stack and hide that
        // the material is new. Adding to a stack that is already held sets no marker.
        if (!FindMaterial(key)) ActionViews::MarkBagNew();
        AddToStack(account.MaterialList, &InvenMaterial::MaterialKey, key, gains.counts[i], account.MaterialCount);
        ImmortalStats::OnMaterialAdded(key, gains.counts[i]);
    }
    Store().SaveMaterials();
    ActionViews::RefreshBag(ActionViews::BagTab::Materials);
    // A companion or a skill may be able to grow now.
    ActionViews::RefreshCompanionLists();
    ActionViews::RefreshSkillList();
    Reply(success);
}

void NetworkManager::SellMaterial(int materialKey, int sellCount, const Callback& success) {
    // With the price that the caller pays in the callback, rather than two seconds before the materials go.
    const auto whole = SaveTransaction::Scope();
    // A key that is not held takes nothing, but the save and the callback still follow. The caller
    // has to know beforehand that the materials are there.
    if (const auto stack = FindMaterial(materialKey)) TakeMaterial(stack, sellCount);
    Store().SaveMaterials();
    Reply(success);
}

void NetworkManager::UseMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                                 const Callback& success, const std::string& reason) {
    // With what the caller makes of them in the callback.
    const auto whole = SaveTransaction::Scope();
    for (std::size_t i = 0; i < materialKeyList.size(); ++i) {
        const auto stack = FindMaterial(materialKeyList[i]);
        // A missing material is passed over and the rest are still taken. Nothing here refuses a
        // spending, so whether the holding is enough must be settled before the call.
        if (!stack) continue;

        const int count = materialCountList.at(i);
        // The usage is recorded before the stack shrinks, because Covered needs the old count.
        // With 3 held and 5 asked, 3 are recorded, and TakeMaterial then removes the stack.
        if (count > 0) UsageCounter::SpendMaterial(stack->MaterialKey, Covered(count, stack->Count), reason);
        TakeMaterial(stack, count);
    }
    Store().SaveMaterials();
    ActionViews::RefreshBag(ActionViews::BagTab::Materials);
    Reply(success);
}

void NetworkManager::AddJewel(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                              const std::string& /*method*/, const Callback& success) {
    const RewardLines gains = OpenGrades(jewelKeyList, jewelCountList, &Tables::Jewel::JewelGrade);
    // With no open line this skips the bag marker and the save as well, and only the callback
    // runs.
    if (!gains.keys.empty()) StackJewels(gains);
    Reply(success);
}

void NetworkManager::AddJewelReturn(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                                    const std::string& /*method*/, const Callback& success) {
    // Returned jewels go round the grade gate of AddJewel, so one whose grade is closed still
    // comes back instead of being lost.
    StackJewels({jewelKeyList, jewelCountList});
    Reply(success);
}

void NetworkManager::UseJewel(int jewelKey, int useCount, const Callback& success, const std::string& reason) {
    // Holds the jewel save together with whatever the caller changes in the callback, as in
    // UseMaterial.
    const auto whole = SaveTransaction::Scope();
    if (const auto stack = FindRecord(Account().JewelList, &InvenJewel::JewelKey, jewelKey)) {
        if (useCount > 0) UsageCounter::SpendJewel(jewelKey, Covered(useCount, stack->Count), reason);
        // An emptied jewel stack stays in the list with a count of 0, unlike a material, whose
        // stack is removed. Code that walks JewelList has to expect such records.
        stack->Count = std::max(0, SaturatingSub(stack->Count, useCount));
    }
    Store().SaveJewels();
    ActionViews::RefreshBag(ActionViews::BagTab::Jewels);
    Reply(success);
}

void NetworkManager::AddUseItem(const std::vector<int>& useItemKeyList, const std::vector<int>& useCountList,
                                const Callback& success) {
    AccountManager& account = Account();
    for (std::size_t i = 0; i < useItemKeyList.size(); ++i) {
        const int key = useItemKeyList[i];
        // Asked before AddToStack creates the record, so that only a kind of box not yet on record
        // sets the marker.
        if (!FindRecord(account.UseItemList, &InvenUseItem::UseItemKey, key)) ActionViews::MarkBoxesNew();
        AddToStack(account.UseItemList, &InvenUseItem::UseItemKey, key, useCountList.at(i), account.UseItemCount);
        ActionViews::TallyBoxesInSleep(key, useCountList.at(i));
    }
    ActionViews::RefreshBagBadge();
    Store().SaveUseItems();
    Reply(success);
}

void NetworkManager::UseItemBox(int /*itemBoxKey*/, int useCount, const Callback& success) {
    // Only the quest count moves here; the stack in UseItemList is not touched.
    GameManager::AddQuestCount(QUEST_TYPE::USE_BOX, useCount);
    Reply(success);
}

void NetworkManager::AddPiece(const std::vector<int>& pieceKeyList, const std::vector<int>& pieceCountList,
                              const Callback& success) {
    AccountManager& account = Account();
    for (std::size_t i = 0; i < pieceKeyList.size(); ++i) {
        // Pieces are added without a grade gate or a bag marker.
        AddToStack(account.PieceList, &InvenPiece::PieceKey, pieceKeyList[i], pieceCountList.at(i), account.PieceCount);
    }
    Store().SavePieces();
    Reply(success);
}

void NetworkManager::AddTicket(int ticketType, const std::vector<int>& ticketKeyList,
                               const std::vector<int>& ticketKeyCount, const Callback& success) {
    RecordList<TicketData>& tickets = Account().TicketDic[ticketType];
    for (std::size_t i = 0; i < ticketKeyList.size(); ++i) {
        const int key = ticketKeyList[i];
        int change = ticketKeyCount.at(i);
        // A gain goes through the ticket's debt first, and only what comes back from there reaches
        // the stack. A spending, which is negative, skips this.
        if (change > 0) change = ClawbackDebt::PayFromDurable(ClawbackDebt::Ticket(key), change);

        // Only a ticket that was held can be spent: a first record simply starts at the change.
        const std::shared_ptr<TicketData> held = FindRecord(tickets, &TicketData::TicketKey, key);
        // Negating through SaturatingSub keeps the lowest int from overflowing. A change of -3
        // with 2 held is recorded as a spending of 2.
        if (held && change < 0) UsageCounter::SpendKey("t", key, Covered(SaturatingSub(0, change), held->TicketCount));
        // The record is looked up before it is appended, so a ticket that is only now created is
        // never recorded as spent.
        const std::shared_ptr<TicketData> ticket = held ? held : AppendRecord(tickets, &TicketData::TicketKey, key);
        ticket->TicketCount = SaturatingAdd(ticket->TicketCount, change);
    }
    ActionViews::RefreshTickets();
    Store().SaveTickets();
    Reply(success);
}

}  // namespace vorlane
