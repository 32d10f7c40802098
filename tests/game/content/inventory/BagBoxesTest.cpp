/*
 * Opens boxes from the bag and checks what they pay, at what odds, what is saved, and what the
 * result popup lists. A test usually calls NewBox, which writes a row into the tables and hands
 * the player a stack, then opens it through Bag().OpenItemBox or the bag's buttons and reads
 * Account(), Held and UIItemResultPopup. A choice box takes a second step: opening it shows
 * PopupChoiceItemBox, and the payment follows the choice made there. Where the rolls matter
 * exactly, the random stream is swapped or seeded just before the opening. The kill tests hand
 * SweepKills a preparation, an action and a reading of the account.
 */
#include "BagTest.h"
#include "base/Random.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/hero/SelectItemBoxSlot.h"
#include "game/content/inventory/EquipHelpTab.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/records/ItemRules.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "support/ActorTest.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds boxes of the test's own making to BagTest. Because a box is a plain table row, a test can
// set its kind, content, grade and drop row to suit one case.
class BagBoxesTest : public BagTest {
protected:
    static constexpr int kOre = 2001;
    // Opening this one raises Account().Exp instead of adding something to the bag.
    static constexpr int kCoupon = 681004;

    /// Makes a box with one drop row of its own, and gives the player some.
    Tables::UseItem* NewBox(ITEMBOX_TYPE type, REFERENCE_TABLE content, std::vector<int> keys, std::vector<int> counts,
                            int held) {
        // Taking a fresh key for each box keeps two boxes of one test from sharing a stack or a
        // drop row.
        const int key = nextBox++;
        Tables::UseItem& box = Tables::UseItem::data().Put(key) = *Tables::UseItem::Get(610002);
        // The assignment above copied the template's key along with its other fields, so the new
        // key has to be put back before anything looks the box up by it.
        box.key = key;
        box.UseItemBoxType = ToInt(type);
        box.UseItmeValue = ToInt(content);
        // The drop row gets the same number as the box. Tests rely on this when they fetch
        // Tables::Drops::Get(box->key) to add rates.
        box.UseItemDrop = {key};
        Tables::Drops& drops = Tables::Drops::data().Put(key);
        drops.DropsItemIndex = std::move(keys);
        drops.DropsItemCount = std::move(counts);
        // The grant comes last, once the box and its drop row are complete. A held of 0 suits
        // tests that hand out the box later.
        Give(key, held);
        return &box;
    }

    // The row supplies nothing but the key; the count comes from the account, so this may be asked
    // again after an opening or a reload.
    static int Held(const Tables::UseItem* box) { return GameManager::CurUseItemCount(box->key); }

    // Counts up within one test. The framework builds a new fixture for each test, so numbering
    // starts here again.
    int nextBox = 699001;
};

TEST_F(BagBoxesTest, TheOtherBagListsInWholeRowsAndRemembersTheJewelOrder) {
    // Becomes the keys of a grade 1 and a grade 2 jewel of type 1, in that order. The wanted grade
    // is the size so far plus one, so the table must list a grade 1 row before the grade 2 row
    // that is taken.
    std::vector<int> sockets;
    for (const Tables::Jewel& row : Tables::Jewel::data()) {
        if (row.JewelType == 1 && row.JewelGrade == std::ssize(sockets) + 1 && sockets.size() < 2)
            sockets.push_back(row.key);
    }
    // Handed out in an order that differs from the expected lists, so that a bag which merely kept
    // the order of arrival would fail. The at() calls stop the test if the table did not yield two
    // jewels.
    for (const int key : {sockets.at(1), sockets.at(0), kOre, 2010, 410002}) Give(key, 2);
    OpenBag(false);
    player.Tap("ConsumeTab");
    EXPECT_THAT(Listed(), ElementsAre(2010, kOre, 410002));
    EXPECT_FALSE(player.CanTap(EquipHelpTab::TAB)) << "the help is about equipment";
    // Three stacks are listed, yet the grid counts 36 cells: the rest are blanks that fill up its
    // rows.
    EXPECT_EQ(Bag().EtcInvenGrid->Count(), 36);
    // Asks for 3 where 2 were given. The stack has to leave the list, not stay behind with nothing
    // in it.
    Bag().UseMaterial(Tables::Material::Get(2010), 3);
    EXPECT_THAT(Listed(), ElementsAre(kOre, 410002));

    const std::uint64_t gold = Account().Gold;
    Select(kOre);
    Bag().itemPopup->SellMaterial();
    EXPECT_EQ(Account().Gold, gold + 2 * Tables::Material::Get(kOre)->SellCost);
    EXPECT_THAT(Listed(), ElementsAre(410002));

    player.Tap("JewelTab");
    EXPECT_EQ(Listed(), sockets);
    // The list starts with the low grade first, so this tap turns it round.
    player.Tap("Low Grade First");
    EXPECT_THAT(Listed(), ElementsAre(sockets[1], sockets[0]));
    bool calledBack = false;
    // The callback must have run by the time UseJewel returns, as the next line reads the flag
    // without letting a frame pass.
    Bag().UseJewel(Tables::Jewel::Get(sockets[1]), "", 2, [&] { calledBack = true; });
    EXPECT_TRUE(calledBack);
    EXPECT_THAT(Listed(), ElementsAre(sockets[0]));
    EXPECT_FALSE(player.CanTap(EquipHelpTab::TAB));
    Bag().OnClickEquipInven();
    EXPECT_TRUE(player.CanTap(EquipHelpTab::TAB));
}

TEST_F(BagBoxesTest, TheMaterialsShownOnOpeningKeepTheirOrderOnTheNextVisit) {
    // Gained after the bag first sorted them, so the account holds them out of order.
    for (const int key : {kOre, 2010}) Give(key, 2);
    OpenBag(false);
    player.Run(0.1);
    EXPECT_THAT(Listed(), ElementsAre(2010, kOre));
    // Going to another tab and back builds the list a second time; the sorted order must come out
    // again, not the order in which the account holds the stacks.
    player.Tap("JewelTab");
    player.Tap("ConsumeTab");
    EXPECT_THAT(Listed(), ElementsAre(2010, kOre));
}

TEST_F(BagBoxesTest, AnEmptyStackPaysNothingAndBlocksNothing) {
    // In the GOODS rows of these tests, key 1 adds to Account().Gold and key 2 to Account().Dia.
    const auto* box = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::GOODS, {2}, {30}, 1);
    const std::int64_t diamonds = Account().Dia;
    // Two are asked for and one is held. The request fails as a whole; it does not shrink to the
    // one box that is there, which the next opening still finds.
    Bag().OpenItemBox(box, 2);
    EXPECT_EQ(Account().Dia, diamonds);

    Bag().OpenItemBox(box, 1);
    // The stack is empty by now, so this repeat adds nothing and the total stays at one payment of
    // 30.
    Bag().OpenItemBox(box, 1);
    EXPECT_EQ(Account().Dia, diamonds + 30);
    Bag().UseItemBox(box, 1);
    // If the early way out for an empty stack left this flag set, it would still be up after the
    // call, with no request to clear it.
    EXPECT_FALSE(Bag().isNetworking);
}

TEST_F(BagBoxesTest, TotalsBeyond32BitsArePaidInFull) {
    // The same key stands twice in the row and both entries pay: 5 boxes of 1,000,000,000 + 1 make
    // 5,000,000,005, which is above the 4,294,967,295 that 32 unsigned bits hold.
    const auto* fixed = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::GOODS, {1, 1}, {1'000'000'000, 1}, 5);
    const auto* choice = NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::GOODS, {1}, {2'000'000'000}, 3);
    const std::uint64_t gold = Account().Gold;
    Bag().OpenItemBox(fixed, 5);
    EXPECT_EQ(Account().Gold, gold + 5'000'000'005);

    Bag().OpenItemBox(choice, 3);
    // Raises the number of boxes to the whole stack before the pick is confirmed, so 3 times
    // 2,000,000,000 is paid in one go and the gold gained reaches 11,000,000,005.
    Bag().PopupChoiceItemBox->OnClickMaxBtn();
    Bag().PopupChoiceItemBox->OnClickChoiceBtn();
    EXPECT_EQ(Account().Gold, gold + 11'000'000'005);
    // Emptied stacks are taken out of the list, not kept with a count of zero.
    EXPECT_THAT(Account().UseItemList, IsEmpty());
}

TEST_F(BagBoxesTest, AKillAtAnyMomentKeepsAnOpenedBoxWithWhatItHeld) {
    // Nothing is held at first because the sweep's preparation hands out the box. The row pays two
    // currencies, so a payment cut in half would show.
    const auto* fixed = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::GOODS, {1, 2}, {1000, 5}, 0);
    const auto* choice = NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::GOODS, {2}, {7}, 0);
    // Puts the rewards and the boxes side by side. A box spent without its reward, or a reward
    // paid with the box still there, then reads as a state that is neither before nor after.
    const auto state = [fixed, choice] {
        // Gold is unsigned, and a braced list refuses to narrow it without the cast.
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), Account().Dia, Held(fixed),
                                         Held(choice)};
    };
    // The preparation tops the stack up to one: it gives 1 if the box was spent and 0 if it
    // survived, so each attempt starts from a single box.
    SweepKills(
        "a box", [fixed] { Give(fixed->key, 1 - Held(fixed)); }, [fixed] { Bag().OpenItemBox(fixed, 1); }, state);
    SweepKills(
        "a choice box's pick",
        [choice] {
            Give(choice->key, 1 - Held(choice));
            // Opening the panel belongs to the preparation, so the kills fall within the
            // confirmation alone, which is where the box is traded for the pick.
            Bag().OpenItemBox(choice, 1);
            Bag().PopupChoiceItemBox->OnClickMaxBtn();
        },
        [] { Bag().PopupChoiceItemBox->OnClickChoiceBtn(); }, state);
}

// A material or jewel of a grade that is not open stays out of the bag, as a random box drops it, and the result
// shows only what the bag took.
TEST_F(BagBoxesTest, AFixedBoxGivesAndShowsOnlyTheOpenGrades) {
    constexpr int kOpenJewel = 101;
    constexpr int kClosedJewel = 901;
    constexpr int kClosedStone = 2308;
    // The case means something only while these grades are closed. Should the gate open them, the
    // test stops here instead of failing further down with puzzling counts.
    ASSERT_FALSE(GradeGate::IsOpen(Tables::Jewel::Get(kClosedJewel)->JewelGrade));
    ASSERT_FALSE(GradeGate::IsOpen(Tables::Material::Get(kClosedStone)->MaterialGrade));
    const auto materialCount = [](int key) {
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
        // A material that was never gained has no record, which counts as 0.
        return stack ? stack->Count : 0;
    };
    const int ore = materialCount(kOre);
    // Two boxes would give 2, 4, 6 and 8 of the four entries. The first and third are of closed
    // grades, so 4 jewels and 8 ore arrive and the result has two cells.
    const auto* box = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::GOODS, {kClosedJewel, kOpenJewel, kClosedStone, kOre},
                             {1, 2, 3, 4}, 2);
    Bag().OpenItemBox(box, 2);

    EXPECT_EQ(Held(box), 0);
    EXPECT_EQ(GameManager::CurJewelCount(kClosedJewel), 0);
    EXPECT_EQ(materialCount(kClosedStone), 0);
    EXPECT_EQ(GameManager::CurJewelCount(kOpenJewel), 4);
    EXPECT_EQ(materialCount(kOre), ore + 8);
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, 2);
}

TEST_F(BagBoxesTest, EveryRollOfACompanionCountsInFull) {
    // Four boxes of 5 pieces each name the same companion, so the rolls must add up to 20 and not
    // overwrite one another.
    Bag().OpenItemBox(NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::PARTY, {kArcher}, {5}, 4), 4);
    // Reading after a reload shows that the sum was stored, not just held in memory.
    KillAndReload();
    EXPECT_EQ(Account().GetMerInfo(kArcher)->PieceCount, 20);
}

TEST_F(BagBoxesTest, EquipmentFallsToTheBestQualityThatTheRowHoldsAndJewelsFollowTheirRates) {
    // The row lacks the qualities between its two swords. A roll for a quality that is missing has
    // to settle on one that is present.
    const auto* gear = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::ITEM, {kSword, kSword + 2}, {1, 2}, 2);
    const int first = Tables::Jewel::data().at(0).key;
    const int second = Tables::Jewel::data().at(1).key;
    const auto* jewels = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::JEWEL, {first, second}, {1, 10}, 1);
    // The rates are added to the drop row before the opening, and are found through the key that
    // it shares with the box.
    Tables::Drops& rates = *Tables::Drops::Get(jewels->key);
    rates.DropsType = 1;
    rates.DropsItemMaxCount = 3;
    // Running totals, not separate chances: up to 0.5 gives the first jewel, from there to 0.8 the
    // second, and anything above gives none.
    rates.DropsItemRate = {0.5f, 0.8f};

    LoadedDice dice;
    // The first box draws quality 0, which is low enough for the better sword and its count of 2;
    // the second draws 99 and falls to the plain sword with a count of 1.
    dice.integers = {0, 0, 0, 0, 99, 0};  // For each box: the position, the quality, the pick.
    // One draw for each of the three rolls: 0.5 still belongs to the first jewel, 0.6 brings ten
    // of the second, and 0.9 misses both.
    dice.fractions = {0.5f, 0.6f, 0.9f};
    RandomStream* const before = Random::SetStream(&dice);
    Bag().OpenItemBox(gear, 2);
    Bag().OpenItemBox(jewels, 1);
    // The dice live on this test's stack, so the former stream has to be back before they go out
    // of scope.
    Random::SetStream(before);

    EXPECT_EQ(Copies(kSword + 2), 2);
    EXPECT_EQ(Copies(kSword), 1);
    EXPECT_EQ(GameManager::CurJewelCount(first), 1);
    EXPECT_EQ(GameManager::CurJewelCount(second), 10);
}

/// Whether a count drawn from `trials` tries of this chance lies within six deviations of its mean.
::testing::AssertionResult Plausible(double count, double trials, double chance) {
    const double mean = trials * chance;
    // The spread of a binomial count. For 1,000,000 tries at 0.4 the mean is 400,000 and the
    // deviation about 490, so counts within roughly 2,940 of the mean pass.
    const double deviation = std::sqrt(mean * (1 - chance));
    if (std::abs(count - mean) <= 6 * deviation) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " is far from " << mean << " (deviation " << deviation << ")";
}

// A stack of any size opens at once: every box pays exactly one roll of each row, by the same odds as one box alone.
TEST_F(BagBoxesTest, AHugeStackOpensAtOnceWithEveryRollByItsOdds) {
    constexpr int kBoxes = 2'000'000'000;
    // Key 2 fills two of three equal places, so gold should come from about a third of the boxes.
    const auto* coins = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::GOODS, {1, 2, 2}, {1, 1, 1}, kBoxes);
    const std::uint64_t gold = Account().Gold;
    const std::int64_t diamonds = Account().Dia;
    Bag().OpenItemBox(coins, kBoxes);
    EXPECT_EQ(Held(coins), 0);
    // Each roll pays exactly 1 of either currency, so the two gains together must equal the number
    // of boxes, with no tolerance.
    EXPECT_EQ((Account().Gold - gold) + static_cast<std::uint64_t>(Account().Dia - diamonds), std::uint64_t{kBoxes});
    EXPECT_TRUE(Plausible(static_cast<double>(Account().Gold - gold), kBoxes, 1 / 3.0));
    // The row has three entries but two different rewards, and the repeated one shares a cell.
    EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, 2);

    // Qualities 1 and 3: the draws under the third quality's threshold of 40 give the better one.
    constexpr int kGearBoxes = 1'000'000;
    const auto* gear = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::ITEM, {kSword, kSword + 2}, {1, 2}, kGearBoxes);
    // The chance of 0.4 used below rests on this value, so a change of the table is reported here
    // first.
    ASSERT_EQ(Tables::Define::Get("Summons_Quality_Grade_3")->value, 40);
    Bag().OpenItemBox(gear, kGearBoxes);
    // The better sword comes two at a time, so its copies are halved to count the boxes that gave
    // it.
    EXPECT_EQ(Copies(kSword) + Copies(kSword + 2) / 2, kGearBoxes);
    EXPECT_TRUE(Plausible(Copies(kSword + 2) / 2, kGearBoxes, 0.4));

    const int first = Tables::Jewel::data().at(0).key;
    const int second = Tables::Jewel::data().at(1).key;
    const auto* jewels = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::JEWEL, {first, second}, {1, 10}, kGearBoxes);
    Tables::Drops& rates = *Tables::Drops::Get(jewels->key);
    rates.DropsType = 1;
    rates.DropsItemMaxCount = 3;
    rates.DropsItemRate = {0.5f, 0.8f};
    Bag().OpenItemBox(jewels, kGearBoxes);
    const int rolls = 3 * kGearBoxes;
    EXPECT_TRUE(Plausible(GameManager::CurJewelCount(first), rolls, 0.5));
    // The second jewel's own chance is the step between the rates, 0.8 - 0.5 = 0.3, and its copies
    // come in tens.
    EXPECT_TRUE(Plausible(GameManager::CurJewelCount(second) / 10, rolls, 0.3));
}

// A stack stops at the most it holds: the result shows what went into it, however many the boxes held, and nothing
// wraps on the way.
TEST_F(BagBoxesTest, BoxesPastAFullStackShowOnlyWhatFitted) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kBoxes = 2'000'000'000;
    const int piece = Tables::Piece::data().at(0).key;
    // Reads any kind of reward by one path, so the loop below needs no separate lookup for
    // materials, pieces and tickets.
    const auto heldOf = [](int key) { return UIInventory::InvenSnapshot().ValueOr(UIInventory::RewardSnapKey(key)); };
    const auto shownText = [](int cell) { return UIItemResultPopup::Instance->itemSlots.at(cell)->CountTxt->Text(); };
    struct Case {
        ITEMBOX_TYPE type;
        REFERENCE_TABLE content;
        int key;
    };
    for (const auto [type, content, key] : {Case{ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::MATERIAL, kOre},
                                            Case{ITEMBOX_TYPE::ALL, REFERENCE_TABLE::MATERIAL, 2010},
                                            Case{ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::PIECE, piece},
                                            Case{ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::TICKET, 3101}}) {
        SCOPED_TRACE(key);
        Give(key, kMost - 10);
        // The gain is worked out from the count that is really there. The assertion after it makes
        // sure that fewer than 20 more can fit.
        const std::int64_t before = heldOf(key);
        ASSERT_GT(before, kMost - 20);
        // Clears the last result, so that currentIndex counts the cells of the coming opening
        // alone.
        UIItemResultPopup::Instance->PopupClose();
        Bag().OpenItemBox(NewBox(type, content, {key}, {3}, kBoxes), kBoxes);
        EXPECT_EQ(heldOf(key), kMost);
        ASSERT_EQ(UIItemResultPopup::Instance->currentIndex, 1);
        // The cell reads as one that shows the gain itself.
        UIItemResultPopup::Instance->AddItem(key, kMost - before);
        // Comparing two cells' texts leaves the way a number is written out of the test.
        EXPECT_EQ(shownText(0), shownText(1));

        // A full stack takes nothing more, and the result lists nothing.
        UIItemResultPopup::Instance->PopupClose();
        // The largest count times the number of boxes is about 4.3e18, which still fits a signed
        // 64-bit total but is far beyond 32 bits.
        Bag().OpenItemBox(NewBox(type, content, {key}, {kMost}, kBoxes), kBoxes);
        EXPECT_EQ(heldOf(key), kMost);
        EXPECT_EQ(UIItemResultPopup::Instance->currentIndex, 0);
    }
}

TEST_F(BagBoxesTest, TheSameSeedOpensAStackTheSameWay) {
    const auto openWithSeed = [this] {
        // All three entries pay gold in different amounts, so a different split of the picks would
        // normally change the sum.
        const auto* box = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::GOODS, {1, 1, 1}, {3, 5, 8}, 100'000);
        const std::uint64_t gold = Account().Gold;
        // Seeded after the box is made and right before it opens, so that nothing drawn earlier
        // can shift the rolls.
        Random::Seed(42);
        Bag().OpenItemBox(box, 100'000);
        return Account().Gold - gold;
    };
    EXPECT_EQ(openWithSeed(), openWithSeed());
}

TEST_F(BagBoxesTest, AChoiceBoxGrantsThePickAndNeverThePreviousBoxs) {
    constexpr int kSkill = 1020301;
    const auto* box = NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::ITEM, {kSkill, kSword, kOre}, {1, 2, 3}, 7);
    auto* broken = NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::ITEM, {}, {}, 1);
    // Points the box at no usable drop row, so the panel opens with nothing to pick.
    broken->UseItemDrop = {-1};
    OpenBag(false);
    // One panel serves both boxes, which is how a pick from the first could linger into the
    // second.
    const PopupChoiceItemBox& panel = *Bag().PopupChoiceItemBox;

    // A skill's name takes the colour of its set's grade, not of its tier.
    Tables::Skill& skill = *Tables::Skill::Get(kSkill);
    // Grade and tier are set apart, so that the colour tells which of them was used.
    skill.SkillsetGrid = 4;
    skill.SkillTier = 2;
    Bag().OpenItemBox(box, 7);
    EXPECT_EQ(panel.ItemNameTxt->Text(), UiManager::GetGradeColor(4, UiManager::GetText(skill.SkillName)));
    player.Run(0.2);
    // Max takes the count to 7 and Minus to 6. At 2 swords a box that makes 12 copies and leaves
    // one box.
    for (const char* button : {"Choice1", "Max", "Minus"}) player.Tap(button);
    Shot("bag_choice");
    player.Tap("Choose");
    EXPECT_EQ(Copies(kSword), 12);
    EXPECT_EQ(Held(box), 1);
    Settle();
    UIItemResultPopup::Instance->ManagerClosePopup();

    Bag().OpenItemBox(broken, 1);
    player.Run(0.2);
    player.Tap("Choose");
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_ITEM_ChoiceBOX_Description1"));
    EXPECT_EQ(Held(broken), 1);
    // Back closes the panel alone, and the bag beneath it stays open.
    player.Back();
    EXPECT_FALSE(panel.node->ActiveSelf());
    EXPECT_TRUE(Bag().IsOpen());
}

// The bag would not take a material or jewel of a grade that is not open yet: such a pick is offered under a lock,
// and choosing it keeps the box whole and the panel open, so that no reward is lost.
TEST_F(BagBoxesTest, AChoiceBoxKeepsTheBoxWhenThePickIsOfAClosedGrade) {
    constexpr int kOpenJewel = 101;
    constexpr int kClosedJewel = 901;
    constexpr int kClosedStone = 2308;
    ASSERT_FALSE(GradeGate::IsOpen(Tables::Jewel::Get(kClosedJewel)->JewelGrade));
    const auto* box =
        NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::JEWEL, {kClosedJewel, kClosedStone, kOpenJewel}, {1, 2, 3}, 2);
    OpenBag(false);
    const PopupChoiceItemBox& panel = *Bag().PopupChoiceItemBox;
    Bag().OpenItemBox(box, 2);
    player.Run(0.2);
    const auto locked = [&](int cell) { return panel.SlotList.at(cell)->ItemSlot->LockObj->ActiveSelf(); };
    EXPECT_TRUE(locked(0));
    EXPECT_TRUE(locked(1));
    EXPECT_FALSE(locked(2));

    // The count of 2 set here outlasts the changes of cell and the refusals, so the final pick
    // pays 2 times 3 jewels.
    player.Tap("Max");
    player.Tap("Choice1");
    Shot("bag_choice_locked");
    for (const char* cell : {"Choice0", "Choice1"}) {
        player.Tap(cell);
        player.Tap("Choose");
        EXPECT_EQ(LastToast(), MythicOpenConfig::LockedMsg()) << cell;
        EXPECT_TRUE(panel.node->ActiveSelf()) << cell;
    }
    EXPECT_EQ(Held(box), 2);
    EXPECT_EQ(GameManager::CurJewelCount(kClosedJewel), 0);
    EXPECT_EQ(UIInventory::GetMaterial(kClosedStone), nullptr);

    player.Tap("Choice2");
    player.Tap("Choose");
    EXPECT_EQ(Held(box), 0);
    EXPECT_EQ(GameManager::CurJewelCount(kOpenJewel), 6);
}

// The automated mode opens boxes while the bag is marked, so the mark stays while a box that opens is held: a grown
// stack marks it again, and looking into the bag leaves it; a box of a closed grade or a coupon alone does not.
TEST_F(BagBoxesTest, TheBagIsMarkedWhileABoxThatOpensIsHeld) {
    const auto marked = [] { return UiManager::Instance->BagNewObj->ActiveSelf(); };
    auto* closed = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::MATERIAL, {kOre}, {1}, 1);
    // The box arrived with the template's grade and is closed afterwards, so the look into the bag
    // below is what settles the mark.
    closed->UseItemGrade = 9;
    Give(kCoupon);
    Bag().OnClickEtcInven();
    EXPECT_FALSE(marked()) << "nothing that opens";

    const auto* box = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::MATERIAL, {kOre}, {2}, 1);
    EXPECT_TRUE(marked());
    Bag().OnClickEtcInven();
    EXPECT_TRUE(marked()) << "looked at, still to open";
    // Hidden by hand, so that the mark can come back only if the next grant sets it.
    SetShown(UiManager::Instance->BagNewObj, false);
    Give(box->key);
    EXPECT_TRUE(marked()) << "a stack that grew";

    Bag().OpenItemBox(box, Held(box));
    player.Run(0.2);
    Bag().OnClickEtcInven();
    EXPECT_FALSE(marked()) << "all opened";
}

TEST_F(BagBoxesTest, UseAllOpensWhatIsLeftOfTheSelectedStack) {
    const auto* box = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::MATERIAL, {kOre}, {2}, 5);
    OpenBag(false);
    player.Tap("UseItemTab");
    Select(Account().UseItemList.front()->UID);
    // Opens one box and keeps the selection, which the use of the whole stack below depends on.
    Bag().OnClickUseItemBox();
    EXPECT_EQ(Held(box), 4);

    Bag().OnClickAllUseItemBox();
    player.Run(0.2);
    // One box and then four, at 2 ore each.
    EXPECT_EQ(UIInventory::GetMaterial(kOre)->Count, 10);
    EXPECT_THAT(Listed(), IsEmpty());
}

TEST_F(BagBoxesTest, OpenAllShowsOneResultAndLeavesWhatNeedsThePlayer) {
    NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::MATERIAL, {kOre}, {2}, 3);
    const auto* choice = NewBox(ITEMBOX_TYPE::CHOICE, REFERENCE_TABLE::ITEM, {kSword}, {1}, 1);
    auto* closed = NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::MATERIAL, {kOre}, {1}, 1);
    closed->UseItemGrade = 9;
    Give(kCoupon);
    NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::TICKET, {3101}, {1}, 50);
    NewBox(ITEMBOX_TYPE::RANDOM, REFERENCE_TABLE::ITEM, {kArmor}, {1}, 2);
    OpenBag(false);
    // The button is not within reach on the tab that the bag opens with.
    EXPECT_FALSE(UiPlayer::CanTap("OpenAllBoxesBtn"));
    player.Tap("UseItemTab");
    const Ref<Button> openAll = Bag().node->FindDeep("OpenAllBoxesBtn")->Get<Button>();
    EXPECT_FALSE(openAll->IsGreyed());
    player.Tap("OpenAllBoxesBtn");
    player.Run(0.2);

    // What is left needs the player, so the button greys as the bag's other bulk buttons do.
    EXPECT_TRUE(openAll->IsGreyed());
    EXPECT_FALSE(Bag()._openAllRunning);
    EXPECT_THAT(Listed(), ElementsAre(choice->key, closed->key, kCoupon));
    const UIItemResultPopup& result = *UIItemResultPopup::Instance;
    // Ore, tickets and armour from three stacks share one result with a cell for each kind.
    EXPECT_EQ(result.currentIndex, 3);
    EXPECT_TRUE(result.ItemBacks[2]->ActiveInHierarchy());

    Bag().OnClickOpenAllBoxes();
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_Inven_NoBoxToOpen"));
    Bag().OpenItemBox(closed, 1);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_Box_GradeLocked"));
    const std::uint64_t experience = Account().Exp;
    // Opening all passes the coupon over, yet it can still be used by itself.
    Bag().OpenItemBox(Tables::UseItem::Get(kCoupon), 1);
    EXPECT_GT(Account().Exp, experience);
    EXPECT_THAT(Listed(), ElementsAre(choice->key, closed->key));
}

TEST_F(BagBoxesTest, ACouponsExperienceIsStoredWithTheSpentCoupon) {
    // The spent coupon is written at once; a kill before the next whole save must not leave it paid for nothing.
    Give(kCoupon, 2);
    Bag().OpenItemBox(Tables::UseItem::Get(kCoupon), 1);
    // Reads the stored number directly, so no later save can have written it.
    EXPECT_EQ(LocalDataManager::LoadLong(LocalDataManager::KEY_EXP), static_cast<std::int64_t>(Account().Exp));
    // Without this, two zeros would satisfy the comparison above.
    EXPECT_GT(Account().Exp, 0U);

    // A kill at any file operation of a use keeps the experience with the spent coupon, or neither.
    const Tables::UseItem* coupon = Tables::UseItem::Get(kCoupon);
    SweepKills(
        "an experience coupon", [coupon] { Give(kCoupon, 1 - Held(coupon)); },
        [coupon] { Bag().OpenItemBox(coupon, 1); },
        [coupon] { return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Exp), Held(coupon)}; });
}

TEST_F(BagBoxesTest, TheSelfCheckNoticesUnpaidAndUnconsumedBoxes) {
    const auto* box = NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::MATERIAL, {kOre, 99}, {2, 1}, 3);
    const UIInventory::Snapshot before = UIInventory::InvenSnapshot();
    // The same snapshot stands for before and after, as if the boxes had been neither spent nor
    // paid, and the check must object. After the real opening it returns 0.
    EXPECT_EQ(UIInventory::VerifyOpenAll(before, before, {box->key}, {3}, 2), 3);
    Bag().OpenItemBox(box, 3);
    EXPECT_EQ(UIInventory::VerifyOpenAll(before, UIInventory::InvenSnapshot(), {box->key}, {3}, 1), 0);
}

TEST_F(BagBoxesTest, TheTutorialsBoxBringsOneSetOfEquipment) {
    UIGuideMisstion::Instance = Node::Create("Guide")->Add<UIGuideMisstion>();
    // A stand-in that only names the quest: it neither starts one nor draws.
    UIGuideMisstion::Instance->SetEnabled(false);
    UIGuideMisstion::Instance->targetQuestTb = Tables::GuideQuest::Get(15);
    // The row itself pays only gold, so the equipment checked below comes from the quest. Ten
    // boxes still bring one copy of each piece.
    Bag().OpenItemBox(NewBox(ITEMBOX_TYPE::ALL, REFERENCE_TABLE::GOODS, {1}, {1}, 10), 10);
    KillAndReload();
    for (const int key : {20001, 40001, 50001, 60001, 70001}) EXPECT_EQ(Copies(key), 1);
}

}  // namespace
}  // namespace vorlane
