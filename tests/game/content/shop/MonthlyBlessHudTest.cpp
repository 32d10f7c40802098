/*
 * Checks what the battle HUD shows for the monthly pass, for a hot time and for ad buffs once the
 * ads are removed. Each test changes the state behind the HUD, then calls Step or runs the player
 * for a while, and reads the icons and labels. The expected texts come partly from the same
 * managers the HUD reads, so they hold whatever the day count or the time of day is.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/shop/MonthlyBlessHud.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/ui/UiManager.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

class MonthlyBlessHudTest : public BattleTest {
protected:
    static Ref<MonthlyBlessHud> Hud() { return UiManager::Instance->node->Get<MonthlyBlessHud>(); }
};

TEST_F(MonthlyBlessHudTest, TheBlessingIconsShowThePassesDaysWhileItRunsAndTheGoblinsStaysHidden) {
    ASSERT_TRUE(Hud()) << "the battle's start adds it";
    player.Run(0.2);
    // Calling Step directly refreshes the icons at a known point, so the checks need not wait for
    // the HUD's own update.
    Hud()->Step();
    for (const Ref<Node>& icon : Hud()->Icons()) EXPECT_FALSE(icon->ActiveSelf());

    MonthlyPassManager::OnPurchased(MonthlyPassManager::BUFF_BM);
    // The day count is asked for instead of written out, which keeps this test apart from the
    // length of a pass.
    const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
    Hud()->Step();
    for (int i = 0; i < MonthlyBlessHud::COUNT; ++i) {
        const Ref<Node>& icon = Hud()->Icons()[i];
        // The goblin slot is part of COUNT but has to stay dark, so the loop checks it for the
        // opposite and skips its labels.
        if (i == MonthlyBlessHud::GOBLIN_INDEX) {
            EXPECT_FALSE(icon->ActiveSelf()) << "the goblin pass never reports days";
            continue;
        }
        EXPECT_TRUE(icon->ActiveSelf()) << i;
        EXPECT_EQ(icon->Find<Label>("Time")->PlainText(), std::to_string(days) + "d");
        EXPECT_EQ(icon->Find<Label>("Plus")->PlainText(), "+");
    }
    Shot("monthly-bless-hud");
}

TEST_F(MonthlyBlessHudTest, AHotTimeCountsDownUnderItsBuffIcon) {
    const struct {
        int seconds;
        // Hours appear from 3600 seconds on: 4000 is 1 hour, 6 minutes and 40 seconds, while 3599
        // still reads as minutes and seconds. Negative time is shown as zero.
        const char* shown;
    } countdowns[] = {{4000, "1:06:40"}, {3600, "1:00:00"}, {3599, "59:59"},
                      {75, "01:15"},     {0, "00:00"},      {-5, "00:00"}};
    for (const auto& [seconds, shown] : countdowns) EXPECT_EQ(MonthlyBlessHud::HotTimeCountdown(seconds), shown);

    player.Run(0.2);
    const Ref<Node> hot = Hud()->HotTimeIcon();
    ASSERT_TRUE(hot);
    const Ref<Label> countdown = hot->Get<BuffSlot>()->txt;
    HotTimeExtra::Apply(Json());
    // Clearing the extra hot time need not leave zero seconds, so the hidden countdown is checked
    // only when nothing remains.
    if (HotTimeExtra::RemainSecNow() < 1) {
        Hud()->Step();
        EXPECT_FALSE(countdown->node->ActiveSelf());
    }

    // A window that starts and ends today and lasts all day is running at whatever time the test's
    // clock shows.
    const std::string today = ServerClock::LocalNow().ToString("yyyy-MM-dd");
    HotTimeExtra::Apply(
        *Json::Parse(R"({"startDay": ")" + today + R"(", "endDay": ")" + today + R"(", "allDay": true})"));
    ASSERT_GT(HotTimeExtra::RemainSecNow(), 0);
    player.Run(1.2);
    EXPECT_TRUE(hot->ActiveSelf());
    EXPECT_TRUE(countdown->node->ActiveSelf());
    // Both sides must fall in the same second, so the remaining time is read right after the run
    // with no frames in between.
    EXPECT_EQ(countdown->PlainText(), MonthlyBlessHud::HotTimeCountdown(HotTimeExtra::RemainSecNow()));
    // The final font size is the one left after fitting, so a text too wide for its label would
    // show up here as a smaller number.
    EXPECT_GE(countdown->FinalFontSize(), 16) << countdown->PlainText();
    // The longest the countdown reads, a whole day's hot time at its start, keeps the theme's size too.
    countdown->SetText(MonthlyBlessHud::HotTimeCountdown(23 * 3600 + 59 * 60 + 59));
    EXPECT_GE(countdown->FinalFontSize(), 16) << countdown->PlainText();
    player.Run(1.2);
    Shot("monthly-bless-hot-time");
    // The upright screen lays the HUD out anew, and the run gives it time to do so before the size
    // is measured again.
    Resize(720, 1600);
    player.Run(1.2);
    EXPECT_GE(countdown->FinalFontSize(), 16) << countdown->PlainText();
    Shot("monthly-bless-hot-time-upright");
}

TEST_F(MonthlyBlessHudTest, WithTheAdsRemovedTheRunningAdBuffsTimersReadAlways) {
    // The flag is set before ADBuffSet, so the buffs start with the ads already removed. The
    // timers must then be visible and show a word in place of a countdown.
    Account().IsBuyDeleteAdv = true;
    Session().ADBuffSet();
    player.Run(0.2);
    Hud()->Step();
    for (const Ref<Label>& timer : {Ui().atkTime, Ui().moveTime, Ui().moneyTime, Ui().puristoneTime}) {
        EXPECT_TRUE(timer->node->ActiveSelf());
        EXPECT_EQ(timer->PlainText(), "Always");
    }
}

}  // namespace
}  // namespace vorlane
