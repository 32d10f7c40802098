#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// A new player's battle with every window's gate open.
class ToastLanesTest : public BareBattleTest {
protected:
    ToastLanesTest() : ToastLanesTest(SystemLanguage::English) {}
    explicit ToastLanesTest(SystemLanguage language) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        Utility::langForNotice = Utility::GetLangForNotice();
        EnterBattle();
        FinishSetUp();
        PassGuide();
        Settle();
    }

    static UISystem& System() { return *UISystem::Instance; }

    /// Closes every window, the summons too, which closing all leaves open.
    static void CloseAll() {
        Ui().CloseAllPopup();
        Settle();
        for (const Ref<UIPopup>& popup : std::vector(Ui().PopupList)) Ui().ClosePopup(popup);
        Settle();
    }

    /// Raises a toast over what is open and checks that it hides none of its title bars, buttons and words.
    static void ExpectAToastClearOfWhatIsOpen(const std::string& what, const std::string& message) {
        System().SetMsg(message);
        RunFrames(2);
        Shot(Concat("toast-over-", what));
        const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
        ASSERT_TRUE(toast->IsVisible()) << what;
        const Rect box = toast->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(box), box) << what;
        for (const Rect& read : ToastPlace::ReadOnScreen()) {
            EXPECT_FALSE(read.Overlaps(box))
                << what << ": the toast at " << box.x << "," << box.y << " " << box.width << "x" << box.height
                << " hides " << read.x << "," << read.y << " " << read.width << "x" << read.height;
        }
    }
};

// Over the open menu and over each window, as it opens, in both orientations and on a taller screen, the lane that
// the toast takes leaves every title bar, button and word in sight.
TEST_F(ToastLanesTest, TheLaneOverTheMenuAndEachWindowHidesNothingOfIt) {
    const std::string message = "Not enough materials to craft this.";
    int windows = 0;
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        CloseAll();
        Ui().OnClickMenuPop();
        RunSeconds(0.5);
        ExpectAToastClearOfWhatIsOpen(Concat("menu-", width, "x", height), message);
        Ui().OnClickMenuClose();
        for (const Ref<UIPopup>& window : Windows::All()) {
            Open(window);
            // The shops wait for their goods from the server, which no test battle has.
            if (!window->IsOpen()) continue;
            ++windows;
            RunSeconds(0.3);
            ExpectAToastClearOfWhatIsOpen(Concat(window->ClassName(), "-", width, "x", height), message);
            CloseAll();
        }
    }
    EXPECT_GE(windows, 3 * 55);
}

// A lane that a window names has a row in the table of the orientation that it is named for.
TEST_F(ToastLanesTest, EveryLaneThatAWindowNamesLiesInItsOrientationsTable) {
    for (const Ref<UIPopup>& window : Windows::All()) {
        const WindowTraits* traits = Windows::TraitsOf(window);
        if (!traits || !traits->toastLanes) continue;
        EXPECT_TRUE(Lanes::Find(traits->toastLanes->wide, false)) << window->ClassName();
        EXPECT_TRUE(Lanes::Find(traits->toastLanes->tall, true)) << window->ClassName();
    }
}

// A toast wider than its lane takes more lines, and stays within the lane's width; over the bare battle again it takes
// its own width back.
TEST_F(ToastLanesTest, AToastWiderThanItsLaneTakesMoreLines) {
    const std::string message = "The network is slow. Please try again in a moment, or check the connection.";
    System().SetMsg(message);
    RunFrames(2);
    const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
    const float ownWidth = toast->WorldBox().width;
    const int ownLines = System().MsgTxt->LineCount();
    ASSERT_LE(ownWidth, Lanes::Of(Lane::Toast).width);

    const Ref<UIPopup> window = Windows::Find("UICharInfo");
    Open(window);
    ASSERT_EQ(ToastPlace::LaneOver(), Lane::ToastCorner);
    ExpectAToastClearOfWhatIsOpen("a-long-one", message);
    EXPECT_LE(toast->WorldBox().width, Lanes::Of(Lane::ToastCorner).width);
    EXPECT_GT(System().MsgTxt->LineCount(), ownLines);

    Ui().CloseAllPopup();
    Settle();
    System().SetMsg(message);
    RunFrames(2);
    EXPECT_EQ(toast->WorldBox().width, ownWidth);
    EXPECT_EQ(System().MsgTxt->LineCount(), ownLines);
}

// Over a window the toast keeps off what the window comes to show under it after it was placed: the dungeon's floors,
// turned to from its lobby, bring their entry to the corner where the toast lay, and the toast moves off it.
TEST_F(ToastLanesTest, AToastMovesOffWhatTheWindowComesToShowUnderIt) {
    const Ref<UIPopup> window = Windows::Find("UIDungeon");
    Open(window);
    RunSeconds(0.5);
    System().SetMsg("Endless Gallery: complete guide mission 159 to unlock.");
    RunFrames(2);
    const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
    const Rect before = toast->WorldBox();
    player.Tap("Dungeon1");
    RunSeconds(0.6);
    const Ref<Node> enter = window->node->Find("Info/Panes/Details/Enter");
    ASSERT_TRUE(enter && enter->ActiveInHierarchy());
    const Rect box = toast->WorldBox();
    ASSERT_TRUE(toast->IsVisible());
    EXPECT_FALSE(box.Overlaps(UiElement::Of(enter)->WorldBox()))
        << "the toast, at " << before.x << "," << before.y << " in the lobby, lies on the entry at " << box.x << ","
        << box.y;
    for (const Rect& read : ToastPlace::ReadOnScreen()) EXPECT_FALSE(read.Overlaps(box));
}

// A toast shown lying takes its place and its width for the upright screen as soon as the screen turns: where a toast
// raised upright lies, and hiding nothing.
TEST_F(ToastLanesTest, AToastTakesThePlaceAndWidthOfTheNewShapeAsTheScreenTurns) {
    const std::string message = "Endless Gallery: complete guide mission 159 to unlock.";
    const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
    for (const char* name : {"UIDungeon", "UICharInfo"}) {
        Resize(1280, 720);
        CloseAll();
        Open(Windows::Find(name));
        RunSeconds(0.5);
        System().SetMsg(message);
        RunFrames(2);
        Resize(720, 1280);
        RunFrames(1);
        const Rect turned = toast->WorldBox();
        System().SetMsg(message);
        RunFrames(2);
        const Rect raised = toast->WorldBox();
        EXPECT_EQ(turned, raised) << name;
        for (const Rect& read : ToastPlace::ReadOnScreen()) EXPECT_FALSE(read.Overlaps(turned)) << name;
    }
    Resize(1280, 720);
}

// A toast that faded out rests until the next is raised; one raised after a long rest, upright, over a window that
// opened meanwhile, takes the lane over it, moves off what the window comes to show under it, and goes where a window
// opened over it would be hidden, as one raised at once does.
TEST_F(ToastLanesTest, AToastRaisedAfterALongRestPlacesAndKeepsClearAsOneRaisedAtOnce) {
    const std::string message = "Endless Gallery: complete guide mission 159 to unlock.";
    const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
    System().SetMsg(message);
    RunFrames(2);
    RunSeconds(90);
    ASSERT_FALSE(toast->IsVisible());
    Resize(720, 1280);
    const Ref<UIPopup> window = Windows::Find("UIDungeon");
    Open(window);
    RunSeconds(0.5);
    System().SetMsg(message);
    RunFrames(2);
    ASSERT_TRUE(toast->IsVisible());
    const Rect raised = toast->WorldBox();
    System().SetMsg(message);
    RunFrames(2);
    EXPECT_EQ(toast->WorldBox(), raised);
    EXPECT_NE(ToastPlace::LaneOver(), Lane::Toast);
    player.Tap("Dungeon1");
    RunSeconds(0.6);
    const Ref<Node> enter = window->node->Find("Info/Panes/Details/Enter");
    ASSERT_TRUE(enter && enter->ActiveInHierarchy());
    ASSERT_TRUE(toast->IsVisible());
    EXPECT_FALSE(toast->WorldBox().Overlaps(UiElement::Of(enter)->WorldBox()));
    for (const Rect& read : ToastPlace::ReadOnScreen()) EXPECT_FALSE(read.Overlaps(toast->WorldBox()));
    Resize(1280, 720);
}

/// A new player's battle, whose dungeons but the first lie under their locks.
class ToastOverLocksTest : public BareBattleTest {
protected:
    ToastOverLocksTest() {
        EnterBattle();
        FinishSetUp();
        Settle();
    }
};

// Upright, a lock's toast over the dungeon lobby keeps its lane's width and a line or two, over the locked cards'
// pictures: a lock's cover holds no words, and the card under it is read by its own, as an open card is.
TEST_F(ToastOverLocksTest, ALocksToastOverTheLockedCardsKeepsItsLinesUpright) {
    const std::string message = "Endless Gallery: complete guide mission 159 to unlock.";
    const Ref<UIPopup> window = Windows::Find("UIDungeon");
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        Open(window);
        RunSeconds(0.5);
        ASSERT_TRUE(window->node->FindDeep("Dungeon4")->Find("Lock")->ActiveInHierarchy());
        UISystem::Instance->SetMsg(message);
        RunFrames(2);
        Shot(Concat("lock-toast-over-dungeons-", width, "x", height));
        const Ref<UiElement> toast = UiElement::Of(UISystem::Instance->SysmsgBGObj);
        const Rect box = toast->WorldBox();
        ASSERT_TRUE(toast->IsVisible());
        EXPECT_EQ(UiScreen::Box().Intersection(box), box);
        EXPECT_LE(UISystem::Instance->MsgTxt->LineCount(), 2) << width << "x" << height;
        for (const Rect& read : ToastPlace::ReadOnScreen()) EXPECT_FALSE(read.Overlaps(box)) << width << "x" << height;
        Ui().CloseAllPopup();
        Settle();
    }
    Resize(1280, 720);
}

/// The same battle in one of the sixteen languages, whose windows' words and toasts' lines differ in length.
class ToastLanesInEveryLanguageTest : public ToastLanesTest, public ::testing::WithParamInterface<SystemLanguage> {
protected:
    ToastLanesInEveryLanguageTest() : ToastLanesTest(GetParam()) {}

    /// The locks' texts, which the windows' tabs and buttons raise as toasts, in the language shown: the one that takes
    /// the most lines over the bare battle, the widest of those, and the shortest.
    static std::vector<std::string> LongAndShortToasts() {
        std::vector<std::string> texts;
        for (const Tables::Manager& row : Tables::Manager::data()) {
            if (const std::string text = UiManager::GetText(row.LockText); !row.LockText.empty() && !text.empty()) {
                texts.push_back(text);
            }
        }
        if (texts.empty()) return texts;
        const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
        std::string longest;
        std::string shortest;
        Vec2 most;
        float least = 0;
        for (const std::string& text : texts) {
            System().SetMsg(text);
            RunFrames(1);
            const Vec2 size = toast->WorldBox().Size();
            if (size.y > most.y || (size.y == most.y && size.x > most.x)) {
                most = size;
                longest = text;
            }
            if (shortest.empty() || size.x * size.y < least) {
                least = size.x * size.y;
                shortest = text;
            }
        }
        return {longest, shortest};
    }

    /// What the open windows show to be read, and the banners that are out over them.
    static std::vector<Rect> WhatIsReadAndTheBanners() {
        std::vector<Rect> read = ToastPlace::ReadOnScreen();
        for (const Ref<Node>& banner : {Ui().GuideQuestInfoObj, Ui().GuideQuestCompleteObj, Ui().TeamPowerObj}) {
            const Ref<UiElement> shown = banner ? UiElement::Of(banner) : nullptr;
            if (shown && shown->IsVisible()) read.push_back(shown->WorldBox());
        }
        return read;
    }
};

// Over each window, as it opens, lying, upright and on a squarer upright screen, the locks' toasts at their longest and
// at their shortest hide none of its title bars, buttons and words, nor a banner that is out, in every language.
TEST_P(ToastLanesInEveryLanguageTest, ALongToastOverEachWindowHidesNothingOfIt) {
    const std::vector<std::string> texts = LongAndShortToasts();
    ASSERT_EQ(texts.size(), 2U);
    std::vector<std::string> faults;
    int windows = 0;
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {768, 1024}}) {
        const std::string shape = Concat(width, "x", height);
        Resize(width, height);
        CloseAll();
        const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
        for (const Ref<UIPopup>& window : Windows::All()) {
            Open(window);
            if (!window->IsOpen()) continue;
            ++windows;
            RunSeconds(0.3);
            for (const std::string& text : texts) {
                System().SetMsg(text);
                RunFrames(2);
                const Rect box = toast->WorldBox();
                const std::string what = Concat(window->ClassName(), " ", shape, " \"", text, "\"");
                if (!toast->IsVisible()) faults.push_back(Concat(what, ": not shown"));
                if (UiScreen::Box().Intersection(box) != box) faults.push_back(Concat(what, ": leaves the screen"));
                const std::vector<Rect> read = WhatIsReadAndTheBanners();
                for (const Rect& shown : read) {
                    if (!shown.Overlaps(box)) continue;
                    faults.push_back(Concat(what, " at ", box.x, ",", box.y, " ", box.width, "x", box.height, " hides ",
                                            shown.x, ",", shown.y, " ", shown.width, "x", shown.height));
                }
            }
            Shot(Concat("long-toast-over-", window->ClassName(), "-", shape));
            CloseAll();
        }
    }
    EXPECT_GE(windows, 3 * 55);
    std::string listed;
    for (const std::string& fault : faults) listed += Concat("\n  ", fault);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed;
}

INSTANTIATE_TEST_SUITE_P(Languages, ToastLanesInEveryLanguageTest, ::testing::ValuesIn(kGameLanguages),
                         [](const auto& info) { return std::string(kLanguageCodes[info.index]); });

}  // namespace
}  // namespace vorlane
