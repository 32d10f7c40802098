/*
 * Checks what the smithy pages remember between openings: the tab, the picked item and the order
 * of the jewels. The first test leaves one page and opens another, so the memory is seen to be
 * shared by the pages.
 */
#include "../inventory/BagTest.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

class SmithyMemoryTest : public BagTest {
protected:
    static void Reopen(Ref<UIPopup> page) {
        // All popups are closed and settled first, so the page goes through a full opening and has
        // to take its state from the memory.
        Ui().CloseAllPopup();
        Settle();
        Open(page);
    }
};

TEST_F(SmithyMemoryTest, TheTabsAndThePickAreThereAgainAtTheNextOpening) {
    Give(kSword);
    Give(kSword + 100);
    Give(kAnklet);
    Open(UIJewel::Instance);
    EXPECT_EQ(UIJewel::Instance->Target()->ItemKey, kSword + 100);  // The highest key of the tab comes first.

    Select(kSword);
    EXPECT_EQ(UIJewel::Instance->Target()->ItemKey, kSword);
    Reopen(UIGem::Instance);
    EXPECT_EQ(UIGem::Instance->Target()->ItemKey, kSword) << "the pick of the tab, on another page too";

    player.Tap("PetTab");
    EXPECT_EQ(Bag().selectEquipTab, UIInventory::kPetTab);
    EXPECT_EQ(Bag().selectSideTab, UIInventory::kRingSide);
    Reopen(UIJewel::Instance);
    EXPECT_EQ(Bag().selectEquipTab, UIInventory::kPetTab);
    EXPECT_EQ(UIJewel::Instance->Target()->ItemKey, kAnklet);

    // A new start of the battle scene forgets it all but the jewels' order.
    SmithyBagListMemory::SetGradeDesc(true);
    // Reset clears the tabs and the pick, but the jewel order lives in the preferences and
    // survives it.
    SmithyEquipTabMemory::Reset();
    Reopen(UIJewel::Instance);
    EXPECT_EQ(Bag().selectEquipTab, UIInventory::kHeroTab);
    EXPECT_TRUE(SmithyBagListMemory::GradeDesc());
    EXPECT_EQ(Preferences::GetInt(SmithyBagListMemory::PREF_GRADE_DESC), 1);
}

TEST_F(SmithyMemoryTest, ThePageOfAKindListsItsOwnStonesFirst) {
    SmithyBagListMemory::SetGradeDesc(false);
    Ui().PopupType = FULL_POPUP_TYPE::GEM;
    // On the gem page kind 3 comes before kind 1, whichever side it is passed on.
    EXPECT_LT(SmithyBagListMemory::CompareJewel(3, 9, 1, 1), 0);
    EXPECT_GT(SmithyBagListMemory::CompareJewel(1, 1, 3, 9), 0);
    Ui().PopupType = FULL_POPUP_TYPE::NONE;
    // Without a page of a kind, the lower kind comes first even with 9 against 1 in the second
    // number. In descending grade order that second number decides instead.
    EXPECT_LT(SmithyBagListMemory::CompareJewel(1, 9, 3, 1), 0);
    SmithyBagListMemory::SetGradeDesc(true);
    EXPECT_LT(SmithyBagListMemory::CompareJewel(3, 9, 1, 1), 0);
}

}  // namespace
}  // namespace vorlane
