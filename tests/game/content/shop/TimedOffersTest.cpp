/*
 * Tests when timed offers start, end and prompt, and how a purchase report is sent. Evaluate looks
 * at the account and its guide quest and starts the offers that are due; a start is kept in the
 * preferences under the offer's own key. A prompt then runs as a delayed routine on the
 * GameManager, which is why only the tests that expect a popup spawn one. Account age and offer
 * ends are reached by moving the clock with PassTime, while RunSeconds lets the delayed prompts
 * play out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Json.h"
#include "game/battle/session/GameManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/UiTest.h"

namespace vorlane {
namespace {

using TO = TimedOffers;

class TimedOffersTest : public UiTest {
protected:
    TimedOffersTest() {
        // A product needs a row here for its offer to be usable, even an empty one. Names and a
        // price are given just to some rows.
        SetTable(
            "BM",
            R"({"800101": {"BM_Name_Text": "UI_ALARM"}, "800975": {}, "800976": {"BM_Price": 80, "BM_Name_Text": "UI_ALARM"},
                           "800977": {}, "800978": {}, "800979": {}, "800980": {}, "800981": {}, "800982": {},
                           "800983": {}})");
        BMManager::Instance = Spawn<BMManager>();
        SignInAsGuest();
    }

    // Replaces the whole list, so the account stands at exactly this one quest whatever a test set
    // before.
    static void SetGuide(int questKey) {
        Account().GuideQuestList.clear();
        Account().GuideQuestList.push_back(std::make_shared<GuideQuestInfo>(GuideQuestInfo{.questKey = questKey}));
    }
    static bool Started(const char* id) { return TO::StartOf(*TO::Get(id)).has_value(); }
    // Reads the mark a prompt leaves in the preferences, kept for each offer and user. It tells
    // that the prompt was made even after its popup has closed.
    static bool Prompted(const char* id) {
        return Preferences::GetInt(Concat("TOfferPrompt_", id, "_", TO::Uid())) == 1;
    }
    /// The offer's popup, or the choice dialog where that cannot open, is up.
    static bool ChoiceOpen() {
        const auto open = [](Ref<UIPopup> popup) { return popup && std::ranges::count(Ui().PopupList, popup) > 0; };
        return open(UIChoicePopup::Instance) || open(TimedOfferPopup::Instance);
    }
    // Closes from the top down, because closing one popup may change the list; the back is read
    // afresh each time until none is left.
    static void CloseAll() {
        while (!Ui().PopupList.empty()) Ui().ClosePopup(Ui().PopupList.back());
        Settle();
    }
};

TEST_F(TimedOffersTest, ANewAccountGetsTheStarterAndOnlyOneOfferOpensInHalfAnHour) {
    GameManager::Instance = Spawn<GameManager>();
    // Three days is still young enough for the starter offer; the tests that must not get it use
    // eight.
    PassTime(TimeSpan::FromDays(3));
    SetGuide(51);
    TO::Evaluate();
    EXPECT_TRUE(Started("starter"));
    EXPECT_TRUE(Started("return"));
    EXPECT_NEAR(TO::RemainSec(TO::Get("starter")), 48 * 3600, 1);

    RunSeconds(4);
    EXPECT_TRUE(Prompted("starter"));
    EXPECT_TRUE(ChoiceOpen());
    CloseAll();
    // Long enough for the second offer's prompt to come up if nothing held it back, yet far below
    // the 30 minutes that must lie between two popups.
    RunSeconds(130);
    EXPECT_FALSE(Prompted("return")) << "within 30 minutes of the last popup";
    EXPECT_FALSE(ChoiceOpen());
    // The held-back prompt has given up and is not left waiting, so a later evaluation can ask for
    // it anew.
    EXPECT_TRUE(TO::Prompting().empty());
}

TEST_F(TimedOffersTest, AnOldAccountGetsNeitherAndProgressOffersFollowTheGuide) {
    PassTime(TimeSpan::FromDays(8));
    // The first evaluation happens at quest 150, which settles the milestones already passed.
    // "prog_companion" is among them and so stays unstarted even when the guide later reaches 500.
    SetGuide(150);
    TO::Evaluate();
    EXPECT_FALSE(Started("starter"));
    EXPECT_FALSE(Started("return"));

    // Milestones passed before the first evaluation are never offered; at most two run at once.
    SetGuide(500);
    TO::Evaluate();
    EXPECT_FALSE(Started("prog_companion"));
    EXPECT_TRUE(Started("prog_expedition"));
    EXPECT_TRUE(Started("prog_underworld"));
    EXPECT_FALSE(Started("prog_abyss"));

    // At 500 three offers are due but two may run, so "prog_abyss" waits. 49 hours end the 48-hour
    // "prog_underworld", and the next evaluation gives its place away.
    PassTime(TimeSpan::FromHours(49));
    TO::Evaluate();
    EXPECT_TRUE(Started("prog_abyss")) << "the 48-hour one has ended";
    EXPECT_FALSE(TO::IsActive(TO::Get("prog_underworld")));
    EXPECT_TRUE(TO::IsEndedOffer(800980));
}

// A start asked for over and over follows every change of its own key, made by any path, and stays with what the key
// holds while the other preferences change.
TEST_F(TimedOffersTest, AStartFollowsItsOwnKeyWhileTheOtherPreferencesChange) {
    const TO::Offer& starter = *TO::Get("starter");
    const std::string key = TO::Key(starter);
    EXPECT_EQ(TO::StartOf(starter), std::nullopt);
    Preferences::SetString(key, "1000");
    EXPECT_EQ(TO::StartOf(starter), 1000.0);
    for (int i = 0; i < 100; ++i) {
        Preferences::SetInt(Concat("other", i), i);
        ASSERT_EQ(TO::StartOf(starter), 1000.0) << i;
    }
    // Starts are stored in whole seconds: 2000.5 is cut to 2000. The new value must also show at
    // once, though the key was read a hundred times just before.
    TO::SetStart(starter, 2000.5);
    EXPECT_EQ(TO::StartOf(starter), 2000.0);
    // A text that is no number counts as no start at all, not as a start at 0, which would be an
    // offer that ended long ago.
    Preferences::SetString(key, "not a time");
    EXPECT_EQ(TO::StartOf(starter), std::nullopt);
    Preferences::SetString(key, "3000");
    EXPECT_EQ(TO::StartOf(starter), 3000.0);
    Preferences::DeleteKey(key);
    EXPECT_EQ(TO::StartOf(starter), std::nullopt);
    Preferences::SetString(key, "4000");
    ASSERT_TRUE(Preferences::Flush());
    // Flush put 4000 on the disk, and 5000 exists in memory alone. Reload drops it, so a start
    // remembered from before the reload would be wrong.
    Preferences::SetString(key, "5000");
    EXPECT_EQ(TO::StartOf(starter), 5000.0);
    Preferences::Reload();
    EXPECT_EQ(TO::StartOf(starter), 4000.0) << "a reload reads what the disk holds";
}

TEST_F(TimedOffersTest, ABoughtOfferEndsAtOnce) {
    SetGuide(51);
    TO::Evaluate();
    ASSERT_TRUE(TO::IsActive(TO::Get("starter")));
    // Nothing is evaluated after this, so the offer's end must be read from the bought count
    // itself. 800101 is no timed offer, and so is neither ended nor delivered by mail.
    Account().BoughtProductDic[800976] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    EXPECT_FALSE(TO::IsActive(TO::Get("starter")));
    EXPECT_TRUE(TO::IsEndedOffer(800976));
    EXPECT_FALSE(TO::IsEndedOffer(800101));
    EXPECT_TRUE(TO::DeliverByMail(800976));
    EXPECT_FALSE(TO::DeliverByMail(800101));
}

TEST_F(TimedOffersTest, APromptThatCannotRunOrIsStoppedMayBeMadeAgain) {
    SetGuide(51);
    TO::Evaluate();
    const TO::Offer& starter = *TO::Get("starter");
    // The routine has no object to run on, so the id must not stay in Prompting, where it would
    // look like a prompt still under way.
    TO::Prompt(starter, 1);
    EXPECT_TRUE(TO::Prompting().empty()) << "no battle session runs the routine";

    const Ref<GameManager> session = GameManager::Instance = Spawn<GameManager>();
    TO::Prompt(starter, 5);
    EXPECT_THAT(TO::Prompting(), ::testing::ElementsAre("starter"));
    // Destroyed well within the 5 seconds' delay, so the routine never reaches its popup. The
    // frames after it let the destruction finish, and the id must leave Prompting although the
    // routine did not run to its end.
    Destroy(session->node);
    RunFrames(2);
    EXPECT_TRUE(TO::Prompting().empty()) << "stopped with its object";

    GameManager::Instance = Spawn<GameManager>();
    // Works only if neither earlier attempt left the offer listed as prompting or marked as
    // prompted.
    TO::Prompt(starter, 1);
    RunSeconds(2);
    EXPECT_TRUE(Prompted("starter"));
}

TEST_F(TimedOffersTest, TheThirdAdOfTheDayOffersTheAdRemoval) {
    GameManager::Instance = Spawn<GameManager>();
    // Old enough that the first ad brings no starter offer.
    PassTime(TimeSpan::FromDays(8));
    SetGuide(51);
    TO::OnAdWatched();
    TO::OnAdWatched();
    // Gives a popup time to appear after the second ad, so that the one seen later can be put down
    // to the third.
    RunSeconds(3);
    EXPECT_FALSE(ChoiceOpen());
    TO::OnAdWatched();
    RunSeconds(3);
    EXPECT_TRUE(ChoiceOpen());
}

TEST_F(TimedOffersTest, RemainingTimesHaveAnHourAndADayForm) {
    // Takes seconds and cuts fractions, so 86,399.9 stays in the hour form and does not round up
    // to a day. Time already over reads as zero, and from a day on only days and hours are shown:
    // 93,600 seconds are "1d 2h".
    EXPECT_EQ(TO::RemainText(86'399.9), "23:59:59");
    EXPECT_EQ(TO::RemainText(-5), "00:00:00");
    EXPECT_EQ(TO::RemainText(86'400 + 7200), "1d 2h");
}

TEST_F(TimedOffersTest, AReportIsSentOnceAndRetriedWithGrowingWaits) {
    const std::string uid = TO::Uid();
    Cloud::Client().SetOffline(true);
    // The send fails while offline and the mark stays 0, so the report is still owed and a later
    // call may try again.
    TimedOfferReport::Report(800976, 1000.7, uid);
    Cloud::Client().Settle();
    EXPECT_EQ(Preferences::GetInt(TimedOfferReport::ReportKey(800976, uid)), 0);
    Cloud::Client().SetOffline(false);
    // The connection is back, but this call falls within the wait that the failure began, so it
    // sends nothing. After 31 seconds the same call goes through and sets the mark to 1.
    TimedOfferReport::Report(800976, 1000.7, uid);
    Cloud::Client().Settle();
    EXPECT_EQ(Preferences::GetInt(TimedOfferReport::ReportKey(800976, uid)), 0) << "waits 30 seconds first";
    RunSeconds(31);
    TimedOfferReport::Report(800976, 1000.7, uid);
    Cloud::Client().Settle();
    EXPECT_EQ(Preferences::GetInt(TimedOfferReport::ReportKey(800976, uid)), 1);
}

}  // namespace
}  // namespace vorlane
