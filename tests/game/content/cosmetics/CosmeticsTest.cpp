/*
 * Checks which costume and wings the hero shows, and which items, costumes and companions stay
 * hidden or locked. The tests write the account's lists, its equipped key or the preferences
 * directly, then ask static functions for the answer. A chosen look lives in the preferences and
 * wins over the equipped costume, and the gates compare their reveal time with the server clock.
 */
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/clock/ServerClock.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Gate = CostumeRevealGate;

constexpr int kRanger = 810301;
constexpr int kPaladin = 810302;
constexpr int kAngelWing = 810501;

class CosmeticsTest : public GameTest {
protected:
    static void Obtain(int key) {
        Account().GotCostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = key, .isGet = true}));
    }
};

TEST_F(CosmeticsTest, KeysTellTheirKind) {
    // Ten in the item key is one in the visual key: 80506 gives 810501 and 80536 gives 810504. A
    // key off that step (80507), or one step past either end (80496, 80546), gives 0.
    for (const auto [item, visual] : {std::pair{80506, 810501}, {80536, 810504}, {80507, 0}, {80546, 0}, {80496, 0}}) {
        EXPECT_EQ(WingCostume::VisualKeyOfItem(item), visual) << item;
    }
    EXPECT_TRUE(Appearance::IsDressCostume(kRanger));
    EXPECT_TRUE(MountCostume::IsMount(810601));
    EXPECT_FALSE(Appearance::IsDressCostume(kAngelWing));
    EXPECT_FALSE(Appearance::IsDressCostume(899999));
}

TEST_F(CosmeticsTest, AChosenLookHidesTheEquippedCostumeUntilItIsChosenAgain) {
    Obtain(kRanger);
    Account().equippedCostume = kPaladin;
    EXPECT_FALSE(Appearance::ToggleCostume(810306)) << "not owned";

    EXPECT_TRUE(Appearance::ToggleCostume(kRanger));
    EXPECT_EQ(Appearance::Costume(), kRanger);
    EXPECT_EQ(Appearance::InfoLine(),
              "Look: " + Appearance::NameOf(kRanger) + " (Equipped: " + Appearance::NameOf(kPaladin) + ")");

    // The second call with the same key clears the choice, so the equipped costume shows through
    // and the info line has nothing to report.
    EXPECT_TRUE(Appearance::ToggleCostume(kRanger));
    EXPECT_EQ(Appearance::Costume(), kPaladin);
    EXPECT_EQ(Appearance::InfoLine(), "");
}

TEST_F(CosmeticsTest, ALookWrittenStraightIntoThePreferencesIsShownAtOnce) {
    // As a cloud save's restore or another run writes it, after the look was read.
    Obtain(kRanger);
    Account().equippedCostume = kPaladin;
    ASSERT_EQ(Appearance::Costume(), kPaladin);
    Preferences::SetInt(Appearance::PREF_COSTUME, kRanger);
    EXPECT_EQ(Appearance::Costume(), kRanger);
    Preferences::DeleteKey(Appearance::PREF_COSTUME);
    EXPECT_EQ(Appearance::Costume(), kPaladin);
    Preferences::SetInt(Appearance::PREF_COSTUME, kRanger);
    // The value was set but not saved, so the reload drops it and the look falls back to the
    // equipped costume.
    Preferences::Reload();
    EXPECT_EQ(Appearance::Costume(), kPaladin);
}

TEST_F(CosmeticsTest, ALookThatIsNotOwnedIsErasedOnlyOnceTheCostumesHaveLoaded) {
    Preferences::SetInt(Appearance::PREF_COSTUME, kRanger);
    // With no costumes in the account the list counts as not loaded yet: the slot reads 0, but the
    // stored choice must survive.
    EXPECT_EQ(Appearance::CostumeSlot(), 0);
    EXPECT_EQ(Preferences::GetInt(Appearance::PREF_COSTUME), kRanger);

    // Owning any one costume shows that the list has arrived, so the unowned choice is now really
    // erased.
    Obtain(kPaladin);
    EXPECT_EQ(Appearance::CostumeSlot(), 0);
    EXPECT_EQ(Preferences::GetInt(Appearance::PREF_COSTUME), 0);
}

TEST_F(CosmeticsTest, AWingCanBeChosenWhileItsItemIsWornOrListed) {
    EXPECT_FALSE(Appearance::ToggleWing(kAngelWing));
    Account().EquipList.at(ToInt(EQUIP_TYPE::WING)) = std::make_shared<InvenItem>(InvenItem{.ItemKey = 80516});
    EXPECT_EQ(Appearance::Wing(), 810502);

    // A listed item is enough even at a count of 0, and the choice then wins over the worn 80516.
    Account().ItemList.push_back(std::make_shared<InvenItem>(InvenItem{.ItemKey = 80506, .Count = 0}));
    EXPECT_TRUE(Appearance::ToggleWing(kAngelWing));
    EXPECT_EQ(Appearance::Wing(), kAngelWing);
}

TEST_F(CosmeticsTest, TheRevealGoesByTheTrustedClock) {
    EXPECT_TRUE(Gate::BeforeReveal(Gate::GRIMVEIL_COSTUME));
    EXPECT_FALSE(Gate::BeforeReveal(kRanger));

    ServerClock::Anchor(Gate::GRIMVEIL_REVEAL_UTC_MS - 1000, "test");
    EXPECT_TRUE(Gate::HideWingItem(Gate::PHOENIX_WING_ITEM));
    EXPECT_TRUE(Gate::HideXmasBM(Gate::XMAS_ZR_BM));
    // The clock now stands exactly on the reveal time, which already counts as revealed.
    PassTime(TimeSpan::FromSeconds(1));
    EXPECT_FALSE(Gate::HideWingItem(Gate::PHOENIX_WING_ITEM));
    EXPECT_FALSE(Gate::BeforeReveal(Gate::GRIMVEIL_COSTUME));
}

TEST_F(CosmeticsTest, AnImmortalCompanionAwakensForPiecesAndStones) {
    // Three stones are held, so a need of 3 passes and a need of 4 fails whatever the pieces.
    Account().MaterialList.push_back(std::make_shared<InvenMaterial>(InvenMaterial{2504, 3}));
    EXPECT_TRUE(Gate::CanAwaken(Gate::VIVUZI, 3, 3, 500));
    EXPECT_FALSE(Gate::CanAwaken(Gate::VIVUZI, 4, 4, 500));
    EXPECT_FALSE(Gate::CanAwaken(Gate::VIVUZI, 10, 499, 500));
    // The scarcer of the two decides: 2 of 4 pieces is 0.5, while 3 of 4 stones would be 0.75.
    EXPECT_EQ(Gate::AwakeRatio(Gate::DODIDI, 4, 2), 0.5f);
    EXPECT_EQ(Gate::AwakeLabel(Gate::DODIDI, 4, 1200), "[92f136]1,200[-]/4  [ff4d4d]●[-][ff6c4a]3[-]/4");
    EXPECT_EQ(Gate::AwakeLabel(101001, 4, 1), std::nullopt);

    ImmortalGate::PartyReveal = false;
    EXPECT_TRUE(Gate::HideParty(Gate::VIVUZI, false));
    EXPECT_FALSE(Gate::HideParty(Gate::VIVUZI, true));
}

}  // namespace
}  // namespace vorlane
