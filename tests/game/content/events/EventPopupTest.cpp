/*
 * Drives the event popups from the operator's posted JSON through to the popup on screen, and
 * checks the rules for eligibility, repetition, language and layout on their own. The on-screen
 * tests post a list to the cloud, call FetchAndShow, and let the battle run so that the answer
 * arrives and the popup opens. They then read the screen and confirm to move on to the next entry.
 * Seen marks live in Preferences, while the waiting entries are held by the manager's queue, so
 * the fixture clears open popups and replaces the manager before a test posts its entries.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Json.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

using Data = EventPopupManager::EventPopupData;

/// A player in battle past the new player's quiet minutes, with the operator's popups as each test posts them.
class EventPopupTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        NewbieQuiet::Enabled = false;
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        // Closing what the battle's start opened matters, because the tests read one shared
        // UISystemPopup and take an open one for an event entry.
        UiManager::Instance->CloseAllPopup();
        player.Run(0.5);
        // The battle's start read the list once already; a new launch's manager reads it again.
        EventPopupManager::Instance()->node->Destroy();
        player.Run(0.1);
    }

    static void Post(const std::string& path, const std::string& json) {
        Cloud::Client().OperatorSet(path, Json::Parse(json).value());
    }

    // The id is repeated in title and body, so the text on screen tells which entry is showing.
    // Doubled braces are Format's escape for a literal one.
    static std::string Text(const std::string& id, int order, const std::string& show = "") {
        return Format(R"({{"active": true, "id": "{0}", "order": {1}, "show": "{2}",
                           "title": {{"en": "Title {0}"}}, "body": {{"en": "Body {0}"}}}})",
                      id, order, show);
    }

    // Both halves count: the system popup has to be open, and the given text has to be visible to
    // the player.
    static bool PopupShows(const std::string& text) {
        return UISystemPopup::Instance->IsOpen() && UiPlayer::Sees(text);
    }

    void Confirm() {
        // The run after the click gives this popup time to close and a queued one time to open, so
        // the next check sees the settled screen.
        UISystemPopup::Instance->OnClickConfirm();
        player.Run(0.6);
    }
};

TEST_F(EventPopupTest, DueEntriesShowInTheirOrderEachAfterThePreviousClosed) {
    // The keys stand as c, a, b while the order numbers say a, b, c, so a pass proves the numbers
    // decide. The inactive entry and the bare number must be skipped without spoiling the rest of
    // the list.
    Post("event_popups", "{\"c\": " + Text("c", 3) + ", \"a\": " + Text("a", 1) + ", \"b\": " + Text("b", 2) +
                             R"(, "off": {"active": false, "id": "off", "body": {"en": "Off"}}, "bad": 5})");
    EventPopupManager::FetchAndShow(false);
    player.Run(0.5);
    EXPECT_TRUE(PopupShows("Body a"));
    Shot("event-popup-text");
    // The next entry waits for this popup to close rather than refill it, so each is seen and marked.
    Confirm();
    EXPECT_TRUE(PopupShows("Body b"));
    Confirm();
    EXPECT_TRUE(PopupShows("Body c"));
    Confirm();
    EXPECT_FALSE(UISystemPopup::Instance->IsOpen());
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(Preferences::GetInt(std::string("EP_seen_") + id), 1) << id;
    EXPECT_EQ(Preferences::GetInt("EP_seen_off"), 0);
}

TEST_F(EventPopupTest, AnAnswerAfterTheFirstIsDroppedSoNothingShowsTwice) {
    // An "always" entry is the hard case, as an earlier showing does not rule it out: a second
    // answer that was processed would bring it back.
    Post("event_popups", "{\"a\": " + Text("a", 1, "always") + "}");
    // Three retries' reads outstanding at once, as on a slow connection, all answering together.
    EventPopupManager::FetchAndShow(false);
    EventPopupManager::FetchAndShow(true);
    EventPopupManager::FetchAndShow(true);
    player.Run(0.5);
    ASSERT_TRUE(PopupShows("Body a"));
    EXPECT_TRUE(EventPopupManager::Instance()->Queue().empty()) << "the entry on screen is not queued again";
    Confirm();
    // Six seconds leave a late answer or a further retry time to reopen the popup before its
    // absence is checked.
    player.Run(6);
    EXPECT_FALSE(UISystemPopup::Instance->IsOpen()) << "an always entry that was closed does not come back";
}

TEST_F(EventPopupTest, WindowsRulesAndTheLegacyEntry) {
    const std::int64_t now = Clock::UnixMs();
    Data d{.active = true, .id = "w"};
    EXPECT_TRUE(EventPopupManager::Eligible(&d)) << "no window is always open";
    d.endAt = now + 60'000;
    EXPECT_TRUE(EventPopupManager::Eligible(&d));
    d.endAt = now - 1;
    EXPECT_FALSE(EventPopupManager::Eligible(&d));
    // The whole value is replaced here, so the past endAt from the step before is gone and the
    // future start alone makes the entry ineligible.
    d = {.active = true, .id = "w", .startAt = now + 60'000};
    EXPECT_FALSE(EventPopupManager::Eligible(&d));
    d = {.active = true, .id = "", .show = "always"};
    EXPECT_FALSE(EventPopupManager::Eligible(&d)) << "an entry needs an id";

    Data once{.active = true, .id = "o", .show = "once"};
    // No show rule is given, and the entry still behaves as a daily one: that is the default.
    Data daily{.active = true, .id = "d"};
    EventPopupManager::MarkShown(once);
    EventPopupManager::MarkShown(daily);
    EXPECT_FALSE(EventPopupManager::ShouldShow(once));
    EXPECT_FALSE(EventPopupManager::ShouldShow(daily));
    PassTime(TimeSpan::FromDays(1));
    EXPECT_FALSE(EventPopupManager::ShouldShow(once));
    EXPECT_TRUE(EventPopupManager::ShouldShow(daily)) << "a daily entry comes back on the next local date";

    // Nothing due in the list: the single legacy node is shown.
    Post("event_popups", R"({"x": {"active": false, "id": "x"}})");
    // The legacy node holds one entry directly, not a map of entries by key as the list does.
    Post("event_popup", Text("legacy", 0));
    EventPopupManager::FetchAndShow(false);
    player.Run(0.5);
    EXPECT_TRUE(PopupShows("Body legacy"));
}

TEST_F(EventPopupTest, TheLanguageFallsBackToEnglishThenKorean) {
    const EventPopupManager::LangMap map{.ko = "한", .en = "En", .zh_chs = ""};
    struct Case {
        const char* code;
        EventPopupManager::LangMap map;
        const char* expected;
    };
    // A translation for the code itself wins, then English, then Korean. With only Korean filled
    // in, "zh-chs" gives "한"; with only English, even "ko" gives "En"; the unknown code "xx" goes
    // straight to English.
    for (const Case& c : {Case{"zh-chs", map, "En"}, Case{"zh-chs", {.ko = "한"}, "한"}, Case{"ko", {.en = "En"}, "En"},
                          Case{"ko", map, "한"}, Case{"xx", map, "En"}, Case{"de", {.en = "En", .de = "De"}, "De"}}) {
        Utility::langForNotice = c.code;
        EXPECT_EQ(EventPopupManager::Pick(c.map), c.expected) << c.code;
    }
    EXPECT_EQ(EventPopupManager::Pick(std::nullopt), "");
}

TEST_F(EventPopupTest, APictureIsLaidOutFromItsSize) {
    // For a picture 1800 wide and 600 high the banner comes out 300 high, half the picture's own
    // height, and the title, body and close button are placed to go with it.
    const auto places = EventPopupManager::PlacesFor(1800, 600);
    EXPECT_EQ(places.bannerHeight, 300);
    EXPECT_EQ(places.titleY, 260);
    EXPECT_EQ(places.bodyY, -190);
    EXPECT_EQ(places.closeX, 430);
    EXPECT_EQ(places.closeY, 224);
}

}  // namespace
}  // namespace vorlane
