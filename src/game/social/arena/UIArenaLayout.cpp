/*
 * Builds the arena popup's node tree and rearranges the player's pane when an upright screen is
 * short. BuildLayout makes the two panes and the tab groups, then hands them to the builders of
 * the lobby, the records, the rewards and the popup layer. The builders mostly leave texts empty
 * and store nodes in members, where the row lists share one index per row. ArrangeMine works on
 * the finished tree and finds its parts by node name, so those names tie it to the builders.
 * MineInColumns makes its decision from the screen alone.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "game/content/hero/CharProfileSlot.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Two panes in the room under the full-screen bar: the player's own at the left, the board at the right.
constexpr float kPaneY = -36;
// With their centres the panes span x -624 to -224 and -208 to 624, which leaves 16 between them.
// A change of one width needs both centres moved.
constexpr Vec2 kLeftSize{400, 616};
constexpr float kLeftX = -424;
constexpr Vec2 kRightSize{832, 616};
constexpr float kRightX = 208;
constexpr float kTabsY = 268;
constexpr Vec2 kTopCard{248, 196};
// Positions on the board count from the pane's centre, so its edges are at 308 and -308. The cards
// reach from 232 down to 36, and the first row's top is at 32.
constexpr float kTopY = 134;
constexpr float kRowHeight = 60;
// A row of 60 in a step of 66 leaves 6 between rows. Five rows from y 2 end at -292, still 16
// above the pane's lower edge; a sixth would cross it.
constexpr float kRowStep = 66;
constexpr float kFirstRowY = 2;
constexpr float kRowWidth = 784;
// Record rows are built once up to this number rather than made per record, so a record beyond the
// twentieth has no row here to be written to.
constexpr int kRecordRows = 20;
constexpr int kRewardRows = 16;
constexpr Vec2 kRecordCell{776, 88};
constexpr float kListTop = 124;
constexpr float kListBottom = -300;
/// Upright the board is scaled to the screen's width, about four fifths: its figures and buttons are drawn large
/// enough to read at the theme's least size there.
constexpr int kBoardFont = 21;

/// Upright, the board is scaled to the stack's width; the least further scale at which its texts still read.
constexpr float kBoardUprightScale = PortraitStackLayout::PORTRAIT_W * PortraitStackLayout::WIDTH_MARGIN / kRightSize.x;
// A board font of 21 drawn at a scale of 0.8, for example, comes out at 16.8, and the factor is
// then SMALLEST_TEXT / 16.8. Raising kBoardFont lowers it, which lets the designed pane stay on
// shorter screens.
constexpr float kBoardLeastFit = PortraitStackLayout::SMALLEST_TEXT / (kBoardFont * kBoardUprightScale);

/// The player's pane in two columns: the season, the tickets and the own place at the left; the daily reward and
/// quick match at the right, the button at the foot as in the design.
constexpr Vec2 kMineInColumns{684, 336};
// The left column holds parts 352 wide and so spans -334 to 18; the right one, 304 wide, spans 26
// to 330. Both fit the pane's half width of 342 with 8 between them.
constexpr float kMineLeftX = -158;
constexpr float kMineRightX = 178;
constexpr float kMineRightWidth = 304;
constexpr Vec2 kMineDaily{kMineRightWidth, 220};
constexpr float kMineDailyInfoY = 9;
constexpr float kMineDailyInfoHeight = 120;
// Heights down the left column: the season ends at 112, its countdown spans 110 to 82, the tickets
// 76 to 12 and the player's card 0 to -144, inside the pane's half height of 168.
constexpr float kMineSeasonY = 132;
constexpr float kMineSeasonEndY = 96;
constexpr float kMineTicketY = 44;
constexpr float kMineRowY = -72;
constexpr float kMineDailyY = 42;
constexpr float kMineQuickMatchY = -108;
/// The design's row of tickets, whose four parts move together.
constexpr float kTicketY = 172;

}  // namespace

// Compares the height of both panes stacked, at the least scale that keeps the texts readable,
// with the height left after the bar and the gap. The left pane counts at its full 616, the board
// at its upright scale. An exact fit keeps the design, and a screen that is not upright never uses
// columns.
bool UIArena::MineInColumns(bool upright, float screenHeight) {
    if (!upright) return false;
    const float room = PortraitStackLayout::USABLE_HEIGHT_SHARE * screenHeight - PortraitStackLayout::FRAME_BAR -
                       PortraitStackLayout::COLUMN_GAP;
    return (kLeftSize.y + kRightSize.y * kBoardUprightScale) * kBoardLeastFit > room;
}

void UIArena::ArrangeMine() {
    const bool columns = MineInColumns(UIOrientationAdapter::IsPortrait(), UiScreen::Size().y);
    // Stops when the wanted arrangement already stands, so repeated calls are cheap. The flag
    // starts false, matching the pane as built, and it is not changed while the pane is missing,
    // so a later call can still do the work.
    if (columns == mineInColumns || !minePane) return;
    mineInColumns = columns;

    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    // The stack is undone and refreshed only when it exists, is enabled and the popup is open;
    // otherwise just the pane's own parts are changed.
    const bool restack = stack && stack->Enabled() && IsOpen();
    // The stack measures the panes as they stand: it takes them back to the design first.
    if (restack) stack->PutBack();
    // Runs in both directions. Going back to the design this is the whole job, as no branch
    // follows for it; going to columns it makes sure that the positions read below are the
    // designed ones.
    mineDesign.PutBack();
    if (columns) {
        // Moves one part and returns it, or an empty Ref when the path finds nothing, so a renamed
        // node is skipped silently. A size left at zero keeps the part's own size.
        const auto place = [&](std::string_view path, Vec2 at, Vec2 size = Vec2::Zero) {
            const Ref<Node> part = minePane->Find(path);
            if (!part) return Ref<Node>();
            // Must come before the move: kept afterwards, the column position would be taken for
            // the design and PutBack could not restore it.
            mineDesign.Keep(part);
            part->SetLocalPosition(at);
            if (const Ref<UiElement> element = UiElement::Of(part); size != Vec2::Zero && element) {
                element->SetSize(size);
            }
            return part;
        };
        mineDesign.Keep(minePane);
        UiElement::Of(minePane)->SetSize(kMineInColumns);
        place("Season", {kMineLeftX, kMineSeasonY});
        place("SeasonEnd", {kMineLeftX, kMineSeasonEndY});
        for (std::string_view part : {"TicketBack", "TicketIcon", "TicketCount", "TicketTime"}) {
            if (const Ref<Node> found = minePane->Find(part)) {
                // Shifts each part by the same amount, so the row keeps its inner spacing: the
                // icon goes from x -144 to -302 and from y 172 to 44. A new ticket part has to be
                // added to this list of names as well.
                const Vec3 at = found->LocalPosition();
                place(part, {at.x + kMineLeftX, at.y - kTicketY + kMineTicketY});
            }
        }
        // Only the card is moved; the medals, portrait and labels are its children and come along.
        place("MyRow", {kMineLeftX, kMineRowY});
        // The daily reward's box narrows to the column and grows down towards quick match: its note takes the lines
        // that it needs there rather than a smaller font.
        place("DailyRewardObj", {kMineRightX, kMineDailyY}, kMineDaily);
        // In the box of 220 the title lies at 86, the note spans 69 to -51 and the button is
        // centred at -78 with its top at -54, so the three do not overlap.
        place("DailyRewardObj/DailyTitle", {0, kMineDaily.y / 2 - 24}, {kMineDaily.x - 24, 28});
        place("DailyRewardObj/DailyInfo", {0, kMineDailyInfoY}, {kMineDaily.x - 16, kMineDailyInfoHeight});
        place("DailyRewardObj/DailyRewardBtn", {0, 32 - kMineDaily.y / 2});
        if (const Ref<Node> quick = place("QuickMatch", {kMineRightX, kMineQuickMatchY})) {
            // The button is scaled as a whole instead of resized, so its caption shrinks with it.
            // Built 320 wide, it gets 304 / 320 = 0.95 and stands about 68 tall.
            const float scale = kMineRightWidth / UiElement::Of(quick)->Size().x;
            quick->SetLocalScale({scale, scale, 1});
        }
    }
    // Comes last, so that the stack measures the pane in its new size.
    if (restack) stack->Refresh();
}

// Meant to run once for an instance: the builders append to the member lists without clearing
// them, so a second run would leave the first run's nodes at the indices that the rows are looked
// up by.
void UIArena::BuildLayout() {
    UiParts::FullScreenBackdrop(this);
    const auto left = Theme::Frame(this, "Mine", {{kLeftX, kPaneY}, kLeftSize});
    minePane = left;
    const auto right = Theme::Frame(this, "Board", {{kRightX, kPaneY}, kRightSize});
    // The captions stand in the order of TAB_RANKING, TAB_RECORD and TAB_REWARD, since the strip's
    // position is what OnClickSideTab receives. The marks collected next follow the same order.
    sideTabs = Theme::TopTabs(right, "SideTabs",
                              {"UI_Arena_Tab_Ranking"_key, "UI_Arena_Tab_Record"_key, "UI_Arena_Tab_Reward"_key},
                              {0, kTabsY, kRightSize.x - 48, 48}, CLICK(OnClickSideTab));
    for (int tab = 0; tab < sideTabs->Count(); ++tab) SideTabOnObjList.push_back(sideTabs->Mark(tab));
    RankingObj = Theme::Group(right, "RankingObj");
    RecordObj = Theme::Group(right, "RecordObj");
    RewardObj = Theme::Group(right, "RewardObj");
    BuildLobby(left, RankingObj);
    BuildRecords(RecordObj);
    BuildRewards(left, RewardObj);
    BuildSystemLayer();
}

// The node names in the left pane are also the paths that ArrangeMine looks up. Its ticket shift
// further relies on the ticket parts standing at y 172, the value of kTicketY.
void UIArena::BuildLobby(Ref<Node> left, Ref<Node> board) {
    RankingArenaServerTxt = Theme::Heading(left, "Season", "", {0, 264, 352, 40});
    SystemMsgTxt = Theme::Caption(left, "SeasonEnd", "", {0, 228, 352, 28}).Tint(Theme::kMuted);

    Theme::Inset(left, "TicketBack", {0, 172, 352, 64});
    Theme::Icon(left, "TicketIcon", "ticket_arena_ticket", {-144, 172}, 48);
    TicketCountTxt = Theme::Body(left, "TicketCount", "", {-56, 172, 120, 40}).Left();
    TicketTimeTxt = Theme::Caption(left, "TicketTime", "", {100, 172, 136, 32}).Right().Tint(Theme::kMuted);

    // The player's own place.
    const auto mine = Theme::Card(left, "MyRow", {0, 60, 352, 144});
    // The medals lie on one spot, shared with the rank label, and start hidden; the list index is
    // the place less one. Index 0 has its own sprite name, and index 1 gives "rank_num_002".
    for (int place = 0; place < kTopRows; ++place) {
        const std::string sprite = place == 0 ? "rank_num_a001" : "rank_num_00" + std::to_string(place + 1);
        MyRankImgList.push_back(Theme::Icon(mine, "Medal" + std::to_string(place), sprite, {-136, 24}, 56).Hidden());
    }
    MyRankTxt = Theme::Heading(mine, "MyRank", "", {-136, 24, 72, 40});
    // Under the medal and the portrait, in one line: a word of a language that is longer than the medal is wide, as
    // Japanese's or Russian's, keeps its size.
    Theme::Caption(mine, "RankCap", "UI_Arena_MyRank"_key, {-92, -46, 164, 28}).Lines(1).Tint(Theme::kMuted);
    const Ref<CharProfileSlot> myChar = CharProfileSlot::Create(mine, "MyChar", {-48, 24}, 80);
    MyCharImg = myChar->CharIconImg;
    MyCharSideImg = myChar->CharSideImg;
    MyNicknameTxt = Theme::Body(mine, "MyNickname", "", {80, 40, 160, 32}).Left().Literal();
    MyPowerTxt = Theme::Caption(mine, "MyPower", "", {80, 6, 160, 28}).Left();
    MyPvpPointTxt = Theme::Caption(mine, "MyPoint", "", {80, -24, 160, 28}).Left().Tint(Theme::kTitle);

    quickMatchBtn =
        Theme::MainButton(left, "QuickMatch", "UI_Arena_QuickMatch"_key, {0, -252, 320, 72}, CLICK(OnClickQuickMatch));

    // The top three as cards, the rows around the player under them.
    const auto addPicture = [](Ref<Node> row, Vec2 at, float size, std::vector<Ref<Sprite>>& pictures,
                               std::vector<Ref<Sprite>>& sides) {
        // Both sprites of a slot are appended together, so the picture and side lists stay in step
        // with the row list. The slot itself is made clickable for a handler to be attached later.
        const Ref<CharProfileSlot> picture = CharProfileSlot::Create(row, "Picture", at, size);
        Theme::Clickable(picture->node);
        pictures.push_back(picture->CharIconImg);
        sides.push_back(picture->CharSideImg);
    };
    for (int i = 0; i < kTopRows; ++i) {
        // Centres the three cards on the board: 248 + 16 gives x -264, 0 and 264, a width of 776
        // in all.
        const float x = (i - 1) * (kTopCard.x + 16);
        const auto row = Theme::Card(board, "Top" + std::to_string(i), {{x, kTopY}, kTopCard});
        Top3ObjList.push_back(row);
        const std::string sprite = i == 0 ? "rank_num_a001" : "rank_num_00" + std::to_string(i + 1);
        Theme::Icon(row, "Medal", sprite, {-92, 66}, 48);
        addPicture(row, {0, 46}, 80, Top3CharImgList, Top3CharSideImgList);
        Top3NicknameTxt.push_back(Theme::Body(row, "Nickname", "", {0, -14, 224, 30}).Literal());
        Top3PowerTxtList.push_back(Theme::Caption(row, "Power", "", {-56, -40, 112, 28}).Font(kBoardFont));
        Top3PvpPointTxt.push_back(
            Theme::Caption(row, "Point", "", {56, -40, 112, 28}).Font(kBoardFont).Tint(Theme::kTitle));
        Theme::SecondButton(row, "ChallengeBtn", "UI_Arena_Challenge"_key, {0, -76, 168, 44})
            ->label->SetFontSize(kBoardFont);
    }
    for (int k = 0; k < kOtherRows; ++k) {
        // Rows go downwards from kFirstRowY: k = 0 stands at 2, k = 1 at -64 and k = 4 at -262.
        const auto row =
            Theme::Plate(board, "Row" + std::to_string(k), {0, kFirstRowY - k * kRowStep, kRowWidth, kRowHeight});
        OtherRankerObjList.push_back(row);
        Theme::Body(row, "TopRankerRankTxt", "", {-344, 0, 72, 36});
        addPicture(row, {-272, 0}, 52, OtherRankerCharImgList, OtherRankerCharSideImgList);
        OtherRankerNicknameTxt.push_back(Theme::Body(row, "Nickname", "", {-98, 0, 264, 36}).Left().Literal());
        OtherRankerPowerTxtList.push_back(Theme::Caption(row, "Power", "", {100, 0, 128, 30}).Font(kBoardFont));
        OtherRankerPvpPointTxt.push_back(
            Theme::Caption(row, "Point", "", {212, 0, 88, 30}).Font(kBoardFont).Tint(Theme::kTitle));
        Theme::SecondButton(row, "ChallengeBtn", "UI_Arena_Challenge"_key, {324, 0, 128, 48})
            ->label->SetFontSize(kBoardFont);
    }
}

void UIArena::BuildSystemLayer() {
    // One overlay carries the season window and the matching window, so a single panel shows or
    // hides the layer; which window is seen depends on the separate objects stored below.
    SysPopupPanel = Theme::Overlay(this, "SysPopupPanel", CLICK(OnClickCloseSysPopup));

    const auto info = Theme::Window(SysPopupPanel, "ArenaInfoObj", "UI_Arena_Info_Title"_key, {560, 400},
                                    CLICK(OnClickCloseSysPopup));
    ArenaInfoObj = info;
    ArenaSeasonNumTxt = Theme::Heading(info, "SeasonNum", "", {0, 92, 496, 40});
    ArenaPeriodTxt = Theme::Caption(info, "Period", "", {0, 56, 496, 28});
    ArenaInfoMyNicknameTxt = Theme::Body(info, "Nickname", "", {0, 12, 496, 36}).Literal();
    ArenaInfoSeasonRankTxt = Theme::Body(info, "SeasonRank", "", {0, -32, 496, 36});
    ArenaInfoSeasonScoreTxt = Theme::Body(info, "SeasonScore", "", {0, -72, 496, 36});
    Theme::MainButton(info, "InfoOk", "UI_Arena_Info_Ok"_key, {0, -140, 200, 56}, CLICK(OnClickCloseSysPopup));

    // Unlike the season window, this one is given no close handler; its own button goes to
    // OnClickCancelMatching, so that a running search is handled as a cancel.
    const auto matching = Theme::Window(SysPopupPanel, "MatchingObj", "UI_Arena_Matching_Title"_key, {560, 320});
    MatchingObj = matching;
    Theme::Caption(matching, "MatchingNote", "UI_Arena_Matching_Desc"_key, {0, 64, 496, 32});
    MatchingSlideImg = Theme::Gauge(matching, "MatchingSlide", Theme::kGold, {0, 16, 440, 24});
    MathingTimeValueTxt = Theme::Body(matching, "MatchingTime", "", {0, -28, 240, 36});
    Theme::SecondButton(matching, "CancelMatching", "UI_Arena_Matching_Cancel"_key, {0, -96, 200, 56},
                        CLICK(OnClickCancelMatching));

    QuickMatchObj = Theme::Group(SysPopupPanel, "QuickMatchObj");
}

}  // namespace vorlane

namespace vorlane {

// Makes the season's summary lines and the fixed set of record rows. The labels start blank, and
// the rows are reused at every filling.
void UIArena::BuildRecords(Ref<Node> tab) {
    RecordArenaNumTxt = Theme::Body(tab, "RecordArenaNum", "", {-260, 212, 240, 32}).Left();
    RecordSeasonRecordTxt = Theme::Body(tab, "RecordSeasonRecord", "", {0, 212, 240, 32});
    RecordArenaServerTxt =
        Theme::Caption(tab, "RecordSeasonEnd", "", {210, 212, 340, 30}).Right().Font(kBoardFont).Tint(Theme::kMuted);
    RecordSeasonScoreTxt = Theme::Body(tab, "RecordSeasonScore", "", {-260, 172, 240, 32}).Left();
    RecordSeasonRankTxt = Theme::Body(tab, "RecordSeasonRank", "", {-96, 172, 96, 32});
    // The points before and after the last battle.
    MyBeforeRankTxt = Theme::Caption(tab, "MyBeforeRank", "", {40, 172, 72, 30}).Font(kBoardFont).Tint(Theme::kMuted);
    MyBeforePvpPointTxt = Theme::Body(tab, "MyBeforePoint", "", {120, 172, 96, 32});
    Theme::Body(tab, "Arrow", "▶", {184, 172, 32, 32}).Tint(Theme::kGold);
    // This label and RankChangeValueTxt are created hidden, so their members refer to real labels
    // although the summary shows only the change in points.
    MyAfterRankTxt = Theme::Caption(tab, "MyAfterRank", "", {-96, 140, 96, 24}).Hidden();
    MyAfterPvpPointTxt = Theme::Body(tab, "MyAfterPoint", "", {248, 172, 96, 32});
    PvpPointChangeValueTxt = Theme::Body(tab, "PointChange", "", {336, 172, 80, 32}).Tint(Theme::kTitle);
    RankChangeValueTxt = Theme::Caption(tab, "RankChange", "", {336, 140, 80, 24}).Hidden();

    // The frame is centred at (124 - 300) / 2 = -88 and is 432 tall around a list of 424, which
    // leaves a border of 4 above and below.
    Theme::Inset(tab, "ListBack", {0, (kListTop + kListBottom) / 2, kRowWidth, kListTop - kListBottom + 8});
    const auto list = Theme::List(
        tab, "RecordList", {0, (kListTop + kListBottom) / 2, kRecordCell.x, kListTop - kListBottom}, kRecordCell);
    recordEmptyTxt = UiParts::EmptyNote(tab, "RecordEmpty", "UI_Arena_NoRecords"_key, {0, 0, 600, 64});
    // Each pass appends exactly one entry to every list it fills, which is what makes the index
    // the row number. The result label has to stay a direct child of the row, because the row is
    // reached as its parent. BattleOpponentNicknameTxtList gets no entries, so code that writes it
    // must accept a missing row, as SetRowText does.
    for (int i = 0; i < kRecordRows; ++i) {
        // The row is a group, under which its background takes the touches and the labels and buttons lie.
        const auto row = Theme::Group(list, "Record" + std::to_string(i));
        // The plate is 768 by 80 in a cell of 776 by 88, so neighbouring rows show a gap of 8.
        Theme::Clickable(Theme::Plate(row, "BattleOpponentSlotBG", {0, 0, kRecordCell.x - 8, kRecordCell.y - 8}));
        const Ref<CharProfileSlot> picture = CharProfileSlot::Create(row, "Picture", {-336, 0}, 64);
        BattleOpponentCharImgList.push_back(picture->CharIconImg);
        BattleOpponentCharSideImgList.push_back(picture->CharSideImg);
        // The result line names the opponent, so the row has no nickname label of its own.
        BattleResultTxtList.push_back(Theme::Body(row, "Result", "", {-112, 14, 360, 32}).Left().Literal());
        BattleOpponentPowerTxtList.push_back(Theme::Caption(row, "Power", "", {-112, -18, 360, 26}).Left());
        BattleOpponentPvpPointTxtList.push_back(
            Theme::Caption(row, "Point", "", {140, 14, 140, 26}).Tint(Theme::kTitle));
        BattleTimeTxtList.push_back(Theme::Caption(row, "Time", "", {140, -18, 140, 26}).Tint(Theme::kMuted));
        Theme::SecondButton(row, "ChallengeBtn", "UI_Arena_Revenge"_key, {300, 0, 140, 52});
        // Rows start inactive, so an arena without records shows no blank rows.
        row.Object()->SetActive(false);
    }
}

// Fills two places: the daily box in the player's pane, which is visible beside every tab, and the
// season rewards in the reward tab.
void UIArena::BuildRewards(Ref<Node> left, Ref<Node> tab) {
    // The daily reward box in the lobby.
    const auto daily = Theme::Inset(left, "DailyRewardObj", {0, -104, 352, 176});
    // The box spans y -16 to -192 in the designed pane, between the player's card ending at -12
    // and quick match starting at -216. Making it taller needs one of those moved.
    DailyRewardObj = daily;
    Theme::Caption(daily, "DailyTitle", "UI_ArenaDaily_Title"_key, {0, 64, 320, 28}).Tint(Theme::kTitle);
    DailyRewardInfoTxt = Theme::Caption(daily, "DailyInfo", "", {0, 4, 328, 88});
    const auto button = Theme::SecondButton(daily, "DailyRewardBtn", "", {0, -56, 208, 48}, CLICK(OnClickDailyReward));
    DailyRewardBtn = button;
    // The button is built without a caption, as its text changes with the daily state; the label
    // is kept to write it.
    DailyRewardBtnTxt = button->label;
    // Hidden until a daily state is known, in line with DailyView, whose default is not shown.
    DailyRewardObj->SetActive(false);

    RewardArenaNumTxt = Theme::Body(tab, "RewardArenaNum", "", {-260, 212, 240, 32}).Left();
    RewardArenaServerTxt =
        Theme::Caption(tab, "RewardSeasonEnd", "", {210, 212, 340, 30}).Right().Font(kBoardFont).Tint(Theme::kMuted);
    RewardSeasonRankTxt = Theme::Body(tab, "RewardSeasonRank", "", {-200, 172, 360, 32}).Left();
    RewardSeasonScoreTxt = Theme::Body(tab, "RewardSeasonScore", "", {180, 172, 360, 32}).Left();
    RewardSeasonRecordTxt = Theme::Caption(tab, "RewardSeasonRecord", "", {0, 140, 240, 24}).Hidden();

    Theme::Inset(tab, "RewardListBack", {0, (kListTop + kListBottom) / 2, kRowWidth, kListTop - kListBottom + 8});
    // The cell is 8 taller than a slot, which becomes the gap between slots. The slots below are
    // therefore created without a position of their own.
    const auto list =
        Theme::List(tab, "RewardList", {0, (kListTop + kListBottom) / 2, kRecordCell.x, kListTop - kListBottom},
                    {kRecordCell.x, ArenaRewardSlot::kSize.y + 8});
    for (int i = 0; i < kRewardRows; ++i) {
        ArenaRewardSlotList.push_back(ArenaRewardSlot::Create(list, "RewardSlot" + std::to_string(i), {}));
    }
}

}  // namespace vorlane
