/*
 * Checks which telemetry events and user properties leave the game, and how often, by reading back
 * what the analytics layer recorded. A test feeds the game's reporting classes directly and marks
 * the service ready at the point that matters to it. Reports made before that point are either
 * held back and sent later or dropped, depending on the class that makes them. Purchases are
 * written straight into the account, so milestones and tiers are worked out from that state.
 */
#include "game/app/services/EarlyFunnelAnalytics.h"
#include "game/app/services/FirebaseManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/app/services/MilestoneEvents.h"
#include "game/app/services/ProgressAnalytics.h"
#include "game/app/services/PurchaseAnalytics.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/tables/Tables.h"
#include "platform/telemetry/Analytics.h"
#include "support/UiTest.h"
#include "widgets/UiInput.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class GameAnalyticsTest : public GameTest {
protected:
    // Returns one parameter of the event's recordings in the order they were sent, as text, so
    // that numbers and strings compare alike: 20 seconds reads "20".
    static std::vector<std::string> Sent(std::string_view event, std::string_view parameter) {
        std::vector<std::string> values;
        for (const Json& parameters : Analytics::Recorded(event)) values.push_back(parameters[parameter].ToText());
        return values;
    }

    // Sets the number bought without running a purchase, so no purchase event is recorded. A
    // second call for the same key replaces the entry instead of adding to it.
    static void Buy(int bmKey, int units) {
        Account().BoughtProductDic[bmKey] = std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = units});
    }
};

TEST_F(GameAnalyticsTest, FunnelEventsAndGuideStepsWaitForTheServiceAndAreSentOnce) {
    // The whole sequence is played twice, and the second pass must add nothing to the events
    // expected below.
    for (int run = 0; run < 2; ++run) {
        EarlyFunnelAnalytics::OnGameStartClick(true, true);
        EarlyFunnelAnalytics::OnAccountCreateBegin();
        PassTime(TimeSpan::FromSeconds(20));
        // Twenty seconds have passed, so the first unfinished wait reports "timeout". The second
        // one adds no further event, and the finished one reports "ok".
        for (const bool done : {false, false, true}) EarlyFunnelAnalytics::AccountWait(done);
        EarlyFunnelAnalytics::OnIngameReady();
    }
    // Cleared out of order and before the service is ready, yet sent as 1 and then 3. Key 51
    // yields no guide_step event.
    for (const int key : {3, 1, 51}) ProgressAnalytics::OnGuideCleared(key);
    // A plain event has no such memory: logged before the service is ready, it is gone for good.
    FirebaseManager::LogEvent("dropped");
    EXPECT_THAT(Analytics::Recorded("account_create"), IsEmpty());

    FirebaseManager::MarkFirebaseReady();
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{.questKey = 150})};
    ProgressAnalytics::OnGuideCleared(100);
    // Clearing 2 after 100 must neither add a guide_step event nor move the band away from "0100".
    ProgressAnalytics::OnGuideCleared(2);
    EXPECT_THAT(Sent("account_create", "result"), ElementsAre("timeout", "ok"));
    EXPECT_THAT(Sent("ingame_ready", "sec"), ElementsAre("20"));
    EXPECT_THAT(Sent("guide_step", "step"), ElementsAre("1", "3"));
    EXPECT_THAT(Sent("guide_100", "step"), ElementsAre("100"));
    EXPECT_EQ(Analytics::UserProperty("guide_band"), "0100");
    EXPECT_THAT(Analytics::Recorded("dropped"), IsEmpty());
}

TEST_F(GameAnalyticsTest, OnlyATapUnderTheHintCounts) {
    FirebaseManager::MarkFirebaseReady();
    UIGuideMisstion::Instance = Spawn<UIGuideMisstion>();
    UIGuideMisstion::Instance->targetQuestTb = Tables::GuideQuest::Get(3);
    const Ref<Node> root = UiRoot::Create();
    const Ref<Node> target = Theme::MainButton(root, "Target", "", {0, 0, 100, 100});
    // The hint is a child of the button, and it is the tap on the button around it that counts.
    EarlyFunnelAnalytics::OnHintShown(target->AddChild("GuideTapFx"));

    UiInput::SendClick(Theme::MainButton(root, "Other", "", {300, 0, 100, 100}));
    EXPECT_THAT(Analytics::Recorded("hint_tap"), IsEmpty());
    UiInput::SendClick(target);
    // A repeated tap on the same target is not sent again.
    UiInput::SendClick(target);
    EXPECT_THAT(Sent("hint_tap", "guide"), ElementsAre("3"));
}

TEST_F(GameAnalyticsTest, AMilestoneIsNotLostToAServiceThatIsNotReady) {
    Buy(800003, 2);
    // The service is not ready, so this check can send nothing and must not mark the milestone as
    // reported. The second check sends it and the third stays silent.
    MilestoneEvents::CheckAll();
    FirebaseManager::MarkFirebaseReady();
    MilestoneEvents::CheckAll();
    MilestoneEvents::CheckAll();
    EXPECT_THAT(Analytics::Recorded("pay_amount_100k"), SizeIs(1));
    // Two units reach the amount milestone but fall short of the ten purchases that this one
    // needs.
    EXPECT_THAT(Analytics::Recorded("pay_count_10"), IsEmpty());
}

TEST_F(GameAnalyticsTest, APurchaseFallsBackToTheListPriceAndSetsThePayersTier) {
    FirebaseManager::MarkFirebaseReady();
    Buy(800101, 1);
    Buy(800303, 4);
    // The empty first argument brings no price from the store, so the event is filled from the
    // game's own product data, in KRW.
    PurchaseAnalytics::Purchase({}, 800101);
    GameAnalyticsManager::UpdateSegmentAndTier();

    const Json purchase = Analytics::Recorded("purchase").at(0);
    EXPECT_EQ(purchase["currency"].AsText(), "KRW");
    EXPECT_EQ(purchase["items"][std::size_t{0}]["item_category"].AsText(), "ad_free");
    EXPECT_THAT(purchase["transaction_id"].AsText(), ::testing::StartsWith("800101_"));
    EXPECT_EQ(Analytics::UserProperty("payer_tier"), "lt10k") << "diamonds are not money";
    // The four units of 800303 are left out of the payer tier but the design stream's segment
    // still comes out as "whale", so the two values are not derived alike.
    EXPECT_EQ(Analytics::UserProperty("dimension1", AnalyticsStream::Design), "whale");
}

}  // namespace

}  // namespace vorlane
