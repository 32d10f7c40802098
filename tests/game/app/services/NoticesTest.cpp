/*
 * Checks what the operator can tell players from the cloud: maintenance and forced updates, the
 * rolling notice in battle and the pages of notices and rates. The rule tests put parsed data
 * straight into the maintenance manager and ask for its verdict. The others write to the cloud as
 * the operator would and wait for the text to appear on screen, so they cover the path from the
 * stored value to the widget. Layout checks read the rectangles of the visible texts instead of
 * comparing pictures.
 */
#include <optional>

#include "engine/Scene.h"
#include "engine/app/App.h"
#include "game/app/services/MaintenanceManager.h"
#include "game/app/services/NoticeHudButton.h"
#include "game/app/services/NoticeManager.h"
#include "game/app/services/NoticeWebView.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "platform/Application.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "support/TitleTest.h"
#include "widgets/UiPlayer.h"

namespace vorlane {

namespace {

Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

using MaintenanceRulesTest = BareGameTest;

TEST_F(MaintenanceRulesTest, WhoIsKeptOut) {
    // The limits lie one millisecond either side of now, so the clock must stand still until the
    // checks have run. An end equal to now still blocks, and one a millisecond earlier does not.
    const std::string now = ToText(Clock::UnixMs());
    const std::string later = ToText(Clock::UnixMs() + 1);
    const std::string earlier = ToText(Clock::UnixMs() - 1);
    const std::string version = '"' + Application::Version() + '"';
    // Members under "android" override the shared ones one by one, and those not given there are
    // taken from the shared level. An endAt of 0 counts as a given value and is long past, while
    // an empty minVersion is ignored and leaves "999" in force. The "ios" block has no effect
    // here.
    const std::pair<std::string, bool> cases[] = {
        {R"("active": true)", true},
        {R"("active": true, "startAt": )" + later, false},
        {R"("active": true, "endAt": )" + now, true},
        {R"("active": true, "endAt": )" + earlier, false},
        {R"("active": true, "bypassVersion": )" + version, false},
        {R"("active": true, "bypassVersion": "999")", true},
        {R"("minVersion": "999")", true},
        {R"("minVersion": )" + version, false},
        {R"("active": true, "android": {"endAt": 0})", false},
        {R"("android": {"active": true}, "endAt": )" + earlier, false},
        {R"("android": {"minVersion": ""}, "minVersion": "999")", true},
        {R"("ios": {"active": true})", false},
    };
    for (const auto& [members, blocked] : cases) {
        MaintenanceManager::Instance()->Current = MaintenanceData::FromJson(Parsed('{' + members + '}'));
        EXPECT_EQ(MaintenanceManager::Instance()->IsEntryBlocked(), blocked) << members;
    }
}

// Parts compare as numbers, so 1.9.5 is older than 1.10.0 although 9 sorts after 1 as text. Being
// equal to the minimum is enough, a blank minimum asks for nothing, and "1.9.5a" does not count as
// newer than 1.9.5.
TEST_F(MaintenanceRulesTest, VersionsCompareByTheirNumbersPartByPart) {
    const struct {
        const char* version;
        const char* members;
        bool forcedUpdate;
        bool maintenance;
    } cases[] = {
        {"1.9.5", R"("minVersion": "1.10.0")", true, false},
        {"1.9.5", R"("minVersion": "1.9.5")", false, false},
        {"1.9.5", R"("minVersion": "1.9")", false, false},
        {"1.9.5", R"("minVersion": "1.9.6")", true, false},
        {"1.9.5", R"("minVersion": "1.9.5a")", false, false},
        {"1.9.5", R"("minVersion": "  ")", false, false},
        {"1.9.5", R"("minVersion": "1.10.0", "active": true)", true, true},
        {"1.9.5", R"("active": true, "bypassVersion": "1.9")", false, false},
        {"1.9.5", R"("active": true, "bypassVersion": "1.10")", false, true},
        {"1.9.5", R"("android": {"minVersion": "1.9.10"}, "minVersion": "1.9")", true, false},
        {"1.4.0", R"("active": true, "bypassVersion": "1.4")", false, false},
        {"1.4.0", R"("active": true, "bypassVersion": "1.4.1")", false, true},
    };
    for (const auto& [version, members, forcedUpdate, maintenance] : cases) {
        Application::SetVersionForTest(version);
        MaintenanceManager& manager = *MaintenanceManager::Instance();
        manager.Current = MaintenanceData::FromJson(Parsed('{' + std::string(members) + '}'));
        // The two verdicts are independent: a build can need an update and be under maintenance
        // together. bypassVersion is a lower limit and not an exact match, so 1.9.5 passes "1.9"
        // but not "1.10".
        EXPECT_EQ(manager.NeedForceUpdate(), forcedUpdate) << version << ' ' << members;
        EXPECT_EQ(manager.IsMaintenanceActive(), maintenance) << version << ' ' << members;
    }
}

using MaintenanceTest = TitleTest;

TEST_F(MaintenanceTest, StopsTheTitleAtOnceAndAnUpdateComesFirst) {
    OpenTitleAsGuest();
    Cloud::Client().OperatorSet(
        "maintenance",
        Parsed(
            R"({"active": true, "endAt": 1736949600000, "cafeUrl": "https://cafe.example", "message": {"en": "Until {end}"}})"));
    // The {end} in the message is replaced by endAt written as a date and time in the player's
    // zone.
    player.Until("Until Jan 15, 14:00", 1);
    player.Run(0.5);
    player.Tap("Community");
    EXPECT_EQ(Application::LastOpenedUrl(), "https://cafe.example");

    // An older build than the one asked for: the update comes before the maintenance.
    player.Run(0.5);
    Application::SetVersionForTest("1.9.5");
    // Sets a single member below the stored data, so the maintenance stays active and the update
    // has to win over it.
    Cloud::Client().OperatorSet("maintenance/minVersion", "1.10.0");
    player.Until("Update Required", 1);
}

TEST_F(MaintenanceTest, RemovesAPlayerOnlyWhenAskedTo) {
    OpenTitleAsGuest();
    StartGame();
    Cloud::Client().OperatorSet("maintenance/active", true);
    player.Run(1);
    // Maintenance alone leaves a running game in peace; it takes the separate kick member to bring
    // up the window.
    EXPECT_FALSE(player.Sees("Under Maintenance"));

    Cloud::Client().OperatorSet("maintenance/kick", true);
    player.Until("Under Maintenance", 2);
    // The back key must not dismiss the window, or a removed player could simply go on.
    player.Back();
    player.Run(0.5);
    EXPECT_TRUE(player.Sees("Under Maintenance"));
}

// Signs in but leaves entering the battle to the test, so that cloud data can be put in place
// beforehand.
class NoticesTest : public BareBattleTest {
protected:
    NoticesTest() { SignInAsGuest(); }
};

TEST_F(NoticesTest, TheNoticeRollsInThePlayersLanguageWhileItsWindowIsOpen) {
    Json notice = Parsed(R"({"active": true, "ko": "안내", "en": "News", "linkUrl": "https://news.example"})");
    // The notice ends 30 seconds from now, which the jump of 61 seconds at the end of the test
    // steps over.
    Cloud::Client().OperatorSet("notice", notice.Set("endAt", Clock::UnixMs() + 30'000));
    EnterBattle();
    player.Until("News", 1);
    player.Tap("RollingNoticeBG");
    EXPECT_EQ(Application::LastOpenedUrl(), "https://news.example");

    // The icon folds the notice away. The text is still set after entering again but stays hidden,
    // because the folding is remembered for that text; the Korean one differs and therefore shows.
    player.Tap("RollingNoticeBG/Icon");
    EnterBattle();
    player.Run(0.2);
    EXPECT_EQ(Ui().RollingStr, "News");
    EXPECT_FALSE(player.Sees("News")) << "folded away for this text";

    SpeakKorean();
    EnterBattle();
    player.Until("안내", 1);

    PassTime(TimeSpan::FromSeconds(61));
    EXPECT_TRUE(RunUntil([] { return Ui().RollingStr.empty(); }, 61));
    // The link has to go together with the text, or a tap could still open the page of a notice
    // that has ended.
    EXPECT_EQ(NoticeManager::CurrentLinkUrl(), "");
}

TEST_F(NoticesTest, TheButtonsDotGoesOutWhenThePageIsOpened) {
    EnterBattle();
    const Ref<NoticeHudButton> button = Scene::Find<NoticeHudButton>(Search::All);
    const Ref<Node> dot = button->node->Find("RedDot");
    Ui().MenuObj->SetActive(true);
    ASSERT_TRUE(RunUntil([dot] { return dot->ActiveSelf(); }));

    button->OnClick();
    // Checked before any frame runs: opening the page puts the dot out at once, without waiting
    // for the page to load.
    EXPECT_FALSE(dot->ActiveSelf());
    player.Until("Welcome to Vorlane", 1);
    player.Run(0.4);
    player.Back();
    // The back key closes the page and is used up by that. Had it reached the game as well, a
    // popup would now be on top.
    EXPECT_FALSE(NoticeWebView::IsOpen());
    EXPECT_FALSE(Ui().TopPopup()) << "that key was not for the game";

    // If the page cannot be loaded, a message takes its place and the view must not stay open over
    // the game.
    Cloud::Client().SetOffline(true);
    button->OnClick();
    player.Until("Couldn't load notices", 1);
    EXPECT_FALSE(NoticeWebView::IsOpen());
}

// On the page of several notices, each notice's title stands further from the notice above than its lines do.
TEST_F(NoticesTest, EachNoticeOnThePageStandsApartFromTheOneAbove) {
    // The much later date places this notice above the welcome notice, so the space between its
    // body and the welcome title can be measured.
    Cloud::Client().OperatorSet("web_notices/later", Parsed(R"({"date": 4102444800000, "title": {"en": "Patch notes"},
                                                               "body": {"en": "Bosses hit harder."}})"));
    EnterBattle();
    Scene::Find<NoticeHudButton>(Search::All)->OnClick();
    player.Until("Welcome to Vorlane", 1);

    const auto placeOf = [](std::string_view start) {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.text.starts_with(start)) return sight.rect;
        }
        // A fatal assertion cannot be used in a function that returns a value, so a missing text
        // is recorded as a failure and an empty rectangle is returned.
        ADD_FAILURE() << "no " << start;
        return Rect();
    };
    const Rect body = placeOf("Bosses hit harder.");
    const Rect title = placeOf("Welcome to Vorlane");
    const Rect date = placeOf("2026-01-01");
    // The distance between two lines of one notice, from the bottom of its title to the top of its
    // date. The space above the title has to exceed it by more than 16.
    const float lineGap = date.y - (title.y + title.height);
    EXPECT_GT(title.y - (body.y + body.height), lineGap + 16) << "pixels count from the top";
}

// A page's table shows its figures in columns under their headings, not as lines parted by bars.
TEST_F(NoticesTest, AWebPagesTableStandsInColumns) {
    EnterBattle();
    UiManager::Instance->OpenPopup(UISummonRenewal::Instance);
    player.Run(0.5);
    player.Tap("Rates");
    player.Tap("All Rates");
    player.Until("Grade 1", 5);

    // Compares whole texts, unlike a search by beginning, so "Grade 1" cannot match "Grade 10". An
    // empty result is left to the caller to check.
    const auto placeOf = [](std::string_view text) {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.text == text) return std::optional(sight.rect);
        }
        return std::optional<Rect>();
    };
    for (const UiPlayer::Sight& sight : UiPlayer::Look())
        EXPECT_EQ(sight.text.find('|'), std::string::npos) << sight.text;
    const auto grade = placeOf("Grade 1");
    const auto figure = placeOf("84.346%");
    ASSERT_TRUE(grade && figure);
    // Comparing the centres finds a shared column even though the two texts differ in width.
    EXPECT_NEAR(grade->Center().x, figure->Center().x, 1) << "the first level's share stands under its grade";

    // Turned upright, the page is laid out for the narrow screen rather than shrunk into it.
    Resize(720, 1280);
    player.Run(0.5);
    const auto upright = placeOf("Grade 1");
    ASSERT_TRUE(upright);
    // A page merely scaled down to the narrow width would show smaller text, so the height must
    // not fall below the earlier one.
    EXPECT_GE(upright->height, grade->height);
}

}  // namespace

}  // namespace vorlane
