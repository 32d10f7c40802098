/*
 * Plays the expedition popup from choosing a party to collecting its rewards, and checks the rules
 * for rounding, eligibility and recall along the way. The fixture gives the account three
 * mercenaries, one pet and no gold, then opens the popup, so gold seen after a claim is what the
 * claims paid. Tests edit table rows and companion records directly and then tap through the
 * popup, which reads them. Time is moved by Wait, and the outcome is read from the area's record,
 * the account or the text on screen. The layout tests close the popup before resizing and open it
 * again.
 */
#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/dispatch/DispatchBulk.h"
#include "game/content/stages/dispatch/DispatchPartySlot.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using namespace DispatchRules;
using ::testing::ElementsAre;

// The row of the mercenaries' first area at level 1; the next key, kFirstRow + 1, is the same area
// at level 2.
constexpr int kFirstRow = 10101;
constexpr int kRobin = 101001;
constexpr int kPip = 101002;
constexpr int kMila = 101003;
constexpr int kChick = 201001;

class DispatchTest : public UiTest {
protected:
    DispatchTest() {
        for (const int key : {kRobin, kPip, kMila}) Account().AddMercenary(key, 1, true);
        Account().AddPet(kChick, 1, true);
        Account().Gold = 0;
        PassGuide();
        Open(UIDispatch::Instance);
    }

    static UIDispatch& Popup() { return *UIDispatch::Instance; }
    // Searched for on each call, so it is right after the popup has been closed and opened again,
    // but the popup must exist.
    static DispatchBulk& Bulk() { return *Popup().node->GetInChildren<DispatchBulk>(); }
    static Record FirstArea() { return Popup().GetInfo(kMercenaries, 1); }

    // Runs the game a little after each tap, because the next target may be on a panel that the
    // last tap opens.
    void Tap(std::initializer_list<const char*> targets) {
        for (const char* target : targets) {
            player.Tap(target);
            RunSeconds(0.3);
        }
    }
    // Ends by leaving the area, so the caller is back on the map and can tap a card again.
    void SendFirstParty() { Tap({"Area1_1", "Choose Party", "Auto Select", "Set Out", "Leave"}); }
    // Moving the clock is not enough: the game also has to run for a moment for the screens to
    // take up the new time.
    void Wait(TimeSpan span) {
        PassTime(span);
        RunSeconds(1.2);
    }
};

TEST_F(DispatchTest, TheRulesRoundAsTheGrantDoes) {
    Row& row = *Row::Get(kFirstRow);
    // With 8 needed, one run is 12.5 percent and three are 37.5. They become 12 and 38, so a half
    // goes to the even neighbour.
    row.UseExp = 8;
    EXPECT_EQ(ProgressPercent({.dispatchKey = kFirstRow, .count = 1, .dungeonType = 1, .dispatchType = 1}), 12);
    EXPECT_EQ(ProgressPercent({.dispatchKey = kFirstRow, .count = 3, .dungeonType = 1, .dispatchType = 1}), 38);

    row.rewardItemQty = {5, 10};
    Tables::Party::Get(kRobin)->DispatchBuff = 0.5f;
    // A buff of 0.5 on 5 comes to 7.5, and the grant pays 7, not 8.
    EXPECT_EQ(RewardsOf(row, std::array{kRobin}).front().second, 7);
    // Hours run on past 24 instead of turning into days, and a negative span shows as zero.
    EXPECT_EQ(ClockText(TimeSpan(25, 0, 5)), "25:00:05");
    EXPECT_EQ(ClockText(TimeSpan(0, -1, 0)), "00:00:00");
}

TEST_F(DispatchTest, AClaimThatRaisesTheLevelShowsWhatWasPaid) {
    // Puts the area close enough to its next level that this one claim raises it to level 2.
    Preferences::SetInt(NetworkManager::DispatchExpKey(1, kMercenaries), 2);
    // Level 2 asks for companions of level 10, so the first Send Again is refused and the second,
    // after they are raised, goes out.
    Row::Get(kFirstRow + 1)->restrictionLevel = 10;
    SendFirstParty();
    EXPECT_THAT(MembersOf(*FirstArea()), ElementsAre(kRobin, kPip, kMila));
    // Worked out while the party is still in the record and from the level 1 row, since the claim
    // raises the area. Gold is the second reward, at index 1.
    const int gold = RewardsOf(*Row::Get(kFirstRow), MembersOf(*FirstArea())).at(1).second;

    Wait(TimeSpan(1, 0, 0));
    EXPECT_TRUE(UiPlayer::Sees("Finished: 1"));
    Tap({"Area1_1"});
    EXPECT_EQ(Account().Gold, static_cast<std::uint64_t>(gold));
    EXPECT_TRUE(UiPlayer::Sees(Format("{0:N0}", gold)));
    EXPECT_TRUE(UiPlayer::Sees(" (Lv.2)"));  // A space between the area and its level.
    // The bar follows the area's level, which has just risen, and its caption says so.
    EXPECT_TRUE(UiPlayer::Sees("0%"));
    EXPECT_TRUE(UiPlayer::Sees("Area level"));

    Tap({"Send Again"});
    EXPECT_FALSE(IsRunning(*FirstArea()));
    for (const int key : {kRobin, kPip, kMila}) Account().GetMerInfo(key)->Level = 10;
    Tap({"Send Again"});
    EXPECT_TRUE(IsRunning(*FirstArea()));
}

TEST_F(DispatchTest, OnlyIdleCompanionsOfTheGradeAndLevelCanBeChosen) {
    Row::Get(kFirstRow)->restrictionLevel = 10;
    // Pip is one level short, and Mila has the level but is already in the team, so nobody
    // qualifies and the message names Pip's 9.
    Account().GetMerInfo(kPip)->Level = 9;
    Account().GetMerInfo(kMila)->Level = 10;
    Account().GetMerInfo(kMila)->isJoined = true;
    Tap({"Area1_1", "Choose Party", "Candidate0", "Auto Select"});
    EXPECT_TRUE(UiPlayer::Sees("needs mercenaries of Lv.10 or higher (now Lv.9)."));
    Tap({"Set Out"});
    EXPECT_TRUE(UiPlayer::Sees("Choose at least one"));

    // Exactly level 10 is enough: the limit includes its own value.
    Account().GetMerInfo(kPip)->Level = 10;
    Tap({"Candidate1"});
    EXPECT_TRUE(Popup().IsSelected(kPip));
    // The second tap is on an empty position, and must not bring its last companion back.
    Tap({"Position0", "Position0"});
    EXPECT_FALSE(Popup().IsSelected(kPip));

    Popup().OnTouchBack();
    RunSeconds(0.3);
    EXPECT_FALSE(UiPlayer::Sees("Auto Select"));
}

TEST_F(DispatchTest, ARecallFreesThePartyUnlessItHasJustFinished) {
    SendFirstParty();
    Tap({"Area1_1", "Recall Party", "Yes"});
    EXPECT_FALSE(Account().GetMerInfo(kRobin)->isDispatch);
    EXPECT_TRUE(UiPlayer::Sees("On the way: 0"));

    SendFirstParty();
    // The question is left open while the expedition finishes, so Yes arrives too late. The record
    // must stay finished, ready to be claimed, and not be recalled.
    Tap({"Area1_1", "Recall Party"});
    Wait(TimeSpan(1, 0, 0));
    Tap({"Yes"});
    EXPECT_TRUE(IsFinished(*FirstArea()));
}

TEST_F(DispatchTest, PetsSetOutOnAnUprightScreenInKorean) {
    Ui().ClosePopup(UIDispatch::Instance);
    SpeakKorean();
    Resize(720, 1600);
    Open(UIDispatch::Instance);
    Tap({"펫"});
    Shot("expeditions-upright");
    // Uses node names, because the captions tapped elsewhere in English are Korean here.
    Tap({"Area2_1", "SelectParty", "AutoSelect"});
    Shot("expedition-party-upright");
    Tap({"Start"});
    EXPECT_THAT(MembersOf(*Popup().GetInfo(kPets, 1)), ElementsAre(kChick));
}

TEST_F(DispatchTest, EveryCandidatesNameReadsWholeAtFullSizeBothWays) {
    // Adds the mercenaries of the whole table, so that each name gets a card; pets are left out
    // since they belong to the other list.
    for (const Tables::Party& row : Tables::Party::data()) {
        if (row.Job != ToInt(PARTY_JOB::PET)) Account().AddMercenary(row.key, 1, false);
    }
    const auto candidates = [] {
        return Popup().node->Find("SelectionPanel/SelectionWindow/CandidatesBack")->Get<Widget>();
    };
    // The list's box at the first 1280 x 720 opening. Later openings at that size must match it,
    // in both languages and after the upright sizes, which is why the size stands at both ends of
    // the list.
    std::optional<Rect> lying;
    for (const bool korean : {false, true}) {
        Ui().ClosePopup(UIDispatch::Instance);
        if (korean) SpeakKorean();
        for (const auto& [width, height] :
             {std::pair{1280, 720}, {720, 1280}, {720, 1600}, {768, 1024}, {1024, 1280}, {1280, 720}}) {
            Resize(width, height);
            Open(UIDispatch::Instance);
            Tap({"Area1_1", "SelectParty"});
            const std::vector<Ref<DispatchPartySlot>> cards = Popup().node->GetAllInChildren<DispatchPartySlot>();
            // The longest names come last.
            cards.back()->node->GetInParents<ScrollView>()->Reveal(cards.back()->node);
            RunSeconds(0.2);
            const std::string picture = Format("expedition-candidates-{0}x{1}{2}", width, height, korean ? "-ko" : "");
            Shot(picture);
            for (const Ref<DispatchPartySlot>& card : cards) {
                const Ref<Node> node = card->node->Find("Card/Name");
                if (!node || !node->ActiveInHierarchy()) continue;
                const Ref<Label> name = node->Get<Label>();
                // A long name may shrink, but not below the smallest size allowed, and it may not
                // be cut.
                EXPECT_GE(ShownFontSize(*name), kSmallestShownFont) << picture << ": " << name->PlainText();
                EXPECT_FALSE(name->IsCut()) << picture << ": " << name->PlainText();
            }
            const Rect window = Popup().node->Find("SelectionPanel/SelectionWindow")->Get<Widget>()->WorldBox();
            // The overlap of screen and window equals the window only when no part of it lies
            // outside.
            EXPECT_EQ(UiScreen::Box().Intersection(window), window) << picture;
            if (width > height) {
                if (!lying) lying = candidates()->WorldBox();
                EXPECT_EQ(candidates()->WorldBox(), *lying) << picture;
            }
            Ui().ClosePopup(UIDispatch::Instance);
            RunSeconds(0.3);
        }
    }
}

TEST_F(DispatchTest, OnAShortUprightScreenTheAreasScrollIntoReachByDragAndWheel) {
    const auto window = [] { return Popup().node->Find("Window")->Get<Widget>()->WorldBox(); };
    for (const auto& [width, height] : {std::pair{720, 1152}, {768, 1024}, {1024, 1280}}) {
        Ui().ClosePopup(UIDispatch::Instance);
        Resize(width, height);
        Open(UIDispatch::Instance);
        const std::string shape = Format("{0} x {1}", width, height);
        // The window keeps the size that it has on a 9:16 screen, within the screen.
        EXPECT_NEAR(Popup().node->Find("Window")->WorldScale().x, 1248.0f / 1232, 1e-4f) << shape;
        EXPECT_EQ(UiScreen::Box().Intersection(window()), window()) << shape;
        // The last card must be out of reach at first, or the drag below would prove nothing.
        EXPECT_FALSE(UiPlayer::CanTap("Area1_8/Idle")) << shape;

        // Swiped up from the bottom of the map, the last card comes into reach, and a tap opens its area.
        const Rect areas = UiElement::Of(Popup().node->Find("Window/Areas"))->WorldBox();
        // From 8 units above the lower edge to 8 below the upper one, so both ends of the stroke
        // stay on the map.
        player.Drag(UiPlayer::PixelOf({areas.Center().x, areas.y + 8}),
                    UiPlayer::PixelOf({areas.Center().x, areas.Max().y - 8}));
        RunSeconds(1);
        EXPECT_TRUE(UiPlayer::CanTap("Area1_8/Idle")) << shape;
        Tap({"Area1_8"});
        // Shows which area the tap opened, in case the scrolled card and the tapped one differ.
        EXPECT_EQ(Popup().DungeonType, 8) << shape;
        Tap({"Leave"});

        // The wheel brings the first card back, and its tap opens its own area.
        player.Wheel(UiPlayer::PixelOf(areas.Center()), 10);
        RunSeconds(1);
        EXPECT_FALSE(UiPlayer::CanTap("Area1_8/Idle")) << shape;
        Tap({"Area1_1"});
        EXPECT_EQ(Popup().DungeonType, 1) << shape;
        Tap({"Leave"});
    }
}

TEST_F(DispatchTest, SendAllTakesTheHighestLevelsAndCollectAllAddsUp) {
    Account().GetMerInfo(kPip)->Level = 12;
    // Two plans, mercenaries first and pets second, each with the other kind's list empty.
    const std::vector<DispatchBulk::Plan> plans = Bulk().BuildPlans();
    ASSERT_EQ(plans.size(), 2u);
    // Each plan carries the account's own records, in the list of its kind.
    const auto keys = [](const auto& records) {
        std::vector<int> found;
        for (const auto& record : records) found.push_back(record->Key());
        return found;
    };
    // Pip leads with level 12; Robin and Mila are level with each other and keep their order.
    EXPECT_THAT(keys(plans[0].mers), ElementsAre(kPip, kRobin, kMila));
    // Compares the pointers, so an equal copy of the record would fail.
    EXPECT_EQ(plans[0].mers.front(), Account().GetMerInfo(kPip));
    EXPECT_TRUE(plans[0].pets.empty());
    EXPECT_THAT(keys(plans[1].pets), ElementsAre(kChick));
    EXPECT_TRUE(plans[1].mers.empty());
    Tap({"Send All"});
    EXPECT_TRUE(UiPlayer::Sees("Started 2 expeditions"));

    Ui().ClosePopup(UIDispatch::Instance);
    // The mark is off while the parties are still away, comes on once they finish even though the
    // popup is closed, and goes off when all is collected.
    EXPECT_FALSE(Ui().DispatchNewObj->ActiveSelf());
    Wait(TimeSpan(1, 0, 0));
    EXPECT_TRUE(Ui().DispatchNewObj->ActiveSelf());

    Open(UIDispatch::Instance);
    // Finished expeditions block a new round until they are collected.
    Tap({"Send All"});
    EXPECT_TRUE(UiPlayer::Sees("Collect finished expeditions first"));
    Tap({"Collect All"});
    EXPECT_TRUE(UiPlayer::Sees(Format("Gold x{0:N0}", Account().Gold)));
    EXPECT_TRUE(UiPlayer::Sees("from 2 expeditions"));
    EXPECT_FALSE(Ui().DispatchNewObj->ActiveSelf());
}

TEST_F(DispatchTest, AClaimThatFailsIsLeftOutOfTheReport) {
    Tap({"Send All"});
    Wait(TimeSpan(1, 0, 0));

    // The pets bring diamonds home, and the diamond counter is gone, so their claim fails half way.
    Row& petRow = *Row::Get(20101);
    petRow.rewardItemKey = {ToInt(GOODS_TYPE::DIA)};
    petRow.rewardItemQty = {40};
    Ui().m_tDia->node->Destroy();
    Tap({"Collect All"});
    // The failure has to be recorded as an error, not passed over in silence.
    EXPECT_FALSE(Errors::Take().empty());

    // Of the two expeditions only the mercenaries' claim counts: its gold is reported, and the
    // diamonds of the failed one are not named.
    EXPECT_TRUE(UiPlayer::Sees("from 1 expeditions"));
    EXPECT_TRUE(UiPlayer::Sees(Format("Gold x{0:N0}", Account().Gold)));
    EXPECT_FALSE(UiPlayer::Sees("Diamond"));
}

}  // namespace
}  // namespace vorlane
