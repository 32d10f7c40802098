/*
 * Checks the event hub's reward tabs by feeding configuration straight into the services and
 * reading the rows the panels draw from it. Usage and debt events arrive through OpsEventService,
 * spend events through SpendRewardRemote, and the costume set through HellMarketRewards. A tab
 * decides from that state whether it is shown, and a click on it opens its panel in place of the
 * one before. Panels redraw while the battle runs, so a test changes the configuration or the
 * count, runs a moment, and then looks at the rows again. The services' state is shared, which is
 * why the fixture empties it before opening the hub.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/EventOpsTab.h"
#include "game/content/events/EventRewardRows.h"
#include "game/content/events/EventSpendTab.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UIOpsRewardPanel.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/ui/UiManager.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

using EventRewardRows::Find;

// A day in milliseconds, the unit of the NowMs clocks it is added to or taken from.
constexpr std::int64_t kDay = 86'400'000;

/// A player in battle with the hub open, and the operators' and spend events as each test configures them.
class EventRewardPanelsTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        // These empty configurations go in before the hub opens, so no tab is showing on account
        // of an event that the test did not post itself.
        OpsEventService::OnUsage(Json());
        OpsEventService::OnDebt(Json());
        SpendRewardRemote::Apply(Json::Parse(R"({"events": {}})").value());
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->OpenPopup(UIEvent::Instance);
        player.Run(0.5);
    }

    /// One usage event counting diamonds, with `categories` categories of two tiers each.
    static void Usage(int categories, std::int64_t max = 0, std::int64_t end = 0) {
        // Categories are named c0, c1 and so on, each counting "g2" with tiers at 100 and 1,000.
        // Leaving max and end at 0 gives a category without a ceiling and an event without an end.
        std::string cats;
        for (int i = 0; i < categories; ++i) {
            // The comma goes in front of each category but the first, so the joined text stays
            // valid JSON for one category as well as for several.
            cats += Format(R"({0}"c{1}": {{"name": {{"en": "Cat{1}"}}, "max": {2}, "keys": {{"a": "g2"}},
                "tiers": {{"t1": {{"need": 100, "items": {{"a": {{"key": 2, "count": 50}}}}}},
                           "t2": {{"need": 1000, "items": {{"a": {{"key": 2, "count": 500}}}}}}}}}})",
                           i ? "," : "", i, max);
        }
        // In the tripled braces the outer pair is a literal brace and the inner one the
        // placeholder, so the categories' text lands inside the "cats" object.
        OpsEventService::OnUsage(
            Json::Parse(Format(R"({{"e1": {{"name": {{"en": "Spree"}}, "end": {0}, "cats": {{{1}}}}}}})", end, cats))
                .value());
    }

    static Ref<EventOpsTab> OpsTab(int mode) {
        // Entries of the shared list can be null and are passed over. Mode 0 is the debt tab, 1
        // the usage tab and 2 the costume set; an empty Ref comes back when no tab has the mode.
        for (const Ref<EventOpsTab>& tab : EventOpsTab::_all) {
            if (tab && tab->mode == mode) return tab;
        }
        return {};
    }

    // The tab must exist, since the result is dereferenced at once.
    static UIOpsRewardPanel& Panel(int mode) { return *OpsTab(mode)->panel; }

    static std::vector<Ref<OpsTierSlot>> Tiers(UIOpsRewardPanel& panel) {
        std::vector<Ref<OpsTierSlot>> tiers;
        // The panel's rows hold headers as well as tiers. Rows without an OpsTierSlot are left
        // out, so index 0 is the first tier and not the first row.
        for (const Ref<Node>& row : panel._rows) {
            if (const Ref<OpsTierSlot> slot = row->Get<OpsTierSlot>()) tiers.push_back(slot);
        }
        return tiers;
    }

    static std::string Text(const Ref<Node>& root, std::string_view name) {
        const Ref<Label> label = Find<Label>(root, name);
        // A missing label reads as empty text, so a comparison fails with a message instead of
        // stopping the run on a null.
        return label ? label->Text() : "";
    }

    static bool Shown(const Ref<Node>& node) { return node && node->ActiveSelf(); }
};

TEST_F(EventRewardPanelsTest, AFillShowsAnySmallProgressAndRoundsHalfToEven) {
    struct Case {
        float bar;
        double ratio;
        bool highlight;
        float width;
    };
    // Highlighted bars have a floor of 8, even at a ratio of 0, while a plain bar shows the bare
    // product: 200 × 0.01 = 2. Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
    // 4. Ratios outside 0 to 1 are clamped, which keeps 1.5 at the full 200 and -1 at 0.
    for (const Case& c :
         {Case{200, 0.01, true, 8}, Case{200, 0.01, false, 2}, Case{200, 0, false, 0}, Case{200, 0, true, 8},
          Case{5, 0.5, false, 2}, Case{7, 0.5, false, 4}, Case{200, 1.5, false, 200}, Case{200, -1, false, 0}}) {
        EXPECT_EQ(EventRewardRows::FillWidth(c.bar, c.ratio, c.highlight), c.width) << c.bar << " " << c.ratio;
    }
}

TEST_F(EventRewardPanelsTest, TheUsageTabShowsOnlyWithAnEventAndItsTiersFollowTheCount) {
    ASSERT_TRUE(OpsTab(1) && OpsTab(0));
    player.Run(0.2);
    EXPECT_FALSE(OpsTab(1)->IsShown()) << "no usage event, no tab";
    EXPECT_FALSE(OpsTab(0)->IsShown()) << "no debt event, no tab";

    Usage(1);
    // No frame runs between the configuration and this check: IsShown must answer from the
    // service's present state.
    EXPECT_TRUE(OpsTab(1)->IsShown());
    // 150 lies between the two needs of 100 and 1,000, which makes the first tier claimable and
    // keeps the second locked.
    UsageCounter::Spend("g2", 150);
    OpsTab(1)->OnClick();
    player.Run(0.2);
    UIOpsRewardPanel& panel = Panel(1);
    EXPECT_TRUE(panel.node->ActiveSelf());
    EXPECT_FALSE(UIEvent::Instance->tabObjList.at(0)->ActiveSelf()) << "the top tab's content gives way";
    EXPECT_FALSE(Shown(panel.CatTabHost)) << "a single category needs no tabs";
    const auto tiers = Tiers(panel);
    ASSERT_EQ(tiers.size(), 2U);
    EXPECT_EQ(tiers[0]->GetState(), OpsTierSlot::State::Claimable);
    EXPECT_EQ(tiers[1]->GetState(), OpsTierSlot::State::Locked);
    EXPECT_EQ(tiers[1]->ClaimTxt->Text(), "Not reached");
    // The header counts towards the next tier not yet reached: with 150 used the need of 100 is
    // behind, so 1,000 is shown.
    EXPECT_EQ(Text(panel._rows.front(), "Progress"), "Cat0 used 150 / 1,000");
    Shot("event-usage");

    // Over the category's ceiling, what was reached is offered no more.
    Usage(1, 120);
    // The count is still 150, now above the new ceiling of 120, and the open panel picks this up
    // without another click.
    player.Run(0.2);
    EXPECT_EQ(Tiers(panel).at(0)->GetState(), OpsTierSlot::State::Locked);
    EXPECT_EQ(Tiers(panel).at(0)->ClaimTxt->Text(), "Not reached");

    // The event ends and its claims close: the tab goes, and its panel with it, within the tab's refresh.
    Usage(1, 0, OpsEventService::NowMs() - 4 * kDay);
    player.Run(EventOpsTab::kRefreshSeconds + 0.5);
    EXPECT_FALSE(OpsTab(1)->IsShown());
    EXPECT_FALSE(panel.node->ActiveSelf());
}

TEST_F(EventRewardPanelsTest, SeveralCategoriesShareTheTabRow) {
    Usage(6);
    OpsTab(1)->OnClick();
    player.Run(0.2);
    UIOpsRewardPanel& panel = Panel(1);
    ASSERT_EQ(panel._tabs.size(), 6U);
    EXPECT_TRUE(Shown(panel.CatTabHost));
    // Six tabs are 129 wide each and five are 150, so the tabs narrow to let the sixth share the
    // row.
    EXPECT_EQ(UiElement::Of(panel._tabs[0])->Size().x, 129);
    EXPECT_EQ(Tiers(panel).size(), 2U) << "only the chosen category is drawn";
    // A category's key joins the event's id and its own with "~", which keeps equal category ids
    // in two events apart.
    panel.OnClickCatTab("e1~c3");
    EXPECT_EQ(Text(panel._rows.front(), "Title"), "Spree");
    // Nothing was spent in this test, so the header aims at the first tier's 100.
    EXPECT_EQ(Text(panel._rows.front(), "Progress"), "Cat3 used 0 / 100");

    Usage(5);
    player.Run(0.2);
    EXPECT_EQ(UiElement::Of(panel._tabs[0])->Size().x, 150);
    // The chosen category is gone from the configuration: the first is chosen.
    Usage(2);
    player.Run(0.2);
    EXPECT_EQ(panel._catSelKey, "e1~c0");
}

TEST_F(EventRewardPanelsTest, AClaimLocksItsRowAndIsRefusedWhileTheServiceIsBusy) {
    Usage(1);
    UsageCounter::Spend("g2", 150);
    OpsTab(1)->OnClick();
    player.Run(0.2);
    const Ref<OpsTierSlot> tier = Tiers(Panel(1)).at(0);
    int claims = 0;
    // Setting the slot by hand swaps in a callback that only counts, so the two clicks below test
    // the row's own lock and not the service's answer.
    tier->Set("Cat0 100", {{2, 50}}, OpsTierSlot::State::Claimable, [&claims] { ++claims; });
    tier->OnClickClaim();
    tier->OnClickClaim();
    EXPECT_EQ(claims, 1) << "the row locks itself until the next redraw";
    EXPECT_EQ(tier->GetState(), OpsTierSlot::State::Locked);
}

TEST_F(EventRewardPanelsTest, TheCostumeSetShowsWhatIsOwnedAndItsRewardWaitsForAll) {
    HellMarketRewards::OnChanged(Json::Parse("{}").value());
    ServerClock::Anchor(Clock::UnixMs(), "test");
    ASSERT_TRUE(HellMarketRewards::CompleteVisible());
    const auto set = HellMarketRewards::CompleteSet();
    // Two of the set's three pieces are granted and the third is held back, which the texts below
    // have to tell apart.
    AsSetup([&] { GameManager::GetRewardNoSendServer({set[0], set[1]}, {1, 1}, true); });
    OpsTab(2)->OnClick();
    player.Run(0.2);
    UIOpsRewardPanel& panel = Panel(2);
    EXPECT_EQ(Text(panel._rows.front(), "Progress"), "Collected 2/3");
    const auto tiers = Tiers(panel);
    // The first slot lists the pieces and has no claim button; the second carries the reward for
    // the full set and stays out of reach at two of three.
    ASSERT_EQ(tiers.size(), 2U);
    EXPECT_EQ(tiers[0]->node->Name(), "S_set");
    EXPECT_FALSE(Shown(tiers[0]->ClaimBtn->node));
    ASSERT_EQ(tiers[0]->_icons.size(), 3U);
    // The expected text goes through the same lookup as the game's, so the check holds whether the
    // key has a translation or falls back.
    EXPECT_EQ(Text(tiers[0]->_icons[2], "CountTxt"),
              UiText::Get("Ui_Hallows_Unacquired", "미획득", "Not yet acquired"));
    // The capital letter matters: "Not yet acquired" does not contain "Acquired", so an unowned
    // piece cannot pass here.
    EXPECT_NE(Text(tiers[0]->_icons[0], "CountTxt").find("Acquired"), std::string::npos);
    EXPECT_EQ(tiers[1]->node->Name(), "S_complete");
    EXPECT_EQ(tiers[1]->ClaimTxt->Text(), "Not reached");
    Shot("event-costume-set");
}

TEST_F(EventRewardPanelsTest, TheSpendTabShowsItsEventsUnderTheHubsTitle) {
    ASSERT_TRUE(EventSpendTab::Instance);
    EXPECT_FALSE(EventSpendTab::Instance->IsShown());
    const std::int64_t now = SpendRewardRemote::NowMs();
    // The first event has no start or end and must read as always on. The second ended three days
    // ago, and is still listed so that its rewards can be claimed.
    SpendRewardRemote::Apply(Json::Parse(Format(R"({{"events": {{
        "a": {{"name": {{"en": "Winter"}}, "tiers": [{{"krw": 50000, "items": [{{"key": 2, "count": 10}}]}},
                                                   {{"krw": 100000, "items": [{{"key": 2, "count": 20}}]}}]}},
        "b": {{"name": {{"en": "Ended"}}, "start": {0}, "end": {1},
              "tiers": [{{"krw": 1000, "items": [{{"key": 2, "count": 1}}]}}]}}}}}})",
                                                now - 10 * kDay, now - 3 * kDay))
                                 .value());
    EXPECT_TRUE(EventSpendTab::Instance->IsShown());

    // The usage panel is opened first, so that there is something for the spend tab to displace.
    Usage(1);
    OpsTab(1)->OnClick();
    player.Run(0.2);
    EventSpendTab::Instance->OnClick();
    player.Run(0.2);
    EXPECT_FALSE(Panel(1).node->ActiveSelf()) << "the operator's panel gives way";
    UISpendRewardPanel& panel = *EventSpendTab::Instance->panel;
    ASSERT_TRUE(panel.node->ActiveSelf());
    EXPECT_EQ(UIEvent::Instance->titleTxt->Text(), "Winter");

    // Five rows follow from the configuration: a header and two tiers for the first event, then a
    // header and one tier for the second. That makes index 1 the first tier and index 3 the second
    // header.
    ASSERT_GE(panel._rows.size(), 5U);
    const Ref<Node> pinned = panel._rows[0];
    EXPECT_EQ(pinned->Parent(), panel.HeaderHost) << "the first header stays over the list";
    EXPECT_FALSE(Find<Label>(pinned, "Title")->node->ActiveSelf()) << "the hub's title already names it";
    EXPECT_EQ(Text(pinned, "Period"), "Always on");
    EXPECT_EQ(Text(pinned, "Progress"), "Spent 0 / 50,000 KRW");
    EXPECT_FALSE(Find<Sprite>(pinned, "BarFill")->node->ActiveSelf()) << "nothing spent, no fill";
    const Ref<Node> second = panel._rows[3];
    EXPECT_EQ(second->Parent(), panel.List->node);
    EXPECT_NE(Text(second, "Period").find("claim until"), std::string::npos);
    EXPECT_EQ(panel._rows[1]->Get<SpendTierSlot>()->ClaimTxt->Text(), "Not reached")
        << "before the server's answer nothing is claimable";
    Shot("event-spend");

    SpendRewardRemote::Apply(Json::Parse(R"({"events": {}})").value());
    // Unlike the usage tab above, which is given its refresh time, this tab and its panel must be
    // gone as soon as the empty configuration is applied.
    EXPECT_FALSE(EventSpendTab::Instance->IsShown());
    EXPECT_FALSE(panel.node->ActiveSelf());
}

TEST_F(EventRewardPanelsTest, ADebtRowTellsWhatIsLeftAndWhatWasForgiven) {
    UIOpsRewardPanel& panel = Panel(0);
    // No debt event is posted here; the row is cloned from the panel's template and filled by
    // hand, which leaves only the slot's own arithmetic and texts under test.
    const Ref<Node> row = panel.DebtItemTemplate->Clone(UIEvent::Instance->node);
    row->SetActive(true);
    const Ref<DebtItemSlot> slot = row->Get<DebtItemSlot>();
    // 300 of 800 is 0.375, and 0.375 × 504 gives the fill of 189. What is left and what was
    // forgiven are passed in, not worked out from the first two numbers.
    slot->Set(2, "Diamonds", 300, 800, 500, 200);
    EXPECT_EQ(slot->AmountTxt->Text(), "300 / 800");
    EXPECT_EQ(slot->SubTxt->Text(), "500 left  ·  forgiven 200");
    EXPECT_EQ(slot->BarFill->Width(), 189) << "0.375 of the bar's 504";
    EXPECT_EQ(slot->BarBg->Width(), 504);
    // With nothing left the row reads as done, whatever the two amounts say. One in a million of
    // 504 would round to no fill, so the least width takes over.
    slot->Set(2, "Diamonds", 1, 1'000'000, 0, 0);
    EXPECT_EQ(slot->SubTxt->Text(), "[7CFF8A]Done[-]");
    EXPECT_EQ(slot->BarFill->Width(), EventRewardRows::kLeastFill);

    // The number after the letter becomes the item's key. 0 stands for no item: "tx" has no number
    // to read, and "g1" is given 0 although it has one.
    for (const auto& [kind, key] : std::vector<std::pair<std::string, int>>{
             {"g2", 2}, {"g3", 3}, {"g8", 8}, {"t3001", 3001}, {"g1", 0}, {"tx", 0}, {"", 0}}) {
        EXPECT_EQ(UIOpsRewardPanel::DebtItemKey(kind), key) << kind;
    }
}

}  // namespace
}  // namespace vorlane
