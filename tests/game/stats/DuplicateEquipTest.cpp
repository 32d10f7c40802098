/*
 * Checks how a pet that wears the same ring in both ring slots is treated: whether the repeat may
 * stay, where a further copy goes, and how each slot keeps sockets of its own. The state under
 * test lives in the global account, which the fixture fills and the rule classes then read and
 * change. EquipDupRule decides about placement and the badge, while EquipSlotMods picks the item
 * record that stands for one slot.
 */
#include <gmock/gmock.h>

#include "base/Json.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/cells/ItemSlot.h"
#include "support/GameTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

/// A pet in the party that wears one ring, of which there are three, in both its ring slots.
class DuplicateEquipTest : public GameTest {
protected:
    // The item table must hold at least two pet rings: tests take ringKeys.at(1) as the other
    // ring, and at() throws when it is absent.
    DuplicateEquipTest() {
        for (const Tables::Item& row : Tables::Item::data()) {
            if (row.Job == ToInt(ITEM_JOB::PET) && row.ItemType == ToInt(ITEM_TYPE::RING)) ringKeys.push_back(row.key);
        }
        ring = Own(ringKeys.at(0), 3);
        Account().Pet = Account().PetList.front();
        Account().Pet->isGet = Account().Pet->isJoined = true;
        Worn()[0] = Worn()[1] = ring->ItemKey;
    }

    // Sets the count instead of adding to it, and reuses a stack that the account already holds.
    static std::shared_ptr<InvenItem> Own(int key, int count) {
        const auto stack = FindOrAppendRecord(Account().ItemList, &InvenItem::ItemKey, key);
        stack->Count = count;
        return stack;
    }
    static std::vector<int>& Worn() { return Account().PetList.front()->EquipList; }

    static constexpr int kJewel = 101;
    std::vector<int> ringKeys;
    std::shared_ptr<InvenItem> ring;
};

TEST_F(DuplicateEquipTest, RepeatsStayUntilTheServerSaysThatTheyAreNotAllowed) {
    // A copy of another ring is held so that the second slot has something to fall back on once
    // repeats are refused.
    Own(ringKeys.at(1), 1);
    EXPECT_EQ(EquipDupRule::EnforceSingle("start"), 0);
    EXPECT_EQ(Worn()[1], ring->ItemKey);

    ZrBalanceConfig::ApplyRemote(Json::Object({{"dupEquip", false}}));
    EXPECT_EQ(Worn()[0], ring->ItemKey);
    EXPECT_EQ(Worn()[1], ringKeys.at(1));
}

TEST_F(DuplicateEquipTest, ASecondCopyTakesAnEmptySlotBeforeAnOccupiedOne) {
    EquipDupRule::OnSwitch(true);
    const Tables::Item* row = Tables::Item::Get(ring->ItemKey);
    EXPECT_FALSE(EquipDupRule::CanEquipMore(ring));
    EXPECT_FALSE(EquipDupRule::PlaceDuplicate(Worn(), row->key, row));

    // The empty slot is the later one here, so a search that simply took the first slot would
    // overwrite the other ring.
    Worn()[0] = ringKeys.at(1);
    Worn()[1] = 0;
    EXPECT_TRUE(EquipDupRule::PlaceDuplicate(Worn(), row->key, row));
    EXPECT_EQ(Worn()[0], ringKeys.at(1));
    EXPECT_TRUE(EquipDupRule::CanEquipMore(ring));
    ring->Count = 1;
    EXPECT_FALSE(EquipDupRule::CanEquipMore(ring));
}

TEST_F(DuplicateEquipTest, EachSlotKeepsItsOwnSocketsOverARestart) {
    ring->SocketList = {kJewel};
    // Slot 0 is calculated from the stack itself, while slot 1 gets a record without the stack's
    // jewel until something is invested there.
    EXPECT_EQ(EquipSlotMods::ItemForCalc(Worn(), 0, ring), ring);
    EXPECT_FALSE(EquipSlotMods::HasInvestment(EquipSlotMods::ItemForCalc(Worn(), 1, ring)));

    const auto copy = EquipSlotMods::TargetFor(Worn(), 1, ring);
    copy->SocketList = {kJewel + 1};
    ASSERT_TRUE(EquipSlotMods::OnRenewal(copy));
    KillAndReload();

    // The enhancement is set on the stack alone, yet the slot's record reports it: sockets belong
    // to the slot, the enhancement follows the stack.
    ring->EnhanceCount = 4;
    const auto restored = EquipSlotMods::ItemForCalc(Worn(), 1, ring);
    EXPECT_EQ(restored->SocketList.at(0), kJewel + 1);
    EXPECT_EQ(restored->EnhanceCount, 4);
}

TEST_F(DuplicateEquipTest, ASlotEntryThatLostItsItemTakesTheNewCopy) {
    std::vector<SlotModEntry>& mods = Account().PetList.front()->SlotMods;
    // The entry names its slot but has no item. It is filled in place, so the list keeps one
    // entry, and asking again returns the same record.
    mods = {{.Slot = 1}};
    const auto copy = EquipSlotMods::TargetFor(Worn(), 1, ring);
    ASSERT_EQ(mods.size(), 1);
    EXPECT_EQ(mods[0].Item, copy);
    EXPECT_EQ(EquipSlotMods::TargetFor(Worn(), 1, ring), copy);
}

TEST_F(DuplicateEquipTest, AnInvestedCopyStaysReservedWhileItsSlotHoldsSomethingElse) {
    EquipSlotMods::TargetFor(Worn(), 1, ring)->SocketList = {kJewel};
    Worn()[1] = 0;
    // One copy is worn in slot 0 and one is held back for the jewel of the empty slot 1, which
    // makes two.
    EXPECT_EQ(EquipDupRule::ReservedCount(ring), 2);
    EXPECT_THAT(EquipSlotMods::SlotsOf(Worn(), ring->ItemKey), ElementsAre(0, 1));

    // With slot 0 empty as well, STACK takes its place in the list, and slot 1 stays listed for
    // its investment.
    Worn()[0] = 0;
    EXPECT_THAT(EquipSlotMods::SlotsOf(Worn(), ring->ItemKey), ElementsAre(EquipSlotMods::STACK, 1));
}

TEST_F(DuplicateEquipTest, ARepeatAddsItsShareOfTheEnchantsOnlyWithoutSlotInvestments) {
    ring->OptionList = {{.OptionKey = 10001}};
    ring->OptionList[0].OptionDic[BUFF_STAT::ATTACK] = 2;
    const auto carried = [&] {
        return EquipSlotMods::EnchantCopyForRebuild(Worn(), ring, 0.5f)
            ->OptionList.at(0)
            .OptionDic.ValueOr(BUFF_STAT::ATTACK);
    };
    EXPECT_EQ(carried(), 2);
    // Switched off, the repeat adds half of the line: 2 + 2 * 0.5 = 3.
    EquipSlotMods::OnSwitch(false);
    EXPECT_EQ(carried(), 3);
}

TEST_F(DuplicateEquipTest, TheBadgeShowsAReducedCoefficientRoundedHalfToEven) {
    const Ref<ItemSlot> cell = ItemSlot::Create(Node::Create("Shelf"), "Cell");
    const auto badge = [&] {
        const Ref<Label> label = cell->node->Find<Label>(EquipDupRule::BADGE);
        return label && label->node->ActiveSelf() ? label->Text() : "";
    };
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to 12,
    // the other up to 38. The coefficient of 1 comes last and must hide the badge that the earlier
    // rounds left on the same cell.
    for (const auto& [k, text] : {std::pair{0.125f, "[ffd27a]12%[-]"}, {0.375f, "[ffd27a]38%[-]"}, {1.0f, ""}}) {
        EquipDupRule::ShowDupBadge(cell, true, k);
        EXPECT_EQ(badge(), text) << k;
    }
    EquipDupRule::ShowDupBadge(cell, true, 0.5f);
    EquipDupRule::ShowDupBadge(cell, false, 0.5f);
    EXPECT_EQ(badge(), "");
}

}  // namespace
}  // namespace vorlane
