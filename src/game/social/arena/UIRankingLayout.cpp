/*
 * Builds the widget tree of the rankings popup in code and keeps the widgets that change later in
 * members of UIRanking and RankingSlot. BuildLayout makes a left pane with the tabs, the top
 * cards, the player's own place and the buttons, a right pane with the recycled list, and an
 * overlay with the reward table. Widgets of one kind go into lists, so the order of the push_back
 * calls ties a tab, a place or a reward row to its data. RankingSlot::Make is handed to the grid
 * as its cell factory and builds one row of the list.
 */
#include <array>
#include <string>

#include "game/content/crafting/UprightListPane.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/social/arena/UIRanking.h"
#include "game/ui/UiParts.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The places at the left, the list at the right; upright, one above the other.
constexpr Vec2 kLeftSize{560, 656};
// Positions are centres: the left pane covers x -608 to -48 and the right one -24 to 616, which
// leaves a gap of 24. A new width needs a new centre too.
constexpr float kLeftX = -328;
constexpr Vec2 kRightSize{640, 656};
constexpr float kRightX = 296;
constexpr float kPaneY = -8;
// The list starts below the pane's corner close button, so that nothing is drawn over that.
constexpr float kListTop = kRightSize.y / 2 - 64;
constexpr float kListBottom = 12 - kRightSize.y / 2;
// With a pane 656 high the list runs from 264 down to -316, so its centre is -26 and its height
// 580.
constexpr float kListY = (kListTop + kListBottom) / 2;
constexpr float kListHeight = kListTop - kListBottom;
/// Upright on a screen as squat as 3:4 the list's pane stands under the places' as a strip of two rows.
constexpr float kListStrip =
    kRightSize.y / 2 - kListTop + 2 * (RankingSlot::kSize.y + 8) + (kListBottom + kRightSize.y / 2);
constexpr Vec2 kTopCard{168, 196};
constexpr int kRewardRows = 10;
// Six tabs share the pane's width; the seventh, which stays hidden, lies beyond its edge.
constexpr float kTabsWidth = (kLeftSize.x - 32) * 7 / 6;
// The strip is 528 * 7 / 6 = 616 wide, 88 more than the inner width. Moved right by half of that
// it covers -264 to 352, so six tabs of 88 fill -264 to 264.
constexpr float kTabsOverhang = kTabsWidth - (kLeftSize.x - 32);

}  // namespace

void UIRanking::BuildLayout() {
    Theme::Dim(this, CLICK(ManagerClosePopup));
    const auto left = Theme::Frame(this, "Places", {{kLeftX, kPaneY}, kLeftSize});
    const auto right = Theme::Frame(this, "ListPane", {{kRightX, kPaneY}, kRightSize});
    UiParts::CornerClose(right, CLICK(ManagerClosePopup));

    tabs = Theme::TopTabs(left, "Tabs",
                          {"UI_Rank_Tab_Power"_key, "UI_Rank_Tab_Stage"_key, "", "", "", "", "UI_Rank_Tab_Dungeon"_key},
                          {kTabsOverhang / 2, 280, kTabsWidth, 72});
    // Each tab calls its own handler, by which automated play finds it.
    const std::array handlers = {CLICK(OnClickTopBtn1), CLICK(OnClickTopBtn2), CLICK(OnClickTopBtn3),
                                 CLICK(OnClickTopBtn4), CLICK(OnClickTopBtn5), CLICK(OnClickTopBtn6),
                                 CLICK(OnClickTopBtn7)};
    // at() throws when the strip has more tabs than there are handlers, so a new caption needs a
    // handler as well.
    for (int tab = 0; tab < tabs->Count(); ++tab) {
        tabs->Tab(tab)->onClick.Set(handlers.at(tab));
        // The mark is kept, not the button. TabShown steps from it to its parent to learn whether
        // the tab is active, so the mark must stay a direct child of the button.
        TopBtnList.push_back(tabs->Mark(tab));
        TxtsOfTab.push_back(tabs->Tab(tab)->label);
    }
    CurrentWorldTxt = Theme::Body(left, "CurrentWorld", "", {0, 216, kLeftSize.x - 48, 56});

    for (int place = 0; place < kTopPlaces; ++place) {
        // Places 0, 1 and 2 give x = -180, 0 and 180: a card of 168 plus a gap of 12. The middle
        // card is the origin, so this centres exactly three cards.
        const float x = (place - 1) * (kTopCard.x + 12);
        const auto card = Theme::Card(left, "Top" + std::to_string(place + 1), {{x, 84}, kTopCard});
        TopRankObjList.push_back(card);
        const std::string medal = place == 0 ? "rank_num_a001" : "rank_num_00" + std::to_string(place + 1);
        Theme::Icon(card, "Medal", medal, {-60, 72}, 40);
        const auto mark = Theme::Icon(card, "Mark", "power_icon_002", {-64, -72}, 28);
        TopRankMarkIconList.push_back(mark);
        TopRankCharacterIconList.push_back(CharProfileSlot::Create(card, "Picture", {0, 40}, 80));
        // The name and guild take the card's width but for its edge: "Lv.31" before a name of the default length
        // reads at the theme's least size in every language.
        TopRankNameList.push_back(Theme::Caption(card, "Name", "", {0, -18, kTopCard.x - 4, 28}).Literal());
        TopRankGuildList.push_back(
            Theme::Caption(card, "Guild", "", {0, -44, kTopCard.x - 4, 24}).Literal().Tint(Theme::kMuted));
        TopRankScoreList.push_back(Theme::Body(card, "Score", "", {12, -72, 132, 28}).Font(20));
        Theme::Clickable(card, place == 0 ? CLICK(OnClickTop1) : place == 1 ? CLICK(OnClickTop2) : CLICK(OnClickTop3));
    }

    const auto mine = Theme::Card(left, "MyPlace", {0, -96, kLeftSize.x - 32, 120});
    MyRankTitleTxt = Theme::Caption(mine, "MyRankTitle", "", {-180, 36, 156, 28}).Tint(Theme::kMuted);
    // The dash holds no digit, so MyRankNow reads it as place 0 until a real place is written.
    // Other methods take the player's place from this label's text.
    MyRankNumber = Theme::Heading(mine, "MyRankNumber", "-", {-184, -2, 144, 40});
    MyRankPercentTxt = Theme::Caption(mine, "MyRankPercent", "", {-184, -38, 144, 28}).Tint(Theme::kTitle);
    MyRankProfile = CharProfileSlot::Create(mine, "MyProfile", {-68, 0}, 80);
    // Name, mark and score share one group so that they can be switched together; MyRankNoData
    // below covers the same area and is the alternative to them.
    MyRankAttackObj = Theme::Group(mine, "MyRankAttack");
    MyRankName = Theme::Body(MyRankAttackObj, "MyRankName", "", {80, 22, 152, 32}).Left().Literal();
    MyRankMark = Theme::Icon(MyRankAttackObj, "MyRankMark", "power_icon_002", {20, -20}, 28);
    MyRankAttackScore = Theme::Body(MyRankAttackObj, "MyRankScore", "", {96, -20, 120, 32}).Left();
    // What the player's band pays, while rewards are paid by mail.
    const auto expect = Theme::Group(mine, "ExpectReward", {210, 0});
    Theme::Caption(expect, "Title", "", {0, 30, 112, 24}).Tint(Theme::kTitle);
    Theme::Icon(expect, "Icon", "goods_diamond", {-36, -12}, 32);
    Theme::Body(expect, "Amount", "", {16, -12, 72, 32}).Left();
    // No member keeps this group, so code that shows it has to find it in the node tree, where the
    // names given here count.
    expect->node->SetActive(false);
    MyRankPVPLabelObj = Theme::Caption(mine, "MyRankPVPLabel", "UI_Ranking_ArenaPoints"_key, {104, -48, 200, 24})
                            .Left()
                            .Tint(Theme::kMuted)
                            .Hidden();
    MyRankNoDataObj = Theme::Caption(mine, "MyRankNoData", "UI_Ranking_NoRecord"_key, {104, 0, 200, 32}).Left();

    RewardSystemMsgTxt =
        Theme::Caption(left, "RewardSystemMsg", "UI_Ranking_Rewards_Announcement"_key, {0, -196, kLeftSize.x - 48, 56});
    const auto claim = Theme::MainButton(left, "RankingRewardBtn", "UI_Ranking_ClaimReward"_key, {-150, -272, 220, 64},
                                         CLICK(OnClickReceiveRankingReward));
    RankingRewardBtn = claim;
    // The dot is more than decoration: OnClickReceiveRankingReward refuses a claim while it is not
    // active.
    RankingRewardNewObj = Theme::RedDot(claim);
    // Has the same rectangle as the claim button, so only one of the two can usefully be shown at
    // a time.
    goArenaBtn =
        Theme::SecondButton(left, "GoArena", "UI_Ranking_GoArena"_key, {-150, -272, 220, 64}, CLICK(OnClickGoArena));
    Theme::PlainButton(left, "RewardTable", "UI_Ranking_RewardTable"_key, {48, -272, 160, 64},
                       CLICK(OnClickRankingReward));
    Theme::PlainButton(left, "Refresh", "UI_Ranking_Refresh"_key, {188, -272, 112, 64}, CLICK(OnClickRank));

    const auto listBack = Theme::Inset(right, "ListBack", {0, kListY, kRightSize.x - 24, kListHeight});
    // The cell is 8 higher than a slot, which makes the gap between rows. kListStrip counts with
    // the same pitch, so change both together.
    RankReuseGrid = Theme::RecyclingList(right, "RankList", {0, kListY, kRightSize.x - 32, kListHeight - 8},
                                         {kRightSize.x - 32, RankingSlot::kSize.y + 8});
    // Upright the list's pane stands under the places' and gives up height at its foot, so that its last rows are
    // on the screen rather than beyond its bottom edge.
    UprightListPane::Make(right, listBack, RankReuseGrid, kLeftSize.y, kListStrip);
    RankReuseGrid->SetCellFactory(RankingSlot::Make);
    RankReuseScrollView = RankReuseGrid->node->GetInParents<ScrollView>();
    listEmptyTxt = UiParts::EmptyNote(right, "ListEmpty", "UI_Ranking_NoRankers"_key, {0, 0, 560, 64});

    // The table of what each place receives.
    RankingRewardPanel = Theme::Overlay(this, "RankingRewardPanel", CLICK(OnClickCloseRankingReward));
    const auto panel = Theme::Window(RankingRewardPanel, "RewardWindow", "UI_Ranking_Rewards_Title"_key, {600, 640},
                                     CLICK(OnClickCloseRankingReward));
    RankingRewardNicknameTxt = Theme::Body(panel, "Nickname", "", {0, 228, 520, 32}).Literal();
    for (int i = 0; i < kRewardRows; ++i) {
        // Rows are 46 high and 50 apart: row 0 is centred at 176 and row 9 at -274, its lower edge
        // at -297, within the window's half height of 320.
        const auto row = Theme::Plate(panel, "RewardRow" + std::to_string(i), {0, 176 - i * 50.0f, 536, 46});
        if (i < kTopPlaces) {
            const std::string medal = i == 0 ? "rank_num_a001" : "rank_num_00" + std::to_string(i + 1);
            Theme::Icon(row, "Medal", medal, {-180, 0}, 40);
        } else {
            // The rows with a medal add no rating, so entry 0 here belongs to the fourth row.
            // SetRankingRewardInfo relies on that shift with its i - 3.
            RankRewardRatingTxtList.push_back(Theme::Caption(row, "Rating", "", {-150, 0, 200, 36}));
        }
        Theme::Icon(row, "MyRewardMark", "item_mark_equipped", {250, 0}, 28).Hidden();
        const auto back = Theme::Group(row, "RewardBG");
        Theme::Icon(back, "RewardImg", "goods_diamond", {80, 0}, 36);
        RankRewardAmountTxtList.push_back(Theme::Body(row, "Amount", "", {180, 0, 160, 36}).Left());
    }
}

Ref<RecyclingCell> RankingSlot::Make(Ref<Node> parent) {
    const auto back = Theme::Plate(parent, "RankingSlot", {0, 0, kSize.x, kSize.y});
    // The slot is added to the row's own node before the click is bound, because the handler is
    // called on the slot.
    const Ref<RankingSlot> slot = back->node->Add<RankingSlot>();
    Theme::Clickable(back, CLICK_ON(slot, OnClickSlot));
    slot->RankTxt = Theme::Body(back, "Rank", "", {-250, 0, 72, 36});
    slot->rankerProfile = CharProfileSlot::Create(back, "Picture", {-180, 0}, 56);
    // Nicknames and guild names are marked Literal, here as on the top cards.
    slot->RankName = Theme::Body(back, "Name", "", {-30, 12, 240, 30}).Left().Literal();
    slot->GuildName = Theme::Caption(back, "Guild", "", {-30, -16, 240, 24}).Left().Literal().Tint(Theme::kMuted);
    slot->RankMarkImg = Theme::Icon(back, "Mark", "power_icon_002", {144, 0}, 28);
    slot->RankScore = Theme::Body(back, "Score", "", {230, 6, 130, 32}).Font(20);
    slot->PVPObj = Theme::Caption(back, "PVP", "UI_Ranking_ArenaPoints"_key, {206, -22, 180, 20}).Right().Hidden();
    return slot;
}

}  // namespace vorlane
