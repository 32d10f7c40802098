// The layout of the rift's hub and of its cells: the tabs, the column of the ten crystal stages, the gauge and the two
// actions beside the ranking; the reward list in place of the stages on the reward tab.

#include "game/modes/rift/UICrystal.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/render/Texture.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/social/arena/ArenaRewardSlot.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/controls/PanesScroll.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Builds the hub's two panes once, then refits them whenever the screen size differs from the one
// they were last arranged for. BuildLayout fills "Back" with the tabs, stages, actions and reward
// list, then makes "Ranking", and keeps the widgets in members for the refresh code to fill.
// OnOpenLateFrame watches the screen size and calls Arrange, which sets the panes side by side or
// stacks them upright. Both ways end in FitRanking, which derives the ranking's inner positions
// from the pane's current size. Arrange and FitRanking look nodes up by name, so the names given
// while building must stay in step with them.
constexpr Rect kContent = UiParts::kFullScreenContent;
constexpr float kPaneWidth = 684;
constexpr float kRowWidth = 652;
constexpr float kGap = 16;
constexpr float kUprightBar = UiParts::kUprightFullScreenBar;
constexpr Vec2 kCardCell{kRowWidth, 140};
constexpr float kListY = 0;
constexpr float kListHeight = 344;
constexpr int kRewardCells = 3;
// 1248 - 684 - 16 gives 548. The cells below lose 16 on each side of that, so a row is 516 wide
// when the panes stand side by side.
constexpr float kRankWidth = 1248 - kPaneWidth - kGap;
constexpr Vec2 kRankCell{kRankWidth - 32, 64};
constexpr float kRankTitleDrop = 36;
constexpr float kRankListTop = 64;
// The part of the ranking pane's height that is not list: kRankListTop (64) above it for the
// title, and the other 252 below it for the player's row, the countdown and the feed. The least
// pane is 316 + 3 * 64 = 508 high, which leaves the list exactly three rows.
constexpr float kRankListCut = 316;
constexpr float kLeastRanking = kRankListCut + 3 * kRankCell.y;
constexpr Vec2 kRewardRow{kRowWidth, 92};
constexpr float kStand = 160;
constexpr int kStandPixels = 320;
constexpr float kStandInset = 16;

/// Fits a reward row of the arena's to the width of the hub's pane.
void FitRewardRow(const Ref<ArenaRewardSlot>& slot) {
    // The highlight is a separate element over the row, so it needs the same size or a lit row
    // would not be covered edge to edge.
    UiElement::Of(slot->node)->SetSize(kRewardRow);
    UiElement::Of(slot->MyRankHighlightObj)->SetSize(kRewardRow);
    slot->RankImg->node->SetLocalPosition({-kRowWidth / 2 + 56, 0, 0});
    slot->RankTxt->node->SetLocalPosition({-kRowWidth / 2 + 80, 0, 0});
    slot->RankTxt->SetSize({136, 40});
    slot->RewardItemGrid->node->SetLocalPosition({-40, 0, 0});
    // The label is centered at 326 - 96 = 230 and spans 142 to 318, which keeps it 8 units inside
    // the row. Its height of 72 leaves room for the two lines RewardRowUsers returns for a rank
    // tier: the holder and the score.
    slot->CenterScoreTxt->node->SetLocalPosition({kRowWidth / 2 - 96, 0, 0});
    slot->CenterScoreTxt->SetSize({176, 72});
}

}  // namespace

// Makes one stage card and wires its widgets into the slot. The card is 8 units lower than its
// 140-unit cell, which is the visible gap between cards. Texts and icon names start empty and are
// filled later; the health widgets are not made here but by EnsureHpWidgets.
Ref<CrystalBossSlot> CrystalBossSlot::Make(Ref<Node> list, int index) {
    const Vec2 size = kCardCell - Vec2(0, 8);
    const auto card = UiParts::ListRow(
        list, index == 0 ? std::string("BossInfoSlot") : Format("BossInfoSlot ({0})", index), {{}, size});
    const Ref<CrystalBossSlot> slot = card->node->Add<CrystalBossSlot>();
    slot->Card = card;
    slot->SelectObj = UiParts::ListRow(card, "Selected", {{}, size}, true).Hidden();
    Theme::Image(card, "Glow", "ui_glow", {-270, 8, 104, 96}).Tint(Color::Hex(0x9a6bff, 0.55f));
    slot->BossIcon = Theme::Icon(card, "Boss", "", {-270, 8}, 88);
    slot->BossTypeImg = Theme::Icon(card, "ElementIcon", "", {-300, -48}, 28);
    slot->BossTypeTxt = Theme::Caption(card, "Element", "", {-240, -48, 88, 24}).Left().Lines(1);
    slot->StepTxt = Theme::Heading(card, "Stage", "", {-120, 46, 200, 32}).Left().Font(22).Lines(1);
    slot->GoalTxt = Theme::Body(card, "Goal", "", {-70, -6, 300, 72}).Left().Font(16);
    slot->RewardGrid = Theme::Cells(card, "StageRewards", {kRowWidth / 2 - 12, 0}, {76, 76});
    // With the pivot on the right, the cells stay against the card's right side at x = 314 however
    // many are shown. Three cells of 76 reach left to 86, just clear of the goal text, which ends
    // at 80.
    slot->RewardGrid->pivot = Pivot::Right;
    for (int i = 0; i < kRewardCells; ++i) {
        slot->RewardItems.push_back(ItemSlot::Create(slot->RewardGrid, "Reward", {}, 68));
    }
    return slot;
}

// Adds the health line and its bar on first need; later calls return at once. It hangs them beside
// GoalTxt, so Make must have run before.
void CrystalBossSlot::EnsureHpWidgets() {
    if (_hpTxt) return;
    const Ref<Node> parent = GoalTxt->node->Parent();
    // The line lies under the rewards' cells, and takes the card's width to its right edge: the notes that stand in
    // for the health while it is read ("The boss appears once the first raider enters") read whole at 16 units.
    constexpr float kHpLeft = -70 - 150;
    // The left edge, -220, is that of the goal text (-70 less half of 300). The width is 326 - 16
    // + 220 = 530, so the line ends at 310, 16 units short of the card's edge.
    constexpr float kHpWidth = kRowWidth / 2 - 16 - kHpLeft;
    _hpTxt = Theme::Body(parent, HP_LABEL, "", {kHpLeft + kHpWidth / 2, -46, kHpWidth, 24}).Left().Font(16).Lines(1);
    _hpBg =
        Theme::Solid(parent, HP_BAR_BG, Color(0.12f, 0.10f, 0.09f, 0.85f), {-70 - 150 + BAR_W / 2, -62, BAR_W, BAR_H});
    _hpFill =
        Theme::Solid(parent, HP_BAR_FILL, Color(0.62f, 0.91f, 0.44f, 1), {-70 - 150 + BAR_W / 2, -62, BAR_W, BAR_H});
    // A left pivot keeps the fill's left end in place when its width changes. Moving the pivot
    // alone would shift the bar, so the next line puts it back at -220, the left end of the
    // background.
    _hpFill->SetPivot(Pivot::Left);
    _hpFill->node->SetLocalPosition({-70 - 150, -62, 0});
}

Ref<CrystalRankSlot> CrystalRankSlot::Make(Ref<Node> list, float width) {
    // The card is drawn 4 units smaller than its cell both ways to leave a gap between rows, while
    // Build gets the full cell width to lay out its columns.
    const auto row = Theme::Card(list, "Ranker", {{}, Vec2(width, kRankCell.y) - Vec2(4, 4)});
    const Ref<CrystalRankSlot> slot = row->node->Add<CrystalRankSlot>();
    slot->Build(row,
                {.height = kRankCell.y,
                 .firstBadge = 48,
                 .podiumBadge = 42,
                 .rankWidth = 72,
                 .figure = "cha_a_001",
                 .picture = 52,
                 .scoreWidth = 120},
                width);
    return slot;
}

void UICrystal::BuildLayout() {
    // Portrait stacking by this component is off because Arrange stacks the panes itself through
    // _panesScroll; with both active, two owners would be placing the same nodes.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    _panesScroll = node->Add<PanesScroll>();
    UiParts::FullScreenBackdrop(this);
    const auto pane =
        Theme::Frame(this, "Back", {kContent.x + kPaneWidth / 2, kContent.Center().y, kPaneWidth, kContent.Size().y});
    // Creation order matters in places: FitRanking, called at the end of BuildRanking, needs the
    // whole ranking pane, and RefreshRewardPanel does nothing until BuildRewards has made the
    // first slot.
    BuildTabs(pane);
    titleTxt = Theme::Heading(pane, "Title", "", {0, 224, kRowWidth, 36}).Lines(1);
    statusTxt = Theme::Body(pane, "Status", "", {0, 190, kRowWidth, 28}).Font(18).Lines(1).Tint(Theme::kMuted);
    BuildBossList(pane);
    BuildBottom(pane);
    BuildRewards(pane);
    BuildRanking();
}

void UICrystal::BuildTabs(Ref<Node> pane) {
    tabs =
        Theme::TopTabs(pane, "Tabs", std::vector<Wording>(TAB_COUNT, ""), {0, 268, kRowWidth, 60}, CLICK(OnClickTab));
    for (int i = 0; i < tabs->Count(); ++i) {
        const Ref<Button> tab = tabs->Tab(i);
        tab->label->SetFontSize(16);
        tab->label->SetMaxLines(2);
        // The reward tab stands for no boss and gets no mark, so killMarks holds tabs 0 to 5 and
        // its index equals the tab's. A tab is 652 / 7, about 93 wide, so the mark's center lies
        // near x = 33, by the tab's right edge.
        if (i < REWARD_TAB) {
            killMarks.push_back(
                Theme::Icon(tab, "KillMark", "hud_kills", {kRowWidth / TAB_COUNT / 2 - 14, 16}, 24).Hidden());
        }
    }
}

void UICrystal::BuildBossList(Ref<Node> pane) {
    Theme::Inset(pane, "BossBack", {0, kListY, kRowWidth + 8, kListHeight + 8});
    const auto list = Theme::List(pane, "BossList", {0, kListY, kRowWidth, kListHeight}, kCardCell);
    // Theme::List returns the grid inside a scroll view; the view is kept because scrolling to a
    // stage acts on it and not on the grid.
    bossScroll = list->node->GetInParents<ScrollView>();
    for (int i = 0; i < BOSS_CARDS; ++i) bossSlots.push_back(CrystalBossSlot::Make(list, i));
    // rewardHides gathers what gives way to the reward list: the stages with their backing here,
    // and the ticket and action row in BuildBottom. The gauge is not among them.
    rewardHides.push_back(pane->Find("BossBack"));
    rewardHides.push_back(pane->Find("BossList"));
}

void UICrystal::BuildBottom(Ref<Node> pane) {
    gaugeObj = Theme::Group(pane, "CrystalGaugeBg", {0, -206});
    gaugeFill = Theme::Gauge(gaugeObj, "Gauge", Color(0.45f, 0.75f, 1.0f, 1.0f), {-150, 0, 340, 28});
    gaugeTxt = Theme::Body(gaugeObj, "GaugeText", "", {180, 0, 300, 52}).Font(16).Left();

    const Ref<Node> bottom = Theme::Group(pane, "Bottom", {0, -270});
    rewardHides.push_back(bottom);
    const auto tickets = Theme::Inset(bottom, "TicketBG", {-256, 0, 136, 56});
    const auto shardIcon = Theme::Icon(tickets, "Icon", "Matarial_2400_i", {-40, 0}, 40);
    ticketTxt = Theme::Body(tickets, "Count", "", {20, 0, 80, 32}).Font(24).Lines(1).Left();
    // Attached to both the icon and the number, so a press on either one explains the ticket.
    TicketTooltip::Attach(shardIcon, CrystalManager::MATERIAL_KEY);
    TicketTooltip::Attach(ticketTxt, CrystalManager::MATERIAL_KEY);
    donateInfoTxt = Theme::Body(bottom, "Best", "", {-112, 0, 136, 52}).Font(16).Lines(2);
    actionBBtn = Theme::SecondButton(bottom, "ActionB", "", {56, 0, 176, 64}, CLICK(OnClickActionB));
    actionBTxt = actionBBtn->label;
    actionABtn = Theme::MainButton(bottom, "ActionA", "", {244, 0, 184, 64}, CLICK(OnClickActionA));
    actionATxt = actionABtn->label;
    actionATxt->SetMaxLines(2);
    // Taken while the caption still has the button's own placement. The line injectSubTxt shares
    // the button with it, so a capture made after the caption had moved would lose the original
    // place.
    _actionALabelSize = actionATxt->Size();
    _actionALabelPos = actionATxt->node->LocalPosition();
    injectSubTxt = Theme::Body(actionABtn, "InjectTodayTxt", "", {0, -14, 168, 24}).Font(16).Lines(1).Hidden();
}

void UICrystal::BuildRewards(Ref<Node> pane) {
    rewardObj = Theme::Group(pane, "RewardPanel", {0, -64}).Hidden();
    rewardTitleTxt = Theme::Heading(rewardObj, "Title", "", {0, 216, kRowWidth, 32}).Font(20).Lines(1);
    Theme::Inset(rewardObj, "ListBack", {0, -20, kRowWidth + 8, 432});
    rewardGrid = Theme::List(rewardObj, "List", {0, -20, kRowWidth, 424}, kRewardRow + Vec2(0, 6));
    // The only reward row made from scratch. RefreshRewardPanel clones further rows from the last
    // one, so the fitting has to happen before the first clone, or each clone would carry the
    // arena's measures.
    const Ref<ArenaRewardSlot> first = ArenaRewardSlot::Create(rewardGrid->node, "CrystalRewardSlot0", {});
    FitRewardRow(first);
    rewardSlots.push_back(first);
}

void UICrystal::BuildRanking() {
    const auto pane = Theme::Frame(
        this, "Ranking",
        {kContent.x + kContent.width - kRankWidth / 2, kContent.Center().y, kRankWidth, kContent.Size().y});
    rankTitleTxt = Theme::Heading(pane, "Title", "", {0, 272, kRankCell.x, 36}).Font(22).Lines(1);
    // The height of 100 here and for the list below is provisional, as are the y positions; the
    // FitRanking call at the end of this method sets the real ones.
    Theme::Inset(pane, "ListBack", {0, 0, kRankCell.x + 8, 100});
    noRankObj = UiParts::EmptyNote(pane, "Empty", "UiMsg_Crystal_067"_key, {0, 0, kRankCell.x - 48, 64});
    rankGrid = Theme::RecyclingList(pane, "List", {0, 0, kRankCell.x, 100}, kRankCell);
    // The player's row and the countdown share this group, so FitRanking moves both by moving the
    // group, and hiding it hides both.
    const Ref<Node> own = Theme::Group(pane, "Own", {0, -150});
    myRankRow = own;
    const auto ownBg = UiParts::ListRow(own, "MyRankBg", {0, 0, kRankCell.x, kRankCell.y - 4}, true);
    myRankTxt = Theme::Body(ownBg, "Rank", "", {-kRankCell.x / 2 + 76, 0, 136, 52}).Font(18).Lines(2);
    myNickTxt = Theme::Body(ownBg, "Name", "", {-20, 0, 200, 32}).Font(18).Lines(1).Left().Literal();
    myScoreTxt = Theme::Body(ownBg, "Score", "", {kRankCell.x / 2 - 72, 0, 120, 32})
                     .Font(18)
                     .Lines(1)
                     .Right()
                     .Tint(Theme::kTitle);
    nextSnapTxt = Theme::Caption(own, "CrystalNextSnapshotTxt", "", {0, -48, kRankCell.x, 24})
                      .Lines(1)
                      .Tint(Color(0.72f, 0.68f, 0.60f, 1))
                      .Hidden();
    feedTxt = Theme::Body(pane, "Feed", "", {0, -250, kRankCell.x, 104}).Font(16).Left().Tint(Theme::kMuted);
    Theme::Image(pane, "CrystalGlow", "ui_glow", {0, 0, kStand, kStand}).Tint(Color::Hex(0x9a6bff, 0.45f));
    crystalStand = Theme::Picture(pane, "CrystalStand", {0, 0, kStand, kStand});
    // Two pixels to each layout unit: 320 pixels across a picture of 160. CrystalObject is handed
    // the same texture that the widget shows, so replacing the widget's texture later would cut
    // the two apart unless SetStand were called again.
    crystalStand->SetTexture(std::make_shared<Texture>(kStandPixels, kStandPixels));
    crystalStand->GetTexture()->premultiplied = true;
    CrystalObject::SetStand(crystalStand->GetTexture());
    FitRanking({kRankWidth, kContent.Size().y});
}

// Lays out the ranking pane for a given size, working down from its top edge. It can run again at
// any time, since each position comes from the size alone and not from where a widget stood
// before. Beside the stages the width is 548, upright 684. The height must exceed kRankListCut, or
// the list's height would be zero or less.
void UICrystal::FitRanking(Vec2 size) {
    const Ref<Node> pane = node->Find("Ranking");
    UiElement::Of(pane)->SetSize(size);
    const float listWidth = size.x - 32;
    const float listHeight = size.y - kRankListCut;
    const float top = size.y / 2;
    // Center of the list. For a pane 508 high, top is 254 and the list 192, so listY is 254 - 64 -
    // 96 = 94.
    const float listY = top - kRankListTop - listHeight / 2;
    pane->Find("Title")->SetLocalPosition({0, top - kRankTitleDrop, 0});
    UiElement::Of(pane->Find("Title"))->SetSize({listWidth, 36});
    UiElement::Of(pane->Find("ListBack"))->SetSize({listWidth + 8, listHeight + 8});
    pane->Find("ListBack")->SetLocalPosition({0, listY, 0});
    noRankObj->SetLocalPosition({0, listY, 0});
    rankGrid->SetCellSize({listWidth, kRankCell.y});
    // Cells are built for a fixed width, so the factory is replaced together with the cell size.
    // The width is captured by value because the grid calls the factory after this method has
    // returned.
    rankGrid->SetCellFactory([listWidth](Ref<Node> list) { return CrystalRankSlot::Make(list, listWidth); });
    Theme::FitList(rankGrid, {0, listY, listWidth, listHeight});
    // 8 units under the list, then half a row. The countdown hangs 48 below this point and the
    // feed starts 72 below it, so the three do not overlap.
    const float ownY = listY - listHeight / 2 - 8 - kRankCell.y / 2;
    myRankRow->SetLocalPosition({0, ownY, 0});
    UiElement::Of(myRankRow->Find("MyRankBg"))->SetSize({listWidth, kRankCell.y - 4});
    myRankTxt->node->SetLocalPosition({-listWidth / 2 + 76, 0, 0});
    myNickTxt->node->SetLocalPosition({-listWidth / 2 + 152, 0, 0});
    // What is left between the place column, 152 wide, and the 140 kept for the score: at a list
    // width of 516 the name gets 224.
    myNickTxt->SetSize({listWidth - 152 - 140, 32});
    myScoreTxt->node->SetLocalPosition({listWidth / 2 - 12, 0, 0});
    UiElement::Of(nextSnapTxt->node)->SetSize({listWidth, 24});
    // The feed's lines, from its left edge, leave the pane's bottom corner to the crystal.
    constexpr float kFeedGap = 8;
    feedTxt->node->SetLocalPosition({-listWidth / 2, ownY - kRankCell.y / 2 - 40 - 52, 0});
    // For a list 516 wide the feed gets 348 and ends at x = 90, while the crystal begins at 98.
    feedTxt->SetSize({listWidth - kStand - kFeedGap, 104});
    const Vec3 stand{listWidth / 2 - kStand / 2, -top + kStandInset + kStand / 2, 0};
    crystalStand->node->SetLocalPosition(stand);
    pane->Find("CrystalGlow")->SetLocalPosition(stand);
}

void UICrystal::OnOpenLateFrame() {
    // Compared on each late frame, so a rotation or resize is picked up without an event.
    // _arrangedFor starts at zero, so the first check after the build also arranges.
    if (IsBuilt() && _arrangedFor != UiScreen::Size()) Arrange();
}

void UICrystal::Arrange() {
    _arrangedFor = UiScreen::Size();
    const Ref<Node> bosses = node->Find("Back");
    const Ref<Node> ranking = node->Find("Ranking");
    const float paneHeight = kContent.Size().y;
    // Side by side, each pane goes back to its place explicitly and the ranking to its narrow
    // width, because an earlier upright pass may have moved and widened them. The reset then drops
    // the stacking, so that no leftover drag range stays.
    if (!UiScreen::IsPortrait()) {
        bosses->SetLocalPosition({kContent.x + kPaneWidth / 2, kContent.Center().y, 0});
        ranking->SetLocalPosition({kContent.x + kContent.width - kRankWidth / 2, kContent.Center().y, 0});
        FitRanking({kRankWidth, paneHeight});
        _panesScroll->Reset({}, 0);
        return;
    }
    // Upright: the stages under the bar, the ranking as wide below them, and both dragged up together where the
    // screen is too short for the ranking's least height.
    _panesScroll->StackTwo(bosses, paneHeight, ranking, kLeastRanking, kUprightBar, kGap,
                           [this](float height) { FitRanking({kPaneWidth, height}); });
}

}  // namespace vorlane
