/*
 * Checks how records are written to JSON and read back, how the cells behind list rows are set and
 * cleared, and what the rules for abilities, awakening and protection yield. The record and cell
 * tests build their data in place, while the item rule tests share a fixture that installs small
 * tables first. Expected figures follow from those table rows, so changing a row means working out
 * the sums again.
 */
#include "game/foundation/records/Records.h"

#include <gtest/gtest.h>

#include "base/JsonMapping.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "support/TestTables.h"

namespace vorlane {
namespace {

TEST(RecordsTest, StoredFormsKeepTheirNamesAndOrder) {
    PetInfo pet;
    pet.PetKey = 201001;
    EXPECT_EQ(ToJsonText(pet),
              R"({"PetKey":201001,"isJoined":false,"Level":0,"PieceCount":0,"isGet":false,)"
              R"("AwakenCount":0,"isDispatch":false,"EquipList":[0,0,0,0,0,0],"SlotMods":[],"BuffList":[]})");
    // A stat without a name, such as 99, is written as its number, so its value is not lost.
    EXPECT_EQ(ToJsonText(OptionData{7, {{BUFF_STAT::HP_MAX, 0.5F}, {BUFF_STAT(99), 1.5F}}}),
              R"({"OptionKey":7,"OptionDic":{"HP_MAX":0.5,"99":1.5}})");
    // The list that was read replaces the six default zeros instead of filling the first of them.
    EXPECT_EQ(FromJsonText<PetInfo>(R"({"EquipList":[4]})")->EquipList, std::vector{4});
}

TEST(RecordsTest, OptionValuesAreReadTolerantly) {
    // Each entry tries one departure: a number in quotes is parsed, a name in the wrong case or an
    // unknown one is dropped, a list in place of a number gives 0, and the key "4" is taken as the
    // number of HP_MAX. The second option has text where an object belongs, which leaves its
    // values empty without failing the whole item.
    const auto item = FromJsonText<InvenItem>(R"({"OptionList": [
        {"OptionKey": 3, "OptionDic": {"ATTACK": "12.5", "attack": 1, "LUCK": 3, "DEFENSE": [1], "4": 2}},
        {"OptionKey": -1, "OptionDic": "none"}]})");
    ASSERT_TRUE(item);

    const OrderedMap<BUFF_STAT, float> expected = {
        {BUFF_STAT::ATTACK, 12.5F}, {BUFF_STAT::DEFENSE, 0}, {BUFF_STAT::HP_MAX, 2}};
    EXPECT_EQ(item->OptionList.at(0).OptionDic, expected);
    EXPECT_EQ(item->OptionList.at(1).OptionKey, kLockedSlot);
    EXPECT_TRUE(item->OptionList.at(1).OptionDic.empty());
}

TEST(RecordsTest, AClearedInventoryCellHoldsNothing) {
    InvenCellData cell;
    cell.SetIndex(4);
    cell.ValueChange(std::make_shared<InvenCostume>(), INFOTYPE::COSTUME);
    EXPECT_TRUE(cell.costume);

    cell.Clear();
    EXPECT_FALSE(cell.costume);
    EXPECT_EQ(cell.type, INFOTYPE::ITEM);
    // The cell keeps its place in the list when cleared, unlike the collection slot further down,
    // whose index goes back to 0.
    EXPECT_EQ(cell.Index(), 4);
}

TEST(RecordsTest, ListRowsStartAndResetAsTheirScreensExpect) {
    SetTable("Material", R"({"2001": {}})");
    SetTable("UseItem", R"({"600001": {}})");

    WorldStageRewardCellData drop;
    // 3500 is in neither table, so the count is stored while both row pointers stay empty.
    drop.Set(3500, 2);
    EXPECT_EQ(drop.count, 2);
    EXPECT_FALSE(drop.material || drop.useItem);
    drop.Set(2001, 3);
    // Setting a use item leaves the material from the call before in place; both go with Clear.
    drop.Set(600001, 4);
    EXPECT_TRUE(drop.material && drop.useItem);
    drop.Clear();
    EXPECT_FALSE(drop.material || drop.useItem);

    CollectionSlotCellData member;
    EXPECT_EQ(member.slotState, -1);
    member.SetIndex(5);
    member.key = 7;
    member.slotState = 1;
    member.Clear();
    // The cleared state is -1, the same as in a new cell, and not 0.
    EXPECT_EQ(std::tuple(member.Index(), member.key, member.slotState), std::tuple(0, 0, -1));

    CollectionStatusRewardCellData source;
    source.SetIndex(3);
    source.maintype = COLLECTION_TYPE::MEMORY;
    source.subtype = 2;
    CollectionStatusRewardCellData received;
    received.GetRewardChangeData(source);
    // The two types are taken from the source but its index 3 is not, and the state becomes
    // RECEIVED whatever the source held.
    EXPECT_EQ(std::tuple(received.Index(), received.maintype, received.subtype, received.slotState),
              std::tuple(0, COLLECTION_TYPE::MEMORY, 2, COLLECTION_STATE::RECEIVED));
}

class ItemRulesTest : public testing::Test {
protected:
    // The two immortals share grade 10 and differ by Job, 1 against 6, which decides their
    // awakening limit below.
    static constexpr int kRare = 10001, kHeroImmortal = 10002, kPetImmortal = 10003;

    // Item 10004 and costume 810002 list two abilities but one value, so their second ability has
    // nothing to start from. The enhancement rows have gaps on purpose: 5001 is absent, and 5100
    // carries a 64 that would show in a sum if it were read.
    ItemRulesTest() {
        SetTable("Item", R"({
            "10001": {"ItemGrade": 3, "Quality_Grade": 8, "Ability": [2, 1], "AbilityValue": [50, 100], "Enhancement": 5000},
            "10002": {"ItemGrade": 10, "Job": 1}, "10003": {"ItemGrade": 10, "Job": 6},
            "10004": {"Ability": [2, 1], "AbilityValue": [50], "Enhancement": 5000}})");
        SetTable("CostumeItem", R"({"810001": {"Ability": [1], "AbilityValue": [0.5], "Enhancement": 5000},
            "810002": {"Ability": [2, 1], "AbilityValue": [0.5], "Enhancement": 5000}})");
        SetTable("EnhancementData",
                 R"({"5000": {"atk": 1}, "5002": {"atk": 2}, "5100": {"atk": 64}, "205000": {"atk": 4}})");
    }
};

TEST_F(ItemRulesTest, AnItemSkipsAMissingStepWhereACostumeStops) {
    InvenItem item{.ItemKey = kRare};
    EXPECT_EQ(item.GetAbility(1), 100);
    EXPECT_EQ(item.GetAbility(3), 0);
    item.EnhanceCount = 101;
    // 100 plus 1, 2 and 4 from rows 5000, 5002 and 205000. The gaps are skipped, and the step that
    // would land on 5100 reads 205000 instead.
    EXPECT_EQ(item.GetAbility(1), 107);
    item.AwakenCount = 2;
    // Two awakenings multiply the enhanced value by 5, not just the base of 100.
    EXPECT_EQ(item.GetAbility(1), 107 * 5);

    // 0.5 plus 1 from row 5000. The missing 5001 ends the sum, so the 2 in row 5002 is not reached
    // although three enhancements are set.
    EXPECT_EQ((InvenCostume{.key = 810001, .enhanceCount = 3}.GetAbility(1)), 1.5F);
}

TEST_F(ItemRulesTest, AnAbilityWithoutItsTableValueStartsFromZero) {
    EXPECT_EQ((InvenItem{.ItemKey = 10004}.GetAbility(2)), 50);
    EXPECT_EQ((InvenItem{.ItemKey = 10004}.GetAbility(1)), 0);
    // 0 plus 1 from row 5000 and 2 from row 5002.
    EXPECT_EQ((InvenItem{.ItemKey = 10004, .EnhanceCount = 3}.GetAbility(1)), 3) << "its enhancements still count";
    EXPECT_EQ((InvenCostume{.key = 810002, .enhanceCount = 1}.GetAbility(1)), 1.0F);
}

TEST_F(ItemRulesTest, AwakeningOfOrdinaryAndImmortalItems) {
    EXPECT_EQ(EquipAwaken::GetCost(kRare, 2), 2 * 37'900) << "the quality is clamped to 6";
    EXPECT_EQ(EquipAwaken::GetCost(kRare, 6), 0);
    EXPECT_EQ(EquipAwaken::GetFossilCost(kRare, 1), 0);
    EXPECT_EQ(EquipAwaken::GetCost(kHeroImmortal, 10), 1'500'000'000);
    // Step 11 lies past the limit of ten, and a step that can't be bought costs 0.
    EXPECT_EQ(EquipAwaken::GetCost(kHeroImmortal, 11), 0);
    EXPECT_EQ(EquipAwaken::GetFossilCost(kHeroImmortal, 7), 4);

    EXPECT_EQ(EquipAwaken::AwakenMul(kRare, 5), 11);
    // The figures fit 11 at step 5 and half a point for each step after it: 12.5 at step 8, and
    // 13.5 at step 10, where step 12 is held too.
    EXPECT_EQ(EquipAwaken::AwakenMul(kHeroImmortal, 8), 12.5F);
    EXPECT_EQ(EquipAwaken::AwakenMul(kHeroImmortal, 12), 13.5F);

    EXPECT_EQ(EquipAwaken::GetMaxStep(kHeroImmortal), 10);
    EXPECT_EQ(EquipAwaken::GetMaxStep(kPetImmortal), 5);
    // The limit is looked up at each call, so setting the flag raises the pet item from 5 to 10 at
    // once. The hero item has its ten steps without it.
    ImmortalGate::Awaken10 = true;
    EXPECT_EQ(EquipAwaken::GetMaxStep(kPetImmortal), 10);
}

// The rows sit on the edges of the rule: grade 9 is kept at quality 6 but not at 5, and from grade
// 10 quality no longer matters. Type 7 is kept even at grade 1, yet may still come out of a
// combination.
TEST_F(ItemRulesTest, TheBestItemsAreProtected) {
    const struct {
        int type, grade, quality;
        bool kept, neverCombinedInto;
    } cases[] = {{1, 9, 5, false, false},
                 {1, 9, 6, true, false},
                 {1, 10, 1, true, true},
                 {1, 11, 1, true, true},
                 {7, 1, 1, true, false}};
    for (const auto& expected : cases) {
        Tables::Item row;
        row.ItemType = expected.type;
        row.ItemGrade = expected.grade;
        row.Quality_Grade = expected.quality;
        EXPECT_EQ(ItemProtect::IsTopGrade(&row), expected.kept) << expected.grade;
        EXPECT_EQ(ItemProtect::IsCombineBlocked(&row), expected.kept) << expected.grade;
        EXPECT_EQ(ItemProtect::IsCombineOutputBlocked(&row), expected.neverCombinedInto) << expected.grade;
    }
    // Without a row there is nothing to protect, so the call must cope with null and answer false.
    EXPECT_FALSE(ItemProtect::IsCombineBlocked(nullptr));
}

}  // namespace
}  // namespace vorlane
