/*
 * Drives the real battle scene by taps and back presses to check what each press closes. Layers()
 * lists the cases as data: how to reach a panel, and one button on it and one beneath it, whose
 * tappability shows which of them is up. One test walks that list; the others cover taps beside a
 * window, two presses in quick succession and the question of quitting. The cases share one scene
 * within a test, so CloseEverything clears it between them.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "game/app/services/UIAdvBuff.h"
#include "game/app/settings/UISetting.h"
#include "game/app/title/UISetNickName.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Application.h"
#include "support/BattleTest.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

constexpr int kSword = 10001;
constexpr int kArcher = 101001;
constexpr int kDiamond = 2;

/// The battle scene with a few things to look at: two swords in the bag, a mercenary and diamonds to summon with.
class BackKeyTest : public BareBattleTest {
public:
    BackKeyTest() {
        JoinCompanion(kArcher);
        EnterBattle();
        FinishSetUp();
        // Ids and amounts pair up by position: 2 swords and 1000 diamonds. The "x 2" targets in
        // Layers() depend on that count of swords.
        AsSetup([&] { GameManager::GetReward({kSword, kDiamond}, {2, 1000}, ""); });
        Session().SetGameSpeed(0);
        Ui().CloseAllPopup();
        Settle();
    }

    void Tap(std::string_view target) {
        player.Tap(target);
        // Half a second lets the opened or closed panel finish its fade before the next step looks
        // at the screen. A test that needs a press during the fade calls the player directly.
        player.Run(0.5);
    }
    void Back() {
        player.Back();
        player.Run(0.5);
    }
    void Wait(double seconds) { player.Run(seconds); }
    using ScreenTest::Open;
    using ScreenTest::PassGuide;

    /// Closes every popup as its close button would, the summons too, which closing all of them spares.
    void CloseEverything() {
        // The limit of eight keeps a popup that will not close from hanging the test. Each pass
        // closes the top-most popup and gives it time to leave before the next one is asked for.
        for (int tries = 0; Ui().TopPopup() && tries < 8; ++tries) {
            Ui().TopPopup()->ManagerClosePopup();
            player.Run(0.3);
        }
        Settle();
    }
};

/// A screen, the panel or dialog opened over it, and two things on the screen that each tell what is up: a
/// button of the top-most thing, and a button of what lies under it.
struct Layer {
    std::string name;
    // Takes the fixture as an argument because the list is static and is built without reference
    // to any one test object.
    std::function<void(BackKeyTest&)> open;
    std::string top;
    std::string under;
};

/// Opens the screen from the HUD and taps on through it.
std::function<void(BackKeyTest&)> Taps(std::vector<std::string> targets) {
    // Captures the targets by copy, since the returned function is kept in the list long after the
    // argument is gone.
    return [targets](BackKeyTest& test) {
        for (const std::string& target : targets) test.Tap(target);
    };
}

/// Past the guide, for a screen that one of its quests opens, as the summon, then as `open`.
std::function<void(BackKeyTest&)> PastTheGuide(std::function<void(BackKeyTest&)> open) {
    return [open](BackKeyTest& test) {
        BackKeyTest::PassGuide();
        open(test);
    };
}

/// Opens the popup as its menu button would, then taps on.
template <class Popup>
std::function<void(BackKeyTest&)> OpenThenTap(std::vector<std::string> targets) {
    return [targets](BackKeyTest& test) {
        // Instance is read when the step runs, not when the list is built, so the static list
        // holds on to no popup. That is why the popup is given as a type.
        test.Open(Popup::Instance);
        Taps(targets)(test);
    };
}

const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"bag details", Taps({"Equipment", "x 2"}), "InfoPanel/Selected/Close", "Bag/Window/TitleBar/Close"},
        {"bag selling", Taps({"Equipment", "AllSellBtn"}), "SellPanel/Window/TitleBar/Close",
         "Bag/Window/TitleBar/Close"},
        {"bag disassembling", Taps({"Equipment", "AlldisassemblyBtn"}), "SellPanel/Window/TitleBar/Close",
         "Bag/Window/TitleBar/Close"},
        {"bag help", Taps({"Equipment", "HelpTabOffImg"}), "EquipHelpPanel/Frame", "Bag/Window/TitleBar/Close"},
        {"detailed stats", Taps({"Hero", "Detailed Stats"}), "DetailStats/TitleBar/Close",
         "UICharInfo/Window/TitleBar/Close"},
        {"help of the detailed stats", Taps({"Hero", "Detailed Stats", "StatHeader"}), "UICharInfo/Help/Frame",
         "DetailStats/TitleBar/Close"},
        {"a worn item's details",
         Taps({"Equipment", "x 2", "Equip", "Bag/Window/TitleBar/Close", "Hero", "Stage/Slot0"}), "ItemInfo/Item/Close",
         "UICharInfo/Window/TitleBar/Close"},
        {"profile", Taps({"Hero", "Profile"}), "ProfilePage/Picture", "Detailed Stats"},
        {"profile pictures", Taps({"Hero", "Profile", "ProfilePage/Picture"}), "Chooser/TitleBar/Close",
         "ProfilePage/Picture"},
        {"profile titles", Taps({"Hero", "Profile", "Title"}), "Chooser/TitleBar/Close", "ProfilePage/Picture"},
        {"companion details", Taps({"Allies", "Tam the Poacher"}), "CompanionDetail/Detail/TitleBar/Close",
         "UICharInfo/Window/TitleBar/Close"},
        {"skill details", Taps({"Skills", "Grid/1010101"}), "Panel-SkillInfo/SkillDescBG/TitleBar/Close",
         "List/TitleBar/Close"},
        {"skill elements", Taps({"Skills", "Properties"}), "PropertyPanel/Window/TitleBar/Close",
         "List/TitleBar/Close"},
        {"summon rates", PastTheGuide(Taps({"Summon", "Level/Rates"})), "RatesView/Centre/Window/TitleBar/Close",
         "Level/Rates"},
        {"a summoned card", PastTheGuide([](BackKeyTest& test) {
             Taps({"Summon", "Skip FX OFF", "Pulls/Pull10"})(test);
             // The pulled cards need longer to appear than the half second that Tap waits.
             test.Wait(4);
             test.Tap("Card1/Item");
         }),
         "Panel-ItemInfo/ItemInfo/Close", "Result/Close"},
        {"a monster on the world map", Taps({"Map", "2. Greenhollow Meadow 2", "Unfolded/Cells/View/Grid/Cell"}),
         "MonsterInfo/Close", "TopMenu/BackBtn"},
        {"the box of a reward, over the boss challenge", OpenThenTap<UIBoss>({"Floor1/Rewards/Reward"}),
         "ItemInfoDesc/Box/Head/Name", "TopMenu/BackBtn"},
        {"dungeon floors", OpenThenTap<UIDungeon>({"Cards/Dungeon1"}), "Details/Enter", "Cards/Dungeon1"},
        {"account withdrawal", OpenThenTap<UISetting>({"Account", "Delete Account"}), "Withdrawal/Box/No",
         "UISetting/Window/TitleBar/Close"},
        {"signing out", OpenThenTap<UISetting>({"Account", "Sign Out"}), "UIChoicePopup/Window/LeftBtn",
         "UISetting/Window/TitleBar/Close"},
        {"a question, over a popup that opened while it waited",
         [](BackKeyTest& test) {
             // The question is asked first and the bag opens after it, yet the question must stay
             // on top: back has to answer it and leave the bag open, whatever the order of
             // opening.
             OpenThenTap<UISetting>({"Account", "Sign Out"})(test);
             test.Open(UIInventory::Instance);
         },
         "UIChoicePopup/Window/LeftBtn", "Bag/Window/TitleBar/Close"},
    };
    return layers;
}

TEST_F(BackKeyTest, BackClosesOnlyTheTopMostPanelOrDialog) {
    for (const Layer& layer : Layers()) {
        SCOPED_TRACE(layer.name);
        // Needed before each case, as the back press of the previous one closes only the panel and
        // leaves its screen open.
        CloseEverything();
        layer.open(*this);
        // If the panel never opened, the check after the press that it is gone would pass for no
        // reason, so the test stops here.
        ASSERT_TRUE(player.CanTap(layer.top));

        Back();
        EXPECT_FALSE(player.CanTap(layer.top));
        // The button beneath can be tapped again only if the press closed one thing and not the
        // screen with it.
        EXPECT_TRUE(player.CanTap(layer.under));
    }
    // Over the whole list, no press may have gone through to quitting.
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(BackKeyTest, ATapBesideAWindowClosesItAndAQuestionOrAFormWaits) {
    // The screen's top left corner, which no window reaches.
    constexpr Vec2 kBeside{2, 2};
    const std::vector<Ref<UIPopup>> windows = {
        UIUpgrade::Instance,  UIInventory::Instance, UIAdvBuff::Instance,    UISkill::Instance,
        UICharInfo::Instance, UIDispatch::Instance,  UIRestReward::Instance, UIQuicklyBattleReward::Instance,
        UISetting::Instance};
    for (const Ref<UIPopup>& window : windows) {
        SCOPED_TRACE(window->node->Name());
        CloseEverything();
        Open(window);
        Wait(0.5);
        // Tapped by position, not by name, since the point belongs to no button. Each window has
        // half a second to open before the tap and as long to close after it.
        player.TapAt(kBeside);
        Wait(0.5);
        EXPECT_FALSE(window->IsOpen());
    }

    CloseEverything();
    OpenThenTap<UISetting>({"Account", "Sign Out"})(*this);
    player.TapAt(kBeside);
    Wait(0.5);
    // Both must stay: the tap may neither answer the question nor pass through it and close the
    // settings underneath.
    EXPECT_TRUE(UIChoicePopup::Instance->IsOpen());
    EXPECT_TRUE(UISetting::Instance->IsOpen());

    // A form keeps what was typed in it.
    CloseEverything();
    Open(UISetNickName::Instance);
    Wait(0.5);
    // The value is set directly on the input, so that the check below can tell a form left alone
    // from one that was closed and opened afresh.
    UISetNickName::Instance->setNickNameInput->SetValue("Rowan");
    player.TapAt(kBeside);
    Wait(0.5);
    EXPECT_TRUE(UISetNickName::Instance->IsOpen());
    EXPECT_EQ(UISetNickName::Instance->setNickNameInput->Value(), "Rowan");
}

TEST_F(BackKeyTest, ASecondPressWhilePanelFadesClosesWhatLiesUnder) {
    Tap("Equipment");
    Tap("AllSellBtn");
    // No frames run between the two presses, so the selling panel is still fading when the second
    // arrives. The first press closes that panel and the second must reach the bag; were it spent
    // on the fading panel, the bag would remain in PopupList.
    player.Back();
    player.Back();
    player.Run(0.5);
    EXPECT_THAT(Ui().PopupList, ::testing::IsEmpty());
}

TEST_F(BackKeyTest, TheQuestionOfQuittingAnswersBackWithNo) {
    // With no popup open, back raises the question of quitting instead of closing something.
    Back();
    ASSERT_TRUE(player.CanTap("UIChoicePopup/Window/LeftBtn"));
    // The second press dismisses the question without quitting.
    Back();
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_FALSE(UIChoicePopup::Instance->IsOpen());

    // Asks afresh after the refusal. The left button is the one that confirms, and only that tap
    // may set the quit request.
    Back();
    Tap("UIChoicePopup/Window/LeftBtn");
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace vorlane
