/*
 * Opens the character popup over a running battle and checks it against the account: the hero's
 * page, the profile, the companion list and details, growth, gear and the HUD marks. The fixture
 * puts an archer and a pet in the party and leaves one more of each kind owned outside it, so that
 * swaps and refusals have somebody to act on. Tests tap as a player does or call the popup's
 * handlers directly, then read the account records and the widgets that should follow them. Two
 * fixtures differ in whether the popup's widgets are made beforehand, because the popup must also
 * work while they are not.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <set>

#include "game/content/hero/UICharInfo.h"

#include "base/Format.h"
#include "base/Json.h"

#include "game/actions/NetworkManager.h"
#include "game/app/server/NicknameService.h"
#include "game/app/title/UISetNickName.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/HelpTextColor.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/character/ColleagueUpgradeInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/hero/character/DetailStatSlot.h"
#include "game/content/hero/character/StatHelp.h"
#include "game/content/hero/character/ZrDetailStatRows.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kArcher = 101001;
constexpr int kMage = 101002;
constexpr int kPet = 201001;
constexpr int kOtherPet = 201002;
constexpr int kTrainingScroll = 2010;
constexpr int kCostume = 810301;

// Shared ground for both fixtures: it sets up the party and the battle, but leaves the popup's
// widgets to the fixtures built on it.
class CharacterFixture : public BareBattleTest {
protected:
    CharacterFixture() {
        JoinCompanion(kArcher);
        JoinCompanion(kPet);
        Account().AddMercenary(kMage, 1, true);
        Account().AddPet(kOtherPet, 1, true);
        // A player with companions is past the guide's first steps, whose banners would cover the screen's toasts.
        PassGuide();
        // The battle begins after the companions have been joined, so that it starts with both of
        // them in the party.
        EnterBattle();
        Settle();
    }

    static UICharInfo& Info() { return *UICharInfo::Instance; }

    // Waits 0.35 seconds after the tap, so that a window's motion is over before the next step
    // looks for something in it. A test that must act sooner, such as the double tap, uses
    // player.Tap itself.
    void Tap(std::string_view target) {
        player.Tap(target);
        player.Run(0.35);
    }

    // Clicks the cell's node itself and not a place on the screen, so a cell can be chosen by its
    // record even when it is scrolled away or has no caption to look for.
    void TapCell(Ref<Component> cell) {
        UiInput::SendClick(cell->node);
        player.Run(0.35);
    }

    // Looks through the cards of both kinds, inactive ones too, which lets tests ask whether a
    // card is hidden. A card stands for a pet or a mercenary, and the pet is tried first. The
    // result is null when no card has the key.
    static Ref<ColleagueSlot> CardOf(int key) {
        for (const auto& card : Info().ColleagueListGrid->node->GetAllInChildren<ColleagueSlot>()) {
            if ((card->targetPet ? card->targetPet->Key() : card->targetMercenary->Key()) == key) return card;
        }
        return nullptr;
    }

    /// Gives the account two of a ring that the archer can wear.
    static int GrantMercenaryRing() {
        constexpr int kAnyMercenary = 5;
        for (const Tables::Item& row : Tables::Item::data()) {
            if (row.ItemType != ToInt(ITEM_TYPE::RING) || row.Job != kAnyMercenary) continue;
            UIInventory::Instance->AddItem(&row, 2);
            return row.key;
        }
        // No row fits. In a gear list 0 is an empty cell, so a caller that stores the result gives
        // the companion nothing to wear.
        return 0;
    }
};

/// The popup made, as after its first opening, though it has not been opened.
class UICharInfoTest : public CharacterFixture {
protected:
    // Makes the widgets before the test begins, so that labels, cells and cards can be read
    // without opening the popup first.
    UICharInfoTest() { Info().EnsureBuilt(); }
};

/// The popup as a new scene has it: its widgets are made when it is first opened.
class UnmadeCharInfoTest : public CharacterFixture {};

TEST_F(UICharInfoTest, ShowsTheHeroAndItsDetailedStats) {
    // Gives the hero something to wear, so that Auto Equip fills the first cell, on which the
    // later steps depend.
    UIInventory::Instance->AddItem(Tables::Item::Get(10001), 1);
    Tap("Character");
    // The tabs name the three kinds of character, and the first is the hero.
    EXPECT_EQ(Info().MainTabObj->Find<Label>("Tab0/Label")->PlainText(), "Hero");
    Tap("Auto Equip");
    EXPECT_EQ(Info().MoveSpdValueTxt->Text(), "100%");
    // Critical damage is an amount added to a critical blow, not a share: no percent sign.
    EXPECT_THAT(Info().CriDmgValueTxt->Text(), ::testing::MatchesRegex("[0-9,]+"));
    Tap("Detailed Stats");
    Shot("character_hero");
    EXPECT_TRUE(Info().AddAbilityGrid->node->Find("DetailStatSlot_Extra_5"));

    Tap("StatHeader");
    Shot("character_help");
    const Ref<ZrDetailStatRows> rows = Info().AddAbilityPanel->Get<ZrDetailStatRows>();
    // The two columns fit their text separately, so they could end at different sizes. They have
    // to read as one text.
    EXPECT_EQ(rows->HelpLabel->FinalFontSize(), rows->HelpLabel2->FinalFontSize());
    Tap("Help/Frame/Left");
    EXPECT_FALSE(rows->HelpPanel->ActiveSelf());

    ASSERT_TRUE(Account().EquipList[0]);
    TapCell(Info().EquipList[0]);
    // The item's panel and the detailed stats share the place beside the window, so showing an
    // item must close the stats.
    EXPECT_FALSE(Info().IsdetailStatSlotOpen);
    Shot("character_item");
    Info().OnClickUnEquiped();
    EXPECT_FALSE(Account().EquipList[0]);
    EXPECT_TRUE(Info().EquipList[0]->isEmpty());
}

TEST_F(UICharInfoTest, TheOpenDetailedStatsFollowTheHerosGear) {
    Tap("Character");
    Tap("Detailed Stats");
    // Finds the row by its stat and not by its place, so that reordering the rows does not break
    // the test.
    const auto attack = std::ranges::find(Info().DetailStatSlotList, BUFF_STAT::ATTACK,
                                          [](const Ref<DetailStatSlot>& row) { return row->Option; });
    ASSERT_NE(attack, Info().DetailStatSlotList.end());
    // A copy of the text: the label itself is rewritten when the gear changes, and comparing it
    // with itself would tell nothing.
    const std::string bare = (*attack)->StatValue->Text();

    UIInventory::Instance->AddItem(Tables::Item::Get(10001), 1);
    Tap("Auto Equip");
    ASSERT_TRUE(Account().EquipList[0]);
    EXPECT_NE((*attack)->StatValue->Text(), bare);
}

TEST_F(UICharInfoTest, TheDetailedSpeedsShowTheBoughtUpgrades) {
    // Both speeds grow the hero's own stat: 300 levels of 0.01 on an attack speed of 1, 200 of 0.02 on a move
    // speed of 8.
    Account().StatList.at(ToInt(UPGRADE_TYPE::ATTACK_SPD)) = 300;
    Account().StatList.at(ToInt(UPGRADE_TYPE::MOVE_SPD)) = 200;
    Tap("Character");
    Tap("Detailed Stats");
    const auto shown = [](BUFF_STAT stat) {
        const auto row = std::ranges::find(Info().DetailStatSlotList, stat,
                                           [](const Ref<DetailStatSlot>& slot) { return slot->Option; });
        // A missing row gives an empty text, so the comparison fails with a readable message
        // instead of reading past the list.
        return row == Info().DetailStatSlotList.end() ? std::string() : (*row)->StatValue->Text();
    };
    // The attack speed gains 300 x 0.01 = 3 on a base of 1, which is 300%. The move speed gains
    // 200 x 0.02 = 4 on a base of 8, which is 50%. The figure before the slash stays 0, as these
    // gains come from upgrades.
    EXPECT_EQ(shown(BUFF_STAT::ATTACK_SPEED), "[D2C09A]0/300%[-]");
    EXPECT_EQ(shown(BUFF_STAT::MOVE_SPEED), "[D2C09A]0/50%[-]");
    // A rate that the flat part already counts is not counted twice.
    Account().StatList.at(ToInt(UPGRADE_TYPE::CRI_RATE)) = 100;
    // The popup is not told of a value written straight into the list, so the rows are refreshed
    // by hand here.
    Info().RefreshDetailStats();
    EXPECT_THAT(shown(BUFF_STAT::CRITICAL_RATE), ::testing::EndsWith("/0%[-]"));
}

TEST_F(UICharInfoTest, TheOpenPopupFollowsALevelUp) {
    Tap("Character");
    const int level = Account().Level;
    // Gives just the experience missing up to the next level's need, so that one level is gained
    // and not two.
    Account().AddExp(static_cast<int>(Tables::Exp::Get(level + 1)->NeedExp - Account().Exp));
    ASSERT_EQ(Account().Level, level + 1);
    EXPECT_TRUE(Info().CharLevelNameTxt->PlainText().starts_with(Format("Lv.{0} ", level + 1)))
        << Info().CharLevelNameTxt->PlainText();

    // The profile card, open meanwhile, shows the same level, power and stats as the hero page.
    Tap("Profile");
    Account().AddExp(static_cast<int>(Tables::Exp::Get(level + 2)->NeedExp - Account().Exp));
    ASSERT_EQ(Account().Level, level + 2);
    EXPECT_EQ(Info().CharProfileLevelTxt->PlainText(), Format("Lv.{0}", level + 2));
    // The card's texts are compared with the page's own, not with fixed numbers, so both must be
    // refreshed by the same level-up.
    EXPECT_EQ(Info().CharProfilePowerTxt->Text(), Info().CharPowerTxt->Text());
    EXPECT_EQ(Info().CharAbilityTxtList.at(2)->Text(), Info().HpValueTxt->Text());
}

TEST_F(UICharInfoTest, TheHeroPagesHealthAndManaAreTheMaximaThatHisBarsShow) {
    // Through the levels the buffed health falls between whole points; the page shows the maximum the hero has.
    Tap("Character");
    PlayerControl& hero = *PlayerControl::Instance;
    // Counts the levels at which the health has a fraction. At whole values rounding and cutting
    // off agree, so without such a level the comparison could not tell a wrong rounding from a
    // right one.
    int between = 0;
    for (int step = 0; step < 40; ++step) {
        const double health = hero.BuffedStat(STAT::HP, BUFF_STAT::HP_MAX);
        if (health != std::trunc(health)) ++between;
        EXPECT_EQ(Info().HpValueTxt->PlainText(), Format("{0:#,0}", hero.BuffedMaxHealth())) << health;
        EXPECT_EQ(Info().MpValueTxt->PlainText(),
                  Format("{0:#,0}", static_cast<std::int64_t>(hero.BuffedStat(STAT::MP, BUFF_STAT::MP_MAX))));
        const int level = Account().Level;
        Account().AddExp(static_cast<int>(Tables::Exp::Get(level + 1)->NeedExp - Account().Exp));
        // Draws the page anew at the new level, so that the next round compares it with the hero's
        // stats of that level.
        Info().SetStatInfo();
    }
    EXPECT_GT(between, 0) << "no level's health fell between whole points";
}

TEST_F(UICharInfoTest, RatesHaveOnePercentSignAndWarnAboveTheirCap) {
    // The help text of the resonance is what is under test, so the switch for it has to be on.
    ASSERT_TRUE(ZrBalanceConfig::ResonanceOn());
    const std::string help = HelpTextColor::Strip(StatHelp::Resonance().right);
    EXPECT_NE(help.find("My Resonance"), std::string::npos);
    EXPECT_EQ(help.find("%%"), std::string::npos);
    // Above the cap the value changes colour and the cap is added: 520 against 500 gives both.
    // Exactly at 500 nothing is lost yet, so the ordinary colour stays.
    EXPECT_EQ(ZrDetailStatRows::CappedValue(520, 500), "[FF9A3C]520%[-] [FF7B6B](max 500%)[-]");
    EXPECT_TRUE(ZrDetailStatRows::CappedValue(500, 500).starts_with("[D2C09A]"));
}

TEST_F(UICharInfoTest, ChoosesPictureBorderAndTitle) {
    // The account holds one title, with key 2. It is in cell 1, while the title in cell 0 is not
    // held.
    Account().collectionTitleList = {std::make_shared<CollectionData>(CollectionData{.tbKey = 2, .slotSate = 1})};
    Tap("Character");
    Tap("Profile");
    EXPECT_EQ(Info().CharIconImg->SpriteName(), "cha_skin_a_rank001");  // The hero's face until one is chosen.
    Tap("ProfilePage/Picture");
    const auto& cells = Info().CharProfileSlotList;
    TapCell(cells.at(1));
    EXPECT_EQ(Info().CharIconImg->SpriteName(), cells.at(1)->profileTb->Profile_Icon);
    // Tapping a locked picture must change nothing: the account is later found to hold the picture
    // of cell 1 still.
    TapCell(cells.at(4));  // Locked.
    Shot("character_profile");
    Tap("Chooser/Tabs/Tab1");
    // Borders and pictures share one list, so a border is looked up by its sprite name. That is
    // also why cell 1 still names the chosen picture after the tab was changed.
    const auto border =
        std::ranges::find(cells, "cha_img_border_001", [](auto cell) { return cell->profileTb->Profile_Icon; });
    TapCell(*border);
    EXPECT_EQ(Account().CharacterProfileImage, cells.at(1)->profileTb->Profile_Icon);
    EXPECT_EQ(Account().CharacterProfileSideImage, "cha_img_border_001");

    // Without a title the card says so, and the captions keep a space before what they name.
    Tap("ProfilePage/Title");
    EXPECT_TRUE(UiPlayer::Sees("No title is equipped."));
    EXPECT_EQ(Info().CharProfileTitleTxt->PlainText(), "Title:");
    EXPECT_EQ(Info().CharProfileNickTxt->PlainText(), Concat("Nickname: ", Account().NickName));
    // The title that is held is chosen first and the other tapped after it, so the second tap
    // would show if it replaced the first choice.
    TapCell(Info().CharTitleGrid->CellOf(1));
    TapCell(Info().CharTitleGrid->CellOf(0));  // Not owned.
    EXPECT_EQ(Account().currentEquipedTitle, 2);
    EXPECT_FALSE(UiPlayer::Sees("No title is equipped."));
    EXPECT_EQ(Info().CharProfileTitleTxt->PlainText(), Concat("Title: ", Info().CurrentTitleTxt->PlainText()));
    Shot("character_titles");

    // The back key closes the chooser first, then the profile page.
    Info().OnTouchBack();
    EXPECT_FALSE(Info().SetCharProfileObj->ActiveSelf());
    EXPECT_TRUE(Info().isCharProfileSetting);
    Info().OnTouchBack();
    EXPECT_TRUE(Info().IsOpen());
    EXPECT_FALSE(Info().isCharProfileSetting);
}

TEST_F(UICharInfoTest, TheProfilePageStaysUnderTheRenameAndShowsTheNewName) {
    Tap("Character");
    Tap("Profile");
    Tap("ProfilePage/Picture");
    Tap("ProfilePage/Rename");
    EXPECT_TRUE(UISetNickName::Instance->IsOpen());
    EXPECT_TRUE(Info().isCharProfileSetting);
    EXPECT_FALSE(Info().SetCharProfileObj->ActiveSelf()) << "the chooser goes under the popup";

    // Writes the name and announces it without a server, so this test covers what the page shows
    // and not the renaming itself.
    Account().NickName = "Renamed";
    AccountViews::NicknameChanged();
    UISetNickName::Instance->OnTouchBack();
    Settle();
    // The profile page must be in reach again under the closed rename popup, not put away together
    // with its chooser.
    EXPECT_TRUE(UiPlayer::CanTap("ProfilePage/Rename"));
    EXPECT_EQ(Info().CharProfileNickTxt->PlainText(), "Nickname: Renamed");
}

// The HUD's words still read under the window's dim: the toast that tells of the new name lies clear of them, and of
// the stage's name above the window above all, rather than one text on the other.
TEST_F(UICharInfoTest, TheRenamedToastLeavesTheHudsWordsInSight) {
    // No stage is won behind the window: its result would put the toast away.
    Session().SetGameSpeed(0);
    // The names are changed by the real button here, so the account must be signed in and hold the
    // ticket before the window opens.
    SignInAsGuest();
    Account().AddMaterial(Tables::Material::Get(NickChangeTicket::TICKET_KEY), 1);
    Tap("Character");
    Tap("Profile");
    const std::vector<std::tuple<int, int, bool, std::string>> renames = {
        {720, 1280, false, "Renamed"}, {1280, 720, false, "Again"}, {720, 1280, true, "세번째"}};
    for (const auto& [width, height, korean, nick] : renames) {
        SCOPED_TRACE(Format("{0}x{1} {2}", width, height, nick));
        if (korean) SpeakKorean();
        Resize(width, height);
        player.Run(0.5);
        player.Tap("ProfilePage/Rename");
        player.Run(0.5);
        UISetNickName::Instance->setNickNameInput->SetValue(nick);
        player.Tap("ChangeNickNameBtn");
        // The change does not finish within the tap, so the test waits up to ten seconds for the
        // account to hold the new name before it looks for the toast.
        ASSERT_TRUE(RunUntil([&] { return Account().NickName == nick; }, 10));
        player.Run(0.3);
        Shot(Format("renamed-{0}x{1}{2}", width, height, korean ? "-ko" : ""));

        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        const Rect box = UiElement::Of(toast)->WorldBox();
        const Rect window = UiElement::Of(Info().node->Find("Window"))->WorldBox();
        // Goes through every active label of the HUD and not a fixed few, so that a label added
        // later is checked too. Hidden and empty ones have no words to cover.
        for (const Ref<Label>& words : InGameUi::HudLayer->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (!words->IsVisible() || words->PlainText().empty()) continue;
            // Where the window hides them, the toast may lie over them.
            const Rect covered = box.Intersection(words->WorldBox());
            // Either the toast misses the words, or the part that it covers lies wholly inside the
            // window.
            EXPECT_TRUE(covered.IsEmpty() || window.Intersection(covered) == covered)
                << words->node->Path() << ": " << words->PlainText();
        }
        // Lets this toast go away, so that the next round measures its own.
        player.Run(4);
    }
}

TEST_F(UICharInfoTest, OnlyTheFreeValuesOrAnOwnedCostumeUnlockAPicture) {
    constexpr int kOwned = 810001;
    constexpr int kNotOwned = 810002;
    Account().GotCostumeList = {std::make_shared<InvenCostume>(InvenCostume{.key = kOwned, .isGet = true})};

    // Zero and one are free. Their neighbours -1 and 2 are tried to catch a range that is one too
    // wide, and 809999 is a key that the account does not hold. Of the two costume keys the one in
    // the list unlocks and the other does not.
    for (const auto& [unlockItem, locked] :
         {std::pair{0, false}, {1, false}, {-1, true}, {2, true}, {809999, true}, {kOwned, false}, {kNotOwned, true}}) {
        EXPECT_EQ(CharProfileSlot::IsProfileLocked(unlockItem), locked) << unlockItem;
    }
}

TEST_F(UICharInfoTest, ANewPlayerSeesTheDefaultsChosenAndKeepsThemBesideANewChoice) {
    Tap("Character");
    Tap("Profile");
    Tap("ProfilePage/Picture");
    const auto& cells = Info().CharProfileSlotList;
    // Takes for granted that the sprite is in the list: the result of the search is read without a
    // check.
    const auto cellOf = [&](std::string_view sprite) {
        return *std::ranges::find(cells, sprite, [](auto cell) { return cell->profileTb->Profile_Icon; });
    };
    EXPECT_TRUE(cellOf(CharProfileSlot::kDefaultPicture)->CharProfileSelectObj->ActiveSelf());

    Tap("Chooser/Tabs/Tab1");
    EXPECT_TRUE(cellOf(CharProfileSlot::kDefaultBorder)->CharProfileSelectObj->ActiveSelf());
    // Nothing has been chosen so far, so this tap has to store two things: the border, and the
    // default picture that it goes around.
    TapCell(cellOf("cha_img_border_001"));
    // A border beside no chosen picture would show on no portrait.
    EXPECT_EQ(Account().CharacterProfileImage, CharProfileSlot::kDefaultPicture);
    EXPECT_EQ(Account().CharacterProfileSideImage, "cha_img_border_001");
    EXPECT_FALSE(cellOf(CharProfileSlot::kDefaultBorder)->CharProfileSelectObj->ActiveSelf());
    EXPECT_TRUE(cellOf("cha_img_border_001")->CharProfileSelectObj->ActiveSelf());
}

TEST_F(UICharInfoTest, ALevelUpShowsWhatItGainsAndTheUpgradePanelTheNewCap) {
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000); });
    Account().AddMaterial(Tables::Material::Get(kTrainingScroll), 50);
    Tap("Colleague");
    TapCell(CardOf(kArcher));
    // The first of the slots that show a gain. Whether its sprite is visible tells if a gain is on
    // show, and the same slot is watched through the changes of companion below.
    const Ref<ColleagueUpgradeInfoSlot> gains =
        Info().ColleagueInfoPanel->node->GetAllInChildren<ColleagueUpgradeInfoSlot>().at(0);
    EXPECT_FALSE(gains->node->Get<Sprite>()->IsVisible());
    Tap("LevelUp");
    EXPECT_TRUE(gains->node->Get<Sprite>()->IsVisible());
    EXPECT_TRUE(gains->ColleagueDetailStatTxt->Text().starts_with("[c6b4a2]▲"))
        << gains->ColleagueDetailStatTxt->Text();
    Shot("character_level_gains");
    // A gain shows for a while and must be gone by itself after two and a half seconds.
    player.Run(2.5);
    EXPECT_FALSE(gains->node->Get<Sprite>()->IsVisible());

    // What one companion gained does not linger over the next one shown, nor over the panel opened again.
    Tap("LevelUp");
    Info().OnClickNextColleagueDetail();
    EXPECT_FALSE(gains->node->Get<Sprite>()->IsVisible());
    Info().OnClickPrevColleagueDetail();
    Tap("LevelUp");
    Tap("Detail/TitleBar/Close");
    TapCell(CardOf(kArcher));
    EXPECT_FALSE(gains->node->Get<Sprite>()->IsVisible());

    // The slot also shows skill gains. Any skill row will do here, as the test asks only that such
    // a text ends with a percent sign.
    const Tables::Skill& skill = *Tables::Skill::data().begin();
    gains->LevelUp(SkillInfo{.key = skill.key, .level = 1});
    EXPECT_TRUE(gains->ColleagueDetailStatTxt->Text().ends_with("%")) << gains->ColleagueDetailStatTxt->Text();

    const Ref<UIColleagueUpgradePanel> panel = UIColleagueUpgradePanel::Instance;
    // With one awakening done, the cap went from level 10 to level 20, and the panel has to show
    // both.
    Account().Mercenary->AwakenCount = 1;
    Ui().OpenPopup(panel);
    panel->OpenUpgradeInfoPanel(Account().Mercenary);
    player.Run(0.35);
    EXPECT_EQ(panel->PrevMaxLevel->Text(), "Lv.10");
    EXPECT_EQ(panel->CurMaxLevel->Text(), "Lv.20");
    EXPECT_TRUE(panel->ColleagueIconName->Text().starts_with("[bd8c71]"));
    Shot("character_upgrade_panel");
    EXPECT_TRUE(panel->ColleagueIcon->IsVisible());
    panel->ManagerClosePopup();
    player.Run(0.35);
    // The icon must go away with the panel, or it would stay over whatever is opened next.
    EXPECT_FALSE(panel->ColleagueIcon->IsVisible());
}

TEST_F(UICharInfoTest, PreviewsACostumeWithOneModel) {
    Tap("Character");
    CostumeViewer& viewer = *Info().costumeViewer;
    viewer.SetCostumeInfo(kCostume);
    // Going to 3D, to 2D and back to 3D would leave a second model if the first were not taken
    // away. One child under the maker shows that it was replaced.
    for (const char* button : {"3D", "2D", "3D"}) Tap(button);
    EXPECT_EQ(viewer.costumeMaker->node->ChildCount(), 1);
    Shot("character_costume");
    constexpr int kDragon = 810311;
    viewer.SetCostumeInfo(kDragon);
    Tap("3D");
    Shot("character_costume_large");

    // Key 0 stands for no costume: the preview's camera has to be switched off and not left
    // filming an empty stage.
    viewer.SetCostumeInfo(0);
    EXPECT_FALSE(viewer.Camera3dCostumeGo->ActiveSelf());
}

TEST_F(UICharInfoTest, ACompanionsTabOpensItsDetailsBesideUnequippingAndOnlyWithACompanion) {
    // The button's box in world coordinates, so that buttons can be compared whatever node they
    // hang under.
    const auto boxOf = [](const Ref<Button>& button) { return button->node->Get<Widget>()->WorldBox(); };
    Tap("Character");
    for (const char* tab : {"Tabs/Tab1", "Tabs/Tab2"}) {
        Tap(tab);
        for (const char* button : {"Window/UnequipAll", "Window/Details", "Window/AutoEquip"}) {
            EXPECT_TRUE(UiPlayer::CanTap(button)) << tab << " " << button;
        }
        // The details button stands between the other two, so it is compared with both of its
        // neighbours.
        EXPECT_TRUE(boxOf(Info().AllUnequipBtn).Intersection(boxOf(Info().DetailInfoBtn)).IsEmpty()) << tab;
        EXPECT_TRUE(boxOf(Info().DetailInfoBtn).Intersection(boxOf(Info().AutoEquipBtn)).IsEmpty()) << tab;
        Tap("Window/Details");
        EXPECT_TRUE(UiPlayer::CanTap("CompanionDetail/Detail/TitleBar/Close")) << tab;
        Tap("CompanionDetail/Detail/TitleBar/Close");
    }

    // The pet is taken out of the account behind the popup's back. Leaving the tab and coming back
    // makes the page read the account again.
    Account().Pet = nullptr;
    Tap("Tabs/Tab0");
    Tap("Tabs/Tab2");
    EXPECT_FALSE(UiPlayer::CanTap("Window/Details"));
    EXPECT_FALSE(UiPlayer::CanTap("Window/UnequipAll"));
}

TEST_F(UICharInfoTest, UnequipsTheTappedSlotOfTheCompanionInTheParty) {
    const int ring = GrantMercenaryRing();
    // The same ring is in cells 2 and 3. Tapping cell 3 must empty that one, so the removal has to
    // go by the cell and not by the first match of the item.
    Account().GetMerInfo(kArcher)->EquipList = {0, 0, ring, ring, 0, 0};
    Tap("Character");
    Tap("Tabs/Tab1");
    TapCell(Info().MerEquipList.at(3));
    Info().OnClickUnEquiped();
    player.Run(0.35);
    EXPECT_EQ(Account().Mercenary->EquipList, (std::vector{0, 0, ring, 0, 0, 0}));

    // A pet outside the party that wears what the panel shows gives it back, and the party's pet keeps its own.
    const Tables::Item* petRing = nullptr;
    for (const Tables::Item& row : Tables::Item::data()) {
        if (row.ItemType == ToInt(ITEM_TYPE::RING) && row.Job == ToInt(ITEM_JOB::PET)) petRing = &row;
    }
    ASSERT_TRUE(petRing);
    UIInventory::Instance->AddItem(petRing, 1);
    Account().GetPetInfo(kOtherPet)->EquipList = {petRing->key, 0, 0, 0, 0, 0};
    // Keeps a copy of the party pet's gear, to show afterwards that the removal reached the other
    // pet alone.
    const std::vector<int> joinedGear = Account().Pet->EquipList;
    Tap("Tabs/Tab2");
    // Opens the item's panel by its key and not from a cell, so no cell tells who wears it. The
    // removal has to find the wearer.
    Info().ItemClickAct(petRing, std::to_string(petRing->key));
    Info().OnClickUnEquiped();
    player.Run(0.35);
    EXPECT_EQ(Account().GetPetInfo(kOtherPet)->EquipList, (std::vector{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Account().Pet->EquipList, joinedGear);
    EXPECT_TRUE(Account().IsEquipPet(kPet));
}

TEST_F(UICharInfoTest, TheOpenCompanionPageFollowsARepeatThatTheServerTakesOff) {
    // With the switch on, a companion may wear two of the same ring. The archer gets the ring in
    // cells 1 and 2.
    ZrBalanceConfig::ApplyRemote(Json::Object({{"dupEquip", true}}));
    const int ring = GrantMercenaryRing();
    Account().GetMerInfo(kArcher)->EquipList = {0, ring, ring, 0, 0, 0};
    // Gear written straight into the list gives no effect by itself, so the effects are worked out
    // again before the figures are read.
    EquipBuffRebuilder::RebuildAll(true);
    Tap("Character");
    Tap("Tabs/Tab1");
    // The power and the stats as the page shows them, collected as text so that one comparison
    // covers them together.
    const auto figures = [] {
        std::vector<std::string> shown{Info().MerPage.PowerTxt->Text()};
        for (const Ref<Label>& value : Info().MerPage.StatValueTxts) shown.push_back(value->Text());
        return shown;
    };
    const std::vector<std::string> withRepeat = figures();

    ZrBalanceConfig::ApplyRemote(Json::Object({{"dupEquip", false}}));
    player.Run(0.1);
    // The second ring, in cell 2, is the one taken off.
    ASSERT_EQ(Account().Mercenary->EquipList.at(2), 0);
    const std::vector<std::string> shown = figures();
    EXPECT_NE(shown, withRepeat);
    // A full redraw must change nothing more: had the page followed only in part, this call would
    // bring the rest and the figures would differ.
    Info().SetMerStatInfo();
    EXPECT_EQ(figures(), shown);
}

TEST_F(UICharInfoTest, HoldingLevelsUpToTheCapAndClosingCommits) {
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000); });
    Account().AddMaterial(Tables::Material::Get(kTrainingScroll), 500);
    // Three pieces pay for the first awakening and leave one, which the details and the card
    // behind them are checked for below.
    Account().GetMerInfo(kArcher)->PieceCount = 3;
    Store().SaveAll();
    Tap("Colleague");
    EXPECT_TRUE(Ui().CharNewObj->ActiveSelf());
    Shot("character_companions");

    TapCell(CardOf(kArcher));
    // Holding the button repeats the level-up. From level 1 to the cap of 10 it counts nine steps,
    // and going on holding must not pass the cap.
    player.Hold("LevelUp", 1.5);
    EXPECT_EQ(Account().Mercenary->Level, 10);
    EXPECT_EQ(Info().levelUpCount, 9);
    Shot("character_detail");

    Tap("Awaken");
    EXPECT_EQ(Account().Mercenary->AwakenCount, 1);
    EXPECT_EQ(Account().Mercenary->PieceCount, 1);
    // The awakening raises the cap by ten, so the new range begins one above the old cap.
    EXPECT_EQ(Info().AwakePanelColleagueAfterLevelRange->Text(), "Lv.11 ~ Lv.20");
    // The card behind the details follows at once.
    EXPECT_EQ(CardOf(kArcher)->AwakenCountTxt->PlainText(), "1");
    EXPECT_THAT(CardOf(kArcher)->PieceTxt->PlainText(), ::testing::StartsWith("1/"));
    Shot("character_awakened");

    Info().ManagerClosePopup();
    // The steps taken while the details are open are counted until they are committed. Closing
    // commits them, so both counters are back at 0, and the reload after it shows that they were
    // saved.
    EXPECT_EQ(Info().levelUpCount + Info().awakeCount, 0);
    KillAndReload();
    EXPECT_EQ(Account().GetMerInfo(kArcher)->Level, 10);
    EXPECT_EQ(Account().GetMerInfo(kArcher)->AwakenCount, 1);
}

// The HUD's marks come from the account while the popup, which makes its cards when first opened, has never been
// opened, and from the cards after.
TEST_F(UnmadeCharInfoTest, MaterialsThatComeInLightTheCompanionsThatCanGrowNow) {
    // A drop comes through the action service; a dungeon's, a mail's, a mission's or a box's reward through the
    // session's grant, which adds to the account itself.
    const std::pair<std::string_view, std::function<void()>> roads[] = {
        {"action", [] { NetworkManager::Instance()->AddMaterial({kTrainingScroll}, {500}, "drop", {}); }},
        {"reward", [] { AsSetup([] { GameManager::GetRewardNoSendServer({kTrainingScroll}, {500}, true); }); }},
        {"account", [] { Account().AddMaterial(Tables::Material::Get(kTrainingScroll), 500); }},
    };
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000); });
    ASSERT_FALSE(Info().IsBuilt());
    for (const bool made : {false, true}) {
        // The second round opens and closes the popup once, so that its cards exist and the marks
        // are taken from them.
        if (made) {
            Tap("Colleague");
            Info().ManagerClosePopup();
            player.Run(0.35);
        }
        for (const auto& [road, bringIn] : roads) {
            SCOPED_TRACE(Format("{0}, {1}", road, made ? "made" : "not made"));
            // Takes the scrolls away again and has both lists work out their marks, so that each
            // way in starts with the marks off and has to light them itself.
            std::erase_if(Account().MaterialList,
                          [](const auto& stack) { return stack->MaterialKey == kTrainingScroll; });
            Info().SetMercenaryList(false);
            Info().SetPetList(false);
            ASSERT_FALSE(Ui().ColleagueNewObj->ActiveSelf());
            ASSERT_FALSE(Ui().CharNewObj->ActiveSelf());

            bringIn();
            EXPECT_TRUE(Ui().ColleagueNewObj->ActiveSelf());
            EXPECT_TRUE(Ui().CharNewObj->ActiveSelf());
            // Lighting the marks must not make the widgets: the popup is still unmade in the first
            // round and made in the second.
            EXPECT_EQ(Info().IsBuilt(), made);
            if (made) EXPECT_TRUE(CardOf(kArcher)->NewIconObj->ActiveSelf());
        }
    }
}

TEST_F(UnmadeCharInfoTest, AClosedPopupThatWasNeverOpenedMakesNoWidgetsForWhatReachesItAndShowsItAllOnOpening) {
    ASSERT_FALSE(Info().IsBuilt());
    // What the HUD, the actions and the skill presets call while the popup is closed.
    Info().SetStatInfo();
    Info().SetMerStatInfo();
    Info().SetPetStatInfo();
    for (const OBJ_TYPE unit : {OBJ_TYPE::PLAYER, OBJ_TYPE::MERCENARY, OBJ_TYPE::PET}) Info().SetEquipList(unit);
    Info().SetCharProfileInfo();
    Info().SetCharProfileDetailInfo();
    Info().RefreshDetailStats();
    Info().RefreshAppearanceInfo();
    Info().HideForNicknamePopup();
    Info().ShowNickname("Somebody");
    Info().OnClickCloseInfoPanel();
    Info().OnClickCloseColleagueInfo();
    Info().MarkNewTitle();
    // A skill preset puts the other mercenary in the party.
    Info().targetMer = Account().GetMerInfo(kMage);
    Info().OnClickEquipColleague();
    player.Run(0.5);
    ASSERT_EQ(Account().Mercenary->Key(), kMage);
    // Read after the whole series, because one call that made the widgets would be enough to turn
    // it.
    EXPECT_FALSE(Info().IsBuilt());

    Tap("Character");
    ASSERT_TRUE(Info().IsOpen());
    // The opening has to show what happened meanwhile, since the earlier calls had no label to
    // write to.
    EXPECT_TRUE(Info().CharLevelNameTxt->PlainText().ends_with(Account().NickName))
        << Info().CharLevelNameTxt->PlainText();
    EXPECT_TRUE(Info().SetCharTitleNewObj->ActiveSelf()) << "the title earned while it was closed";
    EXPECT_FALSE(Info().MerPage.LevelNameTxt->PlainText().empty()) << "the mercenary's page is filled";
    EXPECT_FALSE(Info().CharProfileLevelTxt->PlainText().empty()) << "and the profile card";
}

TEST_F(UICharInfoTest, ACompanionThatComesInShowsAtOnceThatItCanGrow) {
    constexpr int kHealer = 101003;
    // Goods and materials in plenty, so that being owned is the one thing that decides whether the
    // healer can grow.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000'000); });
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 100'000); });
    for (const Tables::Material& row : Tables::Material::data()) Account().AddMaterial(&row, 100'000);
    const auto owned = [] {
        std::set<int> keys;
        for (const auto& mercenary : Account().MercenaryList) {
            if (mercenary->isGet) keys.insert(mercenary->MercenaryKey);
        }
        return keys;
    };
    ASSERT_FALSE(CardOf(kHealer)->NewIconObj->ActiveSelf());

    // A reward, such as a box's or a mail's.
    AsSetup([&] { GameManager::GetRewardNoSendServer({kHealer}, {1}, true); });
    EXPECT_TRUE(CardOf(kHealer)->NewIconObj->ActiveSelf());

    // The owned keys as a sorted set, which the set difference below requires of both its inputs.
    const std::set<int> before = owned();
    // Skips the ceremony, so that the summoned companions are in the account by the time the tap's
    // short wait is over.
    UISummonRenewal::SetSkipSummonEffect(true);
    Tap("Summon");
    UISummonRenewal& summon = *UISummonRenewal::Instance;
    summon.OnClickSummonType(summon.sideTabOnObjs.at(ToInt(SUMMON_TYPE_RENEWAL::MERCENARY))->Parent());
    Tap("Pull30");
    std::vector<int> summoned;
    std::ranges::set_difference(owned(), before, std::back_inserter(summoned));
    // Thirty pulls have to bring at least one mercenary not owned before, or the loop below would
    // check nothing.
    ASSERT_FALSE(summoned.empty());
    for (const int key : summoned) EXPECT_TRUE(CardOf(key)->NewIconObj->ActiveSelf()) << key;
}

TEST_F(UICharInfoTest, AnAwakeningTakesPiecesStonesAndGoodsAndNoLevel) {
    constexpr int kImmortal = 109005;
    Account().AddMercenary(kImmortal, 1, true);
    // This table is loaded on demand, so it has to be asked for before a row is read.
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    const Tables::InGamePrice& price = *Tables::InGamePrice::Get("MercenaryAwakeCost_1");
    const int goods = price.demandGoodsType;
    struct Case {
        const char* what;
        int key;
        int pieces, stones;
        bool hasGoods;
        const char* refusal;  ///< Null when it awakens.
    };
    // At step 1 an immortal takes one piece and one stone whatever the table says.
    const Case cases[] = {
        {"ready at level 1", kArcher, price.demandPieceQty, 0, true, nullptr},
        {"a piece short", kArcher, price.demandPieceQty - 1, 0, true, "UI_COLLEAGUE_NOT_ENOUGH_PIECE"},
        {"the goods short", kArcher, price.demandPieceQty, 0, false, "UI_NOT_ENOUGH_COST"},
        {"an immortal without its stone", kImmortal, 1, 0, true, "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"},
        {"an immortal with its stone", kImmortal, 1, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<MercenaryInfo> mercenary = Account().GetMerInfo(c.key);
        // The awakening asks for no level: the archer stands at level 1 in each of its cases, and
        // the first one must still succeed.
        mercenary->Level = 1;
        mercenary->AwakenCount = 0;
        mercenary->PieceCount = c.pieces;
        // Clears the stones of the case before, so that the immortal without a stone really has
        // none.
        if (const auto stones = UIInventory::GetMaterial(Companion::kAwakeStoneKey)) stones->Count = 0;
        if (c.stones > 0) Account().AddMaterial(Tables::Material::Get(Companion::kAwakeStoneKey), c.stones);
        AsSetup([&] {
            // Brings the balance to the wanted amount by adding the difference: with 700 held and
            // 500 wanted it adds -200. The balance is unsigned, so it is converted to a signed
            // number before the subtraction.
            Account().AddGoods(goods, (c.hasGoods ? price.demandGoodsQty : 0) - std::int64_t(Growth::Balance(goods)));
        });

        Info().SetColleagueDetailInfo(mercenary, true);
        // The button follows the pieces and stones; the goods are tested on the tap.
        const bool offered = c.refusal == nullptr || std::string_view(c.refusal) == "UI_NOT_ENOUGH_COST";
        EXPECT_EQ(Info().ColleagueAwakeBtn->ActiveSelf(), offered);
        EXPECT_EQ(Info().ColleagueAwakeBtnOff->ActiveSelf(), !offered);

        const std::uint64_t before = Growth::Balance(goods);
        Info().OnClickColleagueAwaken();
        player.Run(0.1);
        EXPECT_EQ(mercenary->AwakenCount, c.refusal ? 0 : 1);
        // A refusal must leave pieces and goods as they were. On success each case holds exactly
        // the pieces that it needs, so none remain.
        EXPECT_EQ(mercenary->PieceCount, c.refusal ? c.pieces : 0);
        EXPECT_EQ(Growth::Balance(goods), c.refusal ? before : before - price.demandGoodsQty);
        if (c.refusal) EXPECT_TRUE(player.Sees(UiManager::GetText(c.refusal)));
    }
}

TEST_F(UICharInfoTest, AnEmptyGearCellLeadsToTheBagOrSaysThatNothingFits) {
    const std::tuple<int, int, ITEM_TYPE> kinds[] = {
        {UICharInfo::kHeroTab, 0, ITEM_TYPE::WEAPON},    {UICharInfo::kHeroTab, 6, ITEM_TYPE::WING},
        {UICharInfo::kHeroTab, 7, ITEM_TYPE::None},      {UICharInfo::kMercenaryTab, 0, ITEM_TYPE::WEAPON},
        {UICharInfo::kMercenaryTab, 2, ITEM_TYPE::RING}, {UICharInfo::kMercenaryTab, 3, ITEM_TYPE::NECKLACE},
        {UICharInfo::kPetTab, 1, ITEM_TYPE::RING},       {UICharInfo::kPetTab, 2, ITEM_TYPE::NECKLACE},
        {UICharInfo::kMercenaryTab, 4, ITEM_TYPE::None},
    };
    // Which kind of item a cell takes depends on the tab as well: cell 2 holds a ring for a
    // mercenary and a necklace for a pet. A cell that no gear of the bag fits gives None.
    for (const auto& [tab, slot, type] : kinds) EXPECT_EQ(UICharInfo::SlotItemType(tab, slot), type) << tab << slot;

    constexpr int kRingCell = 4;
    Tap("Character");
    ASSERT_TRUE(Info().EquipList.at(kRingCell)->isEmpty());
    TapCell(Info().EquipList.at(kRingCell));
    // The bag holds no ring for the hero yet, so opening it would show him nothing. The message
    // says so instead.
    EXPECT_TRUE(player.Sees("No Ring to equip here yet."));
    EXPECT_FALSE(UIInventory::Instance->IsOpen());

    // The first ring that the hero may wear. The search result is read without a check, so the
    // item table must contain one.
    const auto heroRing = std::ranges::find_if(Tables::Item::data(), [](const Tables::Item& row) {
        return row.ItemType == ToInt(ITEM_TYPE::RING) && InventoryRules::WearerTab(row.Job) == UIInventory::kHeroTab;
    });
    UIInventory::Instance->AddItem(&*heroRing, 1);
    TapCell(Info().EquipList.at(kRingCell));
    ASSERT_TRUE(UIInventory::Instance->IsOpen());
    EXPECT_EQ(UIInventory::Instance->selectEquipTab, UIInventory::kHeroTab);
    EXPECT_EQ(UIInventory::Instance->selectSideTab, UIInventory::kRingSide);
    Shot("character_empty_cell_bag");
    // The window stands aside for the bag, and comes back to the middle when the bag closes.
    const Ref<Node> window = Info().node->Find("Window");
    const Rect bagBox = UiElement::Of(UIInventory::Instance->node->Find("Bag/Window"))->WorldBox();
    // Both windows have to be usable at once, so their boxes may not touch each other.
    EXPECT_FALSE(UiElement::Of(window)->WorldBox().Overlaps(bagBox));

    // A filled cell still shows its item, and leads nowhere else.
    player.Back();
    player.Run(0.35);
    ASSERT_TRUE(Info().IsOpen());
    EXPECT_FLOAT_EQ(window->LocalPosition().x, 0);

    // Upright there is no room beside it: the bag takes the window's place, and gives it back when it closes.
    Resize(720, 1280);
    TapCell(Info().EquipList.at(kRingCell));
    player.Run(0.35);
    ASSERT_TRUE(UIInventory::Instance->IsOpen());
    Shot("character_empty_cell_bag_upright");
    EXPECT_FALSE(UiElement::Of(window)->IsVisible());
    // A window that is merely invisible could still take taps meant for the bag over it, so the
    // touch is checked apart from the picture.
    EXPECT_FALSE(UiPlayer::CanTap("Auto Equip"));
    player.Back();
    player.Run(0.35);
    ASSERT_TRUE(Info().IsOpen());
    EXPECT_TRUE(UiElement::Of(window)->IsVisible());
    EXPECT_TRUE(UiPlayer::CanTap("Auto Equip"));
    Resize(1280, 720);

    // Fills the cell directly, so that the same tap which led to the bag before now has an item to
    // show.
    UIInventory::Instance->EquipItem(OBJ_TYPE::PLAYER, kRingCell, heroRing->key);
    Tap("Character");
    TapCell(Info().EquipList.at(kRingCell));
    EXPECT_FALSE(UIInventory::Instance->IsOpen());
    EXPECT_EQ(Info().selectInvenItem, UIInventory::GetItem(heroRing->key));
}

TEST_F(UICharInfoTest, ARefusedLevelUpSpendsNothing) {
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1000); });
    const std::uint64_t gold = Account().Gold;
    Info().SetColleagueDetailInfo(Account().Mercenary, false);
    // A refused press must leave no trace: gold and level stay, the held state is let go so that
    // it does not repeat, and no goods are noted as used.
    Info().PressLevelUpBtnPress();
    EXPECT_EQ(Account().Gold, gold);
    EXPECT_EQ(Account().Mercenary->Level, 1);
    EXPECT_FALSE(Info().levelUpBtnPress);
    EXPECT_TRUE(Info().UseLevelUpGoodsKeyDic.empty());
}

TEST_F(UICharInfoTest, ALevelUpIsShortOnlyOfTheMaterialsThatItAsksFor) {
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    const std::shared_ptr<MercenaryInfo> archer = Account().GetMerInfo(kArcher);
    // A reference to the table's own row, as each case writes its price there for the popup to
    // read.
    Tables::InGamePrice& price = *Tables::InGamePrice::Get(Companion(archer).LevelUpPrice(1)->key);
    const int asked = price.demandItemKey.at(0);
    // Any material other than the one asked for. When the price asks for the scroll itself, the
    // first row of the table takes its place.
    const int neverHeld = asked == kTrainingScroll ? Tables::Material::data().at(0).key : kTrainingScroll;
    ASSERT_NE(neverHeld, asked);
    // Erases the whole stack before adding, so a count of 0 means that there is no stack at all,
    // which is not the same as a stack of 0.
    const auto hold = [](int key, int count) {
        if (const auto stack = UIInventory::GetMaterial(key)) std::erase(Account().MaterialList, stack);
        if (count > 0) Account().AddMaterial(Tables::Material::Get(key), count);
    };
    struct Case {
        const char* what;
        int held, need, needOfTheOther;
        bool levels;
    };
    for (const Case& c : {Case{"the other asked for none", 1, 1, 0, true}, Case{"neither asked for", 0, 0, 0, true},
                          Case{"the other asked for once", 1, 1, 1, false}, Case{"one short", 2, 3, 0, false},
                          Case{"all that is held", 3, 3, 0, true}}) {
        SCOPED_TRACE(c.what);
        archer->Level = 1;
        Account().Gold = 1'000'000;
        hold(asked, c.held);
        hold(neverHeld, 0);
        price.demandGoodsType = ToInt(GOODS_TYPE::GOLD);
        price.demandGoodsQty = 100;
        price.demandItemKey = {asked, neverHeld};
        // Quantities go with the keys by position. A key with a need of 0 asks for nothing, so
        // having no stack of it must not refuse the level-up.
        price.demandItemQty = {c.need, c.needOfTheOther};
        Info().SetColleagueDetailInfo(archer, true);

        Info().ColleagueLevelUp();
        EXPECT_EQ(archer->Level, c.levels ? 2 : 1);
        // In the last case three are held and three needed, so none remain and the gold goes from
        // 1,000,000 to 999,900. In a refused case both stay as they were.
        EXPECT_EQ(UIInventory::MaterialHeld(asked), c.levels ? c.held - c.need : c.held);
        EXPECT_EQ(Account().Gold, c.levels ? 999'900 : 1'000'000);
        // The material that was never held must not turn up as a new stack, whichever way the
        // level-up ended.
        EXPECT_FALSE(UIInventory::GetMaterial(neverHeld));
    }
}

TEST_F(UICharInfoTest, AKillWithTheDetailsOpenKeepsAGrowthStepWholeOrNotAtAll) {
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    // The price at level 10, because the archer is put at that level before each step.
    const int material = Companion(Account().GetMerInfo(kArcher)).LevelUpPrice(10)->demandItemKey.at(0);
    // Everything that a growth step touches, as one list, so that a mixture of old and new shows
    // as a state that is neither. A missing stack counts as 0.
    const auto state = [&] {
        const std::shared_ptr<MercenaryInfo> archer = Account().GetMerInfo(kArcher);
        const auto stack = UIInventory::GetMaterial(material);
        return std::vector<std::int64_t>{archer->Level, archer->AwakenCount, archer->PieceCount,
                                         static_cast<std::int64_t>(Account().Gold), stack ? stack->Count : 0};
    };
    // Gives back a function that sets the same start before each kill. The number of awakenings is
    // captured by value, because the argument is gone by the time that function runs.
    const auto prepare = [&](int awakenings) {
        return [&, awakenings] {
            const std::shared_ptr<MercenaryInfo> archer = Account().GetMerInfo(kArcher);
            archer->Level = 10;
            // Level 10 is the cap with no awakening, so the awakening starts there. With one
            // awakening the cap is 20, which leaves room for the level-up.
            archer->AwakenCount = awakenings;
            archer->PieceCount = 50;
            Account().Gold = 1'000'000;
            if (const auto stack = UIInventory::GetMaterial(material)) stack->Count = 0;
            Account().AddMaterial(Tables::Material::Get(material), 500);
            Info().SetColleagueDetailInfo(archer, true);
        };
    };
    // The details stay open: nothing is committed by a close.
    SweepKills("a level-up", prepare(1), [] { Info().ColleagueLevelUp(); }, state);
    // The same start with no awakening yet: here pieces go too, beside the goods.
    SweepKills("an awakening", prepare(0), [] { Info().OnClickColleagueAwaken(); }, state);
}

TEST_F(UICharInfoTest, TheGuideOpensThePageOfItsQuest) {
    Tables::GuideQuest quest;
    // Takes the place of the guide, which the popup reaches through its Instance to learn which
    // page the quest wants.
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance = Node::Create("Guide")->Add<UIGuideMisstion>();
    // A stand-in that only names the quest: it neither starts one nor draws.
    UIGuideMisstion::Instance->SetEnabled(false);
    guide->targetQuestTb = &quest;

    // The second entry names the tab from 1, and a third of 1 on the hero's tab names the profile page.
    for (const auto& [moving, tab, isProfile, isList] : {std::tuple{std::vector{5, 1, 1}, 0, true, false},
                                                         {{5, 2}, 1, false, true},
                                                         {{5, 3}, 2, false, true},
                                                         {{5, 1}, 0, false, false}}) {
        // The way is set before the opening, as the popup chooses its page while it opens.
        quest.GuideQuestmoving = moving;
        Ui().isMissionSlotOpen = true;
        UiManager::Instance->OpenPopup(UICharInfo::Instance);
        player.Run(0.35);
        EXPECT_EQ(Info().currentTab, tab);
        EXPECT_EQ(Info().isCharProfileSetting, isProfile);
        EXPECT_EQ(Info().CharSettingObj->ActiveSelf(), isProfile);
        EXPECT_EQ(Info().ColleagueObj->ActiveInHierarchy(), isList);
        // The first call leaves an inner page where there is one, the second closes the popup. The
        // next round must start from a closed one, as an open popup would not read the new way.
        Info().OnTouchBack();
        Info().ManagerClosePopup();
        player.Run(0.35);
        ASSERT_FALSE(Info().IsOpen());
    }
    // The quest is a local of this test, so the pointer to it is cleared before it goes away.
    guide->targetQuestTb = nullptr;
}

TEST_F(UICharInfoTest, TheDetailsStepThroughTheOwnedCompanionsAndWrapAround) {
    constexpr int kHealer = 101003;
    Account().AddMercenary(kHealer, 1, true);
    // The mage keeps a card but is no longer owned, so the details can be opened on a companion
    // that stepping has to leave out.
    Account().GetMerInfo(kMage)->isGet = false;
    Tap("Colleague");
    const auto shows = [](int key) { return Info().targetMer && Info().targetMer->Key() == key; };

    // The owned ones are the archer and the healer. From one that is not owned, next is the second owned one.
    TapCell(CardOf(kMage));
    ASSERT_TRUE(shows(kMage));
    Info().OnClickNextColleagueDetail();
    EXPECT_TRUE(shows(kHealer));
    // The healer is the last of the two owned ones, so next goes round to the archer, and previous
    // from the archer goes round to the healer again.
    Info().OnClickNextColleagueDetail();
    EXPECT_TRUE(shows(kArcher));
    Info().OnClickPrevColleagueDetail();
    EXPECT_TRUE(shows(kHealer));
    // The table row has to move together with the record, and no pet may be left beside it, or the
    // page would mix two companions.
    EXPECT_EQ(Info().TargetColleagueTb->key, kHealer);
    EXPECT_FALSE(Info().targetPet);
}

TEST_F(UICharInfoTest, SwapsAndDetachesCompanionsOnTheField) {
    // The archer wears a ring, so the swap can show that a companion leaving the party gives its
    // gear back.
    Account().Mercenary->EquipList[2] = GrantMercenaryRing();
    Tap("Colleague");
    TapCell(CardOf(kArcher));
    Tap("ColleagueNextBtn");
    Tap("Join Party");
    EXPECT_TRUE(Account().IsEquipMer(kMage));
    EXPECT_EQ(Account().GetMerInfo(kArcher)->EquipList[2], 0);
    // The account and the actor on the field are separate: the swap is complete only when the
    // actor has the mage's key too.
    EXPECT_EQ(MercenaryControl::Instance->Stat->key, kMage);
    // The listener tells whether the actor takes part in the battle: it is set while somebody is
    // joined and gone after the leaving.
    EXPECT_TRUE(MercenaryControl::Instance->listener);
    EXPECT_FALSE(Info().AutoEquipBtn->IsGreyed());
    Tap("Leave Party");
    EXPECT_FALSE(Account().Mercenary);
    EXPECT_FALSE(MercenaryControl::Instance->listener);
    // Nobody is left to dress, and the page says so on its button too.
    EXPECT_TRUE(Info().AutoEquipBtn->IsGreyed());
    Tap("Detail/TitleBar/Close");
    Tap("Tabs/Tab0");
    // The hero can always be dressed, so the button follows the page on show and not the last
    // change of the party.
    EXPECT_FALSE(Info().AutoEquipBtn->IsGreyed());
    Tap("Tabs/Tab1");
    EXPECT_TRUE(Info().AutoEquipBtn->IsGreyed());

    Tap("Kinds/Tab1");
    TapCell(CardOf(kOtherPet));
    Tap("Join Party");
    EXPECT_EQ(PetControl::Instance->Stat->key, kOtherPet);
    EXPECT_FALSE(Info().AutoEquipBtn->IsGreyed());
    Tap("Detail/TitleBar/Close");
    // Joining the other pet must also clear the mark on the first one, or two pets would count as
    // joined.
    EXPECT_FALSE(Account().GetPetInfo(kPet)->isJoined);
}

// The second tap of a double tap on the join button finds the button turned to leaving: the companion still joins once.
TEST_F(UICharInfoTest, ADoubleTapOnJoinJoinsOnce) {
    Tap("Colleague");
    TapCell(CardOf(kArcher));
    Tap("ColleagueNextBtn");
    // Uses the plain tap with a tenth of a second after it, so that the second tap comes as a
    // double tap does. It must be ignored, while the same button works again after 0.3 seconds
    // more.
    player.Tap("Join Party");
    player.Run(0.1);
    player.Tap("Leave Party");
    EXPECT_TRUE(Account().IsEquipMer(kMage));
    player.Run(0.3);
    Tap("Leave Party");
    EXPECT_FALSE(Account().Mercenary);
}

TEST_F(UICharInfoTest, ACompanionAwayOnAnExpeditionNeitherJoinsNorLeaves) {
    const auto expedition = std::make_shared<DispatchInfo>();
    // The archer is in the party and away at once, so his button would make him leave. The mage
    // and the other pet are outside it, so theirs would make them join. All three have to be
    // refused.
    expedition->mercenaryList = {Account().GetMerInfo(kArcher), Account().GetMerInfo(kMage)};
    expedition->petList = {Account().GetPetInfo(kOtherPet)};
    Account().DispatchInfos.push_back(expedition);
    const std::vector<int> gear = Account().Mercenary->EquipList;

    for (const auto& [isPet, key] : {std::pair{false, kArcher}, {false, kMage}, {true, kOtherPet}}) {
        SCOPED_TRACE(key);
        if (isPet) {
            Info().SetColleagueDetailInfo(Account().GetPetInfo(key), true);
        } else {
            Info().SetColleagueDetailInfo(Account().GetMerInfo(key), true);
        }
        Info().OnClickEquipColleague();
        player.Run(0.1);
        EXPECT_TRUE(player.Sees(UiManager::GetText("Ui_Discover_Select_Party_Error")));
        EXPECT_TRUE(Account().IsEquipMer(kArcher));
        EXPECT_TRUE(Account().IsEquipPet(kPet));
        // Gear goes back when a companion leaves, so unchanged gear shows that the refusal came
        // before any part of the leaving.
        EXPECT_EQ(Account().Mercenary->EquipList, gear);
    }
}

TEST_F(UICharInfoTest, ACompanionLeavingOrJoiningMovesThePowerWithItsBanner) {
    // The power with the companion, read first, so that both the loss and the return can be
    // measured against it.
    const std::int64_t full = Hero().BeforeTeamPower();
    Tap("Colleague");
    TapCell(CardOf(kArcher));
    Tap("Leave Party");
    const std::int64_t alone = Hero().BeforeTeamPower();
    EXPECT_LT(alone, full);
    // The banner ends with the exact difference, marked as a loss, which ties the words on the
    // screen to the power worked out by the hero.
    EXPECT_THAT(Ui().TeamPowerTxt->Text(),
                ::testing::EndsWith("[FF0000]-" + Utility::PowerText(full - alone) + "▼[-]"));

    Tap("Join Party");
    // Joining again must bring back exactly the same power, with no effect of the companion lost
    // or counted twice.
    EXPECT_EQ(Hero().BeforeTeamPower(), full);
    EXPECT_THAT(Ui().TeamPowerTxt->Text(), ::testing::EndsWith("▲[-]"));
}

// Over the detail window the banner shows at the top edge, clear of the title and the buttons, which stay in reach.
TEST_F(UICharInfoTest, ThePowerBannerLeavesTheCompanionDetailsButtonsFree) {
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        Tap("Colleague");
        TapCell(CardOf(kArcher));
        // Leaving and joining again changes the power twice, which brings the banner out over the
        // open details.
        Tap("Leave Party");
        Tap("Join Party");
        ASSERT_TRUE(Ui().TeamPowerTxt->IsVisible());
        Shot(Format("companion_power_{0}x{1}", width, height));
        const Rect banner = UiElement::Of(Ui().TeamPowerObj)->WorldBox();
        for (const Ref<Node>& button :
             {Info().ColleagueLevelUpBtn->node, Info().ColleagueAwakeBtn, Info().ColleagueEqupTxt->node->Parent()}) {
            EXPECT_FALSE(banner.Overlaps(UiElement::Of(button)->WorldBox())) << button->Name() << " at " << width;
        }
        const Ref<Node> title = Info().node->Find("CompanionDetail/Detail/TitleBar/Title");
        ASSERT_TRUE(title);
        EXPECT_FALSE(banner.Overlaps(UiElement::Of(title)->WorldBox())) << "the title at " << width;
        EXPECT_TRUE(UiPlayer::CanTap("LevelUp"));
        // Closes the windows and gives the banner time to go, so that the next shape starts
        // without it.
        Ui().CloseAllPopup();
        player.Run(3);
    }
    // Back over the battle it shows in its own place.
    Ui().TeamPowerUIRenewal(Hero().BeforeTeamPower());
    player.Run(0.6);
    // The place over the details was a loan: the next banner must start from its home and not from
    // the top edge.
    EXPECT_EQ(Ui().TeamPowerObj->LocalPosition(), Ui().teamPowerHome);
}

TEST_F(UICharInfoTest, AnImmortalCardShowsItsStonesWithTheStonesIconAndNoDot) {
    constexpr int kImmortal = 109005;
    Account().AddMercenary(kImmortal, 1, true);
    Account().AddMaterial(Tables::Material::Get(Companion::kAwakeStoneKey), 2);
    Tap("Colleague");
    const Ref<ColleagueSlot> card = CardOf(kImmortal);
    ASSERT_TRUE(card);
    // The stones for the first awakening. A step without a cost would show no stones, and the
    // checks of the icon would not apply.
    const int need = CostumeRevealGate::AwakeStone(kImmortal, 1);
    ASSERT_GT(need, 0);
    EXPECT_TRUE(card->StoneIcon->node->ActiveInHierarchy());
    EXPECT_EQ(card->StoneIcon->SpriteName(), Tables::Material::Get(Companion::kAwakeStoneKey)->MaterialIcon);
    EXPECT_EQ(card->StoneTxt->PlainText(), Format("2/{0}", need));
    EXPECT_THAT(card->PieceTxt->PlainText(), ::testing::Not(::testing::HasSubstr("●")));
    // Read from the left: the pieces, the stone's icon, the stones. No one of them may reach into
    // the next.
    EXPECT_LE(card->PieceTxt->WorldBox().Max().x, card->StoneIcon->WorldBox().Min().x);
    EXPECT_LE(card->StoneIcon->WorldBox().Max().x, card->StoneTxt->WorldBox().Min().x);

    // An ordinary companion's gauge keeps its whole width for the pieces.
    const Ref<ColleagueSlot> archer = CardOf(kArcher);
    EXPECT_FALSE(archer->StoneIcon->node->ActiveInHierarchy());
    EXPECT_FALSE(archer->StoneTxt->node->ActiveInHierarchy());
    EXPECT_GT(archer->PieceTxt->WorldBox().Max().x, card->StoneIcon->WorldBox().Min().x - 1);
    // Scrolls to the card for the picture. The checks above do not need it in sight.
    card->node->GetInParents<ScrollView>()->Reveal(card->node);
    player.Run(0.1);
    Shot("character_immortal_card");
}

TEST_F(UICharInfoTest, AnOpenListShowsTheImmortalsAsTheRemoteSwitchRevealsThem) {
    constexpr int kImmortalMercenary = 109005;
    constexpr int kImmortalPet = 209006;
    // A card that is not revealed is still made and merely inactive, so it can be found and its
    // state read.
    ImmortalGate::Apply(Json::Parse(R"({"partyReveal": false})").value());
    Tap("Colleague");
    ASSERT_TRUE(CardOf(kImmortalMercenary));
    EXPECT_FALSE(CardOf(kImmortalMercenary)->node->ActiveSelf());

    // The switch arrives while the list is open, and the card has to appear without the list being
    // opened again.
    ImmortalGate::Apply(Json::Parse(R"({"partyReveal": true})").value());
    EXPECT_TRUE(CardOf(kImmortalMercenary)->node->ActiveSelf());
    Info().OnClickPetTab(false);
    player.Run(0.35);
    EXPECT_TRUE(CardOf(kImmortalPet)->node->ActiveSelf());
    // On the pets' tab a revealed mercenary stays hidden: a card shows when it is revealed and of
    // the kind on show.
    EXPECT_FALSE(CardOf(kImmortalMercenary)->node->ActiveSelf());

    // Taken back, the one not owned goes from the list that is open, and the other kind's cards stay away.
    ImmortalGate::Apply(Json::Parse(R"({"partyReveal": false})").value());
    EXPECT_FALSE(CardOf(kImmortalPet)->node->ActiveSelf());
    EXPECT_FALSE(CardOf(kImmortalMercenary)->node->ActiveSelf());
    EXPECT_TRUE(CardOf(kOtherPet)->node->ActiveSelf());
}

TEST_F(UICharInfoTest, TheDetailsOfAnImmortalShowTheStepsPiecesAndStonesApart) {
    constexpr int kImmortal = 109005;
    Account().AddMercenary(kImmortal, 1, true);
    Account().AddMaterial(Tables::Material::Get(Companion::kAwakeStoneKey), 2);
    const std::shared_ptr<MercenaryInfo> immortal = Account().GetMerInfo(kImmortal);
    // Two awakenings done, one piece and two stones held, so the pieces read 1/3 and the stones
    // 2/3 for the third step.
    immortal->AwakenCount = 2;
    immortal->PieceCount = 1;
    Tap("Colleague");
    Info().SetColleagueDetailInfo(immortal);
    player.Run(0.3);
    // Its third step takes three pieces and three stones.
    EXPECT_EQ(Info().ColleagueAwakePieceValueTxt->PlainText(), "1/3");
    EXPECT_TRUE(Info().ColleagueAwakeStoneIcon->node->ActiveInHierarchy());
    EXPECT_EQ(Info().ColleagueAwakeStoneTxt->PlainText(), "2/3");
    Shot("character_immortal_details");

    // Fully awakened, it asks for nothing more.
    immortal->AwakenCount = 9;
    Info().SetColleagueDetailInfo(immortal, false);
    EXPECT_EQ(Info().ColleagueAwakePieceValueTxt->PlainText(), HudText::Filled("UI_PIECE_MAX_OWNED", 1));
    EXPECT_FALSE(Info().ColleagueAwakeStoneIcon->node->ActiveInHierarchy());
    EXPECT_FALSE(Info().ColleagueAwakeStoneTxt->node->ActiveInHierarchy());
}

/// The labels of the popup that show under the theme's smallest size, or that reach past the screen.
std::vector<std::string> SmallOrCutTexts(Ref<Node> popup) {
    std::vector<std::string> faults;
    // Goes through what is in sight, so a label scrolled away is not measured here. The companion
    // list test looks at its cards by itself for that reason.
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        const Ref<Label> label = sight.node->Get<Label>();
        if (!label || !sight.node->IsWithin(popup)) continue;
        const float shown = ShownFontSize(*label);
        if (shown < kSmallestShownFont) faults.push_back(Format("{0} at {1:0.0}", sight.text, shown));
        const Rect box = label->WorldBox();
        // A label reaching past the edge differs from its part on the screen. One label can give
        // two entries, one for its size and one for its place.
        if (UiScreen::Box().Intersection(box) != box) faults.push_back(sight.text + " off the screen");
    }
    return faults;
}

TEST_F(UICharInfoTest, TheCompanionListReadsAtFullSizeEveryWayWithEveryNameWhole) {
    // Adds every companion of the table without owning it, so that each name has a card and the
    // longest ones are among them.
    for (const Tables::Party& row : Tables::Party::data()) {
        if (row.Job == ToInt(PARTY_JOB::PET)) {
            Account().AddPet(row.key, 1, false);
        } else {
            Account().AddMercenary(row.key, 1, false);
        }
    }
    const auto look = [&](const std::string& picture) {
        Shot(picture);
        // The list and the main window are checked apart, since either could be pushed off the
        // screen by the other.
        const Rect box = Info().ColleagueObj->Get<Widget>()->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(box), box) << picture;
        const Rect main = Info().node->Find("Window")->Get<Widget>()->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(main), main) << picture;
        // Every card's name, including those scrolled out of sight.
        for (const Ref<ColleagueSlot>& card : Info().ColleagueListGrid->node->GetAllInChildren<ColleagueSlot>()) {
            if (!card->node->ActiveSelf()) continue;
            const Ref<Label> name = card->NameTxt;
            EXPECT_GE(ShownFontSize(*name), kSmallestShownFont) << picture << ": " << name->PlainText();
            EXPECT_FALSE(name->IsCut()) << picture << ": " << name->PlainText();
        }
        EXPECT_THAT(SmallOrCutTexts(Info().node), ::testing::IsEmpty()) << picture;
        // Upright the list takes the screen's height under the window. Its last row in sight is cut, which shows that
        // it scrolls, and the strip above the window stays for the power banner.
        if (UiScreen::IsPortrait()) {
            const float shown = UiElement::Of(Info().ColleagueListGrid->node->Parent()->Parent())->Size().y;
            const float row = ColleagueSlot::kCellSize.y;
            EXPECT_GT(shown, row * 1.5F) << picture;
            // What is left over after the whole rows. If a row were 100 high and 250 showed, half
            // a row would remain. Too little would look like an edge and too much like a whole
            // row, so at least 16 must be missing on either side.
            const float cut = std::fmod(shown, row);
            EXPECT_GT(cut, 16) << picture;
            EXPECT_LT(cut, row - 16) << picture;
            EXPECT_EQ(Info().node->Find("Window")->WorldScale().y, 1) << picture;
            EXPECT_GE(UiScreen::Box().Max().y - main.Max().y, 32) << picture;
        }
    };
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        const std::string language = korean ? "-ko" : "";
        Resize(1280, 720);
        // The popup stays open for the Korean round, so it is opened in the English one alone.
        if (!korean) Tap("Colleague");
        const Rect lying = Info().ColleagueObj->Get<Widget>()->WorldBox();
        look("allies-lying" + language);
        for (const auto& [width, height] : {std::pair{720, 1280}, {720, 1600}}) {
            Resize(width, height);
            player.Run(0.5);
            look(Format("allies-{0}{1}", height, language));
            Tap("Kinds/Tab1");
            look(Format("allies-pets-{0}{1}", height, language));
            // Back to the mercenaries, so that the next shape starts on the same kind.
            Tap("Kinds/Tab0");
        }
        Resize(1280, 720);
        player.Run(0.5);
        // Compared within the same language: the lying list must come back to exactly the box that
        // it had before the upright shapes.
        EXPECT_EQ(Info().ColleagueObj->Get<Widget>()->WorldBox(), lying);
    }
}

TEST_F(UICharInfoTest, UprightTheProfileChooserTakesTheRoomUnderTheWindowAtFullSize) {
    Account().collectionTitleList = {std::make_shared<CollectionData>(CollectionData{.tbKey = 2, .slotSate = 1})};
    Tap("Character");
    Tap("Profile");
    // The profile stays open while the screen changes height, so the chooser has to be laid out
    // anew and not just opened well.
    for (const int height : {1280, 1600}) {
        Resize(720, height);
        player.Run(0.5);
        for (const auto& [page, name] : {std::pair{"ProfilePage/Picture", "pictures"},
                                         {"Chooser/Tabs/Tab1", "borders"},
                                         {"ProfilePage/Title", "titles"}}) {
            Tap(page);
            const std::string picture = Format("chooser-{0}-{1}", name, height);
            Shot(picture);
            EXPECT_THAT(SmallOrCutTexts(Info().node), ::testing::IsEmpty()) << picture;
            const Rect chooser = Info().SetCharProfileObj->Get<Widget>()->WorldBox();
            EXPECT_EQ(UiScreen::Box().Intersection(chooser), chooser) << picture;
            // Neither window is shrunk to make room for the other.
            EXPECT_EQ(Info().node->Find("Window")->WorldScale().y, 1) << picture;
            EXPECT_EQ(Info().SetCharProfileObj->WorldScale().y, 1) << picture;
        }
        // The titles' list keeps to its window.
        const Rect titles = Info().CharTitleObj->Find("ListBack")->Get<Widget>()->WorldBox();
        EXPECT_EQ(Info().SetCharProfileObj->Get<Widget>()->WorldBox().Intersection(titles), titles);
        // The list must have at least one cell: an empty one would pass the checks of size and
        // place.
        EXPECT_TRUE(Info().CharTitleGrid->CellOf(0)) << height;
    }
}

TEST_F(UICharInfoTest, UprightTheStatHelpStacksItsColumnsWithNoGapAndLyingSetsThemSideBySide) {
    const Ref<ZrDetailStatRows> rows = Info().AddAbilityPanel->Get<ZrDetailStatRows>();
    // Opens the help, checks how its parts stand, and closes it again, so that it can be repeated
    // in the other language.
    const auto expectStacked = [&](const std::string& picture) {
        Tap("StatHeader");
        Shot(picture);
        const Rect first = rows->HelpLabel->WorldBox();
        const Rect second = rows->HelpLabel2->WorldBox();
        const Rect frame = rows->HelpLabel->node->Parent()->Get<Widget>()->WorldBox();
        // The second column starts just under the first one's last line, and the frame ends just under its own.
        EXPECT_NEAR(first.y - second.Max().y, 16, 12) << picture;
        // The first label is as high as its printed lines. A fixed height would leave a gap under
        // a short text, or cut a long one.
        EXPECT_NEAR(first.height, rows->HelpLabel->PrintedSize().y, 4) << picture;
        EXPECT_NEAR(second.y - frame.y, Theme::kMargin, 4) << picture;
        EXPECT_EQ(rows->HelpLabel->FinalFontSize(), rows->HelpLabel2->FinalFontSize()) << picture;
        EXPECT_FALSE(rows->HelpLabel->IsCut() || rows->HelpLabel2->IsCut()) << picture;
        EXPECT_EQ(UiScreen::Box().Intersection(frame), frame) << picture;
        Tap("Help/Frame/Left");
    };
    Resize(720, 1280);
    Tap("Character");
    Tap("Detailed Stats");
    expectStacked("help-upright");
    // The popup is open when the language changes, so the help has to be written and measured
    // again for the longer or shorter text.
    SpeakKorean();
    expectStacked("help-upright-ko");

    Resize(1280, 720);
    Tap("StatHeader");
    // Side by side the two columns rest on the same line, where upright the second lay wholly
    // beneath the first.
    EXPECT_NEAR(rows->HelpLabel->WorldBox().y, rows->HelpLabel2->WorldBox().y, 0.5);
}

TEST_F(UICharInfoTest, AHeroInTheTopGearShowsItsWholeStatsAtFullSizeOnTheCardTheProfileAndTheDetails) {
    // The top grades of the hero's gear, all held for their holding effects and the best worn: twelve-digit health,
    // and critical damage with decimals.
    for (const Tables::Item& row : Tables::Item::data()) {
        if (row.ItemGrade >= 8 && row.ItemType <= ToInt(ITEM_TYPE::NECKLACE)) UIInventory::Instance->AddItem(&row, 1);
    }
    Tap("Character");
    Tap("Auto Equip");
    // Makes sure that the gear really gives twelve digits. With a shorter number the texts would
    // fit easily and the size checks below would show nothing.
    ASSERT_GE(Info().HpValueTxt->PlainText().size(), std::string("100,000,000,000").size())
        << Info().HpValueTxt->PlainText() << " " << Info().CriDmgValueTxt->PlainText() << " "
        << Info().AtkValueTxt->PlainText();
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        player.Run(0.35);
        EXPECT_THAT(SmallOrCutTexts(Info().CharObj), ::testing::IsEmpty()) << width << " x " << height;
        Tap("Hero/Profile");
        EXPECT_THAT(SmallOrCutTexts(Info().CharSettingObj), ::testing::IsEmpty()) << width << " x " << height;
        // Closes the profile by its handler, so that the details button of the window is in reach
        // for the next step.
        Info().CloseCharProfileSetting();
        player.Run(0.35);
        Tap("Window/Details");
        EXPECT_THAT(SmallOrCutTexts(Info().AddAbilityPanel), ::testing::IsEmpty()) << width << " x " << height;
        Info().OnClickCloseAddAbility();
        player.Run(0.35);
    }
}

TEST_F(UICharInfoTest, FitsPortraitInKoreanAndCoversWhatIsNotOwned) {
    SpeakKorean();
    Resize(720, 1600);
    Tap("Character");
    Tap("Details");
    Shot("character_portrait_hero");
    // Calls the handler directly, so the step needs no Korean caption.
    Info().AddAbilityPanel->Get<ZrDetailStatRows>()->OnClickHelp();
    Shot("character_portrait_help");
    Tap("Help/Frame/Left");

    Info().OnClickBasePet();
    Shot("character_portrait");
    // A pet that is not owned. Its details must open without offering to join, and still show its
    // stats and not zeros.
    TapCell(CardOf(202001));
    EXPECT_FALSE(UiPlayer::CanTap("Join"));
    EXPECT_NE(Info().ColleagueStatValue.at(0)->PlainText(), "0");
    Shot("character_portrait_detail");
}

}  // namespace
}  // namespace vorlane
