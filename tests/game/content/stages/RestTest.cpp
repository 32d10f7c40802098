/*
 * Runs the rewards for time away, and the fast battles paid from the same stage data, through a
 * scripted battle with a controlled clock and scripted ads. The fixture gives the best stage
 * simple payouts and then enters a battle where the hero earns nothing, so exact gold totals can
 * be traced to a claim. Some tests call the samplers, the drop roll and the merging of kept
 * minutes directly, while others tap through the popups and read the account afterwards. Much of
 * the state passes through Preferences, which is why tests plant values there before entering the
 * battle and reload to see what lasted.
 */
#include "base/Random.h"
#include "engine/app/App.h"
#include "game/battle/field/MonsterManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/shop/BMManager.h"
#include "game/content/stages/RestCalcTrace.h"
#include "game/content/stages/RestDropReward.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/rest/RateSample.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/ads/AdService.h"
#include "support/BattleTest.h"
#include "widgets/Atlas.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

// The item key of gold in the stage's reward lists. What it pays is read back from Account().Gold.
constexpr int kGold = 1;

// Entering a battle is left to each test, because preferences, stage rewards and tuning constants
// have to be in place before ComeBackAfter starts one.
class RestTest : public BareBattleTest {
protected:
    // Sets 5 gold at rate 100 for both kinds of reward. A rest then pays 5 a minute, so 480
    // minutes give 2400, and one fast battle also gives 2400. Gold starts at 0 so that tests can
    // compare totals instead of differences, and an ad takes one second before it pays.
    RestTest() {
        Stage().RestReward = Stage().Fast_Battle_Reward = {kGold};
        Stage().RestRewardCount = Stage().Fast_Battle_Reward_Count = {5};
        Stage().RestRewardRate = Stage().Fast_Battle_Reward_Count_Rate = {100};
        Account().Gold = 0;
        AdService::Scripted().rewardSeconds = 1;
    }

    // Returns the live table row, so whatever a test writes to it is what the popups pay from. The
    // row follows the best stage: if that moved during a test, the rewards set in the constructor
    // would stay behind on the old row.
    static Tables::Stage& Stage() { return *Tables::Stage::Get(Account().BestStage()); }
    static UIRestReward& Rest() { return *UIRestReward::Instance; }

    /// Enters a battle in which nothing is earned.
    static void ComeBackAfter(int minutes) {
        // The minutes must be in the account before the battle starts, since entering it is what
        // hands them to the rest popup.
        Account().pendingOfflineRestMin = minutes;
        EnterBattle();
        // With the hero off and the field empty no kill can add gold, so a later total such as
        // 2400 holds nothing but the claimed reward.
        Hero().SetEnabled(false);
        MonsterManager::Instance->DestroyAll();
        RunSeconds(1);
        // The offline warning has waited behind the rest popup.
        if (UISystemPopup::Instance->IsOpen()) Ui().ClosePopup(UISystemPopup::Instance);
        Settle();
    }

    // Writes the sample straight into the preferences instead of hunting for it. The 300 seconds
    // matter as much as the rates: the first test below shows a sample at 299 seconds not yet
    // counting and at 300 counting.
    static void GiveHuntSample(float goldPerMin, float stonePerMin) {
        Preferences::SetFloat(RestHuntBonus::K_GOLD, goldPerMin);
        Preferences::SetFloat(RestHuntBonus::K_STONE, stonePerMin);
        Preferences::SetFloat(RestHuntBonus::K_SEC, 300);
    }

    // Expects an ad to be running already, so the button that starts it has to be tapped first.
    // The reward is paid only after the wait and the tap on the ad's own button.
    void WatchAd() {
        player.Until("Reward earned");
        player.Tap("Collect Reward");
    }

    // Waits for the popup before closing it, as results open some frames after the tap that caused
    // them. Closing has effects of its own, for instance a rest popup claims its minutes, and the
    // half second lets these finish. If the popup never opens, the assertion leaves only this
    // helper and the test goes on.
    void Dismiss(Ref<UIPopup> popup) {
        ASSERT_TRUE(RunUntil([popup] { return popup->IsOpen(); }));
        Settle();
        Ui().ClosePopup(popup);
        RunSeconds(0.5);
    }
};

// The first full minute sets the rate outright: 90 in 60 seconds is 90 a minute. The next, empty
// minute moves it a thirtieth of the way towards 0, from 90 to 87. The times then add up to 60 +
// 60 + 179 = 299 seconds, one short of a usable sample, and the last second completes it. After
// Fold, a new object with the same names finds the sample.
TEST_F(RestTest, TheFirstWindowSetsARateAndLaterOnesNudgeIt) {
    RateSample sample({"rate"}, "seconds");
    sample.Add(0, 90);
    sample.AddSeconds(60);
    EXPECT_EQ(sample.PerMin(0), 90);
    sample.AddSeconds(60);
    EXPECT_NEAR(sample.PerMin(0), 87, 1e-4);

    sample.AddSeconds(179);
    EXPECT_FALSE(sample.HasSample());
    sample.AddSeconds(1);
    sample.Fold();
    EXPECT_TRUE(RateSample({"rate"}, "seconds").HasSample());
}

TEST_F(RestTest, OnlyTheStageFieldIsSampled) {
    ComeBackAfter(0);
    // The million earned in boss mode must leave no trace: counted in, it would swamp the 100 gold
    // of the normal field.
    Session().CurrentGameMode = GAME_MODE::BOSS;
    RestHuntBonus::AddGold(1'000'000);
    Session().CurrentGameMode = GAME_MODE::NORMAL;
    RestHuntBonus::AddGold(100);
    RunSeconds(10);
    // Pausing makes the running window readable in the preferences. 100 gold over 10 seconds is
    // 600 a minute and over 12.5 seconds 480, so the tolerance allows for some extra running time.
    App::SetPaused(true);
    EXPECT_NEAR(Preferences::GetFloat(RestHuntBonus::K_GOLD), 540, 60);
    App::SetPaused(false);

    // A long pause between kills counts as ten seconds, so the seventh fills the window.
    for (int kill = 0; kill < 7; ++kill) {
        RestDropReward::AddKill(OBJ_TYPE::ELITE);
        RestDropReward::AddKill(OBJ_TYPE::TREASURE_GOBLIN);
        clock.Advance(TimeSpan(0, 0, 25));
    }
    // Seven kills have six gaps between them, each 25 seconds long but counted as 10, which makes
    // 60 seconds and a rate of 7 a minute. The goblins killed alongside leave the rate of ordinary
    // monsters at 0.
    EXPECT_EQ(Preferences::GetFloat(RestDropReward::K_E), 7);
    EXPECT_EQ(Preferences::GetFloat(RestDropReward::K_M), 0);
}

// The sample is first read under the planted owner, so the 0 after signing in comes from the
// change of player and not from a sample that never counted.
TEST_F(RestTest, AnotherPlayerDoesNotInheritTheHuntSample) {
    GiveHuntSample(1000, 0);
    Preferences::SetString(RestHuntBonus::K_OWNER, "somebody");
    EXPECT_EQ(RestHuntBonus::GoldPerMin(), 1000);
    SignInAsGuest();
    EXPECT_EQ(RestHuntBonus::GoldPerMin(), 0);
}

// Reading the rate before the wipe matters: a copy held in memory would exist by then, and the
// second read shows that it does not outlive the preferences.
TEST_F(RestTest, AWipeOfThePreferencesForgetsTheHuntSample) {
    GiveHuntSample(1000, 0);
    EXPECT_EQ(RestHuntBonus::GoldPerMin(), 1000);
    Preferences::DeleteAll();
    EXPECT_EQ(RestHuntBonus::GoldPerMin(), 0);
}

// The cases differ widely in size, with means of 10, 10 and 500,000, to reach different ways of
// drawing. Over 2000 draws the average of the small cases strays by about 0.7% as a standard
// error, so 3% leaves ample room, and the fixed seed repeats the same draws in each run.
TEST_F(RestTest, EveryMethodOfTheBinomialKeepsItsMean) {
    RandomStream dice(7);
    for (const auto& [trials, chance] : {std::pair{50, 0.2}, {10'000, 0.001}, {1'000'000, 0.5}}) {
        double sum = 0;
        for (int i = 0; i < 2000; ++i) sum += static_cast<double>(RestDropReward::Binomial(dice, trials, chance));
        EXPECT_NEAR(sum / 2000 / (trials * chance), 1, 0.03) << trials;
    }
}

// 1000 kills a minute over 125 minutes at a factor of 0.2 make 25,000 kills. Half of them drop 3
// items, so about 37,500 are expected. Asking again must return the same number, or reopening the
// popup would reroll the reward; only ClearCache allows a new roll.
TEST_F(RestTest, SampledDropsStayTheSameUntilTheyAreClaimed) {
    Preferences::SetFloat(RestDropReward::K_M, 1000);
    Tables::Drops::data().Put(1) = {.key = 1, .DropsItemIndex = {2001}, .DropsItemCount = {3}, .DropsItemRate = {50}};
    Stage().DropItem = {1};
    Stage().DropItemRate = {100};
    const auto roll = [] {
        OrderedMap<int, int> drops;
        RestDropReward::AddTo(drops, 125, &Stage(), 0.2f);
        return drops.ValueOr(2001);
    };

    const int first = roll();
    EXPECT_NEAR(first, 37'500, 1000);
    EXPECT_EQ(roll(), first);
    RestDropReward::ClearCache();
    EXPECT_NE(roll(), first);
}

TEST_F(RestTest, MinutesOfAnAbandonedStartComeBackOnceAndOnlyToTheirOwner) {
    const auto merge = [](int found, const std::string& owner) {
        Account().pendingOfflineRestMin = found;
        RestPreEntry::Merge(Account(), 480, owner);
        return Account().pendingOfflineRestMin;
    };
    // Merging twice within one run still gives 100, so loading the account again does not add the
    // minutes a second time.
    EXPECT_EQ(merge(100, "me"), 100);
    EXPECT_EQ(merge(100, "me"), 100);
    Preferences::SetString(RestPreEntry::KEY_RUN, "earlier");
    // A different run key makes the kept minutes count as left over from an earlier start. They
    // are added to the 400 just found, and the sum is cut to the limit of 480 passed in.
    EXPECT_EQ(merge(400, "me"), 480);
    // For another owner the kept minutes are not added but dropped, and their key goes with them.
    EXPECT_EQ(merge(0, "you"), 0);
    EXPECT_FALSE(Preferences::HasKey(RestPreEntry::KEY_MIN));
}

TEST_F(RestTest, TheRestOpensByItselfAndClosingPaysItOnce) {
    // 300 minutes kept from before and 400 new ones make 700, which the limit cuts to 480, shown
    // as eight hours.
    Preferences::SetInt(UIRestReward::KEY_PENDING_MIN, 300);
    ComeBackAfter(400);
    ASSERT_TRUE(Rest().IsOpen());
    EXPECT_TRUE(UiPlayer::Sees("08:00:00"));
    EXPECT_THAT(RestCalcTrace::Get(), testing::EndsWith(",a=480"));

    // Closing without a choice counts as a plain claim. Both claim buttons are then called by
    // name, and the gold must stay at 480 × 5 = 2400.
    Dismiss(UIRestReward::Instance);
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
    Rest().OnClickDoubleRewardButton();
    Rest().OnClickNormalRewardBtn();
    EXPECT_EQ(Account().Gold, 2400u);

    // The reload shows that the end of the rest was saved too: if the minutes were still pending,
    // the next battle would offer them again.
    KillAndReload();
    ComeBackAfter(0);
    EXPECT_EQ(Rest().totalMin, 0);
    EXPECT_EQ(Account().Gold, 2400u);
}

// The rest's rewards and the end of the rest that they pay for are one action: a kill at any file operation of the
// claim keeps both, or neither.
TEST_F(RestTest, AKillAtAnyMomentOfARestsClaimKeepsTheRewardsWithTheRestsEnd) {
    SweepKills(
        "a rest's claim",
        [] {
            Preferences::SetInt(UIRestReward::KEY_PENDING_MIN, 300);
            ComeBackAfter(400);
            ASSERT_TRUE(Rest().IsOpen());
        },
        [] {
            Ui().ClosePopup(UIRestReward::Instance);
            RunSeconds(0.5);
        },
        [] {
            // Gold and pending minutes are compared as a pair, since a half-saved claim shows only
            // there: gold paid with the minutes still pending would be paid again.
            return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold),
                                             Preferences::GetInt(UIRestReward::KEY_PENDING_MIN)};
        });
}

TEST_F(RestTest, TheCloudSummaryRecordsTheMinutesThatThePopupApplies) {
    LocalDataManager::SaveLong(LocalDataManager::KEY_QUITTIME, ServerClock::LocalNow().ToBinary());
    PassTime(TimeSpan::FromMinutes(200));
    // Signing in loads the account, and the loading scene loads it again.
    Store().InitAccount();
    // The second load must neither lose the 200 minutes nor add them again, which would make 400.
    // The battle below is entered with the account's own figure, so the loads decide the result.
    Store().InitAccount();
    ComeBackAfter(Account().pendingOfflineRestMin);

    EXPECT_EQ(Rest().totalMin, 200);
    const std::string trace = RestCalcTrace::Get();
    EXPECT_THAT(trace, testing::HasSubstr(",m=200,"));
    EXPECT_THAT(trace, testing::EndsWith(",a=200"));
    EXPECT_EQ(CloudSyncManager::BuildAccountSummary().rest, trace);
}

TEST_F(RestTest, AShortRestWaitsAndIsNotCountedTwiceByAReload) {
    ComeBackAfter(3);
    EXPECT_FALSE(Rest().IsOpen());
    Open(UIRestReward::Instance);
    // Opening the popup by hand and closing it does not claim so short a rest. The three minutes
    // survive the next battle start and no gold is paid.
    Dismiss(UIRestReward::Instance);
    ComeBackAfter(0);
    EXPECT_EQ(Rest().totalMin, 3);
    EXPECT_EQ(Account().Gold, 0u);
}

// Nine minutes do not open the popup by themselves, whereas the 60 of the next test do.
TEST_F(RestTest, ANewPlayerIsSparedAShortRest) {
    ComeBackAfter(9);
    EXPECT_FALSE(Rest().IsOpen());
    EXPECT_EQ(Rest().totalMin, 0);
}

TEST_F(RestTest, APopupLeftOpenAfterItsClaimOffersTheNextAbsence) {
    ComeBackAfter(60);
    player.Tap("Claim");
    Dismiss(UIItemResultPopup::Instance);
    ASSERT_TRUE(Rest().IsOpen());
    EXPECT_EQ(Account().Gold, 300u);

    App::SetPaused(true);
    PassTime(TimeSpan::FromMinutes(30));
    App::SetPaused(false);
    ASSERT_TRUE(RunUntil([] { return Rest().totalMin > 0; }, 10));
    const int minutes = Rest().totalMin;
    // The clock also runs on around the pause, so the count may differ a little from 30. The
    // expected gold is worked out from the minutes actually shown, for example 300 + 5 × 30 = 450.
    EXPECT_GE(minutes, 29);
    player.Tap("Claim");
    ASSERT_TRUE(RunUntil([] { return Rest().totalMin == 0; }, 5));
    EXPECT_EQ(Account().Gold, 300u + 5u * minutes);
}

TEST_F(RestTest, GoodsBeyondThirtyTwoBitsArePaidInFull) {
    // 100 minutes at 100,000,000 make 10,000,000,000, already beyond an unsigned 32-bit number.
    // With ads bought off the plain claim pays double, hence 20,000,000,000 and no separate button
    // for doubling.
    Stage().RestRewardCount = {100'000'000};
    // Bought, as the shop keeps it: the start of the battle reads the flag again from the purchases.
    Account().BoughtProductDic[ToInt(BM_PRODUCT::DELETE_ADV)] =
        std::make_shared<BMProductInfo>(BMProductInfo{.BuyCount = 1});
    Account().IsBuyDeleteAdv = true;
    ComeBackAfter(100);
    EXPECT_TRUE(UiPlayer::Sees("20,000,000,000"));
    EXPECT_FALSE(UiPlayer::Sees("Claim ×2"));
    player.Tap("Claim");
    EXPECT_EQ(Account().Gold, 20'000'000'000u);
}

// The hunt is worth 1000 × 100 = 100,000 gold, and the popup offers 35% of it in place of the
// stage's own 5 × 100 = 500. Rounding may show 34,999. The ad doubles this to 70,000, and the
// stones likewise go from 350 to 700.
TEST_F(RestTest, AnAdDoublesWhatTheHuntingRateIsWorth) {
    GiveHuntSample(1000, 10);
    ComeBackAfter(100);
    EXPECT_TRUE(UiPlayer::Sees("34,999") || UiPlayer::Sees("35,000"));
    const auto stones = Account().PurifiedStone;

    player.Tap("Claim ×2");
    WatchAd();
    ASSERT_TRUE(RunUntil([] { return Rest().totalMin == 0; }, 60));
    EXPECT_NEAR(Account().Gold, 70'000, 1);
    EXPECT_NEAR(Account().PurifiedStone - stones, 700, 1);
    EXPECT_EQ(Preferences::GetInt("Ad_reward 1"), 1);
}

/// Whether everything on the popup's title bar lies within its window.
void ExpectTitleBarInsideWindow(Ref<Node> popup) {
    const Ref<Node> window = popup->Find("Window");
    const Rect frame = UiElement::Of(window)->BoxIn(popup);
    for (const char* part : {"Sheen", "Divider", "Title"}) {
        const Rect box = UiElement::Of(window->Find(Concat("TitleBar/", part)))->BoxIn(popup);
        // The intersection equals the part's box only if no edge of it sticks out of the window.
        // Both boxes are measured in the popup's space, so they can be compared.
        EXPECT_EQ(frame.Intersection(box), box) << popup->Name() << " " << part;
    }
}

/// Whether the banner's picture is drawn at its own shape: squeezed, its emblem would slide under the shaded texts.
void ExpectBannerKeepsItsShape(Ref<Node> popup) {
    const Ref<Node> banner = popup->FindDeep("Banner");
    const AtlasSprite* picture = banner->Get<Sprite>()->Shown();
    ASSERT_NE(picture, nullptr) << popup->Name();
    const Rect box = UiElement::Of(banner)->BoxIn(popup);
    const Vec2 size = picture->NativeSize();
    // Compares width to height rather than sizes, so the banner may be scaled as long as both
    // directions scale alike.
    EXPECT_NEAR(size.x / size.y, box.width / box.height, 0.05) << popup->Name();
}

TEST_F(RestTest, BothPopupsWorkOnAnUprightScreenInKorean) {
    SpeakKorean();
    Resize(720, 1600);
    ComeBackAfter(100);
    ExpectTitleBarInsideWindow(UIRestReward::Instance->node);
    ExpectBannerKeepsItsShape(UIRestReward::Instance->node);
    Shot("rest-upright");
    player.Tap("받기");
    Dismiss(UIItemResultPopup::Instance);
    Dismiss(UIRestReward::Instance);
    Open(UIQuicklyBattleReward::Instance);
    ExpectTitleBarInsideWindow(UIQuicklyBattleReward::Instance->node);
    ExpectBannerKeepsItsShape(UIQuicklyBattleReward::Instance->node);
    Shot("fast-battle-upright");
    player.Tap("무료 전투");
    // 100 minutes of rest pay 500 and the fast battle 2400. Closing the rest popup after its claim
    // must add nothing.
    EXPECT_EQ(Account().Gold, 500u + 2400u);

    Resize(1280, 720);
    RunSeconds(0.5);
    ExpectBannerKeepsItsShape(UIQuicklyBattleReward::Instance->node);
}

TEST_F(RestTest, ALateStagesBillionsOfGoldReadAtFullSizeUnderTheirCell) {
    // Four hours of a late stage: 1,041,600,000 gold.
    Stage().Fast_Battle_Reward_Count = {2'170'000};
    ComeBackAfter(0);
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        Open(UIQuicklyBattleReward::Instance);
        RunSeconds(0.5);
        // Without this check the loop below could match no label and pass without measuring
        // anything.
        ASSERT_TRUE(UiPlayer::Sees("1,041,600,000"));
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.isButton || sight.text != "1,041,600,000") continue;
            const Ref<Label> label = sight.node->Get<Label>();
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << width << " x " << height;
        }
        Ui().ClosePopup(UIQuicklyBattleReward::Instance);
        Settle();
    }
}

// Fourteen kinds are too many for the row in either orientation, so it has to scroll instead of
// shrinking its cells and their amounts.
TEST_F(RestTest, ManyKindsKeepTheirCellsAtFullSizeAndScrollFromTheFirst) {
    const std::vector<int> keys = {kGold, 2, 3, 2001, 2010, 2020, 2030, 2101, 2102, 2103, 2104, 2105, 2400, 2500};
    Stage().RestReward = keys;
    Stage().RestRewardCount = std::vector<int>(keys.size(), 1000);
    Stage().RestRewardRate = std::vector<int>(keys.size(), 100);
    ComeBackAfter(100);
    ASSERT_TRUE(Rest().IsOpen());

    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        RunSeconds(0.5);
        const Ref<ScrollView> view = Rest().node->FindDeep("RewardsView")->GetInChildren<ScrollView>();
        const std::vector<Ref<Node>> cells = view->node->GetInChildren<Grid>()->Cells();
        ASSERT_GE(cells.size(), keys.size());
        EXPECT_TRUE(view->CanScrollHorizontally()) << width << " x " << height;

        const Rect window = UiElement::Of(view->node)->WorldBox();
        const auto box = [](const Ref<Node>& cell) { return UiElement::Of(cell)->WorldBox(); };
        EXPECT_NEAR(box(cells.front()).x, window.x, 8) << "the row starts at its first cell";
        for (const Ref<Node>& cell : cells) {
            const Ref<Label> amount = cell->GetInChildren<ItemSlot>()->ItemText;
            EXPECT_GE(ShownFontSize(*amount), kSmallestShownFont)
                << amount->Text() << " at " << width << " x " << height;
        }
        // Runs a few frames before reading, because the arrows follow the scroll position only on
        // a later update.
        const auto arrows = [] {
            RunSeconds(0.1);
            return std::pair{Rest().node->FindDeep("MoreBefore")->ActiveInHierarchy(),
                             Rest().node->FindDeep("MoreAfter")->ActiveInHierarchy()};
        };
        EXPECT_EQ(arrows(), std::pair(false, true));
        Shot(width > height ? "rest-many-kinds" : "rest-many-kinds-upright");

        view->SetDragAmount({1, 0});
        EXPECT_LE(box(cells.back()).Max().x, window.Max().x + 0.5f) << "the last cell scrolls into view";
        EXPECT_EQ(arrows(), std::pair(true, false));
        // Back to the start, as the next orientation again expects the row to begin at its first
        // cell.
        view->ResetPosition();
    }
}

TEST_F(RestTest, AFastBattleIsFreeOnceAndThenTakesAnAdTwice) {
    ComeBackAfter(0);
    Open(UIQuicklyBattleReward::Instance);
    player.Tap("Free Battle");
    Dismiss(UIItemResultPopup::Instance);
    for (int ad = 0; ad < 2; ++ad) {
        player.Tap("Watch Ad");
        WatchAd();
        Dismiss(UIItemResultPopup::Instance);
    }
    EXPECT_TRUE(UiPlayer::Sees("0/3"));
    // The handler is called by name with no uses left. It must pay nothing, so the gold stays at 3
    // × 2400 = 7200 and the ad count at 2.
    UIQuicklyBattleReward::Instance->OnClickAdRewardButton();
    RunSeconds(1);
    EXPECT_EQ(Account().Gold, 3 * 2400u);
    EXPECT_EQ(Preferences::GetInt("Ad_reward 2"), 2);
}

// The use that a fast battle spends and the gold that it pays are one action: a kill at any file operation of one
// keeps both, or neither.
TEST_F(RestTest, AKillAtAnyMomentOfAFastBattleKeepsTheUseWithWhatItPaid) {
    ComeBackAfter(0);
    SweepKills(
        "a fast battle",
        [] {
            // The setup copes with popups left open by an earlier pass and puts the uses back to
            // 3, so the action meets a free battle and needs no ad.
            if (UIItemResultPopup::Instance->IsOpen()) Ui().ClosePopup(UIItemResultPopup::Instance);
            Account().FastBattleCount = 3;
            if (!UIQuicklyBattleReward::Instance->IsOpen()) Open(UIQuicklyBattleReward::Instance);
            Settle();
        },
        [] { UIQuicklyBattleReward::Instance->OnClickAdRewardButton(); },
        [] {
            return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold),
                                             std::int64_t{Account().FastBattleCount}};
        });
}

// The number of free battles a day comes with the tuning constants.
TEST_F(RestTest, AsManyFastBattlesAreFreeAsTheConstantsSay) {
    // Two free battles take the uses from 3 to 1, and the remaining one then asks for an ad. The
    // constant is changed before the battle and the popup start.
    Tables::Define::Get("FastBattle_Free_Remain_Count")->value = 2;
    ComeBackAfter(0);
    Open(UIQuicklyBattleReward::Instance);
    for (const char* left : {"2/3", "1/3"}) {
        player.Tap("Free Battle");
        Dismiss(UIItemResultPopup::Instance);
        EXPECT_TRUE(UiPlayer::Sees(left));
    }
    EXPECT_TRUE(UiPlayer::CanTap("Watch Ad"));
    EXPECT_FALSE(UiPlayer::CanTap("Free Battle"));
}

// A fast battle left open over midnight offers the new day's free battle.
TEST_F(RestTest, WindowsLeftOpenOverMidnightShowTheNewDaysUses) {
    ComeBackAfter(0);
    Open(UIQuicklyBattleReward::Instance);
    player.Tap("Free Battle");
    Dismiss(UIItemResultPopup::Instance);
    EXPECT_TRUE(UiPlayer::Sees("2/3"));

    clock.Advance(TimeSpan::FromHours(12));
    // The rollover is run directly while the popup stays open, so the popup has to refresh its
    // count and button without being reopened.
    LocalDataManager::Instance()->CheckDateRollover();
    RunSeconds(0.2);
    EXPECT_TRUE(UiPlayer::Sees("3/3"));
    EXPECT_TRUE(UiPlayer::CanTap("Free Battle"));
}

}  // namespace
}  // namespace vorlane
