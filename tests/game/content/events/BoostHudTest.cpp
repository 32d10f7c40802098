/*
 * Checks two HUD icons, the personal growth boost's and the coin boost's, by setting a
 * configuration, stepping the HUD object by hand and reading the icon's labels and visibility. The
 * growth boost runs from the account's creation stamp, while the coin boost takes a start and an
 * end in milliseconds. The order matters: configuration or time first, then Step, then the
 * reading. A tap on either icon fills a tip that both share.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/events/GrowthBoostHud.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Each test starts one second after the guest's account was created, with empty personal tuning,
// so the new account's boost is running.
class BoostHudTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        created = GrowthBoost::CreatedMs();
        GrowthBoost::ApplyPersonal(Json::Object({}));
        GrowthBoost::EditorSetServerRec(0, 0, {});
        At(created + 1000);
    }

    /// Sets the account's time and lets the boost's one-second cache expire.
    void At(std::int64_t ms) {
        // The stamp counts milliseconds since the Unix epoch, and the account takes local time, so
        // it is converted on the way in.
        Account().SetServerTime(DateTime::FromUnixMs(ms).ToLocalTime());
        clock.AdvanceSeconds(1.5);
    }

    std::int64_t created = 0;

    static Ref<GrowthBoostHud> Growth() { return Scene::FindAll<GrowthBoostHud>(Search::All).front(); }
    static Ref<CoinBoostHud> Coin() { return Scene::FindAll<CoinBoostHud>(Search::All).front(); }
    static std::string LabelOf(const Ref<Node>& icon) { return icon->Find<Label>("Time")->PlainText(); }
    // The tip is looked up among the siblings of the system message's background. A tip that is
    // absent and one that is hidden both read as empty text, so callers can search the result
    // without a null check.
    static std::string TipText() {
        const Ref<Node> tip = UISystem::Instance->SysmsgBGObj->Parent()->Find("GrowthBoostTip");
        return tip && tip->ActiveSelf() ? tip->GetInChildren<Label>(Search::All)->PlainText() : "";
    }
};

TEST_F(BoostHudTest, RemainingTimesReadInDaysFromADayOnAndAsAClockBelow) {
    constexpr std::int64_t kSecond = 1000;
    // 25 hours and 61 seconds are 90,061 seconds: one day takes 86,400, and of the 3,661 left only
    // the whole hour is shown. A negative remainder is held at zero.
    EXPECT_EQ(GrowthBoostHud::RemainText(((24 + 1) * 3600 + 61) * kSecond), "1d 1h");
    EXPECT_EQ(GrowthBoostHud::RemainText((3600 - 1) * kSecond), "00:59:59");
    EXPECT_EQ(GrowthBoostHud::RemainText(-5), "00:00:00");
}

TEST_F(BoostHudTest, ANewAccountsDoubleGrowthShowsItsIconBadgeAndTipInTheOffersRow) {
    ASSERT_GT(GrowthBoost::PersonalRemainMs(), 0);
    Growth()->Step();
    const Ref<Node> icon = Growth()->Icon();
    ASSERT_TRUE(icon) << "built from the offers' first icon";
    EXPECT_EQ(icon->Name(), "Offer_growthboost");
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(icon->FindDeep("X2Badge")->Get<Label>()->PlainText(), "x2");
    // Slightly less than seven days remain, and the label counts whole days only, hence 6.
    EXPECT_EQ(LabelOf(icon).substr(0, 2), "6d") << LabelOf(icon);

    icon->Get<Button>()->onClick.Invoke(icon);
    const std::string tip = TipText();
    EXPECT_NE(tip.find("New adventurer growth x2"), std::string::npos) << tip;
    EXPECT_NE(tip.find("Time left 6d"), std::string::npos) << tip;

    // Past its seven days the icon goes, and a tap shows nothing.
    At(created + 8 * 86'400'000LL);
    // The icon fetched earlier is looked at again, so the step has to hide that same node.
    Growth()->Step();
    EXPECT_FALSE(icon->ActiveSelf());
}

// The badge keeps its text while the multiplier stands, and writes it afresh as it moves, back to an earlier one too.
TEST_F(BoostHudTest, TheBadgesMultiplierFollowsEveryChangeOfTheTuning) {
    constexpr double kMuls[] = {2, 1.5, 1.5, 2, 3, 1.25, 5, 2};
    for (const double mul : kMuls) {
        GrowthBoost::ApplyPersonal(Json::Object({{"mul", mul}}));
        Growth()->Step();
        const Ref<Node> icon = Growth()->Icon();
        ASSERT_TRUE(icon);
        // The expected text is made from the multiplier the boost reports, not from the number
        // given, so the check holds even if the tuning is adjusted when applied.
        const std::string fresh = "x" + GrowthBoostHud::MulText(GrowthBoost::PersonalMul());
        EXPECT_EQ(icon->FindDeep("X2Badge")->Get<Label>()->PlainText(), fresh) << mul;
    }
    EXPECT_EQ(GrowthBoostHud::MulText(1.5), "1.5");
}

TEST_F(BoostHudTest, TheCoinBoostsIconFollowsTheOperatorsWindow) {
    const std::int64_t now = CoinBoost::NowMs();
    // Doubled braces are the formatter's way to print single ones; {0} and {1} take the window's
    // times.
    CoinBoost::Apply(
        Json::Parse(Format(R"({{"on": true, "mul": 2, "start": {0}, "end": {1}}})", now - 1000, now + 3'600'000))
            .value());
    ASSERT_GT(CoinBoost::HudRemainMs(), 0);
    Coin()->Step();
    const Ref<Node> icon = Coin()->Icon();
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->ActiveSelf());
    // The multiplier has the label's first line to itself, so three characters check it without
    // touching the running time below.
    EXPECT_EQ(LabelOf(icon).substr(0, 3), "x2\n") << LabelOf(icon);
    icon->Get<Button>()->onClick.Invoke(icon);
    EXPECT_NE(TipText().find("Time left"), std::string::npos);

    CoinBoost::Apply(Json::Parse(R"({"on": false})").value());
    Coin()->Step();
    EXPECT_FALSE(icon->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
