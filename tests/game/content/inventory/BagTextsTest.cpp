/*
 * Checks the strings that the bag builds for an item, from coloured cap notes to ability, option,
 * gem, rune and jewel lines, and its power figure. The fixture writes its own table rows, so the
 * expected texts follow from numbers set here. Colour tags are part of those texts, so a changed
 * colour fails as well.
 */
#include <gmock/gmock.h>

#include "game/content/inventory/CapNoteColor.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/foundation/tables/Tables.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

TEST(BagCapNoteTest, WrapsEachNoteOnce) {
    // Of nested brackets only the inner pair is coloured. The fourth text stays as it is: its
    // brackets lack a cap word, lack a number, hold a tag, or never close.
    const std::pair<const char*, const char*> cases[] = {
        {"Crit (Max 30%)", "Crit [FF7B6B](Max 30%)[-]"},
        {"(최대 20%) and (Max. 5)", "[FF7B6B](최대 20%)[-] and [FF7B6B](Max. 5)[-]"},
        {"((макс 3))", "([FF7B6B](макс 3)[-])"},
        {"(30%) (Max) (Max [b]3) (Max 3", "(30%) (Max) (Max [b]3) (Max 3"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CapNoteColor::Red(text), expected);
        // A second pass must change nothing, or a text coloured twice would get doubled tags.
        EXPECT_EQ(CapNoteColor::Red(expected), expected);
    }
}

class BagTextsTest : public GameTest {
protected:
    BagTextsTest() {
        // The item and its row must share this key, since the texts look the row up by it.
        Tables::Item& row = Tables::Item::data().Put(item->ItemKey = 99001);
        row.Ability = {1, 2, 4, 9};
        row.AbilityValue = {1000, 5000, 200, 3};
    }

    /// Makes a buff with that name and a stone that carries it, under one key.
    static OptionData Line(int key, const char* name, int valueType, std::vector<int> stats, float value) {
        const std::string nameKey = "Name" + std::to_string(key);
        Tables::TextKey::data().Put(nameKey).Eng = name;
        Tables::Jewel::data().Put(key).JewelryBuff = key;
        Tables::BuffData& buff = Tables::BuffData::data().Put(key);
        buff.nameKey = nameKey;
        buff.valueType = valueType;
        buff.referenceStat = stats;
        // A socketed stone shows this 0.5, as 50, and the option lists show the value passed in.
        buff.coefficientMax = {0.5f};

        OptionData line{key, {}};
        for (const int stat : stats) line.OptionDic[static_cast<BUFF_STAT>(stat)] = value;
        return line;
    }

    const std::shared_ptr<InvenItem> item = std::make_shared<InvenItem>();
};

TEST_F(BagTextsTest, AbilitiesAndPower) {
    // The row has no ability 77, so that entry gives no line and four entries make three.
    item->AbilityList = {1, 77, 9, kLockedSlot};
    EXPECT_THAT(UIInventory::GetItemAbilityText(item),
                ElementsAre(EndsWith("[6dd14f]1,000[-]"), EndsWith("3[-]%"), "Locked"));
    item->AbilityList = {1, 2, 4, 9};
    EXPECT_EQ(UIInventory::GetItemPower(item), 630);
}

TEST_F(BagTextsTest, EachFamilyOfSlotsWordsItsLines) {
    Tables::Define::data().Put(EquipSlotUnlock::KeyName(EquipSlotUnlock::Kind::Option, 3)).value = 15;
    // Value type 1 shows 0.25 as 25, once for each stat, and type 0 shows 1234.5 unscaled. Five
    // entries make four lines, so the two lists do not match by position.
    item->OptionList = {Line(991, "Both", 1, {1, 2}, 0.25f),
                        Line(992, "Flat (Max 9)", 0, {1}, 1234.5f),
                        {-7, {}},
                        {kLockedSlot, {}},
                        {kEmptySlot, {}}};
    EXPECT_THAT(UIInventory::GetItemOptionText(item),
                ElementsAre("Both [8bff70]25[-]\n[8bff70]25[-]%", "Flat [FF7B6B](Max 9)[-] [8bff70]1,234.5[-]",
                            "[FF3300]Opens at +15[-]", "Empty"));

    item->GemOptionList = item->RuneOptionList = {Line(993, "Up {0}%", 1, {1}, 0.25f)};
    // Only the key goes into the socket, so the 0 given as value never shows.
    item->SocketList = {Line(994, "Up {0}", 1, {1}, 0).OptionKey};
    EXPECT_THAT(UIInventory::GetItemGemOptionTxt(item), ElementsAre("Up [8bff70]25[-]% "));
    EXPECT_THAT(UIInventory::GetItemRuneOptionText(item), ElementsAre("Up [8bff70]25[-]% "));
    // A name without its own sign takes the language's, on the value, as a name with one writes it.
    EXPECT_THAT(UIInventory::GetItemJewelText(item), ElementsAre("Up [8bff70]50[-]% "));
    item->SocketList = {Line(995, "Up {0}%", 1, {1}, 0).OptionKey};
    EXPECT_THAT(UIInventory::GetItemJewelText(item), ElementsAre("Up [8bff70]50[-]% "));
}

}  // namespace
}  // namespace vorlane
