/*
 * Checks the ranking screens through their singletons: when rewards are paid and how they are
 * claimed, the profile of a ranked player, the three top places of a board, and the layout at
 * several screen sizes. Entries are either built in memory and handed to a screen, or written into
 * the cloud's leaderboard documents and read back by the screens. Tests that use the cloud sign
 * in, initialize the rankings and wait for IsReady before they ask for a board's seasoned id.
 * Answers come over later frames, so the tests run frames or wait on a condition before they look.
 * The reward gate's settings, the table rows and the account are shared state that the tests
 * change in place.
 */
#include <gmock/gmock.h>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/actions/NetworkManager.h"
#include "game/app/services/FirebaseManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/Tables.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/RankingRewardMine.h"
#include "game/social/arena/RankingWeeklyGate.h"
#include "game/social/arena/UIArena.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/arena/UIRanking.h"
#include "game/social/arena/UITopRanking.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

using ::testing::HasSubstr;

// Builds an entry without the server. With snapshot the entry already carries a stat list and one
// skill set; without it the profile keeps its defaults, as for a row whose profile has yet to be
// fetched.
std::shared_ptr<RankerInfo> Ranker(const std::string& pid, std::int64_t score, bool snapshot = true) {
    auto r = std::make_shared<RankerInfo>();
    r->pid = pid;
    r->score = score;
    r->xbase->NickName = "Name " + pid;
    if (snapshot) {
        r->xprofile->StatList = {1};
        r->xprofile->SkillSet[0] = {1000001};
    }
    return r;
}

// The accessors look the screens up at each call, so the bodies and the lambdas without captures
// can use them without holding a reference.
class RankingScreensTest : public UiTest {
protected:
    void SetUp() override { PassGuide(); }
    static UIRanking& Rankings() { return *UIRanking::Instance; }
    static UIRankerInfo& Profile() { return *UIRankerInfo::Instance; }
};

// The weekly payout falls on Monday at 00:10 UTC, the daily one at 00:10 each day. The result lies
// strictly after the given time: at 00:10:00 on Monday 9 March the next one is the 16th, while at
// 00:05 it is still the 9th.
TEST_F(RankingScreensTest, ThePayoutComesAtTenPastMidnightUtc) {
    const struct {
        bool daily;
        DateTime now;
        DateTime next;
    } cases[] = {
        {false, DateTime(2026, 3, 7, 12, 0, 0), DateTime(2026, 3, 9, 0, 10, 0)},   // Saturday
        {false, DateTime(2026, 3, 9, 0, 5, 0), DateTime(2026, 3, 9, 0, 10, 0)},    // Monday, before it
        {false, DateTime(2026, 3, 9, 0, 10, 0), DateTime(2026, 3, 16, 0, 10, 0)},  // Monday, at it
        {true, DateTime(2026, 3, 4, 0, 10, 0), DateTime(2026, 3, 5, 0, 10, 0)},
        {true, DateTime(2026, 3, 4, 23, 59, 59), DateTime(2026, 3, 5, 0, 10, 0)},
    };
    for (const auto& [daily, now, next] : cases) {
        RankingWeeklyGate::Daily = daily;
        EXPECT_EQ(RankingWeeklyGate::NextPayoutUtc(now).ToIso(), next.ToIso()) << now.ToIso();
    }
    // A multiplier of 99 is cut to kMulMax. Of the three tiers, the one whose "from" is text is
    // dropped, which leaves two, and the first, having no "to", runs to kOpenEnd. On the POWER
    // board the item [7] has a key but no quantity, so its band goes and one remains.
    RankingWeeklyGate::Apply(Json::Parse(R"({"enabled": true, "mul": 99, "cycle": "DAY",
        "tiers": [{"from": 1, "dia": 500}, {"from": "x", "dia": 1}, {"from": 2, "to": 10, "dia": 100}],
        "boardTiers": {"POWER": [{"from": 1, "to": 1, "items": [[2, 10], [1005, 10]]}, {"from": 2, "items": [[7]]}]}})")
                                 .value());
    EXPECT_TRUE(RankingWeeklyGate::Enabled);
    EXPECT_EQ(RankingWeeklyGate::Mul, RankingWeeklyGate::kMulMax);
    EXPECT_TRUE(RankingWeeklyGate::Daily);
    ASSERT_EQ(RankingWeeklyGate::Tiers.size(), 2u);
    EXPECT_EQ(RankingWeeklyGate::Tiers[0].to, RankingWeeklyGate::kOpenEnd);
    ASSERT_EQ(RankingWeeklyGate::BoardTiers["POWER"].size(), 1u) << "a band without a readable item is left out";
    // The text "true" is not the boolean, so it leaves the gate off.
    RankingWeeklyGate::Apply(Json::Parse(R"({"enabled": "true"})").value());
    EXPECT_FALSE(RankingWeeklyGate::Enabled);
}

TEST_F(RankingScreensTest, WhileRewardsAreMailedThePlayersBandIsMarkedWithWhatItPays) {
    Open(UIRanking::Instance);
    RankingWeeklyGate::Apply(Json::Parse(R"({"enabled": true, "tiers": [{"from": 1, "to": 1, "dia": 900},
        {"from": 2, "to": 3, "dia": 600}, {"from": 4, "to": 10, "dia": 300}, {"from": 11, "to": 50, "dia": 100}]})")
                                 .value());
    // RowOf gives the band's index counted from zero: place 37 lies in 11 to 50, the fourth band,
    // hence 3. Place 51 is past the last band and gives -1.
    EXPECT_EQ(RankingRewardMine::RowOf(0, 37), 3);
    EXPECT_EQ(RankingRewardMine::RowOf(0, 51), -1);
    // The place is put in as the label's text before the refresh, because the refresh works out
    // the band and the "#37" from it.
    Rankings().OnClickRankingReward();
    Rankings().MyRankNumber->SetText("37");
    Rankings().RefreshWeeklyRewardUi();
    // The mark is a sibling of the row's amount text, so it is found by name under their common
    // parent.
    const auto marked = [](int row) {
        return Rankings().RankRewardAmountTxtList[row]->node->Parent()->Find("MyRewardMark")->ActiveSelf();
    };
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(marked(2));
    const Ref<Node> expect = Rankings().MyRankTitleTxt->node->Parent()->Find("ExpectReward");
    EXPECT_TRUE(expect->ActiveSelf());
    // The box has to promise the same amount as the marked row, so the two texts are compared with
    // each other and not with a fixed string.
    EXPECT_EQ(expect->Find("Amount")->Get<Label>()->Text(), Rankings().RankRewardAmountTxtList[3]->Text());
    EXPECT_EQ(Rankings().MyRankPercentTxt->Text(), "#37");
    EXPECT_THAT(Rankings().RewardSystemMsgTxt->Text(), HasSubstr("Next payout in"));

    // Off again: nothing is marked and the box goes.
    RankingWeeklyGate::Apply(Json::Parse(R"({"enabled": false})").value());
    Rankings().RefreshWeeklyRewardUi();
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(expect->ActiveSelf());
}

TEST_F(RankingScreensTest, NothingResolvedShowsNoPercent) {
    Open(UIRanking::Instance);
    // One number carries two meanings: 1 and 37 are percents, while 150 is a place with 100 added
    // and shows as "#50". Zero and below mean that nothing was resolved.
    const struct {
        int percent;
        const char* shown;
    } cases[] = {{0, "-"}, {-1, "-"}, {1, "Top 1%"}, {37, "Top 37%"}, {150, "#50"}};
    for (const auto& [percent, shown] : cases) {
        Rankings().ApplyRewardCheck(false, percent);
        EXPECT_EQ(Rankings().MyRankPercentTxt->Text(), shown) << percent;
    }
    // Thousands separators are skipped. Text that is no number, or a number too long for a place,
    // gives 0, which stands for no place.
    EXPECT_EQ(UIRanking::ParsePlace("12,345"), 12345);
    EXPECT_EQ(UIRanking::ParsePlace("-"), 0);
    EXPECT_EQ(UIRanking::ParsePlace("123456789"), 0);
}

TEST_F(RankingScreensTest, TheClaimGrantsWhatItShows) {
    Open(UIRanking::Instance);
    Rankings().ApplyRewardCheck(true, 150);
    ASSERT_TRUE(Rankings().RankingRewardNewObj->ActiveInHierarchy());
    // A reward of a sure line of diamonds and a line of gold that can never come.
    Tables::Reward* row =
        const_cast<Tables::Reward*>(Tables::Reward::Get(Tables::RankReward::Get(11004)->Reward_Index));
    ASSERT_NE(row, nullptr);
    // The three lists run in parallel: index 0 is 500 diamonds at a rate of 100, index 1 is 9999
    // gold at a rate of 0. The row is edited inside the shared table, so the claim below, which is
    // given just the row's key, meets these values.
    row->ItemKey = {2, 1};
    row->ItemQty = {500, 9999};
    row->ItemRate = {100, 0};
    // The balances are taken before the claim, so the checks do not depend on what the account
    // starts with.
    const std::int64_t dia = Account().Dia;
    const std::int64_t gold = Account().Gold;
    Rankings().ReceiveRankingReward(row->key);
    Settle();
    EXPECT_EQ(Account().Gold, gold) << "a line that lost its roll was credited";
    EXPECT_EQ(Account().Dia, dia + 500);
    EXPECT_FALSE(Rankings().RankingRewardNewObj->ActiveSelf());
}

// The claim of a board's reward asks the server for the player's place, marks the board's reward taken and grants it:
// a kill at any file operation keeps the mark with the reward, or neither, whether the place came from the server or
// from what this run remembered of it.
TEST_F(RankingScreensTest, AKillAtAnyMomentOfABoardsRewardKeepsTheTakenMarkWithTheReward) {
    const std::string uid = SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    const std::string scores = "leaderboards/" + RankingManager::Instance->SeasonedBoardId("world_POWER") + "/scores/";
    // With 900 against 800 the player is first of two, the top 50 percent, which is the figure
    // handed to ApplyRewardCheck in the sweep below.
    Cloud::Client().OperatorSetDocument(scores + uid, Json::Parse(R"({"score": 900})").value());
    Cloud::Client().OperatorSetDocument(scores + "other", Json::Parse(R"({"score": 800})").value());
    Open(UIRanking::Instance);
    // The claim follows the tab that is showing, so this has to be POWER for the mark read below
    // to be the one that the claim writes.
    ASSERT_EQ(UIRanking::BoardName(Rankings().CurrentRankingType), "POWER");

    // First of two: the reward of that place, made one sure line of diamonds.
    std::optional<std::string> index;
    RankingManager::Instance->ResolveRankRewardIndex("world_POWER", NetworkManager::RankTypeOf("POWER"),
                                                     [&index](const std::string& found, int) { index = found; });
    // The callback writes into a local captured by reference, so the test waits here until it has
    // run. The optional tells an answer that has not come from one that is empty.
    ASSERT_TRUE(RunUntil([&index] { return index.has_value(); }));
    Tables::Reward* row = const_cast<Tables::Reward*>(Tables::Reward::Get(*index));
    ASSERT_NE(row, nullptr) << *index;
    row->ItemKey = {2};
    row->ItemQty = {500};
    row->ItemRate = {100};

    const std::string taken = "Local_RankReward_POWER";
    // The functions put the starting state back, make the claim, read the state to compare, and
    // drop what a killed run would have forgotten. The sure reward leaves two valid results: mark
    // 0 with 1000 diamonds, or the mark set with 1500. A mark without the diamonds, or the
    // diamonds without the mark, is the failure looked for.
    SweepKills(
        "a board's reward",
        [&] {
            // Each pass has to start unclaimed and with the same balance, or the reward would
            // already count as taken.
            Preferences::SetInt(taken, 0);
            Account().Dia = 1000;
            Rankings().ApplyRewardCheck(true, 50);
        },
        [] {
            // The claim goes on after the click returns; isNetworking falls when it has ended, and
            // reading the state sooner could catch it halfway.
            Rankings().OnClickReceiveRankingReward();
            ASSERT_TRUE(RunUntil([] { return !Rankings().isNetworking; }, 60));
        },
        [&] { return std::vector<std::int64_t>{Preferences::GetInt(taken), Account().Dia}; },
        // A kill takes what the run remembered of the player's place with it.
        [] { RankingManager::ClearForServerSwitch(); });
}

TEST_F(RankingScreensTest, AProfileOfAStageWithoutARowShowsADash) {
    Open(UIRanking::Instance);
    Rankings().CurrentRankingType = RANKING_TYPE::STAGE;
    Open(UIRankerInfo::Instance);
    // A stage that has a row is shown first, so that the label holds real text which the next
    // profile must replace.
    auto known = Ranker("p1", 1010101);
    Profile().SetRankerInfo(known);
    const std::string first = Profile().RankerScoreTxt->Text();
    EXPECT_NE(first, "-");
    Profile().SetRankerInfo(Ranker("p2", 987654321));
    EXPECT_EQ(Profile().RankerScoreTxt->Text(), "-") << "the score of the player viewed before stayed";
    // The profile reads a score by the board that the ranking screen is on, so the dash is checked
    // for a dungeon board too.
    Rankings().CurrentRankingType = RANKING_TYPE::DUNGEON_2;
    Profile().SetRankerInfo(Ranker("p3", 987654321));
    EXPECT_EQ(Profile().RankerScoreTxt->Text(), "-");
}

TEST_F(RankingScreensTest, AChallengeFromAProfileOpensTheArenaAndWaitsForItsBoard) {
    Account().ArenaTicket = 5;
    Open(UIRankerInfo::Instance);
    Profile().SetRankerInfo(Ranker("NPC_3", 1200));
    ASSERT_TRUE(Profile().ChallengeBtnObj->ActiveSelf());
    Profile().OnClickChallenge();
    Settle();
    // The challenge starts from the arena's board, which is filled some time after the arena
    // opens.
    ASSERT_TRUE(RunUntil([] { return UIArena::Instance->RankingObj->ActiveInHierarchy(); }));
    // The arena's own opening decides the season; a closed one refuses instead of starting.
    RunFrames(2);
    // Comparing the two flags lets the test hold in an open season, where matching starts, and in
    // a closed one, where it must not.
    EXPECT_EQ(UIArena::Instance->isMatching, UIArena::Instance->isSeasonOpen);
    EXPECT_FALSE(UIRankerInfo::Instance->node->Child(0)->ActiveSelf());
}

TEST_F(RankingScreensTest, ARowKeepsOnlyTheProfileOfThePlayerItStillShows) {
    Open(UIRanking::Instance);
    const Ref<RankingSlot> slot = RankingSlot::Make(Rankings().node)->node->Get<RankingSlot>();
    auto cell = std::make_shared<RankingCellData>();
    // The entry comes without a profile, so the click below has to ask for one.
    cell->info = Ranker("p1", 5, false);
    cell->Rank = 4;
    slot->UpdateData(cell, 0);
    slot->OnClickSlot();
    // The grid refills the row before the profile comes.
    auto other = std::make_shared<RankingCellData>();
    other->info = Ranker("p2", 4, false);
    // No frame runs between the click and this refill, so the answer for p1 is still on its way
    // when the row passes to p2.
    slot->UpdateData(other, 1);
    Settle();
    RunFrames(5);
    // The pointers are compared, not the contents: an answer for p1 that replaced the row's entry
    // would fail here.
    EXPECT_EQ(slot->entry, other->info);
}

TEST_F(RankingScreensTest, SwitchingTabsQuicklyShowsOnlyTheLastBoard) {
    Open(UIRanking::Instance);
    // The three clicks follow each other without a frame between them, so their loads overlap and
    // a late answer of an earlier tab could still land in the last one.
    Rankings().OnClickTopBtn2();
    Rankings().OnClickTopBtn1();
    Rankings().OnClickTopBtn4();
    RunFrames(30);
    EXPECT_EQ(Rankings().CurrentRankingType, RANKING_TYPE::LEVEL);
    for (int i = 0; i < Rankings().RankReuseGrid->Count(); ++i) {
        EXPECT_EQ(Rankings().RankReuseGrid->RecordAt<RankingCellData>(i)->Type, RANKING_TYPE::LEVEL);
    }
    // The board may have no entries here, so an empty text or a dash is accepted; a score in
    // another board's format is not.
    EXPECT_THAT(Rankings().TopRankScoreList[0]->Text(), ::testing::AnyOf("", "-", HasSubstr("Lv.")));
}

TEST_F(RankingScreensTest, TheTopRankersShowEachBoardsFirstThreeAndLeadToTheWholeBoard) {
    SignInAsGuest();
    FirebaseManager::InitializeRanking();
    ASSERT_TRUE(RunUntil([] { return RankingManager::Instance && RankingManager::Instance->IsReady(); }));
    const auto put = [](const std::string& board, const std::string& id, const std::string& fields) {
        Cloud::Client().OperatorSetDocument(
            "leaderboards/" + RankingManager::Instance->SeasonedBoardId(board) + "/scores/" + id,
            Json::Parse(fields).value());
    };
    // The scores are out of step with the ids and the order of writing: 9000, 8000 and 7000 must
    // come out as Alpha, Charlie, Bravo, and Delta with 10 is left off.
    put("world_POWER", "a", R"({"score": 9000, "tie": 1, "nickname": "Alpha"})");
    put("world_POWER", "b", R"({"score": 7000, "tie": 1, "nickname": "Bravo"})");
    put("world_POWER", "c", R"({"score": 8000, "tie": 1, "nickname": "Charlie"})");
    put("world_POWER", "d", R"({"score": 10, "tie": 1, "nickname": "Delta"})");
    put("world_LEVEL", "e", R"({"score": 40, "tie": 1, "nickname": "Echo"})");
    // The player's own entry, as his last submission left it.
    put("world_LEVEL", RankingManager::Instance->ScoreKey(),
        R"({"score": 2, "tie": 1, "nickname": "모험가", "exp": 0})");
    // The stored entry says exp 0, so with this much experience the live level differs from the
    // stored one. The expected text is made after this line because the level follows from Exp.
    Account().Exp = 1'000'000;
    const std::string mine = Format("Lv.{0} Adventurer", Account().GetPlayerLevel());

    // The HUD's rank line opens it.
    Ui().CloseAllPopup();
    Settle();
    UiPlayer player;
    player.Tap("Profile/Title");
    Settle();
    UITopRanking& top = *UITopRanking::Instance;
    ASSERT_TRUE(top.IsOpen());
    ASSERT_TRUE(RunUntil([&top] { return top.shown.size() == UITopRanking::kPlaces; }));
    EXPECT_THAT(top.RankName[0]->Text(), HasSubstr("Alpha"));
    EXPECT_THAT(top.RankName[1]->Text(), HasSubstr("Charlie"));
    EXPECT_THAT(top.RankName[2]->Text(), HasSubstr("Bravo"));
    EXPECT_NE(top.RankAttack[0]->Text(), "-");
    Shot("top_rankings");

    // The level board has two players: the last place stays empty, and a tap on it does nothing. The player's own
    // place shows him as he is now, not as the board stored him.
    top.OnClickToggle(top.UIToggles[2]);
    EXPECT_EQ(top.currentTap, 2);
    // The power board left three places shown, so a size of 2 tells that the level board's answer
    // has arrived. Echo with 40 stands before the player with 2.
    ASSERT_TRUE(RunUntil([&top] { return top.shown.size() == 2; }));
    EXPECT_THAT(top.RankName[0]->Text(), HasSubstr("Echo"));
    EXPECT_EQ(top.RankName[1]->Text(), mine);
    EXPECT_EQ(top.RankAttack[2]->Text(), "-");
    top.OnClickPlace(2);
    EXPECT_FALSE(Profile().IsOpen());
    top.OnClickPlace(0);
    ASSERT_TRUE(RunUntil([] { return UIRankerInfo::Instance->IsOpen(); }));
    Ui().CloseAllPopup();

    // A quick change of board shows only the last one asked for.
    Open(UITopRanking::Instance);
    // The last toggle is the power board, so Alpha must stand first even if the answers of the
    // other two come later.
    top.OnClickToggle(top.UIToggles[2]);
    top.OnClickToggle(top.UIToggles[1]);
    top.OnClickToggle(top.UIToggles[0]);
    RunFrames(30);
    EXPECT_THAT(top.RankName[0]->Text(), HasSubstr("Alpha"));

    // The whole board opens on the same tab.
    top.OnClickToggle(top.UIToggles[2]);
    top.OnClickAllRankings();
    EXPECT_TRUE(Rankings().IsOpen());
    EXPECT_EQ(Rankings().CurrentRankingType, RANKING_TYPE::LEVEL);

    Ui().CloseAllPopup();
    Resize(720, 1600);
    SpeakKorean();
    Open(UITopRanking::Instance);
    ASSERT_TRUE(RunUntil([&top] { return top.shown.size() == UITopRanking::kPlaces; }));
    Shot("top_rankings_upright_ko");
}

// On a screen as squat as 3:4 the list stands as a strip of two rows under the places, so that its rows and the
// places' texts are on the screen at the theme's least size.
TEST_F(RankingScreensTest, OnAScreenAsSquatAs3To4TheListStandsAsAStripUnderThePlaces) {
    // Measured anew at each call, since the pane's height changes with the screen's size.
    const auto listHeight = [] { return UiElement::Of(Rankings().node->Find("ListPane"))->Size().y; };
    // A board of ten, as the server's answer fills it.
    const auto fill = [] {
        // This runs once for each opening, so the old cells go first. Scores fall from 99 to 90 as
        // places rise from 1 to 10, which keeps the list in board order.
        Rankings().RankReuseGrid->Clear();
        for (int place = 1; place <= 10; ++place) {
            auto cell = std::make_shared<RankingCellData>();
            cell->info = Ranker("p" + std::to_string(place), 100 - place, false);
            cell->Rank = place;
            Rankings().RankReuseGrid->Add(cell);
        }
        Rankings().RankReuseGrid->Refresh();
        RunFrames(5);
    };
    Resize(720, 1280);
    Open(UIRanking::Instance);
    fill();
    const float tall = listHeight();
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        Ui().CloseAllPopup();
        // The size changes while the popups are closed, so the screen is laid out for it when it
        // opens.
        Resize(768, 1024);
        Open(UIRanking::Instance);
        fill();
        EXPECT_LT(listHeight(), tall);
        const std::string where = korean ? " in Korean" : "";
        bool row = false;
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const std::string path = sight.node->Path();
            // Whatever else is in sight, such as the HUD, is not judged here.
            if (path.find("UIRanking/") == std::string::npos) continue;
            EXPECT_FALSE(sight.outOfReach) << path << where;
            EXPECT_FALSE(sight.cut) << path << where;
            // The small allowance keeps float rounding from failing a text of exactly 16.
            if (sight.font && !sight.text.empty()) EXPECT_GE(*sight.font, 16 - 0.01f) << path << where;
            row |= sight.isButton && path.ends_with("RankingSlot");
        }
        // Without this the loop would pass even if no row were in sight, as it judges just what it
        // finds.
        EXPECT_TRUE(row) << "the list's first rows show" << where;
        Shot(korean ? "rankings_3to4_ko" : "rankings_3to4");
    }
    Ui().CloseAllPopup();
    Resize(720, 1280);
    Open(UIRanking::Instance);
    RunFrames(5);
    // Back at the first size the height must be exactly what it was, so nothing of the strip's
    // layout may stay behind.
    EXPECT_EQ(listHeight(), tall);
}

TEST_F(RankingScreensTest, LooksRightInBothTurnsAndInKorean) {
    Open(UIRanking::Instance);
    // The frames give the board time to load before the picture is taken.
    RunFrames(10);
    Shot("rankings");
    Open(UIRankerInfo::Instance);
    Profile().SetRankerInfo(Ranker("p1", 1234));
    Shot("ranker_info");
    Resize(720, 1600);
    SpeakKorean();
    Ui().CloseAllPopup();
    Open(UIRanking::Instance);
    RunFrames(10);
    Shot("rankings_upright_ko");
}

}  // namespace
}  // namespace vorlane
