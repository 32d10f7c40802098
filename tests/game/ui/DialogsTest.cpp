/*
 * Drives the game's shared dialogs, toasts, item box and reward popups as a player would, by
 * tapping captions, typing and letting time pass, and checks what is then shown, where it lies and
 * which callbacks ran. The popups are reached through static instances, so several tests open the
 * same object again to prove that nothing of its last use is left: rows, alignment, button layout
 * or callback. The usual order is to set or open, let frames or seconds pass, and only then read
 * texts and boxes. Boxes are in world units around the screen's centre with y growing upwards, so
 * a screen 720 wide ends at x = 360.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemMsg.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using ::testing::IsEmpty;

// The accessors look the instance up at each call and dereference it, so the popups must already
// exist when a test body first uses them. Returning references lets callbacks reach a popup
// without capturing it.
class DialogsTest : public UiTest {
protected:
    static UISystem& System() { return *UISystem::Instance; }
    static UIChoicePopup& Choice() { return *UIChoicePopup::Instance; }
    static UIItemResultPopup& Result() { return *UIItemResultPopup::Instance; }

    // Settles before opening as well as after, so that a dialog closed by the step before has
    // finished before the same object is opened again. Passing nullptr for the actions gives a
    // plain opening, which many tests use just to see what it resets.
    static void Ask(UIChoicePopup::Action yes, UIChoicePopup::Action no = nullptr) {
        Settle();
        System().OpenChoicePopup("Open boxes", "How many would you like to open?", std::move(yes), std::move(no));
        Settle();
    }
};

TEST_F(DialogsTest, TheChoiceRunsOneActionAndTheBackKeyMeansNo) {
    std::string answers;
    // Both actions append to one string, so it records which ran, how often and in what order.
    const auto ask = [&] { Ask([&] { answers += "y"; }, [&] { answers += "n"; }); };
    ask();
    Shot("choice");
    player.Tap("Yes");
    ask();
    // With the key blocked, going back leaves the dialog open and runs no action. The following
    // ask() opens it again without clearing the flag by hand, and the next OnTouchBack() answers
    // no, so opening must also reset the block.
    Choice().BlockBackKey = true;
    Choice().OnTouchBack();
    EXPECT_TRUE(Choice().IsOpen());
    ask();
    Choice().OnTouchBack();
    // One "y" from the tap and one "n" from the last back key. A blocked key that still answered,
    // or a reopening that answered for the dialog it replaced, would add a letter.
    EXPECT_EQ(answers, "yn");
    EXPECT_THAT(Ui().PopupList, IsEmpty());
}

TEST_F(DialogsTest, AnActionMayReplaceItself) {
    std::string seen;
    // The closure owns its text, and at 100 characters the string is too long for the usual
    // in-place storage and lives on the heap. SetAction(nullptr) replaces the action while it is
    // running, so the popup has to keep the running closure alive until it returns; otherwise the
    // next line would read a destroyed capture.
    Ask([&seen, text = std::string(100, 'x')] {
        Choice().SetAction(nullptr);
        seen = text;
    });
    player.Tap("Yes");
    EXPECT_EQ(seen, std::string(100, 'x'));
}

TEST_F(DialogsTest, AnActionMayAskTheNextQuestionInTheSameDialog) {
    std::string answers;
    // The next question is opened from inside the first one's action, on the same object. The
    // closing that belongs to the first press must therefore not close the second question or drop
    // its new action, or the dialog would be shut at the check below.
    Ask([&] {
        answers += "y";
        System().OpenChoicePopup("Are you sure?", "The boxes are gone once opened.", [&] { answers += "sure"; });
    });
    player.Tap("Yes");
    Settle();
    ASSERT_TRUE(Choice().IsOpen());
    EXPECT_EQ(Choice().CategoryTxt->Text(), "Are you sure?");
    player.Tap("Yes");
    Settle();
    // The first action ran once and the second once. Running the old action again on the second
    // press would give "yy" in place of "ysure".
    EXPECT_EQ(answers, "ysure");
    EXPECT_THAT(Ui().PopupList, IsEmpty());
}

TEST_F(DialogsTest, TheExtraRowsAreReadByTheActionAndLastOneShowing) {
    // Finds the button by name at each call, below the dialog's window, so the answer reflects the
    // row as it is at that moment.
    const auto isUsable = [](const char* name) {
        return Choice().node->Find("Window")->Find<Button>(name)->IsInteractable();
    };
    std::vector<int> heard;
    Ask(nullptr);
    // The row runs from 1 up to the given maximum of 5 and starts at 1, which is why minus is
    // disabled at once while plus is not.
    Choice().SetQuantityRow(5, {-170, -60, 0}, {-30, -60, 0}, {110, -60, 0}, {220, -60, 0}, 84, 44, 28, 30, 45,
                            [&](int quantity) { heard.push_back(quantity); });
    EXPECT_FALSE(isUsable("QtyMinus"));
    player.Tap("QtyPlus");
    Shot("choice-quantity");
    player.Tap("MAX");
    EXPECT_TRUE(player.Sees("5 / 5"));
    EXPECT_FALSE(isUsable("QtyPlus"));
    // The callback hears the starting 1 as soon as the row is set, then 2 from plus and 5 from
    // MAX. A caller can thus fill in its price or total from the callback alone, without a
    // separate first update.
    EXPECT_EQ(heard, (std::vector{1, 2, 5}));

    // A plain opening takes the quantity row away and puts the count back from 5 to 1, so a later
    // reader of CurrentQty doesn't get the last dialog's choice.
    Ask(nullptr);
    EXPECT_EQ(Choice().CurrentQty, 1);
    EXPECT_FALSE(player.Sees("MAX"));
    Choice().SetInputRow("Coupon code");
    player.Tap("PopupInputRow");
    // The spaces around the word are typed on purpose: the text handed to the caller is trimmed at
    // both ends.
    player.Type("  GIFT ");
    Shot("choice-input");
    EXPECT_EQ(Choice().CurrentInputText(), "GIFT");

    Ask(nullptr);
    EXPECT_EQ(Choice().CurrentInputText(), "");
    // Noted while both buttons show, because the single-button layout set below may move the left
    // one. The last check of the test holds the next opening to this position.
    const Vec3 leftAt = Choice().LeftBtnTxt->node->Parent()->LocalPosition();
    Choice().SetCheckRow("Don't show again");
    Choice().SetOneButton(true);
    player.Tap("PopupCheckRow");
    Shot("choice-check");
    EXPECT_TRUE(Choice().CheckRowChecked());
    EXPECT_FALSE(player.Sees("No"));

    Ask(nullptr);
    EXPECT_FALSE(Choice().CheckRowChecked());
    EXPECT_TRUE(player.Sees("No"));
    EXPECT_EQ(Choice().LeftBtnTxt->node->Parent()->LocalPosition(), leftAt);
}

TEST_F(DialogsTest, TwoColumnsShrinkToFitAndTheNextTextIsAsDesigned) {
    Ask(nullptr);
    const Rect designed = Choice().DescTxt->WorldBox();
    // Fills both columns with the same number of lines: the first comes from the initial text, and
    // the loop adds lines - 1 more. The font size is read back after the layout has chosen it.
    const auto show = [](int lines) {
        std::string column = "Level 12";
        for (int i = 1; i < lines; ++i) column += "\nStage 3-4";
        Choice().SetDescTwoColumn("Two saves differ", column, column, "Keep this one?", 17, 240, 560, {0, 170},
                                  {-140, 140}, {140, 140}, {0, -60});
        return Choice().DescTxt->FontSize();
    };
    // Three lines fit the area at the requested size of 17, so nothing shrinks. Thirty lines do
    // not, and the size comes down to 12.
    EXPECT_EQ(show(3), 17);
    Shot("choice-columns");
    EXPECT_EQ(show(30), 12);

    // The two-column form changes the description's place and size, so a plain opening has to
    // restore the box measured at the start of the test.
    Ask(nullptr);
    EXPECT_EQ(Choice().DescTxt->WorldBox(), designed);
    EXPECT_TRUE(player.Sees("Open boxes"));
}

TEST_F(DialogsTest, ACaptionStaysOnOneLineWhileItCanAndOnlyALongerOneWraps) {
    struct Case {
        std::string caption;
        bool oneLine;
    };
    const std::vector<Case> cases = {
        {"Yes", true},
        {"Keep this device's data", true},
        {"Continue with this device", true},
        {"서버 데이터로 복원", true},
        {"Keep this device's data and overwrite the cloud", false},
    };
    for (const Case& item : cases) {
        Settle();
        // The last two arguments are the button captions, left then right. The case under test
        // goes on the right button, while the left keeps a short one to compare with.
        System().OpenChoicePopup("Saves", "Choose one.", nullptr, nullptr, "Use cloud data", item.caption);
        Settle();
        const Ref<Label> caption = Choice().RightBtnTxt;
        // Comparing two booleans checks both directions: a caption marked true must not wrap, and
        // the long one must. Wrapping is thus the last resort and not a side effect of the font
        // size.
        EXPECT_EQ(caption->LineCount() == 1, item.oneLine) << item.caption;
        EXPECT_GE(caption->FinalFontSize(), Theme::kCaptionFont) << item.caption;
        EXPECT_FALSE(caption->IsCut()) << item.caption;
        // The two captions are shown at one size, so when the right one has to shrink, the left
        // shrinks with it even though it would fit larger.
        EXPECT_EQ(Choice().LeftBtnTxt->FinalFontSize(), caption->FinalFontSize()) << item.caption;
    }
    // With the right button gone, its long caption no longer holds the left one down: the size
    // shown is again the label's own font size.
    Choice().SetOneButton(true);
    EXPECT_EQ(Choice().LeftBtnTxt->FinalFontSize(), Choice().LeftBtnTxt->FontSize());
    Shot("choice-long-captions");
}

TEST_F(DialogsTest, ParagraphsThatOpenWithASquareLineUpOnTheLeftAndTheNextTextIsCentredAgain) {
    Settle();
    System().OpenChoicePopup("Skill Set Help", "■ Saving a set keeps the skills.\n\n■ Switching applies them at once.");
    Settle();
    // The square that opens each paragraph selects left alignment; centred lines would put the
    // squares at different places. The choice belongs to this text alone, as the plain opening
    // below shows.
    EXPECT_EQ(Choice().DescTxt->align, TextAlign::Left);
    Shot("choice-list");

    Ask(nullptr);
    EXPECT_EQ(Choice().DescTxt->align, TextAlign::ByPivot);
}

TEST_F(DialogsTest, AFinalNoticeArrivesWhileFrozenAndOnlyItsButtonClosesIt) {
    UISystemPopup& notice = *UISystemPopup::Instance;
    bool restarted = false;
    // Game time stands still from here on, so the popup can only appear and answer if its opening
    // doesn't depend on the scaled clock. The empty choice dialog is there to be open already when
    // the notice arrives.
    Time::SetScale(0);
    System().OpenChoicePopup("Busy", "");
    notice.SetFinalPopup("Signed out", "This account was opened on another device.", [&] { restarted = true; });
    Settle();
    // An ordinary popup, the back key and closing all popups are the three other ways to displace
    // the notice; it must outlast each of them. Its text is still in sight afterwards, and its
    // button still runs the restart action.
    notice.SetPopup("Later", "news");
    notice.OnTouchBack();
    Ui().CloseAllPopup();
    ASSERT_TRUE(player.Sees("another device"));
    Shot("system-popup");
    player.Tap("OK");
    EXPECT_TRUE(restarted);

    // Once the final notice is confirmed, the same popup accepts ordinary content again and can be
    // dismissed with the back key. Going back isn't a confirmation, so the action would fail the
    // test if it ran.
    notice.SetPopupLargeBody("Sign out?", "A larger text", [] { FAIL(); });
    Settle();
    Shot("system-popup-large");
    notice.OnTouchBack();
    EXPECT_THAT(Ui().PopupList, IsEmpty());
}

TEST_F(DialogsTest, TheLastToastWinsAndCoversLiftThemselves) {
    Time::SetScale(0);
    System().SetMsg("First");
    RunSeconds(1.5);
    System().SetMsg("Not enough gold.", 2);
    // The second toast has 2 seconds of its own from the moment it is set, so at 1.9 it must still
    // be fully opaque, 3.4 seconds after the first. A timer left over from the first toast would
    // show up here as an early fade.
    RunSeconds(1.9);
    EXPECT_EQ(FinalAlphaOf(System().SysmsgBGObj), 1);

    // The later call sets the time anew instead of being cut short by the first one's single
    // second: the cover is still up after 4 seconds and gone after 5.1. Time is still frozen, so
    // the cover too has to count unscaled time.
    System().ShowProcessing(1);
    System().ShowProcessing(5);
    Shot("processing");
    RunSeconds(4);
    EXPECT_EQ(FinalAlphaOf(System().SysmsgBGObj), 0);
    EXPECT_TRUE(player.Sees("Processing"));
    RunSeconds(1.1);
    EXPECT_FALSE(System().LoadingObj->ActiveSelf() || player.Sees("Processing"));

    // A toast and an item box that are up while the screen turns stay within the new width.
    System().ShowItemDesc(1, Tables::Goods::Get(1)->GoodsName, 0, "", nullptr);
    // On a screen 1280 wide, x = 440 lies inside the right edge at 640. Turned to 720 wide the
    // edge is at 360, so the box has to be moved in for the check below to pass.
    System().ItemInfoDescObj->SetPosition(Vec3(440, 0, 0));
    System().SetMsg("The network is slow. Please try again in a moment, or check the connection of this device.");
    Resize(720, 1600);
    EXPECT_LE(UiElement::Of(System().SysmsgBGObj)->WorldBox().width, 720);
    EXPECT_LE(System().ItemInfoDescImg->WorldBox().Max().x, 360);
}

TEST_F(DialogsTest, TheCoverWarnsOfTheNetworkWhenRaisedAndShowsTheVeilOnlyWithAText) {
    const auto veiled = [] { return System().procOverlay->ActiveSelf(); };
    const std::string delayed = UiManager::GetText("Error_Network_Delayed");

    // Without further arguments the cover raises the delay warning as a toast but leaves the veil
    // hidden, so the screen isn't dimmed for a short wait.
    System().SetLoading(true);
    EXPECT_TRUE(System().LoadingObj->ActiveSelf());
    EXPECT_EQ(System().MsgTxt->Text(), delayed);
    EXPECT_FALSE(veiled());

    System().SetMsg("Saved.");
    // The false turns the warning off, so the toast text must remain "Saved.". The third argument
    // is a text key, which is translated and shown on the veil.
    System().SetLoading(true, false, "UI_PROCESSING");
    EXPECT_TRUE(veiled() && player.Sees(UiManager::GetText("UI_PROCESSING")));
    System().SetLoading(true, false);  // without a text, the veil stays as it is
    EXPECT_TRUE(veiled());
    EXPECT_EQ(System().MsgTxt->Text(), "Saved.");
    // A toast raised before the cover went up does not stay over it into the next screen.
    EXPECT_EQ(FinalAlphaOf(System().SysmsgBGObj), 0);

    // Calls are not counted: one lifts them all, and lifting never warns.
    System().SetLoading(false);
    // The cover was raised three times and a single call takes it down together with the veil.
    // Code that has several waits running can't rely on each holding the cover up.
    EXPECT_FALSE(System().LoadingObj->ActiveSelf() || veiled());
    EXPECT_EQ(System().MsgTxt->Text(), "Saved.");
}

// The item box ends a little under its text, so that an item without sources keeps no empty band for them.
TEST_F(DialogsTest, TheItemBoxEndsUnderItsText) {
    struct Case {
        int key;
        std::string name;
        std::string description;
        bool sourced;
    };
    // A relic lists no sources.
    const Tables::Hallows& relic = Tables::Hallows::data().at(0);
    // The same relic is shown with and without a description, to cover a box with hardly any text.
    // The material is the case whose text grows by its list of sources.
    const std::vector<Case> cases = {
        {relic.key, relic.Hallows_Name, "Found in the old halls.", false},
        {relic.key, relic.Hallows_Name, "", false},
        {2010, Tables::Material::Get(2010)->MaterialName, Tables::Material::Get(2010)->MaterialDescription, true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.key);
        System().ShowItemDesc(item.key, item.name, 1, item.description, nullptr);
        RunSeconds(0.2);
        Shot(Concat("item-box-", item.key, "-",
                    item.sourced               ? "sourced"
                    : item.description.empty() ? "bare"
                                               : "plain"));

        const Ref<Label> text = System().ItemDesc;
        const Rect box = System().ItemInfoDescImg->WorldBox();
        const Rect area = text->WorldBox();
        // The box is measured in world units but the printed size in the label's own, so the ratio
        // of the two widths converts between them. If a label 400 wide showed as 300, the scale
        // would be 0.75 and 100 units of text would take 75.
        const float scale = area.width / text->Size().x;
        // Text is measured down from the top of the label, since the label may be taller than what
        // it prints.
        const float textBottom = area.Max().y - text->PrintedSize().y * scale;
        // Name of the rule aside, this proves the cases differ: a description alone takes at most
        // two lines here, and only an item with sources takes more.
        EXPECT_EQ(text->LineCount() > 2, item.sourced);
        EXPECT_GE(textBottom, box.y);
        // The gap under the text may be the bottom padding plus 2 units of tolerance, scaled like
        // the text. The check before it makes sure the text doesn't run out below the box instead.
        EXPECT_LE(textBottom - box.y, (UISystem::SOURCE_BG_BOTTOM_PAD + 2) * scale);
    }
}

TEST_F(DialogsTest, ACounterExplainsTheKeyItWasLastPointedAt) {
    const Ref<Label> counter = Theme::Body(InGameUi::HudLayer, "Counter", "", {0, 0, 160, 40}).Literal();
    counter->SetText("123");
    const auto tapped = [&] {
        player.Tap("Counter");
        RunSeconds(0.2);
        const auto shown = std::pair(System().ItemName->Text(), System().ItemGrade->Text());
        player.TapAt({20, 20});  // beside the box, which closes it
        return shown;
    };

    const Tables::Goods& goods = *Tables::Goods::Get(ToInt(GOODS_TYPE::DIA));
    // The same counter is attached three times in this test with different keys, and each tap must
    // explain the latest one.
    TicketTooltip::Attach(counter, goods.key);
    EXPECT_EQ(tapped(), std::pair(UiManager::GetText(goods.GoodsName), std::string()));

    const Tables::Material& material = *Tables::Material::Get(2030);  // of a grade above the first
    TicketTooltip::Attach(counter, material.key);
    const std::string grade = UiManager::GetText(Format("UI_GRADE_TITLE_{0}", material.MaterialGrade));
    // A material's grade is shown in the colour of that grade, so the expected text is the
    // translated grade title passed through GetGradeColor().
    EXPECT_EQ(tapped(), std::pair(UiManager::GetText(material.MaterialName),
                                  UiManager::GetGradeColor(material.MaterialGrade, grade)));

    const Tables::Ticket& ticket = Tables::Ticket::data().at(0);
    TicketTooltip::Attach(counter, ticket.key);
    EXPECT_EQ(tapped().first, UiManager::GetText(ticket.TicketName));
    // Attaching again updates the tag already on the node. A second tag would leave the older key
    // in place beside the new one.
    EXPECT_EQ(counter->node->GetAll<TicketTooltip::TicketTooltipTag>().size(), 1U);
}

TEST_F(DialogsTest, AToastIsDrawnAboveTheOpenDialogs) {
    // Compares positions in the list of what is seen, where a later entry counts as drawn in
    // front.
    const auto isInFront = [](std::string_view text, std::string_view behind) {
        const std::vector<UiPlayer::Sight> seen = UiPlayer::Look();
        const auto at = [&](std::string_view wanted) {
            return std::ranges::find_if(seen, [&](const UiPlayer::Sight& sight) { return sight.text == wanted; });
        };
        // Both texts must be found before their positions are compared: a missing toast would give
        // end(), which is greater than the position of any found text and would pass as being in
        // front.
        return at(text) != seen.end() && at(behind) != seen.end() && at(text) > at(behind);
    };
    Resize(720, 1600);
    UISystemPopup::Instance->SetPopup("Maintenance", "The servers rest for an hour.");
    Settle();
    System().SetMsg("Saved.");
    Shot("toast-over-system-popup");
    EXPECT_TRUE(isInFront("Saved.", "The servers rest for an hour."));

    player.Tap("OK");
    Settle();
    UISystemMsg::Instance->SetSystemPopup("Notice", "A new season begins.");
    Open(UISystemMsg::Instance);
    System().SetMsg("Saved.");
    EXPECT_TRUE(isInFront("Saved.", "A new season begins."));
    // Each dialog is closed before the next opens, so the toast is compared with one dialog at a
    // time.
    Ui().ClosePopup(UISystemMsg::Instance);
    Settle();

    Ask(nullptr);
    System().SetMsg("Saved.");
    EXPECT_TRUE(isInFront("Saved.", "How many would you like to open?"));
    Choice().OnTouchBack();
    Settle();

    System().OpenInformationPopup("UI_ALARM", "The mail is full.");
    System().SetMsg("Saved.");
    Shot("toast-over-information");
    EXPECT_TRUE(isInFront("Saved.", "The mail is full."));
}

// Drawn over the dialogs, the toast still leaves their titles and buttons in sight, wherever the window is.
TEST_F(DialogsTest, AToastStandsClearOfTheTitleAndButtonsOfTheDialogUnderIt) {
    const auto boxOf = [](const Ref<Node>& node) { return UiElement::Of(node)->WorldBox(); };
    // Each dialog brings its own way to open and close, because the three are reached through
    // different objects. open() returns the root node under which windows and buttons are
    // searched.
    struct Dialog {
        const char* name;
        std::function<Ref<Node>()> open;
        std::function<void()> close;
    };
    const std::vector<Dialog> dialogs = {{"system",
                                          [] {
                                              UISystemPopup::Instance->SetPopup("Maintenance",
                                                                                "The servers rest for an hour.");
                                              return UISystemPopup::Instance->node;
                                          },
                                          [] { UISystemPopup::Instance->OnClickConfirm(); }},
                                         {"choice",
                                          [] {
                                              Ask(nullptr);
                                              return Choice().node;
                                          },
                                          [] { Choice().OnTouchBack(); }},
                                         {"information",
                                          [] {
                                              System().OpenInformationPopup("UI_ALARM", "The mail is full.");
                                              return System().InformationPopupObj;
                                          },
                                          [] { System().CloseInformationPopup(); }}};
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        for (const auto& [name, open, close] : dialogs) {
            const std::string picture = Concat("toast-on-", name, "-", width, "x", height);
            const Ref<Node> dialog = open();
            Settle();
            System().SetMsg("Saved.");
            RunFrames();
            Shot(picture);
            const Rect toast = boxOf(System().SysmsgBGObj);
            ASSERT_TRUE(UiElement::Of(System().SysmsgBGObj)->IsVisible()) << picture;
            for (const Ref<WindowFrame>& window : dialog->GetAllInChildren<WindowFrame>(Search::ActiveOnly)) {
                const Rect frame = boxOf(window->node);
                // The title bar's height is given in the window's own units, so it is scaled by
                // the window's shown height over its own height. A window shown at half size has a
                // bar half as high.
                const float bar = Theme::kTitleBarHeight * frame.height / UiElement::Of(window->node)->Height();
                // The bar is the top strip of the frame. As y grows upwards, its lower edge is the
                // frame's top minus the bar's height.
                EXPECT_FALSE(toast.Overlaps({frame.x, frame.Max().y - bar, frame.width, bar})) << picture;
            }
            for (const Ref<Button>& button : dialog->GetAllInChildren<Button>(Search::ActiveOnly)) {
                // An active button can still be invisible, and the toast may cover such a one.
                if (!UiElement::Of(button->node)->IsVisible()) continue;
                EXPECT_FALSE(toast.Overlaps(boxOf(button->node))) << picture << ": " << button->node->Name();
            }
            close();
            Settle();
        }
    }
}

// A toast that was about the screen underneath gives way to a popup that opens later: it moves clear of what the
// popup shows, aside when no height across the middle is free, or goes when there is no room for it.
TEST_F(DialogsTest, APopupThatOpensOverAToastMovesItOrPutsItAway) {
    // The toast goes up first and the popup second. This is the reverse of the tests above, where
    // the toast could choose its place with the dialog already there.
    System().SetMsg("Welcome, adventurer!");
    UISystemPopup::Instance->SetPopup("Maintenance", "The servers rest for an hour.");
    Settle();
    EXPECT_TRUE(UiElement::Of(System().SysmsgBGObj)->IsVisible());
    EXPECT_FALSE(UiElement::Of(System().SysmsgBGObj)
                     ->WorldBox()
                     .Overlaps(UiElement::Of(UISystemPopup::Instance->node->Find("Window"))->WorldBox()));
    UISystemPopup::Instance->OnClickConfirm();
    Settle();

    // The last value tells if the toast is expected to stay visible at that size; only then are
    // its box and the buttons compared.
    for (const auto& [width, height, keeps] : {std::tuple{720, 1600, true}, {1280, 720, true}}) {
        Resize(width, height);
        System().SetMsg("Welcome, adventurer!");
        Open(UIDungeon::Instance);
        RunFrames();
        const std::string picture = Concat("toast-under-dungeons-", width, "x", height);
        Shot(picture);
        const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
        EXPECT_EQ(toast->IsVisible(), keeps) << picture;
        if (keeps) {
            for (const Ref<Button>& button : UIDungeon::Instance->node->GetAllInChildren<Button>(Search::ActiveOnly)) {
                if (button->node->Name() == "Dim") continue;  // the cover behind, which takes a tap outside
                if (!UiElement::Of(button->node)->IsVisible()) continue;
                EXPECT_FALSE(toast->WorldBox().Overlaps(UiElement::Of(button->node)->WorldBox()))
                    << picture << ": " << button->node->Name();
            }
        }
        Ui().ClosePopup(UIDungeon::Instance);
        Settle();
    }
}

// The start's greeting stays up over the field, and goes as soon as a window opens, whose middle it would hide.
TEST_F(DialogsTest, TheGreetingGivesWayToAWindowThatOpens) {
    const Ref<UiElement> toast = UiElement::Of(System().SysmsgBGObj);
    // The round without a window is the control: the greeting is still up after the same wait, so
    // when it is gone in the second round the window is the cause and not its own time running
    // out.
    for (const bool windowOpens : {false, true}) {
        System().OpenSystemNotice();
        RunSeconds(0.2);
        ASSERT_TRUE(toast->IsVisible()) << windowOpens;
        if (windowOpens) Open(UIDungeon::Instance);
        RunSeconds(0.5);
        EXPECT_EQ(toast->IsVisible(), !windowOpens) << windowOpens;
        Ui().CloseAllPopup();
        // Time for the first greeting to run out, so that the second round watches a fresh one.
        RunSeconds(3);
    }
}

TEST_F(DialogsTest, TheInformationBoxTakesKeysOrTextsAndAnActionReplacesItsClosing) {
    SpeakKorean();
    int presses = 0;
    // The first two arguments are keys here and are shown translated. The action replaces the
    // closing, so after the press the count is 1 and the box's text is still in sight.
    System().OpenInformationPopup("UI_ALARM", "UI_Online_Only", "UI_SHOP", [&] { ++presses; });
    Shot("information");
    player.Tap("확인");
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(player.Sees("인터넷"));

    // A text that is no key is shown as it stands. No action is given this time, so the one from
    // the opening before must be gone and the same button closes the box.
    System().OpenInformationPopup("UI_ALARM", "A finished text");
    EXPECT_TRUE(player.Sees("A finished text"));
    player.Tap("확인");
    EXPECT_FALSE(System().InformationPopupObj->ActiveSelf());
}

TEST_F(DialogsTest, SuppressedNoticesComeBackAtNineOnTheStoredDay) {
    // Midnight at the start of tomorrow. Only the day is stored, so the hour at which notices
    // return comes from the code that reads it.
    const DateTime tomorrow = Clock::Now().Date().AddDays(1);
    Preferences::SetString("DontSeeNotice", tomorrow.ToString("yyyy-MM-dd"));
    EXPECT_TRUE(UISystem::IsDontSeeNotice());
    // 8.9 hours after midnight is 08:54, still before nine on the stored day. Ten more minutes
    // make it 09:04, and the notices are back.
    PassTime(tomorrow.AddHours(8.9) - Clock::Now());
    EXPECT_TRUE(UISystem::IsDontSeeNotice());
    PassTime(TimeSpan::FromMinutes(10));
    EXPECT_FALSE(UISystem::IsDontSeeNotice());
    // The test wrote the date only once, so the change comes from IsDontSeeNotice() itself: asking
    // after the time has passed also clears the stored day.
    EXPECT_EQ(Preferences::GetString("DontSeeNotice", "kept"), "");
}

TEST_F(DialogsTest, TheResultCountsWhatDoesNotFitAndCallsBackOnce) {
    int calls = 0;
    EXPECT_FALSE(Result().IsBuilt()) << "its widgets wait for the first reward";
    // Key 0 stands for no reward: it takes no cell and doesn't cause the widgets to be built.
    Result().AddItem(0);
    EXPECT_FALSE(Result().IsBuilt());
    // Five billion is beyond 32 bits, so the quantity has to stay 64 bits wide from here to the "x
    // 5B" on the cell.
    Result().AddItem(1, 5'000'000'000);
    EXPECT_TRUE(Result().IsBuilt());
    // Together with the reward above this adds two more than there are slots plus one, so three
    // are left over whatever the number of slots, which is the "3 more" expected below.
    for (int i = 0; i < std::ssize(Result().itemSlots) + 2; ++i) Result().AddItem(Tables::Item::data().at(i * 7).key);
    Result().SetText("Rewards", "You have received:", "Sent to your bag.");
    Result().callback = [&] { ++calls; };
    Open(&Result());
    RunSeconds(2);
    EXPECT_TRUE(player.Sees("x 5B"));  // too wide for its cell whole
    EXPECT_EQ(Result().SystemTxt->Text(), "Sent to your bag.\n...and 3 more");
    Shot("result-full");

    player.Tap("OK");
    RunFrames(2);
    Resize(720, 1600);
    for (int i = 0; i < 12; ++i) Result().AddItem(Tables::Party::data().at(i * 4).key, i);
    Open(&Result());
    RunSeconds(2);
    Shot("result-portrait");
    player.Tap("OK");
    RunFrames(2);
    // The second batch is confirmed without setting a callback again. The count stays at 1, so the
    // first confirmation must also have dropped the callback.
    EXPECT_EQ(calls, 1);
}

// Where no picture is made, the result's parts follow the window's size at the next look, and lie as drawn frames
// put them.
TEST_F(DialogsTest, WhereNothingIsDrawnTheResultsPartsFollowItsSizeAtTheNextLook) {
    const auto open = [](int items) {
        for (int i = 0; i < items; ++i) Result().AddItem(Tables::Item::data().at(i * 7).key);
        Result().SetText("Rewards", "You have received:", "Sent to your bag.");
        Open(&Result());
        RunFrames(2);
    };
    const auto confirm = [] { return Result().node->FindDeep("Confirm")->Get<UiElement>()->WorldBox(); };
    // The reference is taken while pictures are still made. The single item that follows moves the
    // button elsewhere, so a position left over from the first opening can't pass for a correct
    // layout at the end.
    open(25);
    const Rect drawn = confirm();
    Ui().ClosePopup(&Result());
    RunFrames(2);
    open(1);
    const Rect small = confirm();
    Ui().ClosePopup(&Result());
    RunFrames(2);
    // If both openings put the button at the same height, the final comparison would prove
    // nothing, so the test stops here.
    ASSERT_NE(drawn.y, small.y) << "three rows of cells push the button down";

    // Restores the setting in its destructor, however the test is left. The switch is static, and
    // left off it would carry over into the tests that run after this one.
    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    open(25);
    // Stands for the next look: it brings the layout up to date with the 25 items, although no
    // frame has been drawn since they were added.
    FrameLoop::PrepareSight();
    EXPECT_EQ(confirm(), drawn);
}

TEST_F(DialogsTest, RewardLinesAreShownWithoutARollAndTheSmallResultClosesItself) {
    Tables::Reward row;
    // Keys, quantities and rates are parallel lists, one entry per reward line. Both rates are 0,
    // so a roll would drop both lines; the index of 2 shows that they were added regardless.
    row.ItemKey = {1, 2};
    row.ItemQty = {1500, 20};
    row.ItemRate = {0, 0};
    Result().SetItemByRewardTb(&row);
    EXPECT_EQ(Result().currentIndex, 2);

    UIItemSmallResultPopup::Instance->SetItemByRewardTb(&row);
    Open(UIItemSmallResultPopup::Instance);
    // Nobody presses anything here: the popup is still readable after 1.5 seconds and has left the
    // popup list by 2.
    RunSeconds(1.5);
    EXPECT_TRUE(player.Sees("x 1,500"));
    Shot("result-small");
    RunSeconds(0.5);
    EXPECT_THAT(Ui().PopupList, IsEmpty());
}

}  // namespace
}  // namespace vorlane
