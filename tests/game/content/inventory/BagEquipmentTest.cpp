/*
 * Checks how the bag lists, compares, wears, combines, sells and dismantles equipment, and how its
 * windows are laid out as the screen changes shape. A test gives items, opens the bag with
 * OpenBag(true), picks or wears a piece through Select and Toggle, and then reads Account(), the
 * listed keys or the widgets' boxes. Buttons are tapped through the player where reaching them is
 * part of the case; elsewhere the bag's handlers are called directly. After a resize a test runs
 * some frames before it measures, and after KillAndReload it fetches records anew.
 */
#include "BagTest.h"
#include "base/Format.h"
#include "engine/input/Input.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/InvenListSlot.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/stats/balance/EquipDupRule.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds a reading of the view that sets the worn item beside the selected one.
class BagEquipmentTest : public BagTest {
protected:
    /// The key in the comparison view, or 0 when that is hidden.
    static int ComparedWith(int key) {
        // A call moves the bag's selection to the key as well, so a later action on the selected
        // item applies to this one.
        Select(key);
        const UIItemPopup& view = *Bag().equipedItemPopup;
        return view.node->ActiveSelf() ? view.TargetItem->targetInvenItem->ItemKey : 0;
    }
};

TEST_F(BagEquipmentTest, DropsArriveWhileClosedAndAreListedByWearerAndType) {
    // The better sword is given before the plain one, so the list below shows sorting and not the
    // order of arrival.
    for (const int key : {kSword + 100, kSword, kArmor, kBow, kAnklet}) Give(key, 2);
    EXPECT_TRUE(Ui().InvenNewObj->ActiveSelf());
    EXPECT_TRUE(Bag().MerEquipNewIcon->ActiveSelf());
    // The newest gain stands first, and the anklet was given last.
    EXPECT_EQ(Account().GotItemList.front()->ItemKey, kAnklet);

    OpenBag(true);
    EXPECT_THAT(Listed(), ElementsAre(kSword, kSword + 100));
    player.Tap("ArmorTab");
    EXPECT_THAT(Listed(), ElementsAre(kArmor));
    // Arrives while its tab is in view, and the list must take it up without a change of tab.
    Give(kArmor + 1);
    EXPECT_THAT(Listed(), ElementsAre(kArmor, kArmor + 1));

    player.Tap("MercenaryTab");
    EXPECT_THAT(Listed(), ElementsAre(kBow));
    // Visiting the companion's tab puts out its mark for new equipment.
    EXPECT_FALSE(Bag().MerEquipNewIcon->ActiveSelf());
    EXPECT_FALSE(UiPlayer::CanTap("ArmorTab"));
    player.Tap("PetTab");
    EXPECT_THAT(Listed(), ElementsAre(kAnklet));
    EXPECT_FALSE(UiPlayer::CanTap("WeaponTab"));

    player.Tap("HeroTab");
    player.Tap("WingTab");
    // On this tab a listed key does not mean an owned one, which is why the copies are checked as
    // well.
    EXPECT_THAT(Listed(), ::testing::Contains(80506)) << "unowned wings are shown locked";
    EXPECT_EQ(Copies(80506), 0);
    EXPECT_FALSE(UiPlayer::CanTap("AllSellBtn"));
}

// The worn item's view, which has no buttons, gives their row to its lines: all of a mythic sword's enchant and
// jewel lines read at once, in both orientations, and the frame stays as high as the tapped item's beside it.
TEST_F(BagEquipmentTest, TheWornItemsViewShowsAllItsLinesInTheButtonsRow) {
    Give(kMythicSword);
    Give(kSword);
    OpenBag(true);
    Toggle(kMythicSword);
    const auto box = [](Ref<Node> node) { return UiElement::Of(node)->WorldBox(); };
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        player.Run(0.5);
        // Selects the sword again under the new size and makes sure that the comparison is showing
        // before its boxes are measured.
        ASSERT_EQ(ComparedWith(kSword), kMythicSword) << height;
        player.Run(0.3);
        const Ref<Node> worn = Bag().equipedItemPopup->node;
        const Ref<Node> tapped = Bag().itemPopup->node;
        EXPECT_EQ(box(worn).y, box(tapped).y) << height;
        EXPECT_EQ(box(worn).height, box(tapped).height) << height;

        const Rect page = box(worn->Find("EquipItem/Effects"));
        // A box's y is its lower edge, with y growing upward. The worn item's page must reach more
        // than 40 units further down than the tapped item's, yet stay inside its own frame.
        EXPECT_LT(page.y, box(tapped->Find("EquipItem/Effects")).y - 40) << height;
        EXPECT_GE(page.y, box(worn).y) << height;
        const Ref<Node> jewels = worn->Find("EquipItem/Effects/View/Sockets");
        ASSERT_TRUE(jewels && jewels->ActiveInHierarchy()) << height;
        for (const Ref<Label>& line : jewels->GetAllInChildren<Label>()) {
            // Hidden lines and lines without text take up no visible room and may lie anywhere.
            if (!line->node->ActiveInHierarchy() || line->PlainText().empty()) continue;
            // A line whose lower edge is under the page's would be cut off and need scrolling.
            EXPECT_GE(line->WorldBox().y, page.y) << line->PlainText() << " " << height;
        }
    }
}

TEST_F(BagEquipmentTest, AHugeGrantIsOneStep) {
    Give(kSword);
    // One copy is already held, so a plain sum would pass the largest int. The count has to stop
    // there, and a grant of this size cannot be added copy by copy.
    Bag().AddItem(Tables::Item::Get(kSword), INT_MAX);
    EXPECT_EQ(Copies(kSword), INT_MAX);
}

TEST_F(BagEquipmentTest, TheGuideChoosesTheTabs) {
    Give(kSword);
    // A local row that the guide points to. The pointer is cleared at the end of the test, before
    // the row goes out of scope.
    Tables::GuideQuest quest;
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance = Node::Create("Guide")->Add<UIGuideMisstion>();
    // A stand-in that only names the quest: it neither starts one nor draws.
    UIGuideMisstion::Instance->SetEnabled(false);
    guide->targetQuestTb = &quest;

    // In these cases the second number is one more than the tab and the third one more than the
    // side tab: {4, 3, 5} gives 2 and 4, and {14, 2, 0} gives 1 and -1. With {4} alone both stay
    // at 0.
    for (const auto& [moving, tab, side] : {std::tuple{std::vector{4, 3, 5}, 2, 4}, {{14, 2, 0}, 1, -1}, {{4}, 0, 0}}) {
        quest.GuideQuestmoving = moving;
        Settle();
        Ui().isMissionSlotOpen = true;
        Open(UIInventory::Instance);
        EXPECT_EQ(Bag().selectEquipTab, tab);
        EXPECT_EQ(Bag().selectSideTab, side);
        // The single sword is listed on the first tab and on neither of the others.
        EXPECT_EQ(Listed().size(), tab == 0 ? 1 : 0);
        Bag().ManagerClosePopup();
    }
    guide->targetQuestTb = nullptr;
}

TEST_F(BagEquipmentTest, TheHerosEquipmentTogglesChangesStatsAndSurvivesARestart) {
    Give(kSword);
    Give(kSword + 300);
    OpenBag(true);
    const double bare = Hero().StatOf(STAT::ATTACK);

    Toggle(kSword);
    const double armed = Hero().StatOf(STAT::ATTACK);
    EXPECT_GT(armed, bare);
    // With the first sword worn, choosing another shows the worn one beside it, while choosing the
    // worn one itself shows no comparison.
    EXPECT_EQ(ComparedWith(kSword + 300), kSword);
    EXPECT_EQ(ComparedWith(kSword), 0);
    Toggle(kSword);
    // Exact equality is meant: taking the sword off has to bring back the very same number, with
    // no remainder from adding and subtracting.
    EXPECT_EQ(Hero().StatOf(STAT::ATTACK), bare);

    Select(kSword + 300);
    Give(2001);  // Reloads the lists behind the selection.
    Bag().OnClickEquiped();
    // Compares the records themselves, so the hero must wear the entry that the bag lists and not
    // a copy of it.
    EXPECT_EQ(Account().EquipList[0], UIInventory::GetItem(kSword + 300));
    KillAndReload();
    // Looked up again because the reload builds new records.
    EXPECT_TRUE(UIInventory::isEquiped(UIInventory::GetItem(kSword + 300)));
}

TEST_F(BagEquipmentTest, WearingMovesThePowerWithAGreenOrRedBanner) {
    Give(kSword);
    Give(kBow);
    OpenBag(true);
    const std::int64_t bare = Hero().BeforeTeamPower();
    // Reads the label each time it is called, so one lambda serves for the text after every
    // change.
    const auto banner = [] { return Ui().TeamPowerTxt->Text(); };

    Toggle(kSword);
    const std::int64_t armed = Hero().BeforeTeamPower();
    EXPECT_GT(armed, bare);
    EXPECT_THAT(banner(), ::testing::HasSubstr("[00FF00]+"));
    EXPECT_THAT(banner(), ::testing::EndsWith("▲[-]"));

    player.Tap("MercenaryTab");
    Toggle(kBow);
    const std::int64_t withBow = Hero().BeforeTeamPower();
    EXPECT_GT(withBow, armed);
    EXPECT_THAT(banner(), ::testing::HasSubstr("[00FF00]+"));
    // The same toggle that put the bow on takes it off, and the banner turns from a rise to a
    // fall.
    Toggle(kBow);
    EXPECT_LT(Hero().BeforeTeamPower(), withBow);
    EXPECT_THAT(banner(), ::testing::EndsWith("▼[-]"));
}

TEST_F(BagEquipmentTest, CompanionsWearByJobAndSlotAndCompareWithinTheType) {
    for (const int key : {kBow, kStaff, kSignet, kSignet + 1, kMedal, kMedal + 1, kAnklet, kCollar}) Give(key);
    OpenBag(true);
    // A reference to the live list, so the checks below see each change without fetching it again.
    const std::vector<int>& worn = Account().Mercenary->EquipList;

    // The companion is of another job, so the staff is refused with a message and the weapon slot
    // stays free for the bow.
    Toggle(kStaff);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_INVENTORY_CANT_EQUIPED_JOB"));
    Toggle(kBow);
    Toggle(kMedal);
    // A medal is worn but no signet, and a piece of another type is not offered for comparison.
    EXPECT_EQ(ComparedWith(kSignet), 0);
    Toggle(kSignet);
    // The bow takes place 0, the signet the first of its places at 1, and the medal place 3.
    EXPECT_THAT(worn, ElementsAre(kBow, kSignet, 0, kMedal, 0, 0));
    EXPECT_EQ(ComparedWith(kMedal + 1), kMedal);
    EXPECT_EQ(ComparedWith(kSignet + 1), kSignet);
    Toggle(kSignet);
    EXPECT_THAT(worn, ElementsAre(kBow, 0, 0, kMedal, 0, 0));

    Toggle(kAnklet);
    EXPECT_EQ(ComparedWith(kCollar), 0);
    Toggle(kCollar);
    EXPECT_THAT(Account().Pet->EquipList, ElementsAre(kAnklet, 0, kCollar, 0, 0, 0));

    // With -1 for the slot, everything that the pet wears comes off at once.
    Bag().UnEquipItem(OBJ_TYPE::PET, -1, kPet);
    KillAndReload();
    EXPECT_THAT(Account().Pet->EquipList, ::testing::Each(0));
    // The pet's undressing leaves the companion's list as it was. It is read through Account()
    // again, since the earlier reference belongs to the time before the reload.
    EXPECT_THAT(Account().Mercenary->EquipList, ElementsAre(kBow, 0, 0, kMedal, 0, 0));
}

TEST_F(BagEquipmentTest, ARingOnTheBenchComesOffUnlessASpareMayBeWorn) {
    Account().AddMercenary(kArcher + 1, 1, false);
    const auto bench = Account().GetMerInfo(kArcher + 1);
    // Written straight into the list, so that the ring starts on a companion other than
    // Account().Mercenary.
    bench->EquipList[1] = kSignet;
    Give(kSignet, 2);
    OpenBag(true);
    // Two copies are in the bag, yet without the rule for duplicates the toggle takes the ring off
    // the other companion and puts it on nobody.
    Toggle(kSignet);
    EXPECT_EQ(bench->EquipList[1], 0);
    EXPECT_THAT(Account().Mercenary->EquipList, ::testing::Each(0));

    EquipDupRule::Enabled = true;
    Toggle(kSignet);
    // With the rule on, the second toggle fills the other ring place with the spare copy instead
    // of taking the first one off.
    Toggle(kSignet);
    EXPECT_THAT(Account().Mercenary->EquipList, ElementsAre(0, kSignet, kSignet, 0, 0, 0));
}

TEST_F(BagEquipmentTest, AGrantedCostumeIsWornFromItsTab) {
    constexpr int kCostume = 810301;
    Give(kCostume);
    OpenBag(true);
    player.Tap("CostumeTab");
    // The granted costume is not put on by its arrival; the default stays until the toggle.
    EXPECT_TRUE(UiPlayer::Sees("[Equipped] Default"));

    Toggle(kCostume);
    EXPECT_EQ(Account().equippedCostume, kCostume);
    EXPECT_FALSE(UiPlayer::Sees("[Equipped] Default"));
}

TEST(BagRulesTest, AFullPairGivesUpItsFirstLowerKey) {
    using Pair = std::vector<int>;
    // From {5, 10}, key 8 replaces 5 as the first lower one. Key 1 finds none lower and takes the
    // first place. In {20, 5} the lower one is second. A key that the pair already holds changes
    // nothing. The pair is taken by value because the call rewrites it in place.
    for (auto [pair, key, expected] : {std::tuple{Pair{5, 10}, 8, Pair{8, 10}},
                                       {{5, 10}, 1, {1, 10}},
                                       {{20, 5}, 8, {20, 8}},
                                       {{20, 8}, 8, {20, 8}}}) {
        InventoryRules::ReplaceInPair(pair, {0, 2}, key);
        EXPECT_EQ(pair, expected);
    }
}

TEST_F(BagEquipmentTest, AutoEquipTakesTheStrongestThatIsFree) {
    Account().AddMercenary(kArcher + 1, 1, false);
    // The better medal is on another companion and so not free, which leaves the plain one for
    // Account().Mercenary.
    Account().GetMerInfo(kArcher + 1)->EquipList[3] = kMedal + 200;
    for (const int key : {kSword, kSword + 200, kBow, kStaff + 300, kMedal, kMedal + 200, kAnklet, kAnklet + 100})
        Give(key);
    Give(kSignet, 3);
    const auto autoEquip = [](int tab) {
        // The tab of the character window decides who is dressed: 0 the hero, 1 the companion, 2
        // the pet.
        UICharInfo::Instance->currentTab = tab;
        Bag().OnClickAutoEquiped();
    };

    for (const int tab : {0, 1, 2}) autoEquip(tab);
    EXPECT_EQ(Account().EquipList[0]->ItemKey, kSword + 200);
    // The stronger staff loses to the bow because of the companion's job, and of three signets one
    // is worn while duplicates are not allowed.
    EXPECT_THAT(Account().Mercenary->EquipList, ElementsAre(kBow, kSignet, 0, kMedal, 0, 0));
    // The two anklets differ, so both may be worn, the stronger in the first place.
    EXPECT_THAT(Account().Pet->EquipList, ElementsAre(kAnklet + 100, kAnklet, 0, 0, 0, 0));
    EXPECT_EQ(Account().ItemList.front()->ItemKey, kSword + 200) << "what the hero wears is sorted first";

    EquipDupRule::Enabled = true;
    autoEquip(1);
    // Running it again with the rule on fills the second ring place with another copy of the same
    // signet.
    EXPECT_THAT(Account().Mercenary->EquipList, ElementsAre(kBow, kSignet, kSignet, kMedal, 0, 0));
}

TEST_F(BagEquipmentTest, CombinesOneStackOrTheWholeTabAndSparesWhatIsWorn) {
    Give(kSword, 10);
    Give(kSword + 1, 5);
    Give(kMythicSword, 9);
    Give(kBow, 5);
    OpenBag(true);
    Toggle(kSword);
    // Waits for the result, lets it settle and closes it, so that it does not lie over the buttons
    // needed next.
    const auto finish = [] {
        ASSERT_TRUE(RunUntil([] { return UIItemResultPopup::Instance->IsOpen(); }));
        Settle();
        UIItemResultPopup::Instance->ManagerClosePopup();
    };

    Select(kSword + 1);
    player.Tap("Combine");
    // Tries to close the bag while the combining is still running, and the attempt must have no
    // effect.
    Bag().ManagerClosePopup();
    finish();
    EXPECT_TRUE(Bag().IsOpen()) << "it may not be closed while combining";
    EXPECT_EQ(Copies(kSword + 1), 0);
    EXPECT_EQ(Copies(kSword), 10);

    Select(kSword);
    Bag().OnClickCloseInfoPanel();
    player.Tap("Combine All");
    finish();
    // Five copies make one. Of the 10 swords one is worn, which leaves 9 and thus a single batch,
    // so 5 remain.
    EXPECT_EQ(Copies(kSword), 5);
    EXPECT_EQ(Copies(kMythicSword), 9);
    EXPECT_EQ(Copies(kBow), 5);
    int made = 0;
    // The quality of the new sword is left to chance, so the copies of all six are added up. One
    // came from each of the two combinations.
    for (int quality = 0; quality < 6; ++quality) made += Copies(kSword + 100 + quality);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(Bag().CombiningBtn->IsInteractable());
}

TEST_F(BagEquipmentTest, TheBulkSaleSparesWornInvestedAndTopGradeCopies) {
    for (const int key : {kSword, kSword + 1, kSword + 2, kSword + 100, kMythicSword, kArmor}) Give(key, 3);
    OpenBag(true);
    Toggle(kSword);
    // Marks this stack as invested in, so one copy of it has to stay.
    UIInventory::GetItem(kSword + 1)->EnhanceCount = 1;
    const std::uint64_t gold = Account().Gold;

    player.Tap("AllSellBtn");
    player.Run(0.2);
    // Nothing has been chosen yet, so this press sells nothing and shows the refusal.
    player.Tap("SellAll");
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_INVENTORY_PLZ_SELECT_ITEM"));
    // Grade2 is tapped twice and ends up off, which keeps the sword of the next grade. Grade9
    // stays on, yet the mythic sword is kept all the same.
    for (const char* toggle : {"Grade1", "Grade2", "Grade9", "Type1", "Grade2", "SellAll"}) player.Tap(toggle);

    // Two of the enhanced stack's three copies go, and all three of the untouched stack. The worn
    // stack is left whole.
    const int price = 2 * Tables::Item::Get(kSword + 1)->SellPrice + 3 * Tables::Item::Get(kSword + 2)->SellPrice;
    KillAndReload();
    EXPECT_EQ(Account().Gold, gold + price);
    EXPECT_THAT((std::array{Copies(kSword), Copies(kSword + 1), Copies(kSword + 2), Copies(kSword + 100),
                            Copies(kMythicSword), Copies(kArmor)}),
                ElementsAre(3, 1, 0, 3, 3, 3));
}

// Upright the panel of choices lies over the bag's head. Its refusal when nothing is chosen lies within the panel and
// leaves its titles and buttons in sight, in either language and orientation.
TEST_F(BagEquipmentTest, TheRefusalOfAnEmptyChoiceLeavesThePanelsTitlesAndButtonsInSight) {
    Give(kSword, 3);
    const auto box = [](const Ref<Node>& node) { return UiElement::Of(node)->WorldBox(); };
    for (const bool korean : {false, true}) {
        // The language is switched for the second pass and stays so, which is why the English pass
        // has to come first.
        if (korean) SpeakKorean();
        for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
            const std::string picture = Concat("bag-empty-choice-", width, "x", height, korean ? "-ko" : "");
            Resize(width, height);
            OpenBag(true);
            player.Tap("AlldisassemblyBtn");
            player.Run(0.2);
            player.Tap("SellAll");
            player.Run(0.1);
            Shot(picture);

            ASSERT_EQ(LastToast(), UiManager::GetText("UI_INVENTORY_PLZ_SELECT_ITEM"));
            const Rect toast = box(UISystem::Instance->SysmsgBGObj);
            const Ref<Node> panel = Bag().itemAllSellPanel->node->Find("Window");
            // The overlap of the two equals the message itself only if it lies wholly within the
            // panel.
            EXPECT_EQ(box(panel).Intersection(toast), toast) << picture;
            std::vector<std::pair<std::string, Rect>> keepClear = {{"TitleBar", box(panel->Find("TitleBar"))}};
            // The titles' words begin at the left of their boxes.
            for (const char* title : {"GradeTitle", "TypeTitle"}) {
                const Label& label = *panel->Find(title)->Get<Label>();
                const Rect whole = label.WorldBox();
                // PrintedSize is in the label's own units. The ratio of its width on the screen to
                // its own width turns it into the units of the boxes compared below.
                const Vec2 printed = label.PrintedSize() * (whole.width / label.Width());
                // Covers the words alone, centred in height. The label's whole box is wider than
                // its text and would report an overlap with empty space.
                keepClear.emplace_back(title, Rect{whole.x, whole.Center().y - printed.y / 2, printed.x, printed.y});
            }
            for (const Ref<Button>& button : panel->GetAllInChildren<Button>(Search::ActiveOnly)) {
                keepClear.emplace_back(button->node->Name(), box(button->node));
            }
            for (const auto& [name, piece] : keepClear) EXPECT_FALSE(toast.Overlaps(piece)) << picture << ": " << name;
            player.Run(3);
            Bag().OnClickCloseAllSellPanel();
            // Closes the bag as well as the panel, so that the next size starts from a fresh
            // opening.
            Ui().ClosePopup(UIInventory::Instance);
            Settle();
        }
    }
}

// Selling and disassembling are offered only while the bag holds a copy that either could take.
TEST_F(BagEquipmentTest, TheBulkButtonsAreOffWhileNothingCouldGo) {
    // Both buttons must agree, so a check of one stands for the pair.
    const auto offered = [] {
        const bool sells = Bag().AllSellBtnObj->Get<Button>()->IsInteractable();
        EXPECT_EQ(Bag().AllDisassemblyBtnObj->Get<Button>()->IsInteractable(), sells);
        return sells;
    };
    OpenBag(true);
    Shot("bag-empty");
    EXPECT_FALSE(offered());
    player.Tap("AllSellBtn");
    player.Run(0.2);
    // Tapping the button while it is off must not bring up the panel, nor close the bag behind it.
    EXPECT_EQ(Bag().itemAllSellPanel->Alpha(), 0);
    EXPECT_TRUE(Bag().IsOpen());

    // A worn sword and a top-grade one are kept from either road.
    Give(kSword);
    Toggle(kSword);
    // The table row is changed before the armour is given, so this ordinary piece counts as top
    // grade.
    Tables::Item::Get(kArmor)->ItemGrade = 10;
    Give(kArmor);
    // Works the buttons out again now that the sword is worn and the armour has arrived.
    Bag().SetInvenItem();
    EXPECT_FALSE(offered());

    Give(kSword + 1);
    EXPECT_TRUE(offered());
    player.Tap("AllSellBtn");
    player.Run(0.2);
    EXPECT_EQ(Bag().itemAllSellPanel->Alpha(), 1);
}

TEST_F(BagEquipmentTest, DisassemblyListsOnlyWhatTheBagReceives) {
    constexpr int kClosedStone = 2308;
    Tables::Item& row = *Tables::Item::Get(kSword);
    // Each sword yields one stone of a closed grade and 2 ore. Four swords give 8 ore, and the
    // stones are neither received nor listed.
    row.DisassembleIndex = {kClosedStone, 2001};
    row.DisassembleCount = {1, 2};
    Give(kSword, 4);
    OpenBag(true);

    player.Tap("AlldisassemblyBtn");
    player.Run(0.2);
    for (const char* button : {"Grade1", "Type1", "SellAll"}) player.Tap(button);
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_EQ(UIInventory::GetMaterial(2001)->Count, 8);
    EXPECT_FALSE(UIInventory::GetMaterial(kClosedStone));
    // The stone comes first in the row, but the result leaves no gap for it: the ore takes the
    // first cell and the second stays hidden.
    EXPECT_EQ(Bag().DisassemblyResultItemSlotList[0]->targetMaterial->key, 2001);
    EXPECT_FALSE(Bag().DisassemblyResultItemList[1]->ActiveSelf());
}

TEST_F(BagEquipmentTest, TheSingleSaleKeepsOneCopyOfAStack) {
    Give(kSword, 5);
    Give(kSword + 1);
    Give(kMythicSword, 2);
    OpenBag(true);
    const std::uint64_t gold = Account().Gold;
    // Calls the sale itself and so skips the question that OnClickSellBtn puts to the player.
    const auto sell = [](int key) {
        Select(key);
        Bag().itemPopup->SellItem();
        return Copies(key);
    };

    Select(kSword);
    Bag().itemPopup->OnClickSellBtn();
    Settle();
    player.Tap("Yes");
    // Four of the five are sold and paid for. A further sale of the single copy that is left takes
    // it too.
    EXPECT_EQ(Copies(kSword), 1);
    EXPECT_EQ(Account().Gold, gold + 4 * Tables::Item::Get(kSword)->SellPrice);
    EXPECT_EQ(sell(kSword), 0);

    Toggle(kSword + 1);
    // The only copy is worn, so there is nothing to spare and the sale is refused.
    EXPECT_EQ(sell(kSword + 1), 1);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_INVENTORY_SELL_ERROR_MESSAGE"));
    Select(kMythicSword);
    Bag().itemPopup->OnClickSellBtn();
    EXPECT_EQ(LastToast(), "Top-grade equipment cannot be sold or dismantled.");

    // Of a worn stack the sale takes the spare copies, and the one that is worn stays in the bag.
    Give(kArmor, 12);
    Toggle(kArmor);
    const std::shared_ptr<InvenItem> worn = UIInventory::GetItem(kArmor);
    ASSERT_TRUE(UIInventory::isEquiped(worn));
    EXPECT_EQ(sell(kArmor), 1);
    // The first sale brought 12 down to the worn one. This repeat finds no spare copy and changes
    // nothing.
    EXPECT_EQ(sell(kArmor), 1);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_INVENTORY_SELL_ERROR_MESSAGE"));
    // The very record that was worn must remain, since what the hero wears refers to it.
    EXPECT_EQ(UIInventory::GetItem(kArmor), worn);
    EXPECT_TRUE(UIInventory::isEquiped(worn));
}

TEST_F(BagEquipmentTest, BesideTheSmithyATapPicksTheTargetAndWingsCannotBeEnhanced) {
    Give(kSword, 5);
    // Set before the bag opens, because the opening arranges the bag for the popup beside it.
    Ui().PopupType = FULL_POPUP_TYPE::ENHANCEMENT;
    OpenBag(true);
    Select(kSword);
    player.Run(0.2);
    Shot("bag_smithy");
    // Beside the smithy the tap hands over the target, so the bag's own detail stays hidden.
    EXPECT_EQ(Bag().itemInfoPanel->Alpha(), 0);
    for (const char* hidden : {"CombiningBtn", "AllSellBtn", "CostumeTab"}) EXPECT_FALSE(UiPlayer::CanTap(hidden));

    player.Tap("WingTab");
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_WING_NO_ENHANCE"));
    // The refused tab leaves the list as it was, and so does a visit to the materials and back.
    EXPECT_THAT(Listed(), ElementsAre(kSword));
    player.Tap("OffMaterialTab");
    player.Tap("OffEquipmentTab");
    EXPECT_THAT(Listed(), ElementsAre(kSword));
}

TEST_F(BagEquipmentTest, AListRowShowsLockedOpenAndFilledSlots) {
    Give(kSword + 500);
    const auto item = UIInventory::GetItem(kSword + 500);
    // The row's sub-ability widgets run one place behind this list: the 8 at index 1 is text 0,
    // and the locked entry at index 2 is lock 1.
    item->AbilityList = {1, 8, kLockedSlot};
    // Two entries for three sockets: the first is filled, the second open but empty, and the
    // third, having no entry, is shown as locked.
    item->SocketList = {Tables::Jewel::data().at(0).key, kEmptySlot};
    const Ref<InvenListSlot> row = InvenListSlot::Make(Bag().node);
    row->SetItemInfo(item);
    Shot("bag_row");

    EXPECT_NE(row->SubAbilityTxtList[0]->Text(), "");
    EXPECT_TRUE(row->SubAbilityLockObjList[1]->ActiveSelf());
    EXPECT_TRUE(row->JewelIconList[0]->node->ActiveSelf());
    EXPECT_FALSE(row->SocketLockList[1]->ActiveSelf());
    EXPECT_TRUE(row->SocketLockList[2]->ActiveSelf());
    EXPECT_FALSE(row->SocketBGList[2]->ActiveSelf());
}

TEST_F(BagEquipmentTest, ScrollingMakesNoCells) {
    // Writes the records directly, one stack for each row of the table, so that the list is longer
    // than the cells that show it.
    for (const Tables::Item& row : Tables::Item::data())
        AppendRecord(Account().ItemList, &InvenItem::ItemKey, row.key)->Count = 7;
    Store().SaveEquipItems();
    OpenBag(true);
    // A copy of the list of cells, so that the comparison after the scroll is with the cells as
    // they were.
    const auto pool = Bag().EquipInvenGrid->Cells();
    EXPECT_GT(Bag().EquipInvenGrid->Count(), std::ssize(pool));

    player.Drag({1000, 600}, {1000, 250});
    player.Run(1);
    // The first entry has scrolled out of sight and given up its cell to another.
    EXPECT_FALSE(Bag().EquipInvenGrid->CellOf(0));
    EXPECT_EQ(Bag().EquipInvenGrid->Cells(), pool);
    player.Tap("ArmorTab");
    // Changing the tab starts the new list from its top.
    EXPECT_TRUE(Bag().EquipInvenGrid->CellOf(0));
}

TEST_F(BagEquipmentTest, TheListKeysRestWhileThePlayerTypes) {
    OpenBag(true);
    // While text entry is on, M belongs to the text, so the bag stays on its equipment side until
    // the entry ends.
    Input::BeginTextEntry({});
    player.Press(Key::M);
    EXPECT_TRUE(Bag().EquipTopToggleObj->ActiveSelf());
    Input::EndTextEntry();
    player.Press(Key::M);
    EXPECT_TRUE(Bag().EtcTopToggleObj->ActiveSelf());
}

TEST_F(BagEquipmentTest, AnOpenDetailFollowsATurnOfTheScreen) {
    Give(kSword, 3);
    OpenBag(true);
    Select(kSword);
    player.Run(0.5);
    const auto centreX = [] { return WidgetBounds(Bag().itemPopup->node, nullptr).Center().x; };
    const float beside = centreX();

    Resize(720, 1600);
    player.Run(1);
    // Upright there is no room beside the bag, so the detail lies in the middle of the screen.
    EXPECT_NEAR(centreX(), 0, 1);
    Resize(1280, 720);
    player.Run(1);
    EXPECT_FLOAT_EQ(centreX(), beside);
}

TEST_F(BagEquipmentTest, OnAShortUprightScreenADetailLiesOverTheBagsHeadAtFullSizeAndLeavesItsListInSight) {
    Give(kSword, 3);
    OpenBag(true);
    const Ref<Node> window = Bag().node->Find("Bag");
    // The bag's place in the lying screen, kept to show at the end that the turn and back left no
    // trace.
    const Rect lying = WidgetBounds(window, nullptr);

    Resize(720, 1280);
    Select(kSword);
    player.Run(1);
    const Rect detail = WidgetBounds(Bag().itemPopup->node, nullptr);
    const Rect bag = WidgetBounds(window, nullptr);
    // The detail must not be shrunk to fit: it keeps the scale of the bag's window, and its height
    // follows from that.
    EXPECT_FLOAT_EQ(Bag().itemPopup->node->WorldScale().y, window->WorldScale().y);
    EXPECT_FLOAT_EQ(detail.height, UIItemPopup::kSize.y * window->WorldScale().y) << "at full size";
    // A box that equals its overlap with the screen lies wholly on it.
    EXPECT_EQ(UiScreen::Box().Intersection(detail), detail);
    EXPECT_EQ(UiScreen::Box().Intersection(bag), bag);
    EXPECT_GT(detail.Center().y, bag.Center().y) << "the detail keeps to the top and the bag to the foot";
    EXPECT_TRUE(UiPlayer::CanTap("x 3")) << "the list stays in sight, to choose another item";

    Resize(1280, 720);
    player.Run(1);
    EXPECT_EQ(WidgetBounds(window, nullptr), lying);
}

// 1024 x 1280 and 768 x 1024 are both 960 units high; 720 x 1280 is as wide and taller.
TEST_F(BagEquipmentTest, AWindowResizedWithTheBagOpenShowsItAsAFreshOpenDoes) {
    Give(kSword, 3);
    const Ref<Node> window = Bag().node->Find("Bag");
    // Bounds of the bag and of the detail together, so that both are compared after a resize and
    // after a fresh opening.
    const auto boxes = [&] {
        return std::pair{WidgetBounds(window, nullptr), WidgetBounds(Bag().itemPopup->node, nullptr)};
    };
    const auto open = [&] {
        OpenBag(true);
        Select(kSword);
        player.Run(1);
    };
    Resize(1024, 1280);
    open();
    // The first step keeps the height of 960 units and changes only the width, so a layout that
    // watched the height alone would miss it.
    for (const auto [width, height] : {std::pair{768, 1024}, {999, 1000}, {720, 1280}, {1280, 720}, {720, 1600}}) {
        Resize(width, height);
        player.Run(1);
        const auto resized = boxes();
        Ui().CloseAllPopup();
        Settle();
        // Opens the bag at the size just reached. This is also the state from which the next step
        // resizes.
        open();
        const auto fresh = boxes();
        EXPECT_EQ(resized.first, fresh.first) << width << "x" << height << ": the bag";
        EXPECT_EQ(resized.second, fresh.second) << width << "x" << height << ": the detail";
    }
}

TEST_F(BagEquipmentTest, SpeaksKoreanInPortrait) {
    SpeakKorean();
    Resize(720, 1600);
    Give(kSword, 6);
    Give(613004);
    OpenBag(true);
    // Taps by the translated caption, so a text left in English fails the test here.
    player.Tap("분해");
    player.Run(3);
    Shot("bag_korean");
    EXPECT_TRUE(UiPlayer::CanTap("일괄 합성"));

    Bag().OpenItemBox(Tables::UseItem::Get(613004), 1);
    player.Run(0.5);
    Shot("bag_korean_choice");
    EXPECT_TRUE(UiPlayer::CanTap("선택"));
    const Ref<Node> name = Bag().PopupChoiceItemBox->ItemNameTxt->node;
    // The scale is taken relative to the bag, so the screen's own scale drops out and a ratio of 1
    // means that nothing was shrunk.
    EXPECT_NEAR(name->WorldScale().x / Bag().node->WorldScale().x, 1, 0.01) << "upright the choice keeps its size";
}

// A choice open as the screen turns takes the shape of the new screen at full size, rather than keeping the size that
// the popups' stack gave its old shape.
TEST_F(BagEquipmentTest, AChoiceOpenAsTheScreenTurnsKeepsItsSize) {
    Give(613004, 3);
    OpenBag(true);
    Bag().OpenItemBox(Tables::UseItem::Get(613004), 3);
    player.Run(0.5);
    const Ref<Node> name = Bag().PopupChoiceItemBox->ItemNameTxt->node;
    // Turns upright, back and upright again, at two different heights, with the same panel open
    // throughout.
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}, {720, 1600}}) {
        Resize(width, height);
        player.Run(1);
        // The arrangement has to follow the new shape each time, not the one in which the panel
        // was opened.
        EXPECT_EQ(Bag().PopupChoiceItemBox->IsArrangedUpright(), height > width);
        EXPECT_NEAR(name->WorldScale().x / Bag().node->WorldScale().x, 1, 0.01) << width << " x " << height;
    }
}

}  // namespace
}  // namespace vorlane
