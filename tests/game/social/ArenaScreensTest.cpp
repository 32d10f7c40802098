/*
 * Drives the arena popup through its lobby, records and rewards, and checks the pure text and
 * choice helpers behind them. The first tests call static functions with fixed values; the
 * fixture's tests open UIArena and step frames or seconds, so that state set on the account or the
 * popup can reach the labels. Account tickets, the popup instance and its search flags are shared
 * between a test and the screen, so the order of setting, opening and running frames matters. The
 * last tests resize the screen, check the layout and take shots.
 */
#include <gmock/gmock.h>

#include "base/DateTime.h"
#include "base/Json.h"
#include "base/JsonMapping.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;

// The pid doubles as the nickname, so a test can find the opponent by one string. xbase and
// xprofile are written without being created here, which relies on RankerInfo's constructor to
// fill them.
std::shared_ptr<RankerInfo> Opponent(const std::string& pid) {
    auto r = std::make_shared<RankerInfo>();
    r->pid = pid;
    r->xbase->NickName = pid;
    r->xprofile->StatList = {1, 2, 3};
    return r;
}

// The index counts from 0 and the result is the index of the first row shown. The cases fit index
// - rows / 2, held to at most count - rows and then to at least 3: 50 gives 48, and 9 of 10 gives
// 7, pulled back to 5. The lower bound goes last, since a list of 3 would otherwise start at -2.
TEST(ArenaTextsTest, TheRowsGoOnFromTheTopThreeAndCentreOnAPlayerFurtherDown) {
    const struct {
        int index, count, rows, start;
    } cases[] = {
        {-1, 10, 5, 3},    // ranks 4 to 8 follow the top three
        {-1, 100, 5, 3},   //
        {0, 100, 5, 3},    // a player among the top three, or just below them, leaves no row blank
        {5, 100, 5, 3},    //
        {50, 100, 5, 48},  // one further down sits in the middle
        {9, 10, 5, 5},     // as far as the list reaches
        {-1, 3, 5, 3},     // a short list leaves the rows blank
        {-1, 0, 5, 3},     //
    };
    for (const auto& [index, count, rows, start] : cases) {
        EXPECT_EQ(UIArena::OtherRankerWindowStart(index, count, rows), start) << index << " of " << count;
    }
}

TEST(ArenaTextsTest, AttackerIsTheScoreUpdatedClosestToTheBattle) {
    using C = ArenaRecordExtras::Candidate;
    const std::int64_t t = 10'000'000;
    // Distance alone doesn't decide: b is 30000 after the battle and still beats a, which is only
    // 2000 before it.
    EXPECT_EQ(ArenaRecordExtras::PickAttacker({{"a", t - 2000}, {"b", t + 30000}}, t), "b");
    EXPECT_EQ(ArenaRecordExtras::PickAttacker({{"a", t - 500}, {"b", t + 400}}, t), "b");
    EXPECT_EQ(ArenaRecordExtras::PickAttacker({{"a", t - 5000}, {"b", t - 3000}}, t), "b");
    // On a tie the earlier candidate in the list is kept, and an empty list gives an empty pid.
    EXPECT_EQ(ArenaRecordExtras::PickAttacker({C{"a", 5}, C{"b", 5}}, 0), "a");
    EXPECT_EQ(ArenaRecordExtras::PickAttacker({}, t), "");
}

class ArenaScreensTest : public UiTest {
protected:
    // Five tickets are the full count, so a test that needs a refill clock or an empty purse
    // lowers the number itself. The wait is an ASSERT because the test bodies use the popup's
    // widgets at once; if it fails, the body is skipped.
    void SetUp() override {
        PassGuide();
        Account().ArenaTicket = 5;
        Open(UIArena::Instance);
        ASSERT_TRUE(RunUntil([] { return UIArena::Instance->RankingObj->ActiveInHierarchy(); }));
    }
    static UIArena& Arena() { return *UIArena::Instance; }
};

// The season ends at the next Monday's midnight, while the period names the Sunday before it. From
// 31 December 12:30 to 4 January 00:00 is 3 days 11:30, yet the text reads 01.03, with no year on
// the end date.
TEST_F(ArenaScreensTest, TheSeasonIsTheUtcWeekFromMonday) {
    const struct {
        DateTime now;
        const char* period;
        const char* left;
    } cases[] = {
        {DateTime(2026, 3, 2, 0, 0, 0), "2026.03.02 ~ 03.08", "7d 00:00:00"},
        {DateTime(2026, 3, 8, 23, 59, 59), "2026.03.02 ~ 03.08", "0d 00:00:01"},
        {DateTime(2026, 12, 31, 12, 30, 0), "2026.12.28 ~ 01.03", "3d 11:30:00"},
    };
    for (const auto& [now, period, left] : cases) {
        EXPECT_EQ(UIArena::SeasonPeriodTextAt(now), period) << now.ToIso();
        EXPECT_EQ(UIArena::SeasonEndCountdownTextAt(now), std::string("Season ends in ") + left) << now.ToIso();
    }
    // Tickets refill at the next midnight: 22:58:30 leaves 1:01:30, with the hours unpadded.
    // Exactly at midnight a whole day is left, not zero.
    EXPECT_EQ(UIArena::TicketRefillText(DateTime(2026, 3, 4, 22, 58, 30)), "1:01:30");
    EXPECT_EQ(UIArena::TicketRefillText(DateTime(2026, 3, 4, 0, 0, 0)), "24:00:00");
}

TEST_F(ArenaScreensTest, TheDailyBoxFollowsTheServersState) {
    using State = ArenaDailyReward::State;
    // DailyViewOf takes a pointer, so that null can stand for no state yet; the by-value parameter
    // gives each braced state an address for the length of the call.
    const auto view = [](State s) { return UIArena::DailyViewOf(&s); };
    EXPECT_FALSE(UIArena::DailyViewOf(nullptr).shown);
    EXPECT_FALSE(view({.reason = "not_started"}).shown);

    // With claimedRank at 0 the text falls back to rank, hence #4.
    const auto claimed = view({.claimed = true, .rank = 4, .claimedRank = 0});
    EXPECT_TRUE(claimed.shown);
    EXPECT_FALSE(claimed.enabled);
    EXPECT_THAT(claimed.text, HasSubstr("#4"));
    EXPECT_EQ(claimed.button, "Claimed");

    // A closed box stays enabled, since its text asks the player to try again.
    const auto closed = view({.reason = "closed", .rank = 3, .keys = {2}, .counts = {100}});
    EXPECT_TRUE(closed.enabled);
    EXPECT_THAT(closed.text, HasSubstr("try again"));
    EXPECT_THAT(closed.text, HasSubstr("09:15 KST"));

    // The two states differ only in minRanked: at 0 the button is off, while at 50 it stays on
    // although claimable is false in both.
    const auto now = view({.claimable = false, .rank = 3, .minRanked = 0, .keys = {2}, .counts = {100}});
    EXPECT_THAT(now.text, HasSubstr("Now"));
    EXPECT_FALSE(now.enabled);
    const auto warming = view({.claimable = false, .rank = 3, .minRanked = 50, .keys = {2}, .counts = {100}});
    EXPECT_THAT(warming.text, HasSubstr("50+"));
    EXPECT_TRUE(warming.enabled);
    EXPECT_FALSE(view({.rank = 0, .keys = {2}, .counts = {1}}).enabled);

    const std::int64_t now0 = 1'000'000'000;
    // Times go in as milliseconds and the delay comes out in seconds: 600,000 ms is 600 s, plus 5
    // s of margin. A time already past, one 25 hours ahead or a zero gives a negative delay.
    EXPECT_DOUBLE_EQ(UIArena::DailyRefreshDelay(now0 + 600'000, now0), 605);
    EXPECT_LT(UIArena::DailyRefreshDelay(now0 - 5'000, now0), 0);
    EXPECT_LT(UIArena::DailyRefreshDelay(now0 + 90'000'000, now0), 0);
    EXPECT_LT(UIArena::DailyRefreshDelay(0, now0), 0);
}

TEST_F(ArenaScreensTest, ASearchThatNeverAnswersFreesTheLobbyAfterTenSeconds) {
    Arena().isSeasonOpen = true;
    Arena().OnClickQuickMatch();
    ASSERT_TRUE(Arena().isRequestingMatch);
    // The id is kept to tell one search from the next: a repeated tap must leave it alone, while
    // the timeout must raise it.
    const int request = Arena().matchRequestId;
    Arena().OnClickQuickMatch();
    EXPECT_EQ(Arena().matchRequestId, request) << "a second tap while searching asks again";

    RunSeconds(UIArena::kSearchTimeoutSec + 0.5);
    EXPECT_FALSE(Arena().isRequestingMatch);
    EXPECT_GT(Arena().matchRequestId, request);

    // The lobby answers again: a challenge of an arena NPC starts the countdown without a token.
    Arena().ChallengeOpponent(Opponent("NPC_7"));
    EXPECT_TRUE(Arena().isMatching);
    // isMatching covers the countdown and isRequestingMatch the search before it, so each needs
    // its own way back to false.
    Arena().OnClickCancelMatching();
    EXPECT_FALSE(Arena().isMatching);
}

TEST_F(ArenaScreensTest, ClosingWhileSearchingFreesTheLobby) {
    Arena().isSeasonOpen = true;
    Arena().OnClickQuickMatch();
    ASSERT_TRUE(Arena().isRequestingMatch);
    Ui().CloseAllPopup();
    Settle();
    // The flag is read from the instance after its popup has closed, so closing must reset the
    // state and not count on a new object.
    EXPECT_FALSE(Arena().isRequestingMatch);
}

TEST_F(ArenaScreensTest, ARefillWhileOpenShowsTheNewCount) {
    // Only the account is changed and nothing tells the popup, so it has to notice the new count
    // in its own frames. The refill clock shows below 5 tickets; a count above 5 is written as it
    // is, 7/5.
    Account().ArenaTicket = 2;
    RunFrames(2);
    EXPECT_EQ(Arena().TicketCountTxt->Text(), "2/5");
    EXPECT_TRUE(Arena().TicketTimeTxt->node->ActiveSelf());

    // The day's reset fills the tickets while the popup is open.
    Account().ArenaTicket = 5;
    RunFrames(2);
    EXPECT_EQ(Arena().TicketCountTxt->Text(), "5/5");
    EXPECT_FALSE(Arena().TicketTimeTxt->node->ActiveSelf());

    Account().ArenaTicket = 7;
    RunFrames(2);
    EXPECT_EQ(Arena().TicketCountTxt->Text(), "7/5");
    EXPECT_FALSE(Arena().TicketTimeTxt->node->ActiveSelf());
}

TEST_F(ArenaScreensTest, TheClockTextsFollowTheSecondsWhileOpen) {
    // Written only when what they show changes: each second, and at once for a ticket spent.
    Account().ArenaTicket = 2;
    RunFrames(2);
    // Whatever its name suggests, this label carries the season countdown.
    const Ref<Label> countdown = Arena().RecordArenaServerTxt;
    ASSERT_TRUE(countdown);
    const std::string shown = countdown->Text();
    const std::string refill = Arena().TicketTimeTxt->Text();
    EXPECT_EQ(shown, UIArena::SeasonEndCountdownText());
    // One and a half seconds cross at least one change of the second, so both clocks must read
    // differently afterwards.
    RunSeconds(1.5);
    EXPECT_NE(countdown->Text(), shown);
    EXPECT_EQ(countdown->Text(), UIArena::SeasonEndCountdownText());
    EXPECT_NE(Arena().TicketTimeTxt->Text(), refill);

    Account().ArenaTicket = 1;
    // A single frame is enough here: the ticket count doesn't wait for the next second.
    RunFrames(1);
    EXPECT_EQ(Arena().TicketCountTxt->Text(), "1/5");
}

TEST_F(ArenaScreensTest, NoTicketsOpenTheShopQuestionAndStartNothing) {
    Arena().isSeasonOpen = true;
    Account().ArenaTicket = 0;
    // Both ways into a battle check the tickets before they set a flag, even for an NPC opponent.
    Arena().OnClickQuickMatch();
    Arena().ChallengeOpponent(Opponent("NPC_1"));
    EXPECT_FALSE(Arena().isRequestingMatch);
    EXPECT_FALSE(Arena().isMatching);
    player.Until("No Arena Passes", 5);
}

TEST_F(ArenaScreensTest, TheDaysFirstWinIsToldWithTheMailboxItWentToAndAnOkToCloseIt) {
    // The server's answer to the day's first win, which it pays by mail, and the arena as the battle leaves it.
    Arena().ManagerClosePopup();
    RunFrames(2);
    ArenaFirstWinManager::OnServerGrant(*Json::Parse(R"({"items": [{"key": 2, "count": 1000}]})"));
    Open(UIArena::Instance);
    player.Until("Reward sent to your mailbox", 10);
    const UIChoicePopup& told = *UIChoicePopup::Instance;
    EXPECT_THAT(told.DescTxt->Text(), HasSubstr("Diamond +1,000"));
    EXPECT_EQ(told.LeftBtnTxt->Text(), "OK");
    // The label's parent is the button itself, which is hidden whole and not just left without
    // text.
    EXPECT_FALSE(told.RightBtnTxt->node->Parent()->ActiveSelf()) << "one button";
    player.Tap("UIChoicePopup/Window/LeftBtn");
    EXPECT_TRUE(RunUntil([] { return !UIChoicePopup::Instance->IsOpen(); }, 5));
    EXPECT_TRUE(Arena().IsOpen()) << "the arena stays open under it";
}

TEST_F(ArenaScreensTest, DefenceRecordsShowTheirTagAndPoints) {
    ArenaBattleRecord record;
    record.isDefense = true;
    // The stored nickname carries a Korean tag, which has to come out in the language on screen.
    record.enemyNick = "[방어] Raider";
    record.scoreDelta = 12;
    const std::string text = UIArena::RecordResultText(record);
    EXPECT_THAT(text, HasSubstr("vs [Defense] Raider"));
    EXPECT_THAT(text, HasSubstr("  [58c8ff]+12[-]"));
    // A change of zero drops the points altogether, so the line ends with the name.
    record.scoreDelta = 0;
    EXPECT_THAT(UIArena::RecordResultText(record), ::testing::EndsWith("Raider"));
    EXPECT_EQ(UIArena::PointChangeText(1000, 1024), "+24");
    EXPECT_EQ(UIArena::PointChangeText(1000, 983), "-17");
    EXPECT_EQ(UIArena::PointChangeText(1000, 1000), "0");

    ArenaBattleRecord won;
    won.isWin = true;
    won.enemyJson = "{}";
    EXPECT_FALSE(ArenaRecordExtras::CanRevenge(&won));
    ArenaBattleRecord lostAttack;
    // A lost attack offers revenge through the opponent saved in enemyJson. The lost defence below
    // has none and qualifies through its recId.
    lostAttack.enemyJson = ToJsonText(*Opponent("p1"));
    EXPECT_TRUE(ArenaRecordExtras::CanRevenge(&lostAttack));
    ArenaBattleRecord lostDefence;
    lostDefence.isDefense = true;
    lostDefence.recId = "r1";
    EXPECT_TRUE(ArenaRecordExtras::CanRevenge(&lostDefence));
}

TEST_F(ArenaScreensTest, OnAScreenAsSquatAs3To4ThePlayersPaneStandsInTwoColumnsAndTheWholeBoardIsInReach) {
    const auto mineSize = [] { return UiElement::Of(UIArena::Instance->node->Find("Mine"))->Size(); };
    // Measured before any resize, as the size that the other shapes must return to.
    const Vec2 design = mineSize();
    // Reopening after the resize lays the popup out afresh at the new size. The daily state is
    // applied once the popup has run some frames, and more frames follow so that the layout takes
    // in the box.
    const auto reopen = [&](int width, int height) {
        Resize(width, height);
        Ui().CloseAllPopup();
        Open(UIArena::Instance);
        RunFrames(5);
        // The daily reward's box shows too, where it narrows to its column.
        Arena().ApplyDailyState({.claimable = false, .rank = 3, .minRanked = 50, .keys = {2}, .counts = {100}});
        RunFrames(5);
    };
    // English goes first because nothing here switches back from Korean; the checks after the loop
    // therefore run in Korean too.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        reopen(768, 1024);
        EXPECT_LT(mineSize().y, design.y);
        EXPECT_GT(mineSize().x, design.x);
        // The panes fit the screen's height: no row of the board lies past its foot, to be dragged up.
        EXPECT_LT(UIArena::Instance->node->Get<PortraitStackLayout>()->Overflow(), 1);
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const std::string path = sight.node->Path();
            // Look reports everything on screen, so whatever lies outside the arena, or in the
            // system popup panel, is passed over.
            if (path.find("UIArena/") == std::string::npos || path.find("SysPopupPanel") != std::string::npos) continue;
            const std::string where = path + (korean ? " in Korean" : "");
            EXPECT_FALSE(sight.outOfReach) << where;
            EXPECT_FALSE(sight.cut) << where;
            // Text must be at least 16 in size, with 0.01 allowed for float error. The font is
            // tested first because it is read through a dereference.
            if (sight.font && !sight.text.empty()) EXPECT_GE(*sight.font, 16 - 0.01f) << where;
        }
        Shot(korean ? "arena_lobby_3to4_ko" : "arena_lobby_3to4");
    }
    // Taller upright, and lying, the pane keeps its design.
    reopen(720, 1280);
    EXPECT_EQ(mineSize(), design);
    reopen(768, 1024);
    // This time the screen turns while the popup is open, so the two-column form has to be undone
    // without a reopening.
    Resize(1280, 720);
    RunFrames(5);
    EXPECT_EQ(mineSize(), design);
}

// Nothing is asserted here; the test leaves shots to be looked at. The size and language are set
// before the popup is reopened, so the last shot shows it built under both.
TEST_F(ArenaScreensTest, LooksRightInBothTurnsAndInKorean) {
    Shot("arena_lobby");
    Arena().OnClickRecordTab();
    Shot("arena_records");
    Arena().OnClickRewardTab();
    RunFrames(5);
    Shot("arena_rewards");
    Resize(720, 1600);
    SpeakKorean();
    Ui().CloseAllPopup();
    Open(UIArena::Instance);
    RunFrames(5);
    Shot("arena_lobby_upright_ko");
}

}  // namespace
}  // namespace vorlane
