/*
 * Drives the settings popup inside a running battle by simulated taps and checks both what the
 * choices do and how the rows are laid out. A test opens the popup through the fixture, acts
 * through the player, and then reads the outcome from static flags, stored preferences or the
 * scripted device, push and consent services. Entering a battle makes a new scene with a popup of
 * its own, so UISetting::Instance has to be read again after it. The layout tests measure boxes in
 * the space of the popup or of its list of rows, which makes them comparable at different window
 * sizes.
 */
#include <vector>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/app/App.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/UISetting.h"
#include "game/app/settings/UmpManager.h"
#include "game/app/title/TouchManager.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/ads/ConsentService.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/PushMessaging.h"
#include "support/BattleTest.h"
#include "support/NoLinkOpener.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/TextInput.h"
#include "widgets/UiElement.h"

namespace vorlane {

namespace {

using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

class SettingsTest : public BareBattleTest {
protected:
    // Enters a fresh battle on each call, so a second call within a test also checks what outlasts
    // the scene. The popup is looked up last because the battle's scene brings the instance to
    // open.
    void OpenSettings() {
        EnterBattle();
        FinishSetUp();
        Open(UISetting::Instance);
    }

    // Leaves the game and comes back, then gives half a second to whatever the return sets off.
    // The push test uses it to see whether a return overrides the player's choice.
    void RegainFocus() {
        App::SetFocus(false);
        App::SetFocus(true);
        RunSeconds(0.5);
    }
};

// The same expectations are checked three times: right after the taps, in a new battle whose popup
// has no rows yet, and once more when the rows are built.
TEST_F(SettingsTest, EveryOptionActsAtOnceAndOutlastsTheScene) {
    OpenSettings();
    // The cap before a choice is made. As it differs from 60, the later check can pass only if the
    // tap on the quality row took effect.
    EXPECT_EQ(App::FrameCap(), 45);
    for (const char* row : {"Effect", "DamageText", "CameraShake", "Tags", "AutoSleep"}) {
        player.Tap(Concat(row, "/ToggleGrid/Slot"));
    }
    // "Slot" is a row's first choice and "Slot (2)" its second. The marks read further down count
    // from zero, so this row must show mark 1 and the rows tapped above mark 0.
    player.Tap("Vibration/ToggleGrid/Slot (2)");
    player.Tap("60 FPS");
    player.Tap("Sound");
    player.Tap("Music/Min");
    player.Tap("VoiceCharSlot/ToggleGrid/Slot");

    // Looks the popup up on each call and asks nothing of its rows, so it serves for the old
    // scene, for the new one and before the rows exist.
    const auto expectChoices = [] {
        EXPECT_EQ(App::FrameCap(), 60);
        EXPECT_FALSE(UISetting::canPlayEffect || UISetting::IsDamageTxt || UISetting::IsCameraShake);
        EXPECT_TRUE(UISetting::Instance->isVibration);
        EXPECT_EQ(Device::VibrationCount(), 1) << "a sample when it is switched on, and none when it is loaded";
        EXPECT_EQ(Preferences::GetInt("HPGaugeOrNickNameIndex", 1), 0);
        EXPECT_EQ(TouchManager::Instance()->EnterSleepModeTime, 0);
        EXPECT_EQ(SoundManager::Instance()->bgmVolumeOriginal, 0);
        EXPECT_FALSE(SoundManager::CharVoiceOn());
    };
    expectChoices();
    player.Back();
    Preferences::Reload();
    // The flag is static and would carry its value over into the next battle by itself. Set to the
    // opposite of the choice, it can be false again only if the new battle loaded what was stored.
    UISetting::canPlayEffect = true;
    EnterBattle();
    // The new scene's popup makes its rows when first opened: the battle reads what is stored without them.
    EXPECT_FALSE(UISetting::Instance->IsBuilt());
    expectChoices();

    FinishSetUp();
    Open(UISetting::Instance);
    const auto row = [](std::string_view name) {
        for (const Ref<ChoiceRow>& choices : UISetting::Instance->node->GetAllInChildren<ChoiceRow>(Search::All)) {
            if (choices->node->Name() == name) return choices;
        }
        return Ref<ChoiceRow>();
    };
    // Gives the index of the first active mark in a row: with the first mark off and the second
    // on, it is 1. A row that is missing or has no active mark gives -1, which fails the
    // comparison instead of reading through an empty reference.
    const auto marked = [&](std::string_view name) {
        const Ref<ChoiceRow> choices = row(name);
        for (int value = 0; choices && value < std::ssize(choices->marks); ++value) {
            if (choices->marks.at(value)->ActiveSelf()) return value;
        }
        return -1;
    };
    EXPECT_EQ(marked("Quality"), 2) << "60 frames a second";
    for (const char* name : {"Effect", "DamageText", "CameraShake", "Tags"}) EXPECT_EQ(marked(name), 0) << name;
    EXPECT_EQ(marked("Vibration"), 1);
    EXPECT_EQ(marked("AutoSleep"), 0);
    const auto sliders = UISetting::Instance->node->GetAllInChildren<Slider>(Search::All);
    ASSERT_FALSE(sliders.empty());
    EXPECT_EQ(sliders.front()->Value(), 0) << "the music's";
    // Building the rows and setting their marks must not count as choosing: a vibration sample
    // played at this point would raise the count to 2.
    expectChoices();
}

// Walks through the four tabs in the tall window first and then in the wide one, so the second
// pass also shows that the upright layout is undone.
TEST_F(SettingsTest, UprightEveryTabKeepsItsTextsLegibleAndInsideTheWindow) {
    const auto expectLegible = [](int smallest) {
        const Ref<Node> popup = UISetting::Instance->node;
        const Ref<Node> window = popup->Find("Window");
        for (int tab = 0; tab < 4; ++tab) {
            UISetting::Instance->OnClickTopTab(tab);
            RunSeconds(0.2);
            const Rect frame = UiElement::Of(window)->BoxIn(popup);
            for (const Ref<Label>& label : window->GetAllInChildren<Label>(Search::ActiveOnly)) {
                if (label->Text().empty()) continue;
                const Rect box = label->BoxIn(popup);
                // The font size is multiplied by the label's scale relative to the popup, so
                // shrinking a parent node counts too: size 20 under a node at 0.8 of the popup's
                // scale counts as 16, just enough.
                const float scale = label->node->WorldScale().y / popup->WorldScale().y;
                EXPECT_GE(static_cast<float>(label->FinalFontSize()) * scale, smallest)
                    << "tab " << tab << ": " << label->Text();
                // The intersection equals the label's box only if the box lies wholly within the
                // window. A label from 90 to 110 in a window that ends at 100 is cut to 90 to 100
                // and fails.
                EXPECT_EQ(frame.Intersection(box), box) << "tab " << tab << ": " << label->Text();
            }
        }
    };
    Resize(720, 1600);
    OpenSettings();
    expectLegible(16);
    Shot("settings-upright");

    // Back on a wide screen the rows are as they were, the run-time ones too.
    Resize(1280, 720);
    RunSeconds(0.2);
    expectLegible(16);
    EXPECT_EQ(UiElement::Of(UISetting::Instance->node->FindDeep("VoiceCharSlot"))->Size(), ChoiceRow::kSize);
    // Tapping after both changes of size shows that the row made at run time also answers where it
    // is now drawn.
    player.Tap("Sound");
    player.Tap("VoiceCharSlot/ToggleGrid/Slot");
    EXPECT_FALSE(SoundManager::CharVoiceOn());
}

TEST_F(SettingsTest, TheRowsStandAsFarFromTheWindowsFootAsFromTheTabsAboveThem) {
    OpenSettings();
    const Ref<Node> popup = UISetting::Instance->node;
    // With the small window's row too, which only a device that has one shows: the list is full then.
    const Ref<Grid> grid = popup->Find<Grid>("Window/Graphics/Scroll View/View/Grid");
    grid->node->Find("SmallWindow/Row")->SetActive(true);
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        RunSeconds(0.2);
        // Chosen again, the tab fits its window to the row that came.
        UISetting::Instance->OnClickTopTab(0);
        // No frame passes between this and the measuring, so the grid is told to place its rows at
        // once.
        grid->Reposition();
        const Rect window = UiElement::Of(popup->Find("Window"))->BoxIn(popup);
        const Rect tabs = UiElement::Of(popup->Find("Window/Tabs"))->BoxIn(popup);
        std::vector<Rect> rows;
        // The rows are found by their titles: the parent of a title with this name is the row
        // itself. The list is taken to run from the top row to the bottom one, which the use of
        // front and back below relies on.
        for (const Ref<Label>& title : grid->node->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (title->node->Name() == "ResolutionTxt")
                rows.push_back(UiElement::Of(title->node->Parent())->BoxIn(popup));
        }
        // Stops the test when a row is missing, since front and back need a list that is not empty
        // and the comparison is meant for the full one.
        ASSERT_EQ(rows.size(), 8U);
        // y grows upwards: the tabs lie above the first row, the window's foot below the last.
        EXPECT_NEAR(rows.back().Min().y - window.Min().y, tabs.Min().y - rows.front().Max().y, 1);
    }
}

// A tab with fewer rows ends the window below its own last row, as far below it as the tabs stand above what it shows
// first, and the window's top and tabs stay where they are as the tabs change.
TEST_F(SettingsTest, TheWindowEndsBelowTheRowsOfTheTabShown) {
    OpenSettings();
    const Ref<Node> popup = UISetting::Instance->node;
    const Ref<Node> window = popup->Find("Window");
    // The position of a name is the index of its tab, and the name is also that of the tab's node
    // under the window. A change in the order of the tabs has to be made here too.
    const std::array names{"Graphics", "Sound", "Language", "Account"};
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        Resize(width, height);
        // The first tab gives the reference for this window size: its top edge and the place of
        // its tabs are compared with those of the four tabs in the loop.
        UISetting::Instance->OnClickTopTab(0);
        RunSeconds(0.2);
        const Rect tabs = UiElement::Of(window->Find("Tabs"))->BoxIn(popup);
        const float top = UiElement::Of(window)->BoxIn(popup).Max().y;
        for (int tab = 0; tab < std::ssize(names); ++tab) {
            SCOPED_TRACE(Format("{0}x{1} {2}", width, height, names.at(tab)));
            UISetting::Instance->OnClickTopTab(tab);
            RunSeconds(0.2);
            Shot(Format("settings-{0}x{1}-{2}", width, height, names.at(tab)));
            Rect shown;
            bool any = false;
            // Grows one box around what the tab shows. The flag tells whether there is a box yet,
            // so the first piece replaces the default Rect instead of being united with it, which
            // could stretch the result to the origin.
            const auto take = [&](const UiElement& piece) {
                if (!piece.IsVisible()) return;
                shown = any ? shown.Union(piece.BoxIn(popup)) : piece.BoxIn(popup);
                any = true;
            };
            const Ref<Node> root = window->Find(names.at(tab));
            for (const Ref<Sprite>& card : root->GetAllInChildren<Sprite>(Search::ActiveOnly)) take(*card);
            for (const Ref<Label>& text : root->GetAllInChildren<Label>(Search::ActiveOnly)) {
                if (!text->PlainText().empty()) take(*text);
            }
            const Rect frame = UiElement::Of(window)->BoxIn(popup);
            EXPECT_FLOAT_EQ(frame.Max().y, top);
            EXPECT_FLOAT_EQ(UiElement::Of(window->Find("Tabs"))->BoxIn(popup).y, tabs.y);
            // y grows upwards.
            EXPECT_NEAR(shown.Min().y - frame.Min().y, tabs.Min().y - shown.Max().y, 1);
        }
    }
}

// The small window's title is the longest, and shares its row with a button: it wraps rather than shrinks.
TEST_F(SettingsTest, TheSmallWindowsTitleReadsAtItsNeighboursSize) {
    for (const bool korean : {false, true}) {
        // The language is switched before the popup is opened, so the second round has a new
        // battle and popup in Korean.
        if (korean) SpeakKorean();
        OpenSettings();
        const Ref<Node> rows = UISetting::Instance->node->Find("Window/Graphics/Scroll View/View/Grid");
        rows->Find("SmallWindow/Row")->SetActive(true);
        const Ref<Label> title = rows->Find<Label>("SmallWindow/Row/ResolutionTxt");
        const Ref<Label> neighbour = rows->Find<Label>("AutoSleep/ResolutionTxt");
        for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            SCOPED_TRACE(Format("{0}x{1}{2}", width, height, korean ? " in Korean" : ""));
            Resize(width, height);
            RunSeconds(0.2);
            // An equal size shows that the title has not shrunk to fit. The next check is needed
            // beside it, as a title at full size could still have lost its end.
            EXPECT_EQ(title->FinalFontSize(), neighbour->FinalFontSize());
            EXPECT_FALSE(title->IsCut());
            const Rect box = title->BoxIn(rows);
            for (const char* control : {"Enter", "ToggleGrid/Slot"}) {
                EXPECT_FALSE(box.Overlaps(UiElement::Of(rows->Find(Concat("SmallWindow/Row/", control)))->BoxIn(rows)))
                    << control;
            }
        }
        Resize(1280, 720);
        player.Back();
    }
}

TEST_F(SettingsTest, TheAccountValuesStandUnderTheirTitlesAndTheLinksCloseUpOnTheHiddenCoupon) {
    const auto expectAccountLaidOut = [](bool upright) -> float {
        const Ref<Node> popup = UISetting::Instance->node;
        const Ref<Node> account = popup->Find("Window/Account");
        const auto box = [&](std::string_view path) { return UiElement::Of(account->Find(path))->BoxIn(popup); };
        if (upright) {
            for (const char* row : {"NickName", "UserId"}) {
                const Ref<Node> card = account->FindDeep(row);
                EXPECT_FLOAT_EQ(card->Find<Label>("Value")->BoxIn(popup).x,
                                card->Find<Label>("ResolutionTxt")->BoxIn(popup).x)
                    << row;
            }
            // Four links stand in two lines of two, with none left alone on the second.
            EXPECT_FLOAT_EQ(box("Links/Terms").x, box("Links/Support").x);
            EXPECT_FLOAT_EQ(box("Links/Privacy").x, box("Links/Lounge").x);
        }
        const Ref<Node> coupon = account->FindDeep("Coupon");
        // ASSERT macros return without a value and cannot stand in a lambda that returns a float,
        // so a missing row is reported by hand and a number is returned.
        if (!coupon) {
            ADD_FAILURE() << "no coupon row";
            return 0;
        }
        EXPECT_FALSE(coupon->ActiveSelf());
        // With y growing upwards, a box's y is its lower edge. A lower edge at 100 and links that
        // begin at 80 leave 20, within the 32 allowed, while room kept for the hidden coupon would
        // widen the gap.
        const float pushBottom = UiElement::Of(account->FindDeep("Push"))->BoxIn(popup).y;
        const float linksTop = box("Links/Support").Max().y;
        EXPECT_LT(linksTop, pushBottom) << (upright ? "upright" : "wide");
        EXPECT_LE(pushBottom - linksTop, 32) << (upright ? "upright" : "wide");
        // The sign-out buttons follow the last line of links in either shape.
        return box("Links/Privacy").y - box("SignOut").Max().y;
    };
    OpenSettings();
    player.Tap("Account");
    const float wide = expectAccountLaidOut(false);
    Resize(720, 1600);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(expectAccountLaidOut(true), wide);
    Resize(1280, 720);
    RunSeconds(0.2);
    // Measured a third time to show that turning the window upright and back leaves the wide
    // layout as it was.
    EXPECT_FLOAT_EQ(expectAccountLaidOut(false), wide);
}

TEST_F(SettingsTest, QuittingWithThePopupOpenKeepsTheVolumes) {
    OpenSettings();
    player.Tap("Sound");
    player.Tap("Music/Min");
    // The popup has not been closed, so the volume must be stored by the quitting itself. The
    // default of 1 in the check below would give away a value that was not stored.
    static_cast<Component&>(*UISetting::Instance).OnAppQuit();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetFloat("SoundValue0", 1), 0);
}

TEST_F(SettingsTest, TheLightestLevelBorrowsTheEffectsAndGivesThemBack) {
    OpenSettings();
    // The player's own choice, made before the lightest level. At the end the effects must be back
    // on while this one stays off.
    player.Tap("DamageText/ToggleGrid/Slot");
    player.Tap("Lightest");
    EXPECT_TRUE(LowSpecMode::UltraOn());
    EXPECT_EQ(App::FrameCap(), 30);
    EXPECT_FALSE(UISetting::canPlayEffect);
    player.Until("lightest level", 1);

    // Opened in a new battle, so the knowledge that the effects were on before the lightest level
    // has to outlast the scene.
    OpenSettings();
    player.Tap("60 FPS");
    EXPECT_FALSE(LowSpecMode::UltraOn());
    EXPECT_TRUE(UISetting::canPlayEffect);
    EXPECT_FALSE(UISetting::IsDamageTxt);
}

TEST_F(SettingsTest, AConfirmedLanguageReloadsTheBattleWithProgressKept) {
    Device::Override().language = SystemLanguage::Chinese;
    OpenSettings();
    EXPECT_EQ(Utility::Language(), SystemLanguage::English) << "a language without a row";
    // Held to see the reload: the reference turns false once the old scene's popup is gone.
    const Ref<UISetting> before = UISetting::Instance;
    Account().Gold = 123'456;

    player.Tap("Language");
    player.Tap("Deutsch");
    player.Run(0.5);
    player.Tap("No");
    player.Run(0.5);
    EXPECT_EQ(Utility::Language(), SystemLanguage::English);

    player.Tap("한국어");
    player.Run(0.5);
    player.Tap("Yes");
    player.Run(3);
    EXPECT_FALSE(before);
    EXPECT_EQ(UISetting::Instance->LanguageValue, 23);
    EXPECT_EQ(Utility::langForNotice, "ko");
    // At least the amount set, not exactly it, since gold earned while the battle runs would add
    // to it.
    EXPECT_GE(LocalDataManager::LoadLong(LocalDataManager::KEY_GOLD), 123'456);
}

TEST_F(SettingsTest, PushFollowsTheChoiceAndThePermission) {
    SignInAsGuest();
    OpenSettings();
    player.Tap("Tabs/Tab3");
    // Taps a choice, waits for its receipt and closes the popup that shows it, so that it does not
    // lie over the next tap.
    const auto choose = [&](const char* slot, const char* receipt) {
        player.Tap(Concat("Push/ToggleGrid/", slot));
        player.Until(receipt, 1);
        UISystem::Instance->CloseInformationPopup();
        player.Run(0.5);
    };

    choose("Slot (2)", "You have agreed");
    // Other topics may be subscribed as well; these three must be among them.
    EXPECT_THAT(PushMessaging::Topics(), IsSupersetOf({"all", "android", "lang_en"}));
    PushMessaging::Deliver("all", {.data = {{"title", "Event"}, {"body", "Now on"}}});
    ASSERT_TRUE(RunUntil([] { return !LocalNotifications::Shown().empty(); }));
    EXPECT_EQ(LocalNotifications::Shown().front().text, "Now on");

    choose("Slot", "You have declined");
    RegainFocus();
    EXPECT_FALSE(FirebaseManager::isRegistEvent) << "a change of focus must not undo the choice";

    choose("Slot (2)", "You have agreed");
    // The permission is taken away after the player agreed, as in the device's own settings.
    // Coming back to the game must then turn the stored choice off.
    LocalNotifications::SetPermission(false);
    RegainFocus();
    EXPECT_EQ(Preferences::GetInt("PushAlarm"), 0);
}

TEST_F(SettingsTest, ConsentIsAskedOnceAndCanBeChangedInTheSettings) {
    ConsentService::Scripted().consentApplies = true;
    player.Until("Your Privacy Choices", 1);
    Shot("consent");
    player.Tap("Allow");
    OpenSettings();
    player.Tap("Tabs/Tab3");
    Shot("settings-consent");
    player.Tap("Ad Consent");
    // Asks again right after the tap has asked. One "Decline" must leave no second form behind, as
    // the last check shows.
    UmpManager::Instance->Show();
    player.Until("Your Privacy Choices", 1);
    player.Tap("Decline");
    player.Run(0.2);
    EXPECT_EQ(ConsentService::Choice(), false);
    EXPECT_FALSE(player.Sees("Your Privacy Choices"));
}

TEST_F(SettingsTest, CouponsAreCheckedBeforeTheyAreSentAndTheSupportMailIsEscaped) {
    OpenSettings();
    // Set directly on the field because the coupon row is hidden in the account tab. The hyphen is
    // what the check refuses.
    UISetting::Instance->couponInput->SetValue("AB-12");
    UISetting::Instance->OnClickCouponRedeem();
    player.Until("letters/numbers only", 1);

    // Unescaped, the name would end its field of the mail link at the ampersand and add a "cc"
    // field. Escaped, & becomes %26 and = becomes %3D, and the plain "&body=" after it still
    // starts the next field.
    Account().NickName = "a&cc=b";
    player.Tap("Tabs/Tab3");
    player.Tap("Support");
    EXPECT_THAT(Application::LastOpenedUrl(), HasSubstr("a%26cc%3Db&body="));
    player.Tap("Copy");
    EXPECT_EQ(Device::Clipboard(), Account().UserID);
}

// In battle too, on a desktop that cannot open links, a link gives its address for long enough to be read.
TEST_F(SettingsTest, ALinkThatCannotBeOpenedShowsItsAddressForSomeSeconds) {
    OpenSettings();
    const NoLinkOpener desktop;
    player.Tap("Tabs/Tab3");
    player.Tap("Lounge");
    player.Run(4);
    EXPECT_TRUE(player.Sees("This device cannot open links."));
}

}  // namespace

}  // namespace vorlane
