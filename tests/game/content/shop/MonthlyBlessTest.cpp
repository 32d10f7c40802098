/*
 * Covers the blessing rows that the monthly pass adds to the ad buff popup, and the text the pass
 * manager keeps for today's date. The popup tests open UIAdvBuff and read the rows MonthlyBlessUi
 * built in it: without the pass they are dimmed and lead to the shop, with it they show the days
 * left. A pass has to be bought before the popup opens for its rows to be checked that way. The
 * date test only moves the clock and compares texts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/DateTime.h"
#include "base/Format.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/content/shop/MonthlyBlessUi.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/ui/SetShown.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using Bless = MonthlyBlessUi;

class MonthlyBlessTest : public BattleTest {
protected:
    void SetUp() override {
        // Popups can open by themselves once the battle has started. The setup waits until they
        // may, closes them and lets the closing finish, so each test opens its own popup on a
        // clear screen.
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->CloseAllPopup();
        player.Run(0.5);
    }
    // A missing node counts as not shown. The whole chain of parents must be active, as an active
    // node under a hidden parent is not visible.
    static bool Shown(const Ref<Node>& node) { return node && node->ActiveInHierarchy(); }
    static bool Shown(const Ref<Label>& label) { return label && label->node->ActiveInHierarchy(); }
    // The row must have a child named "Sprite", as the result of the search is used without a
    // check.
    static Color IconColour(const Bless::Row& row) { return row.go->FindDeep("Sprite")->Get<Sprite>()->GetColor(); }
};

TEST_F(MonthlyBlessTest, WithoutThePassTheBlessingsAreDimmedOnceAndSellIt) {
    Open(UIAdvBuff::Instance);
    ASSERT_EQ(Bless::Rows().size(), 3u);
    // The reference is still used after both refreshes below, so Refresh has to keep the rows in
    // place and not rebuild their list.
    const Bless::Row& gold = Bless::Rows().front();
    EXPECT_EQ(gold.name->PlainText(), "Gold Blessing+");
    EXPECT_TRUE(Shown(gold.btnRoot));
    EXPECT_FALSE(Shown(gold.active));
    // The colour after the first opening is the measure for the later ones. Dimming has to start
    // from the icon's full colour: a factor applied to the current colour would darken it with
    // each refresh.
    const Color dimmed = IconColour(gold);
    EXPECT_LT(dimmed.r, 0.5f);
    // Opening again dims nothing further.
    Bless::Refresh(UIAdvBuff::Instance);
    Bless::Refresh(UIAdvBuff::Instance);
    EXPECT_FLOAT_EQ(IconColour(gold).r, dimmed.r);
    // The ad rows went into the list, which a page down moves.
    EXPECT_TRUE(Bless::Scroll()->CanScrollVertically());
    Bless::Page(1);
    EXPECT_GT(Bless::Scroll()->DragAmount().y, 0.5f);

    // The shop opens after its guide quest.
    PassGuide();
    gold.btnRoot->Get<Button>()->onClick.Invoke(gold.btnRoot);
    player.Run(0.6);
    EXPECT_TRUE(UIPayShop::Instance->IsOpen()) << "the pass is sold on the shop's event tab";
}

TEST_F(MonthlyBlessTest, WhileThePassRunsTheRowsShowItsDaysUndimmed) {
    MonthlyPassManager::OnPurchased(MonthlyPassManager::BUFF_BM);
    const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
    // With 0 days the rows would rightly look unsold, so the checks below need a pass that is
    // running.
    ASSERT_GE(days, 1);
    Open(UIAdvBuff::Instance);
    for (const Bless::Row& row : Bless::Rows()) {
        EXPECT_NE(row.info->PlainText().find(std::to_string(days) + " days left"), std::string::npos)
            << row.info->PlainText();
        EXPECT_TRUE(Shown(row.active));
        EXPECT_FALSE(Shown(row.btnRoot));
        EXPECT_FLOAT_EQ(IconColour(row).r, 1.0f);
    }
    // Minutes are not folded into hours here: 3725 seconds are 62 minutes and 5 seconds. Time
    // below zero reads as zero, and the flag overrides the seconds given.
    EXPECT_EQ(AdBlessTimeUi::Remain(3725, false), "62:05");
    EXPECT_EQ(AdBlessTimeUi::Remain(-4, false), "00:00");
    EXPECT_EQ(AdBlessTimeUi::Remain(10, true), "Always");
}

// Today's text, kept while the day stands, is the day's own text after every move of the clock: within the day, over
// midnight, back a day, into a new year and to the same day again.
TEST_F(MonthlyBlessTest, TodaysTextFollowsEveryMoveOfTheClock) {
    struct Moment {
        int year, month, day, hour, minute, second;
    };
    constexpr Moment kMoments[] = {{2026, 3, 4, 10, 0, 0}, {2026, 3, 4, 23, 59, 59},   {2026, 3, 5, 0, 0, 0},
                                   {2026, 3, 4, 12, 0, 0}, {2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 1},
                                   {2027, 1, 1, 0, 0, 1},  {2026, 3, 4, 10, 0, 0}};
    std::set<std::string> days;
    for (const Moment& at : kMoments) {
        clock.SetUtcNow(DateTime::TryCreate(at.year, at.month, at.day, at.hour, at.minute, at.second).value());
        const std::string moment =
            Format("{0}-{1}-{2} {3}:{4}:{5}", at.year, at.month, at.day, at.hour, at.minute, at.second);
        // The expected text is built anew from the local date for every moment, so it cannot share
        // a stale value with Today.
        const std::string fresh = ServerClock::LocalNow().Date().ToString("yyyyMMdd");
        EXPECT_EQ(MonthlyPassManager::Today(), fresh) << moment;
        // The second call has the same clock, so it may answer from the kept text and must still
        // agree.
        EXPECT_EQ(MonthlyPassManager::Today(), fresh) << moment << ", asked again";
        days.insert(fresh);
    }
    // Guards the list of moments itself. Read as UTC they fall on four dates: 4 and 5 March 2026,
    // 31 December 2026 and 1 January 2027.
    EXPECT_GE(days.size(), 4u) << "the moments fall on several days";
}

}  // namespace
}  // namespace vorlane
