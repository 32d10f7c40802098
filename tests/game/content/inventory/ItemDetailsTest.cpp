#include <gmock/gmock.h>

#include <regex>

#include "base/Enum.h"
#include "base/Format.h"

#include "base/Strings.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/inventory/ChoiceBoxEffectText.h"
#include "game/content/inventory/EquipHelpTab.h"
#include "game/content/inventory/ItemSourceRouter.h"
#include "game/content/inventory/ItemSourceUi.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "support/GameTest.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A stone of 0.15, which a float holds only nearly.
constexpr int kUniqueRuby = 401;

using Kind = ItemSourceIndex::Kind;
using ::testing::HasSubstr;
using ::testing::Not;

class ItemSourcesTest : public GameTest {
protected:
    static constexpr int kOre = 2999;
    static constexpr int kBox = 699991;

    static void AddDrops(int key, int type, int item, float rate, int count = 1) {
        Tables::Drops& drops = Tables::Drops::data().Put(key);
        drops.DropsType = type;
        drops.DropsItemIndex = {item};
        drops.DropsItemRate = {rate};
        drops.DropsItemCount = {count};
    }

    static void DropIn(int stageKey, int group, float rate) {
        Tables::Stage::Get(stageKey)->EliteMonsterDrop = {group};
        Tables::Stage::Get(stageKey)->EliteMonsterDropRate = {rate};
    }
};

TEST_F(ItemSourcesTest, TheLikeliestStagesComeFirstAndAReachedOneIsAlwaysOffered) {
    AddDrops(9001, 0, kOre, 20);
    AddDrops(9002, 0, kBox, 100, 3);
    AddDrops(9003, 1, kOre, 0.25f);
    Tables::UseItem& box = Tables::UseItem::data().Put(kBox);
    box.UseItemDrop = {9003};
    box.UseItemName = "UI_INVENTORY_ITEM_BOX";
    DropIn(1010101, 9001, 5);
    DropIn(1010102, 9001, 10);
    DropIn(1010104, 9001, 50);
    DropIn(1010103, 9001, 50);
    DropIn(1010105, 9002, 100);
    DropIn(1010106, 9001, 30);
    Account().SetBestStage(1010102);

    const auto sources = ItemSourceIndex::Get(kOre, {"UI_INVENTORY_ITEM_GEM", "0"});
    ASSERT_EQ(sources.size(), 4U);
    EXPECT_FLOAT_EQ(sources[0].prob, 0.578125f);
    EXPECT_EQ(sources[0].label, "1-1-5 Elite (Box) (not reached)");
    EXPECT_EQ(sources[1].key, 1010103);
    EXPECT_FALSE(sources[2].clickable);
    EXPECT_EQ(sources[3].key, 1010102);
    EXPECT_TRUE(sources[3].clickable);
}

// A source too long for its label goes on under its own first words, where the list's arrows leave them, and not
// under the arrow.
TEST_F(ItemSourcesTest, ALongSourceWrapsUnderItsOwnWords) {
    AddDrops(9001, 0, kOre, 20);
    AddDrops(9002, 0, kBox, 100, 3);
    AddDrops(9003, 1, kOre, 0.25f);
    Tables::UseItem& box = Tables::UseItem::data().Put(kBox);
    box.UseItemDrop = {9003};
    box.UseItemName = "UI_INVENTORY_ITEM_BOX";
    DropIn(1010102, 9001, 10);
    DropIn(1010105, 9002, 100);
    Account().SetBestStage(1010102);

    const Ref<Label> label = Theme::Body(UiRoot::Create(), "Sources", "", {0, 0, 220, 40});
    ItemSourceUi::Apply(label, kOre, {});
    const std::vector<std::string> lines = Split(label->PlainText(), '\n');
    // Every line ends where the list broke it, none where the label would have.
    EXPECT_EQ(label->LineCount(), std::ssize(lines));
    int continued = 0;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        if (lines[index].starts_with("▶")) continue;
        ++continued;
        EXPECT_TRUE(lines[index].starts_with("  ")) << lines[index];
        EXPECT_NE(lines[index].find_first_not_of(' '), std::string::npos);
    }
    EXPECT_GT(continued, 0) << label->PlainText();
}

// Products on the same tab share one line, and a ticket may have more lines than anything else.
TEST_F(ItemSourcesTest, TheShopGivesOneLinePerTab) {
    constexpr int kOneTab = 2997;
    constexpr int kFourTabs = 2998;
    constexpr int kTicket = 3901;
    Tables::Ticket::data().Put(kTicket);
    int product = 990000;
    const auto sell = [&product](int item, std::vector<int> tabs) {
        for (const int tab : tabs) {
            const std::string reward = Concat("Test_Reward_", ++product);
            Tables::Reward::data().Put(reward).ItemKey = {item};
            Tables::BM& row = Tables::BM::data().Put(product);
            row.BM_Rewards = {reward};
            row.BM_SalesLocation_Tep = {tab};
        }
    };
    sell(kOneTab, {5, 5, 5});
    sell(kFourTabs, {0, 1, 2, 3});
    sell(kTicket, {0, 1, 2, 3});

    const auto shopLines = [](int item) {
        const auto sources = ItemSourceIndex::Get(item);
        return std::ranges::count(sources, Kind::Shop, &ItemSourceIndex::Source::kind);
    };
    EXPECT_EQ(shopLines(kOneTab), 1);
    EXPECT_EQ(shopLines(kFourTabs), 3);
    EXPECT_EQ(shopLines(kTicket), 4);
}

// The row's own texts add the places that nothing else named, and say the rest only when nothing else was found.
TEST_F(ItemSourcesTest, TheRowsOwnTextsFillWhatTheTablesDoNotSay) {
    constexpr int kFromDungeon = 2996;
    constexpr int kNowhere = 2995;
    constexpr int kFifthDungeonTicket = 3005;
    Tables::Reward::data().Put("Test_Dungeon_Reward").ItemKey = {kFromDungeon};
    Tables::Dungeon& floor = Tables::Dungeon::data().Put(992001);
    floor.Type = 2;
    floor.ClearReward = {"Test_Dungeon_Reward"};
    floor.DungeonName = "DungeonName_1001";
    Tables::Ticket::data().Put(kFifthDungeonTicket).TicketType = ToInt(TICKET_TYPE::DUNGEON);
    AddDrops(9004, 0, kOre, 20);
    DropIn(1010101, 9004, 50);
    Account().SetBestStage(1010101);

    const auto kinds = [](int item, const std::vector<std::string>& fallbackKeys) {
        std::vector<Kind> found;
        for (const auto& source : ItemSourceIndex::Get(item, fallbackKeys)) found.push_back(source.kind);
        return found;
    };
    const std::vector<std::string> plain = {"Get_Location_Stage", "Get_Location_Shop"};
    EXPECT_THAT(kinds(kFromDungeon, {"Get_Location_Dungeon2"}), ::testing::ElementsAre(Kind::Dungeon));
    EXPECT_THAT(kinds(kFromDungeon, {"Get_Location_Dungeon3"}), ::testing::ElementsAre(Kind::Dungeon, Kind::Dungeon));
    EXPECT_THAT(kinds(kNowhere, plain), ::testing::ElementsAre(Kind::Text, Kind::Text));
    EXPECT_THAT(kinds(kOre, plain), ::testing::ElementsAre(Kind::Stage));
    EXPECT_THAT(kinds(kFifthDungeonTicket, {}), ::testing::IsEmpty());
}

class ItemDetailsTest : public BattleTest {
protected:
    /// Everything that the popup's visible labels say.
    std::string Shown() const {
        std::string text;
        for (const Ref<Label>& label : popup->node->GetAllInChildren<Label>(Search::ActiveOnly))
            text += label->PlainText() + "\n";
        return text;
    }

    static std::shared_ptr<InvenItem> Copy(int key) {
        const auto item = std::make_shared<InvenItem>(InvenItem{.ItemKey = key, .Count = 1});
        AccountManager::EnsureEquipAbilities(item);
        return item;
    }

    static std::string LastToast() { return UISystem::Instance->MsgTxt->PlainText(); }

    const Ref<UIItemPopup> popup = UIItemPopup::Create(UiManager::Instance, "Details", {0, 0});
};

// A missing text or sprite fails the test too.
TEST_F(ItemDetailsTest, EveryThingInTheTablesCanBeShown) {
    constexpr auto kBag = ITEM_POPUP_TYPE::INVENTORY;
    for (const auto& row : Tables::Item::data()) {
        if (row.Quality_Grade == 6 || ItemProtect::IsWing(&row)) popup->SetInfo(Copy(row.key), kBag);
    }
    for (const auto& row : Tables::CostumeItem::data()) popup->SetInfo(std::make_shared<InvenCostume>(row.key), kBag);
    for (const auto& row : Tables::Material::data()) popup->SetInfo(std::make_shared<InvenMaterial>(row.key, 1), kBag);
    for (const auto& row : Tables::Jewel::data()) popup->SetInfo(std::make_shared<InvenJewel>(row.key, 1), kBag);
    for (const auto& row : Tables::UseItem::data()) popup->SetInfo(std::make_shared<InvenUseItem>(row.key, 1), kBag);
    for (const auto& row : Tables::Piece::data()) popup->SetInfo(std::make_shared<InvenPiece>(row.key, 1), kBag);
    for (const auto& row : Tables::Ticket::data()) ItemSourceIndex::Get(row.key);
    EXPECT_THAT(Shown(), Not(HasSubstr("{0")));
}

// A stone's percentage is a float times 100, such as 15.000001 for 0.15: it shows as the table wrote it.
TEST_F(ItemDetailsTest, AStonesPercentageShowsAsWrittenInTheBagItsSocketAndAChoiceBox) {
    const std::regex noise(R"(\d\.\d{3,})");
    const Ref<ItemSlot> choice = ItemSlot::Create(Node::Create("Shelf"), "Choice");
    int rows = 0;
    for (const auto& row : Tables::Jewel::data()) {
        popup->SetInfo(std::make_shared<InvenJewel>(row.key, 1), ITEM_POPUP_TYPE::INVENTORY);
        const std::string shown = Shown();
        EXPECT_FALSE(std::regex_search(shown, noise)) << row.key << ": " << shown;

        const auto item = std::make_shared<InvenItem>();
        item->SocketList = {row.key};
        for (const std::string& line : UIInventory::GetItemJewelText(item)) {
            EXPECT_FALSE(std::regex_search(line, noise)) << row.key << ": " << line;
        }
        choice->SetJewelInfo(&row);
        const std::string offered = ChoiceBoxEffectText::Build(*choice, "\n");
        EXPECT_FALSE(std::regex_search(offered, noise)) << row.key << ": " << offered;
        ++rows;
    }
    EXPECT_GT(rows, 0);
    popup->SetInfo(std::make_shared<InvenJewel>(kUniqueRuby, 1), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_THAT(Shown(), HasSubstr("+15%"));
}

TEST_F(ItemDetailsTest, AViewKeepsNothingOfTheOneBefore) {
    const auto topGrade = std::ranges::find(Tables::Item::data(), 9, &Tables::Item::ItemGrade);
    popup->SetInfo(Copy(Tables::Item::data().begin()->key), ITEM_POPUP_TYPE::INVENTORY);
    popup->SetInfo(Copy(topGrade->key), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_EQ(popup->node->Find<Sprite>("TitleBg")->SpriteName(), "title_bg_009");
    EXPECT_THAT(Shown(), HasSubstr("Enchants"));
    Shot("item-equipment");

    popup->SetInfo(std::make_shared<InvenCostume>(Tables::CostumeItem::data().begin()->key, 0, true),
                   ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_THAT(Shown(), Not(HasSubstr("Enchants")));
    // That costume has its main ability alone, so none of the equipment's further lines may stay.
    ASSERT_EQ(Tables::CostumeItem::data().begin()->Ability.size(), 1U);
    EXPECT_FALSE(popup->node->FindDeep("SubAbilities")->ActiveSelf());
    EXPECT_THAT(Shown(), HasSubstr("Apply Look"));
    EXPECT_FALSE(popup->SellBtnObj->ActiveSelf());
    Shot("item-costume");

    // Past its last banner, each view keeps to its highest one.
    const auto banner = [this] { return popup->node->Find<Sprite>("TitleBg")->SpriteName(); };
    Tables::CostumeItem& costume = *Tables::CostumeItem::data().begin();
    costume.ItemGrade = 8;
    popup->SetInfo(Copy(Tables::Item::data().begin()->key), ITEM_POPUP_TYPE::INVENTORY);
    popup->SetInfo(std::make_shared<InvenCostume>(costume.key, 0, true), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_EQ(banner(), "title_bg_008");
    Tables::Material& material = *Tables::Material::data().begin();
    material.MaterialGrade = 6;
    popup->SetInfo(std::make_shared<InvenMaterial>(material.key, 1), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_EQ(banner(), "title_bg_006");
}

// The sell button with its price and the button beside it make one row of one height.
TEST_F(ItemDetailsTest, TheButtonsOfTheRowStandAlike) {
    const auto box = std::ranges::find(Tables::UseItem::data(), 610002, &Tables::UseItem::key);
    ASSERT_NE(box, Tables::UseItem::data().end());
    popup->SetInfo(Copy(Tables::Item::data().begin()->key), ITEM_POPUP_TYPE::INVENTORY);
    ASSERT_TRUE(popup->SellBtnObj->ActiveSelf());
    const Rect sell = UiElement::Of(popup->SellBtnObj)->WorldBox();
    const auto expectLikeSell = [&](const Ref<Button>& button) {
        ASSERT_TRUE(button->node->ActiveInHierarchy()) << button->node->Name();
        const Rect place = UiElement::Of(button->node)->WorldBox();
        EXPECT_EQ(place.y, sell.y) << button->node->Name();
        EXPECT_EQ(place.height, sell.height) << button->node->Name();
    };
    expectLikeSell(popup->EquipBtn);
    popup->SetInfo(std::make_shared<InvenUseItem>(box->key, 3), ITEM_POPUP_TYPE::INVENTORY);
    expectLikeSell(popup->UseBtn);
    expectLikeSell(popup->AllUseBtn);
}

TEST_F(ItemDetailsTest, TheFirstLinesStandClearOfThePagesEdge) {
    popup->SetInfo(Copy(Tables::Item::data().begin()->key), ITEM_POPUP_TYPE::INVENTORY);
    const Ref<Node> page = popup->node->FindDeep("Effects");
    const Ref<Label> first = popup->node->FindDeep("SubAbilities")->Find<Label>("Line0");
    ASSERT_TRUE(first->node->ActiveSelf());
    const float pageTop = UiElement::Of(page)->WorldBox().Max().y;
    // Spacing comes in steps of 8.
    EXPECT_GE(pageTop - first->WorldBox().Max().y, 8);
}

// A wing's slots are open at any level, it cannot be sold, and only the bag offers its look.
TEST_F(ItemDetailsTest, AWingShowsNoLockAndOffersItsLookInTheBagAlone) {
    constexpr int kWing = 80506;
    ASSERT_TRUE(ItemProtect::IsWing(Tables::Item::Get(kWing)));
    const std::string opensAt = UiManager::GetText("UI_INVENTORY_ENHANCE_OPEN_INFO");
    const std::string lookOn = "Apply Look";

    popup->SetInfo(Copy(kWing), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_THAT(Shown(), Not(HasSubstr(opensAt.substr(0, opensAt.find('{')))));
    EXPECT_FALSE(popup->SellBtnObj->ActiveSelf());
    EXPECT_THAT(Shown(), HasSubstr(lookOn));
    popup->SetInfo(Copy(kWing), ITEM_POPUP_TYPE::ETC);
    EXPECT_THAT(Shown(), Not(HasSubstr(lookOn)));
}

// The look button of an owned costume puts on its look or takes it off again, says which, and names what it will do.
TEST_F(ItemDetailsTest, TheLookButtonSwitchesTheLookBackAndForth) {
    const auto body = std::ranges::find_if(Tables::CostumeItem::data(), [](const Tables::CostumeItem& row) {
        return row.Part != WingCostume::PART_WING && row.Part != MountCostume::PART_MOUNT;
    });
    ASSERT_NE(body, Tables::CostumeItem::data().end());
    AsSetup([&] { GameManager::GetReward({body->key}, {1}, ""); });
    popup->SetInfo(std::make_shared<InvenCostume>(body->key, 0, true), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_THAT(Shown(), HasSubstr("Apply Look"));

    popup->OnClickAppearance();
    EXPECT_EQ(Appearance::CostumeSlot(), body->key);
    EXPECT_THAT(LastToast(), HasSubstr("Look changed"));
    EXPECT_THAT(Shown(), HasSubstr("Remove Look"));

    popup->OnClickAppearance();
    EXPECT_EQ(Appearance::CostumeSlot(), 0);
    EXPECT_THAT(LastToast(), HasSubstr("Look reset"));
    EXPECT_THAT(Shown(), HasSubstr("Apply Look"));
}

// A mount changes only what is shown: its popup names no stat, in any language's words for it.
TEST_F(ItemDetailsTest, AMountShowsItIsForLooksOnly) {
    int mounts = 0;
    for (const auto& row : Tables::CostumeItem::data()) {
        if (!MountCostume::IsMount(row.key)) continue;
        ++mounts;
        EXPECT_TRUE(row.Ability.empty()) << row.key;
        popup->SetInfo(std::make_shared<InvenCostume>(row.key, 0, true), ITEM_POPUP_TYPE::INVENTORY);
        EXPECT_THAT(Shown(), HasSubstr("Cosmetic only")) << row.key;
        EXPECT_THAT(Shown(), Not(HasSubstr(UiManager::GetText("UI_CHARACTER_ATTACK")))) << row.key;
    }
    EXPECT_GT(mounts, 0);
}

// A stage link says why it cannot travel; to the stage being played it only clears the way.
TEST_F(ItemDetailsTest, AStageLinkSaysWhyItStays) {
    FinishSetUp();
    const int here = Account().GameStage;
    const ItemSourceIndex::Source toHere{.kind = Kind::Stage, .key = here};
    Session().CurrentGameMode = GAME_MODE::BOSS;
    ItemSourceRouter::Go(toHere);
    EXPECT_EQ(LastToast(), UiManager::GetText("ItemSource_AfterBattle"));

    Session().CurrentGameMode = GAME_MODE::NORMAL;
    ItemSourceRouter::Go({.kind = Kind::Stage, .key = Account().BestStage() + 1});
    EXPECT_EQ(LastToast(), UiManager::GetText("ItemSource_StageNotReached"));
    EXPECT_EQ(Account().GameStage, here);

    UiManager::Instance->OpenPopup(UIInventory::Instance);
    RunSeconds(0.5);
    ItemSourceRouter::Go(toHere);
    RunSeconds(0.5);
    EXPECT_FALSE(UIInventory::Instance->IsOpen());
    EXPECT_EQ(Account().GameStage, here);
}

TEST_F(ItemDetailsTest, ASourceLinkTravelsOnlyToAReachedStage) {
    constexpr int kChapterSixStage = 1060101;  // Every boss is open from there.
    PassGuide();                               // and so are the dungeons
    FinishSetUp();
    Account().SetBestStage(1010105);
    const int before = Account().GameStage;
    ItemSourceRouter::Go({.kind = Kind::Stage, .key = 1010106});
    EXPECT_EQ(Account().GameStage, before);

    popup->SetInfo(std::make_shared<InvenMaterial>(2030, 7), ITEM_POPUP_TYPE::ETC);
    Shot("item-material");
    ItemSourceRouter::Go({.kind = Kind::Stage, .key = 1010104});
    FinishSetUp();
    EXPECT_EQ(Account().GameStage, 1010104);

    // A dungeon line opens the lobby on its dungeon; a boss line counts its bosses from 0 and keeps to the five.
    ItemSourceRouter::Go({.kind = Kind::Dungeon, .key = 2});
    RunSeconds(0.5);
    ASSERT_TRUE(UIDungeon::Instance->IsOpen());
    ASSERT_TRUE(UIDungeon::Instance->SelectDungeon);
    EXPECT_EQ(UIDungeon::Instance->SelectDungeon->Type, 2);
    Account().SetBestStage(kChapterSixStage);
    ItemSourceRouter::Go({.kind = Kind::ChallengeBoss, .key = 7});
    RunSeconds(0.5);
    EXPECT_FALSE(UIDungeon::Instance->IsOpen());
    ASSERT_TRUE(UIBoss::Instance->IsOpen());
    EXPECT_EQ(UIBoss::Instance->currentActiveTabNum, 4);

    // The combining line leads to the equipment bag, even from the other one.
    UIInventory::Instance->OnClickEtcInven();
    UiManager::Instance->OpenPopup(UIInventory::Instance);
    RunSeconds(0.5);
    ItemSourceRouter::Go({.kind = Kind::Compose});
    RunSeconds(0.5);
    EXPECT_TRUE(UIInventory::Instance->IsOpen());
    EXPECT_TRUE(UIInventory::Instance->EquipTopToggleObj->ActiveSelf());
}

// The jewel's row names the workshop, and the material comes from a dungeon: each line is there exactly when its
// screen has been made, and then it is a link.
TEST_F(ItemDetailsTest, ALinkIsOfferedOnlyToAScreenThatIsMade) {
    const auto sourcesOf = [this](const auto& thing) {
        popup->SetInfo(thing, ITEM_POPUP_TYPE::INVENTORY);
        return popup->node->FindDeep("GetLocation")->Get<Label>()->Text();
    };
    const std::string jewel = sourcesOf(std::make_shared<InvenJewel>(101, 2));
    const std::string material = sourcesOf(std::make_shared<InvenMaterial>(2030, 7));
    const std::string workshop = UiManager::GetText("Get_Location_4");
    const std::string dungeon = UiManager::GetText("DungeonName_1001");
    ASSERT_FALSE(workshop.empty());

    EXPECT_EQ(jewel.find(workshop) != std::string::npos, ItemSourceRouter::Leads({.kind = Kind::Craft}));
    EXPECT_TRUE(ItemSourceRouter::Leads({.kind = Kind::Dungeon}));
    // A link too long for its line goes on under its first words.
    EXPECT_THAT(material, HasSubstr("[u][8CD0FF]▶ [" + UiManager::GetText("UI_Menu_Dungeon") + "] " +
                                    dungeon.substr(0, dungeon.find(' '))));
    EXPECT_FALSE(ItemSourceRouter::Leads({.kind = Kind::Text}));

    // With nothing left to list, not even the heading shows.
    constexpr int kOnlyCrafted = 199;
    Tables::Jewel& crafted = Tables::Jewel::data().Put(kOnlyCrafted) = *Tables::Jewel::Get(101);
    crafted.key = kOnlyCrafted;
    crafted.GetLocation = {"Get_Location_4"};
    popup->SetInfo(std::make_shared<InvenJewel>(kOnlyCrafted, 1), ITEM_POPUP_TYPE::INVENTORY);
    EXPECT_EQ(popup->node->FindDeep("GetLocation")->ActiveSelf(), ItemSourceRouter::Leads({.kind = Kind::Craft}));
}

// The sources follow a short description closely, so that a list of five fits the page without scrolling.
TEST_F(ItemDetailsTest, TheSourcesFollowTheDescription) {
    popup->SetInfo(std::make_shared<InvenMaterial>(2010, 2), ITEM_POPUP_TYPE::INVENTORY);
    const Ref<Label> sources = popup->node->FindDeep("GetLocation")->Get<Label>();
    const Rect page = popup->node->FindDeep("Page")->Get<UiElement>()->WorldBox();
    ASSERT_GE(sources->LineCount(), 6);
    EXPECT_GE(sources->WorldBox().y, page.y);
    EXPECT_LE(sources->WorldBox().Max().y, page.Max().y);
}

TEST_F(ItemDetailsTest, TheHelpSheetsShowTheNumbersInForce) {
    popup->node->SetActive(false);
    FinishSetUp();
    RunSeconds(1);
    player.Tap("Equipment");
    RunSeconds(0.5);
    player.Tap(EquipHelpTab::TAB);
    Shot("item-help");

    Tables::Define::Get("Combine_Quality_Grade_6")->value = 7;
    EquipHelpTab::OnClickLink(EquipHelpTab::LINK_COMBINE);
    player.Until("S 7%", 1);
    EquipHelpTab::OnClickLink(EquipHelpTab::LINK_IMMORTAL);
    player.Until("2, 4, 6, 8, 10", 1);
    Shot("item-help-sheet");

    // A sheet is as tall as its text, as the character's help sheets are, and holds it at its own size.
    const Ref<Label> text =
        UIInventory::Instance->node->FindDeep(EquipHelpTab::PANEL)->Find<Label>("SubPanel/Frame/Text");
    const Ref<Widget> frame = text->node->Parent()->Get<Widget>();
    EXPECT_EQ(text->FinalFontSize(), text->FontSize());
    EXPECT_LE(frame->Height(), text->PrintedSize().y + 2 * Theme::kMargin + 2);
    EXPECT_EQ(frame->WorldBox().Intersection(text->WorldBox()), text->WorldBox());
}

// The paragraph on companions' second slots follows the two switches behind it.
TEST_F(ItemDetailsTest, TheHelpSpeaksOfTheSecondSlotOnlyWhileItExists) {
    popup->node->SetActive(false);
    FinishSetUp();
    RunSeconds(1);
    player.Tap("Equipment");
    RunSeconds(0.5);
    const Ref<Label> right = UIInventory::Instance->node->FindDeep(EquipHelpTab::PANEL)->Find<Label>("Frame/Text2");
    const auto shownWith = [&](bool duplicates, bool ownSetUp) {
        EquipDupRule::Enabled = duplicates;
        EquipSlotMods::Enabled = ownSetUp;
        EquipHelpTab::Show();
        return right->PlainText();
    };
    EXPECT_THAT(shownWith(false, true), Not(HasSubstr("Mercenary / Pet")));
    EXPECT_THAT(shownWith(true, false), HasSubstr("Mercenary / Pet"));
    EXPECT_THAT(shownWith(true, false), Not(HasSubstr("second slot separately")));
    EXPECT_THAT(shownWith(true, true), HasSubstr("second slot separately"));
}

// Upright, the two columns stand one above the other, so that the text keeps the size of the landscape page. A
// page that is up when the screen turns closes, and opens again in the new shape.
TEST_F(ItemDetailsTest, TheHelpStaysReadableUpright) {
    popup->node->SetActive(false);
    FinishSetUp();
    RunSeconds(1);
    player.Tap("Equipment");
    RunSeconds(0.5);
    player.Tap(EquipHelpTab::TAB);
    RunSeconds(0.5);
    const Ref<Node> page = UIInventory::Instance->node->FindDeep(EquipHelpTab::PANEL);
    ASSERT_TRUE(page->ActiveInHierarchy());
    Resize(720, 1280);
    RunSeconds(1);
    EXPECT_FALSE(page->ActiveInHierarchy());
    player.Tap(EquipHelpTab::TAB);
    RunSeconds(1);
    Shot("item-help-upright");

    for (const char* column : {"Frame/Text", "Frame/Text2"}) {
        const Ref<Label> label = page->Find<Label>(column);
        const float scale = label->WorldBox().width / label->Width();
        EXPECT_GE(static_cast<float>(label->FinalFontSize()) * scale, 16) << column;
        // The screen's middle is the origin.
        EXPECT_GE(label->WorldBox().x, -360) << column;
        EXPECT_LE(label->WorldBox().Max().x, 360) << column;
    }
    // The second column starts below the first one's text as a paragraph follows another.
    const Ref<Label> first = page->Find<Label>("Frame/Text");
    const Ref<Label> second = page->Find<Label>("Frame/Text2");
    const float scale = first->WorldBox().width / first->Width();
    const float firstEnds = first->WorldBox().Max().y - first->PrintedSize().y * scale;
    const float paragraphGap = first->Measure("A\n\nA").y - 2 * first->Measure("A").y;
    EXPECT_NEAR(firstEnds - second->WorldBox().Max().y, paragraphGap * scale, 2 * scale);
    EXPECT_LE(second->PrintedSize().y * scale, second->WorldBox().height);
}

}  // namespace
}  // namespace vorlane
