/*
 * Fills item cells on a small popup and reads back what they show: the picture, the count, the
 * lock, the growth marks, the dimming and the description box. The fixture opens the popup before
 * each test, and the tests add cells to its row or create them straight on it. Besides their
 * arguments, the cells answer to shared state: the open popup's type, the account's items, the
 * smithy instance and the switch for making pictures.
 */
#include "game/ui/cells/ItemSlot.h"

#include <string>
#include <utility>

#include "base/Format.h"
#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/popups/UISystem.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kWeapon = 10001;

/// A popup of cells, which notes what they report.
class Shelf : public UIPopup {
public:
    using UIPopup::ItemClickAct;

    void PopupOpen() override { SetActiveChildObj(true); }
    void ItemClickAct(const Tables::Item* /*row*/, const std::string& key) override { clicked = key; }

    Ref<RewardRow> row;
    std::string clicked;

private:
    void BuildLayout() override {
        Theme::Frame(this, "Back", {0, 0, 1200, 680});
        row = RewardRow::Create(this, "Row", {}, 96, 11);
    }
};

class ItemSlotTest : public UiTest {
protected:
    ItemSlotTest() { Open(shelf); }

    static bool Shown(const Ref<Component>& part) { return part->node->ActiveSelf(); }
    static std::string CountOf(const Ref<ItemSlot>& cell) {
        return Shown(cell->CountTxt) ? cell->CountTxt->Text() : "";
    }

    // Adds to the keys already there, which lets one list gather several tables. Every instance
    // has the same signature, so the instances can stand together in one braced list.
    template <class Row>
    static void AppendKeys(std::vector<int>& keys) {
        for (const Row& row : Row::data()) keys.push_back(row.key);
    }
    // Takes the row at half the size, rounded down: of seven rows, the one at index 3. An empty
    // table has no such row, and at() throws.
    template <class Row>
    static int MiddleKey() {
        return Row::data().at(Row::data().size() / 2).key;
    }
    // Asking twice for a key reuses its record and overwrites the count. Changes made through the
    // returned pointer reach the account, which the smithy test relies on.
    static std::shared_ptr<InvenItem> Own(int key, int count) {
        const auto item = FindOrAppendRecord(Account().ItemList, &InvenItem::ItemKey, key);
        item->Count = count;
        return item;
    }

    Ref<Shelf> shelf = UIPopup::Create<Shelf>(InGameUi::PopupLayer);
};

TEST_F(ItemSlotTest, EveryRowOfEveryTableHasAPictureAndADescription) {
    using namespace Tables;
    std::vector<int> keys;
    for (const auto append :
         {AppendKeys<Goods>, AppendKeys<Jewel>, AppendKeys<Tables::Material>, AppendKeys<Ticket>, AppendKeys<Item>,
          AppendKeys<Party>, AppendKeys<Tables::Piece>, AppendKeys<UseItem>, AppendKeys<Hallows>,
          AppendKeys<CostumeItem>, AppendKeys<Skill>, AppendKeys<CharacterProfile>}) {
        append(keys);
    }

    const Ref<ItemSlot> cell = shelf->row->Add(1);
    for (const int key : keys) {
        cell->SetReward(key);
        // The three flags add up as numbers: 0 means a row without a picture, 2 or 3 means that a
        // picture of another kind, perhaps the previous row's, is still on.
        EXPECT_EQ(Shown(cell->IconImg) + Shown(cell->IconCostumeImg) + Shown(cell->skillImg), 1) << key;
        cell->SetItemInfo();
    }
}

TEST_F(ItemSlotTest, CountsAndLocksFollowTheKind) {
    using namespace Tables;
    const auto add = [this](int key, int count) { return shelf->row->Add(key, count); };
    EXPECT_EQ(CountOf(add(1, 12345)), "x 12,345");
    EXPECT_EQ(CountOf(add(MiddleKey<Tables::Material>(), 12345)), "x 12345");
    EXPECT_EQ(CountOf(add(MiddleKey<Tables::Piece>(), 1200)), "x 1,200");
    EXPECT_EQ(CountOf(add(MiddleKey<CostumeItem>(), 2)), "");
    EXPECT_EQ(CountOf(add(kWeapon, 1)), "");
    EXPECT_TRUE(add(kWeapon, 0)->LockObj->ActiveSelf());
    EXPECT_TRUE(add(MiddleKey<Hallows>(), 0)->LockObj->ActiveSelf());

    const Ref<ItemSlot> pet = add(1, 1);
    pet->SetPetInfo(201001, 2, true);
    EXPECT_EQ(CountOf(pet), "");
    EXPECT_FALSE(pet->LockObj->ActiveSelf());

    // SetJewelInfo takes no popup, yet its lock depends on the type set here: under the rune popup
    // only rune jewels stay unlocked. The type is put back after the loop so that the cells below
    // are filled without it.
    Ui().PopupType = FULL_POPUP_TYPE::RUNE;
    for (const Jewel& jewel : Jewel::data()) {
        pet->SetJewelInfo(&jewel);
        EXPECT_EQ(pet->LockObj->ActiveSelf(), jewel.JewelType != static_cast<int>(JEWEL_TYPE::RUNE)) << jewel.key;
    }
    Ui().PopupType = FULL_POPUP_TYPE::NONE;

    for (const int key : {MiddleKey<Ticket>(), MiddleKey<UseItem>(), MiddleKey<Skill>(), 101001, 201001}) add(key, 3);
    // Samples the table at even steps: 95 rows give a step of 3 and 32 cells. The table needs at
    // least thirty rows for the step to be above zero.
    for (std::size_t i = 0; i < Item::data().size(); i += Item::data().size() / 30) add(Item::data().at(i).key, 2);
    Shot("cells");
}

TEST_F(ItemSlotTest, AnUnfilledPassTierShowsOneDiamond) {
    // The cell starts as a weapon so that the last expectation proves that InitData cleared the
    // earlier target.
    const Ref<ItemSlot> cell = shelf->row->Add(kWeapon, 3);
    PassTicketCellData{}.InitData(*cell);
    ASSERT_TRUE(cell->targetGoods);
    EXPECT_EQ(cell->targetGoods->key, ToInt(GOODS_TYPE::DIA));
    EXPECT_FALSE(cell->targetItem);
}

TEST_F(ItemSlotTest, ALargeCountFitsItsCellWholeOrInTheShortFormOfBigNumbers) {
    using namespace Tables;
    const int material = MiddleKey<Tables::Material>();
    const int piece = MiddleKey<Tables::Piece>();
    struct Case {
        int key;
        std::int64_t count;
        const char* english;  // in the bag's cells, 72 wide
        const char* korean;
    };
    // Short forms cut off and do not round up: 1,234,567 is 1M by millions and 123만 by ten
    // thousands, as 1,234,567 / 10,000 is 123.4567. In the same way 9,876,543,210 gives 9B, not
    // 10B.
    const Case cases[] = {
        {material, 12345, "x 12345", "x 12345"},
        {material, 1234567, "x 1M", "x 123만"},
        {material, 123456839, "x 123M", "x 1억"},
        {piece, 4321, "x 4,321", "x 4,321"},
        {1, 2'000'000'000, "x 2B", "x 20억"},
        {1, 9'876'543'210, "x 9B", "x 98억"},
        // A group of ten thousand reads as one word, without the comma of thousands.
        {material, 12'345'678, "x 12M", "x 1234만"},
    };
    for (const bool korean : {false, true}) {
        // English goes first because the loop never switches back from Korean.
        if (korean) SpeakKorean();
        for (const float size : {64.f, 72.f, 88.f}) {
            const Ref<ItemSlot> cell = ItemSlot::Create(shelf, "Sized", {}, size);
            for (const Case& shown : cases) {
                cell->SetReward(shown.key, shown.count);
                const Label& label = *cell->CountTxt;
                EXPECT_GE(label.FinalFontSize(), ItemSlot::COUNT_LEAST_FONT) << label.Text() << " in " << size;
                EXPECT_FALSE(label.IsCut()) << label.Text() << " in " << size;
                // At the other two sizes the choice between the whole number and the short form is
                // left open; the text must only fit uncut in a large enough font.
                if (size == 72.f) EXPECT_EQ(label.Text(), korean ? shown.korean : shown.english);
            }
        }
    }
}

// A cell whose count is for the eye alone fits its count at a look where no picture is made, as the count last given
// fits; any other cell, and any cell where pictures are made, fits it at once.
TEST_F(ItemSlotTest, ACountForTheEyeWaitsForALookWhereNoPictureIsMade) {
    const int material = MiddleKey<Tables::Material>();
    const auto fitted = [](const Ref<ItemSlot>& cell) {
        return std::pair{cell->CountTxt->Text(), cell->CountTxt->FinalFontSize()};
    };
    const Ref<ItemSlot> drawn = ItemSlot::Create(shelf, "Drawn", {}, 72);
    drawn->SetReward(material, 123456839);
    const auto expected = fitted(drawn);

    const Ref<ItemSlot> plain = ItemSlot::Create(shelf, "Plain", {}, 72);
    const Ref<ItemSlot> unseen = ItemSlot::Create(shelf, "Unseen", {}, 72);
    unseen->countForTheEye = true;
    unseen->SetReward(material, 5);
    const std::string before = unseen->CountTxt->Text();
    FrameLoop::SetPicturesMade(false);
    // The switch is static and would carry over into later tests, so the guard restores it however
    // this test ends.
    ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });

    plain->SetReward(material, 123456839);
    EXPECT_EQ(fitted(plain), expected) << "a cell that is not for the eye alone fits at once";
    // Two counts in a row: only the later may turn up at the look, and until then the label keeps
    // its old text.
    unseen->SetReward(material, 77);
    unseen->SetReward(material, 123456839);
    EXPECT_EQ(unseen->CountTxt->Text(), before) << "fitted though nobody looked";
    EXPECT_TRUE(Shown(unseen->CountTxt));
    FrameLoop::PrepareSight();
    EXPECT_EQ(fitted(unseen), expected);

    // Leaves 9 waiting, then fits a large count at once. The look that follows must not bring the
    // 9 back.
    unseen->SetReward(material, 9);
    FrameLoop::SetPicturesMade(true);
    unseen->SetReward(material, 123456839);
    FrameLoop::PrepareSight();
    EXPECT_EQ(fitted(unseen), expected) << "a count that waited does not undo a later one fitted at once";
}

TEST_F(ItemSlotTest, OwnedEquipmentShowsItsGrowthAndARecycledCellForgetsIt) {
    const auto record = std::make_shared<InvenCellData>();
    record->ValueChange(Own(kWeapon, 9), INFOTYPE::ITEM);
    record->item->EnhanceCount = 12;
    record->item->AwakenCount = 7;

    const Ref<ItemSlot> cell = shelf->row->Add(1);
    cell->UpdateData(record, 0);
    EXPECT_EQ(cell->EnhanceCountTxt->Text(), "+12");
    EXPECT_TRUE(cell->CombiningEnableNoticeObj->ActiveSelf());
    // Seven awakenings on five stars are two past a full round, so the first two stars take the
    // second colour: 7 - 5 = 2.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cell->awakenStarList.at(i)->GetColor(), i < 2 ? ItemSlot::AWAKEN_OVER_COLOR : Color::White);
    }

    const Ref<ItemSlot> marked = shelf->row->Add(kWeapon);
    marked->UpdateData(record, 0);
    for (const Ref<Node>& mark : {marked->SelectObj, marked->EquipedObj}) mark->SetActive(true);
    shelf->row->Add(101001)->NewObj->SetActive(true);
    Shot("cell-marks");

    record->Clear();
    record->ValueChange(std::make_shared<InvenMaterial>(InvenMaterial{MiddleKey<Tables::Material>(), 1}),
                        INFOTYPE::CONSUME);
    cell->UpdateData(record, 0);
    EXPECT_EQ(CountOf(cell), "x 1");
    EXPECT_FALSE(cell->targetInvenItem || cell->awakenStarRoot->ActiveSelf() || Shown(cell->EnhanceCountTxt) ||
                 cell->CombiningEnableNoticeObj->ActiveSelf());
}

TEST_F(ItemSlotTest, WhileTheSmithyAwakensOnlyTheItemsThatItCanUseAreUndimmed) {
    const Ref<UIEnhancement> smithy = UIPopup::Create<UIEnhancement>(InGameUi::PopupLayer);
    // The cell receives neither the popup nor its modes, so it can learn of the smithy only
    // through this instance and the popup type below.
    UIEnhancement::Instance = smithy;
    smithy->isAwakenMode = true;
    Ui().PopupType = FULL_POPUP_TYPE::ENHANCEMENT;
    const int copies = EquipAwaken::GetMaterialCount(kWeapon);
    const std::shared_ptr<InvenItem> owned = Own(kWeapon, copies + 1);
    const Ref<ItemSlot> cell = shelf->row->Add(1);
    const auto isDimmed = [&] {
        cell->SetItemInfo(Tables::Item::Get(kWeapon), owned->Count);
        return cell->IconImg->GetColor() == ItemSlot::AWAKEN_DIM_COLOR;
    };

    EXPECT_FALSE(isDimmed());
    owned->Count = copies;  // the item and one step's copies are needed
    EXPECT_TRUE(isDimmed());
    owned->Count = copies + 1;
    owned->AwakenCount = EquipAwaken::GetMaxStep(kWeapon);
    EXPECT_TRUE(isDimmed());
    // Back to an item that can be awakened, so that the craft mode alone explains the next
    // dimming.
    owned->AwakenCount = 0;

    smithy->isCraftMode = true;  // an ordinary weapon cannot be raised to immortal
    EXPECT_TRUE(isDimmed());
    // Craft mode is still on here, which shows that it dims nothing without the awaken mode.
    smithy->isAwakenMode = false;
    EXPECT_FALSE(isDimmed());
    Ui().PopupType = FULL_POPUP_TYPE::NONE;
}

TEST_F(ItemSlotTest, ATapTellsThePopupAndOpensTheDescriptionUntilTheNextTap) {
    Own(kWeapon, 1);
    shelf->row->Add(MiddleKey<Tables::Hallows>());
    shelf->row->Add(kWeapon);
    const std::string name = UiManager::GetText(Tables::Item::Get(kWeapon)->ItemName);
    const Ref<Node> box = UISystem::Instance->ItemInfoDescObj;

    player.Tap("Reward0");
    RunSeconds(0.2);
    EXPECT_EQ(FinalAlphaOf(box), 0);

    player.Tap("Reward1");
    RunSeconds(0.2);
    EXPECT_EQ(shelf->clicked, "10001");
    EXPECT_TRUE(player.Sees(name));
    Shot("cell-description");

    player.TapAt({20, 20});
    EXPECT_FALSE(player.Sees(name));
}

TEST_F(ItemSlotTest, TheDescriptionOpensFromTheTappedCellTowardsTheMiddleOfTheScreen) {
    struct Case {
        Vec2 cell;
        Vec2 towards;  // the side of the cell on which the box opens
    };
    // Exactly at the middle of the screen counts as its lower right quarter. Upright, a box beside a cell in the middle
    // would not fit the screen's width.
    const std::vector<Case> cases = {{{-400, 200}, {1, -1}},
                                     {{-400, -200}, {1, 1}},
                                     {{400, 200}, {-1, -1}},
                                     {{400, -200}, {-1, 1}},
                                     {{0, 0}, {-1, 1}}};
    for (const bool upright : {false, true}) {
        if (upright) Resize(720, 1600);
        // The middle cell must stay last in the list, as the upright pass drops the final case.
        for (const Case& shown : std::span(cases).first(upright ? cases.size() - 1 : cases.size())) {
            // Stretches the places to the tall screen, so (-400, 200) becomes (-300, 400).
            const Vec2 at = upright ? shown.cell * Vec2(0.75f, 2) : shown.cell;
            const Ref<ItemSlot> cell = ItemSlot::Create(shelf, "Placed", at, 88);
            cell->SetReward(kWeapon);
            player.Tap("Placed");
            RunSeconds(0.2);

            const Rect box = UISystem::Instance->ItemInfoDescImg->WorldBox();
            const Rect slot = cell->ItemSlotBG->WorldBox();
            SCOPED_TRACE(Concat(upright, " ", at.x, " ", at.y));
            // Each direction is tested both ways, so the box must lie wholly beyond the expected
            // edge of the cell and may not overlap it.
            EXPECT_EQ(shown.towards.x > 0, box.x >= slot.x + slot.width);
            EXPECT_EQ(shown.towards.x < 0, box.Max().x <= slot.x);
            EXPECT_EQ(shown.towards.y > 0, box.y >= slot.y + slot.height);
            EXPECT_EQ(shown.towards.y < 0, box.Max().y <= slot.y);
            // Every pass names its cell Placed, so the old one has to go before the next tap looks
            // for that name.
            cell->node->Destroy();
            player.TapAt({20, 20});
            RunFrames(1);
        }
    }
}

TEST_F(ItemSlotTest, AFeedLineLastsThreeSecondsFromItsFirstShowing) {
    const Ref<GetItemSlot> line = GetItemSlot::Create(InGameUi::HudLayer, "Line");
    // The second spent hidden must not count. If it did, the line would be 3.9 seconds old at the
    // first check and already gone.
    RunSeconds(1);
    line->node->SetActive(true);
    RunSeconds(2.9);
    EXPECT_TRUE(line);
    RunSeconds(0.2);
    // By now the line has been shown for 3.1 seconds. The Ref itself turns false once its target
    // is destroyed.
    EXPECT_FALSE(line);
}

}  // namespace
}  // namespace vorlane
