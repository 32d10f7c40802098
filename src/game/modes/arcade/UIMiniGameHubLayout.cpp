/*
 * Builds the hub's widgets once in the landscape design, then moves and resizes those same widgets
 * when the screen turns or the rows of game cards change. The numbers live in two constant tables;
 * Geometry picks one by the `upright` flag and Arrange writes it to the widgets. BuildLayout has
 * to run first, since the other layout methods use its widgets. Fit follows the screen: on a turn
 * it updates the flag, arranges and, if the hub is open, refreshes, and it also scales the hub to
 * the height. Arrange leaves cards and ranking rows to the refresh, and PlaceCards may in turn
 * call Arrange.
 */
#include <algorithm>
#include <string>

#include "game/modes/arcade/MiniGameLoadingOcclusion.h"
#include "game/modes/arcade/MiniGameWidgets.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/UIMiniGameHubGeometry.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// Places are centres measured from the middle of the window, with y growing upwards: the tabs
// stand at 245 and the buttons at -296 in a window 680 high. Related numbers have to change
// together. Two badges 420 wide at -218 and 218 span -428 to 428, which is the 856 of
// contentWidth. Designated initialisers must keep the order of the struct's fields, and a field
// left out becomes 0 without an error.
constexpr HubGeometry kLandscape{
    .window = {960, 680},
    .tabY = 245,
    .tabWidth = 272,
    .tabHeight = 52,
    .tabStep = 290,
    .cardY = 154,
    .cardRowStep = 0,
    .cardColumns = 0,
    .cardWidth = 420,
    .cardHeight = 92,
    .thumbSize = 60,
    .thumbX = -150,
    .nameWidth = 280,
    .nameX = 42,
    .nameFont = 22,
    .statusY = 83,
    .badgesY = 24,
    .badgeWidth = 420,
    .badgeX = 218,
    .contentWidth = 856,
    .manualY = -135,
    .manualHeight = 218,
    .manualTicketY = -106,
    .manualTicketHeight = 164,
    .manualImageX = -350,
    .manualImageSize = 118,
    .manualTextX = 66,
    .manualTextWidth = 670,
    .resultY = -114,
    .resultHeight = 192,
    .resultScoreY = -56,
    .resultCandyY = -114,
    .resultDailyY = -180,
    .resultDailyWidth = 744,
    .candyIconX = -100,
    .candyLabelX = 52,
    .candyLabelWidth = 240,
    .derbyIconX = -355,
    .derbyLabelX = 30,
    .derbyLabelWidth = 700,
    .resultDailyFont = 22,
    .derbyCandyFont = 28,
    .rowTop = -39,
    .rowStep = 23,
    .rowHeight = 23,
    .dailyRowTop = -65,
    .dailyRowStep = 20,
    .dailyRowHeight = 20,
    .medalX = -381,
    .rankX = -340,
    .rankWidth = 56,
    .nameColumnX = -50,
    .nameColumnWidth = 460,
    .scoreX = 310,
    .scoreWidth = 164,
    .rowFont = 22,
    .footerY = -262,
    .footerHeight = 40,
    .footerTicketY = -200,
    .footerTicketHeight = 24,
    .ticketsY = -234,
    .buttonsY = -296,
    .hostY = -45,
    .hostPlayY = -5,
    .hostScale = 1,
    .liveRank = {278, 218},
    .progressY = -184,
    .progressWidth = 840,
};

/// Upright: 688 wide, the cards two abreast, the plates and lists the content's whole width, one above another.
constexpr HubGeometry kUpright{
    .window = {688, 1136},
    .tabY = 462,
    .tabWidth = 200,
    .tabHeight = 52,
    .tabStep = 216,
    .cardY = 384,
    .cardRowStep = 88,
    .cardColumns = 2,
    .cardWidth = 312,
    .cardHeight = 80,
    .thumbSize = 48,
    .thumbX = -116,
    .nameWidth = 200,
    .nameX = 30,
    .nameFont = 20,
    .statusY = 317,
    .badgesY = 248,
    .badgeWidth = 312,
    .badgeX = 164,
    .contentWidth = 640,
    .manualY = 44,
    .manualHeight = 300,
    .manualTicketY = 44,
    .manualTicketHeight = 300,
    .manualImageX = -250,
    .manualImageSize = 120,
    .manualTextX = 62,
    .manualTextWidth = 460,
    .resultY = 44,
    .resultHeight = 300,
    .resultScoreY = 136,
    .resultCandyY = 60,
    .resultDailyY = -40,
    .resultDailyWidth = 600,
    .candyIconX = -120,
    .candyLabelX = 40,
    .candyLabelWidth = 300,
    .derbyIconX = -290,
    .derbyLabelX = 20,
    .derbyLabelWidth = 540,
    .resultDailyFont = 20,
    .derbyCandyFont = 26,
    .rowTop = 170,
    .rowStep = 40,
    .rowHeight = 36,
    .dailyRowTop = 100,
    .dailyRowStep = 38,
    .dailyRowHeight = 34,
    .medalX = -290,
    .rankX = -240,
    .rankWidth = 60,
    .nameColumnX = -20,
    .nameColumnWidth = 340,
    .scoreX = 230,
    .scoreWidth = 170,
    .rowFont = 20,
    .footerY = -448,
    .footerHeight = 48,
    .footerTicketY = -448,
    .footerTicketHeight = 48,
    .ticketsY = -388,
    .buttonsY = -512,
    .hostY = -40,
    .hostPlayY = -40,
    .hostScale = 0.75f,
    .liveRank = {0, 349},
    .progressY = -186,
    .progressWidth = 624,
};

/// The smallest text of the upright design: the hub shrinks on a short screen only as far as that still reads at 16.
constexpr float kUprightSmallestFont = 18;
// The height kept free in total, not at each edge: Fit takes it off the screen's height once.
constexpr float kUprightMargin = 24;
constexpr int kFont = 22;
// Has to stay equal to kUprightSmallestFont. Fit's least scale is worked out from that constant,
// so a smaller size here would fall under 16 units on a short screen.
constexpr int kSmallFont = 18;
/// The tickets' refill countdown, and the larger one of a hub that its window shrinks further than its least scale.
constexpr Place kCountdown{60, -15, 420, 22};
// The order is centre x, centre y, width, height. The top edge is the same in both places, -15 +
// 11 = -4 and -17 + 13 = -4, which is also the lower edge of the ticket label above (8 - 12). The
// larger text therefore grows downwards only.
constexpr Place kSquatCountdown{60, -17, 420, 26};
// At the least scale of 16/18 this size comes to about 17.8 units, so the window can shrink by a
// further tenth before the text falls under 16.
constexpr int kSquatCountdownFont = 20;

// Width and height are cut to whole units, while the centre keeps its fraction. `font` is the
// label whose look is taken; it is null only for the template label itself.
Piece<Label> MakeText(Under parent, const Ref<Label>& font, std::string name, Place place, int size) {
    return Piece<Label>(MiniGameWidgets::Label(parent.node, font, std::move(name), static_cast<int>(place.size.x),
                                               static_cast<int>(place.size.y), place.center.x, place.center.y, size));
}

// `depth` sets what is drawn over what: the plates here use 10 to 14, below the icons and the
// goal's fill that lie on them.
Piece<Sprite> Plate(Under parent, std::string name, Place place, int depth) {
    return Piece<Sprite>(MiniGameWidgets::Art(parent.node, "button_plate", std::move(name),
                                              static_cast<int>(place.size.x), static_cast<int>(place.size.y),
                                              place.center.x, place.center.y, depth, 20));
}

// Moves a node without touching its size, and sets z back to 0. A null node is skipped, but a
// caller that writes piece->node still needs the piece itself to exist.
void Put(const Ref<Node>& target, float x, float y) {
    if (target) target->SetLocalPosition({x, y, 0});
}

// Places and sizes in one step. It is meant for pieces whose width or height differs between the
// two designs.
void Put(const Ref<UiElement>& target, Place place) {
    if (!target) return;
    target->node->SetLocalPosition({place.center.x, place.center.y, 0});
    target->SetSize(place.size.x, place.size.y);
}

}  // namespace

// Goes by the stored flag instead of asking the screen, so one pass of Arrange never mixes the two
// designs. Fit sets the flag before it arranges.
const HubGeometry& UIMiniGameHub::Geometry() const {
    return upright ? kUpright : kLandscape;
}

// The literal places are landscape ones, and many are repeated in the table or in Arrange's
// landscape branches. A change to such a piece has to be made there as well, or the closing
// Arrange overwrites it. Pieces that Arrange does not place, such as the ticket icon and the
// ticket label, keep in both designs what they are given here.
void UIMiniGameHub::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    // The hub's node stays active while it is closed: the hub switches this on and off as it opens and closes.
    node->Add<MiniGameLoadingOcclusion>()->SetEnabled(false);
    const HubGeometry& g = kLandscape;
    // The dim swallows the touches of the battle behind; a tap on it closes the hub, as its close button does.
    Theme::Dim(this, CLICK(OnClickClose), "Modal dim").Tint(Color(0, 0, 0, 0.8f));
    window = Theme::Window(this, "Halloween frame", "", g.window, CLICK(OnClickClose));
    const Ref<Node> frame = window->node;
    title = window->label;
    // The template label whose look the games' labels take.
    fontSource = MakeText(frame, nullptr, "Font source", {0, 0, 100, 30}, kFont).Hidden();

    // The tabs are created at x 0 and spread out by Arrange. The first calls SelectGameTab; the
    // other two call SelectTab with k + 1, that is with 2 and 3.
    for (int k = 0; k < 3; ++k) {
        Ref<Label> caption;
        tabs[k] = MiniGameWidgets::ArtButton(frame, fontSource, "Tab " + std::to_string(k), 272, 52, 0, g.tabY, caption,
                                             k == 0 ? CLICK(SelectGameTab) : CLICK(SelectTab, k + 1));
        tabLabels[k] = caption;
    }

    cardRow = Theme::Group(frame, "Game cards", {0, g.cardY});
    // All MaxCards cards are made up front and left inactive. PlaceCards moves and sizes the first
    // ones but does not switch them on.
    for (int j = 0; j < MaxCards; ++j) {
        const Ref<Sprite> plate = Plate(cardRow, "Game card " + std::to_string(j), {0, 0, 420, 92}, 12);
        cardFrames[j] = plate;
        const Ref<Button> card = Theme::Clickable(plate);
        card->pressedColor = MiniGameWidgets::PressedTint;
        cardIcons[j] = Theme::Icon(card, "Thumbnail", "mg_card_treechop", {-150, 0}, 60).Depth(14);
        gameLabels[j] = MakeText(card, fontSource, "Game name", {42, 0, 280, 76}, kFont);
        gameSelectors[j] = card;
        card->node->SetActive(false);
    }

    status = MakeText(frame, fontSource, "Status", {0, g.statusY, g.contentWidth, 34}, kFont).Tint(Theme::kMuted);

    statistics = Theme::Group(frame, "Record badges");
    for (int l = 0; l < 2; ++l) badges[l] = Plate(statistics, "Badge " + std::to_string(l), {0, 0, 420, 84}, 10);
    bestCaption = MakeText(statistics, fontSource, "Best caption", {0, 0, 364, 24}, kFont).Tint(Theme::kMuted);
    bestValue = MakeText(statistics, fontSource, "Best value", {0, 0, 364, 36}, 26).Tint(Theme::kTitle);
    rankCaption = MakeText(statistics, fontSource, "Rank caption", {0, 0, 364, 24}, kFont).Tint(Theme::kMuted);
    rankValue = MakeText(statistics, fontSource, "Rank value", {0, 0, 364, 36}, 26).Tint(Theme::kTitle);

    lobby = Theme::Group(frame, "Control guide");
    manualCards[0] = Plate(lobby, "Manual", {0, g.manualY, g.contentWidth, g.manualHeight}, 12);
    manualImages[0] = Theme::Icon(lobby, "Illustration", "mg_control_tap", {-350, g.manualY}, 118).Depth(16);
    manualText[0] = MakeText(lobby, fontSource, "Instruction", {66, g.manualY, 670, 184}, kFont);

    body = MakeText(frame, fontSource, "Notice", {0, -125, 800, 120}, kFont).Hidden();

    ranking = Theme::Group(frame, "Leaderboard rows").Hidden();
    for (int i = 0; i < RankRows; ++i) {
        // The same as rowTop and rowStep of the landscape table: -39, -62, -85 and so on. Arrange
        // does not move these row nodes, only what stands inside them.
        const auto row = Theme::Group(ranking, "Rank row " + std::to_string(i), {0, -23.0f * i - 39});
        rankRowNodes[i] = row;
        // Every other stripe is fainter so that neighbouring rows can be told apart. The highlight
        // lies one depth above the stripe and below the medal, so it covers the stripe and not the
        // row's content.
        rankStripes[i] = Theme::Image(row, "Row stripe", "ui_white", {0, 0, g.contentWidth, 23})
                             .Tint(Color(0.24f, 0.2f, 0.36f, i % 2 == 0 ? 0.7f : 0.35f))
                             .Depth(12);
        rankHighlights[i] = Theme::Image(row, "My row", "ui_white", {0, 0, g.contentWidth, 23})
                                .Tint(Color(0.65f, 0.4f, 0.12f, 0.8f))
                                .Depth(13);
        rankMedals[i] = Theme::Icon(row, "Medal", "mg_medal_gold", {-381, 0}, 20).Depth(18);
        rankNumbers[i] = MakeText(row, fontSource, "Rank", {-340, 0, 56, 23}, kFont);
        rankNames[i] = MakeText(row, fontSource, "Name", {-50, 0, 460, 23}, kFont);
        rankScores[i] = MakeText(row, fontSource, "Score", {310, 0, 164, 23}, kFont);
    }

    rewards = Theme::Group(frame, "Rewards").Hidden();
    rewardHeading =
        MakeText(rewards, fontSource, "Rank rewards heading", {-218, -51, 364, 36}, kFont).Tint(Theme::kTitle);
    goalHeading = MakeText(rewards, fontSource, "Goals heading", {218, -51, 364, 36}, kFont).Tint(Theme::kTitle);
    ranksPlate = Plate(rewards, "Ranks plate", {-218, -122, 420, 100}, 10);
    goalsPlate = Plate(rewards, "Goals plate", {218, -122, 420, 100}, 10);
    rewardRanks = MakeText(rewards, fontSource, "Rank reward amounts", {-218, -122, 396, 92}, kFont);
    rewardGoals = MakeText(rewards, fontSource, "Goal amounts", {218, -122, 396, 92}, kFont);
    progressTrack = Plate(rewards, "Goal track", {0, g.progressY, g.contentWidth, 28}, 14);
    // The fill is 840 by 20 in a track of 856 by 28, which leaves a rim of 8 at the ends and 4
    // above and below. Depth 15 puts it over the track's 14.
    progress = Piece<Sprite>(
        MiniGameWidgets::Art(rewards->node, "progress_fill", "Goal fill", 840, 20, 0, g.progressY, 15, 8));
    goalValue = MakeText(rewards, fontSource, "Goal value", {0, g.progressY, 780, 26}, kFont);
    // The value is written across both the fill and the bare track, so a dark outline keeps it
    // readable on either.
    goalValue->outlineColor = Color(0.1f, 0.06f, 0.14f, 1);
    rewardDaily = MakeText(rewards, fontSource, "Daily remaining", {0, -210, 800, 24}, kFont);
    rewardRate = MakeText(rewards, fontSource, "Candy rate", {0, -240, 800, 44}, kFont).Tint(Theme::kMuted);

    resultView = Theme::Group(frame, "Result card").Hidden();
    resultPlate = Plate(resultView, "Result plate", {0, g.resultY, g.contentWidth, g.resultHeight}, 12);
    resultScore = MakeText(resultView, fontSource, "Score", {0, -56, 740, 64}, 50).Tint(Color(1, 0.84f, 0.43f, 1));
    candyIcon = Theme::Icon(resultView, "Pumpkin candy", "Matarial_2505_i", {-100, -114}, 44).Depth(31);
    resultCandy = MakeText(resultView, fontSource, "Candy earned", {52, -114, 240, 50}, 32);
    resultDaily = MakeText(resultView, fontSource, "Result daily remaining", {0, -180, 744, 56}, kFont);

    footer = MakeText(frame, fontSource, "Feedback", {0, g.footerY, 850, 40}, kFont);

    // Only takes the label that ArtButton hands back. Arrange reaches the texts of these buttons
    // through button->label instead.
    Ref<Label> caption;
    startButton = Theme::MainButton(frame, "Start", "", {-100, g.buttonsY, 340, 64}, CLICK(StartSelected));
    closeButton = Theme::SecondButton(frame, "Close", "", {303, g.buttonsY, 250, 64}, CLICK(OnClickClose));
    previousButton = MiniGameWidgets::ArtButton(frame, fontSource, "Previous", 180, 64, -318, g.buttonsY, caption,
                                                CLICK(OnClickPrevious));
    previousButton->node->SetActive(false);
    nextButton =
        MiniGameWidgets::ArtButton(frame, fontSource, "Next", 180, 64, 16, g.buttonsY, caption, CLICK(OnClickNext));
    nextButton->node->SetActive(false);
    pageLabel = MakeText(frame, fontSource, "Page", {-151, g.buttonsY, 120, 40}, kFont).Hidden();

    // The tickets: a whole ticket, and its halves for the tear.
    ticketPanel = Theme::Group(frame, "Flappy entry tickets", {0, g.ticketsY});
    ticketIcon = Theme::Icon(ticketPanel, "Entry ticket icon", "mg_ticket", {-194, 0}, 48).Depth(31);
    // The halves stand 16 units to either side of the whole ticket's centre at -194 and one depth
    // above it, so they can take its place without a jump.
    ticketTearLeft = Theme::Icon(ticketPanel, "Ticket tear left", "mg_ticket_left", {-210, 0}, 40).Depth(32).Hidden();
    ticketTearRight =
        Theme::Icon(ticketPanel, "Ticket tear right", "mg_ticket_right", {-178, 0}, 40).Depth(32).Hidden();
    ticketLabel = MakeText(ticketPanel, fontSource, "Tickets remaining", {60, 8, 420, 24}, kFont).Left();
    ticketReset =
        MakeText(ticketPanel, fontSource, "Ticket refill countdown", kCountdown, kFont).Left().Tint(Theme::kMuted);

    BuildDailyHeader();

    // The game's viewport, clipped, over everything but the window's frame.
    const auto host = Theme::Page(frame, "Game viewport", {0, g.hostY});
    gameHost = host;
    gameHost->SetClipRegion({0, 0}, {880, 340});
    gameHost->node->SetActive(false);
    // Has to come last: Arrange uses the pieces above without testing them. Only the live rank may
    // still be missing. This call also moves everything to the upright places if the flag is
    // already set.
    Arrange();
}

// Needs `ranking` and the font source. As a child of `ranking`, the header moves down with that
// group when a second row of cards appears, and it is hidden whenever the group is.
void UIMiniGameHub::BuildDailyHeader() {
    dailyHeader = Theme::Group(ranking, "Daily ranking header", {0, 0});
    dailyTodayButton = MiniGameWidgets::ArtButton(dailyHeader->node, fontSource, "Today ranking", 200, 40, -320, 46,
                                                  dailyTodayLabel, CLICK(OnClickDailyToday));
    dailyOverallButton = MiniGameWidgets::ArtButton(dailyHeader->node, fontSource, "Event ranking", 200, 40, -105, 46,
                                                    dailyOverallLabel, CLICK(OnClickDailyOverall));
    dailyMine = MakeText(dailyHeader, fontSource, "Today personal record", {215, 46, 410, 30}, kFont);
    dailyTimer = MakeText(dailyHeader, fontSource, "Midnight countdown", {0, 14, 856, 26}, kFont).Tint(Theme::kMuted);
    dailyPumpkin = Theme::Icon(dailyHeader, "Daily pumpkin", "Matarial_2505_i", {-410, -16}, 28).Depth(31);
    // In landscape this line reaches down to -31, while an ordinary first ranking row begins at
    // about -27. That is why rows under the daily header start from their own dailyRowTop of -65.
    dailyTable = MakeText(dailyHeader, fontSource, "Daily reward tiers", {20, -16, 796, 30}, kFont);
    dailyHeader->node->SetActive(false);
}

// Needs the viewport from BuildLayout. It may be called in either design, so it reads Geometry
// instead of the landscape table; later turns are handled by Arrange.
void UIMiniGameHub::BuildLiveRank() {
    const HubGeometry& g = Geometry();
    liveRankPanel = Theme::Group(gameHost, "Live rank", {g.liveRank.x, g.liveRank.y});
    // Upright the viewport is drawn smaller: the live rank keeps its size, above the play area.
    liveRankPanel->node->SetLocalScale(1 / g.hostScale);
    liveRankBackground = Theme::Image(liveRankPanel, "Rank background", "ui_round", {0, 0, 304, 94}).Depth(40);
    for (int i = 0; i < 3; ++i) {
        // The rows stand at 29, 0 and -29. With a height of 26 they reach 42 from the middle,
        // inside the 47 of the background.
        liveRankRows[i] = MakeText(liveRankPanel, fontSource, "Live rank row " + std::to_string(i),
                                   {0, 29.0f - 29.0f * i, 282, 26}, kFont)
                              .Left()
                              .Depth(41);
    }
}

// Can be called again and again: pieces are arranged only on a turn or the first time, and font
// and scale are written only when they differ.
void UIMiniGameHub::Fit() {
    const bool turned = UIOrientationAdapter::IsPortrait();
    // `arranged` covers a first pass in which the flag already matches the screen although nothing
    // has been placed yet.
    if (turned != upright || !arranged) {
        upright = turned;
        Arrange();
        // Arrange has just cleared the keys of the cards and the ranking rows, so an open hub
        // would keep those in their old places without this refresh.
        if (IsOpen()) Refresh();
    }
    // A short upright screen shrinks the hub as far as its smallest text still reads at 16 units.
    float target = 1;
    if (upright) {
        const float room = (UiScreen::Size().y - kUprightMargin) / kUpright.window.y;
        // A height of 1160 or more gives 1, and 1100 gives 1076 / 1136, about 0.95. Below roughly
        // 1034 the value stays at 16 / 18, about 0.89.
        target = std::clamp(room, 16 / kUprightSmallestFont, 1.0f);
    }
    // Where even that leaves the hub taller than the screen, as on one as squat as 3:4, its window fits itself to the
    // height and shrinks it further: the refill countdown, the smallest text that stays in view, takes a larger size.
    const bool squat = upright && target * kUpright.window.y > UiScreen::Size().y - kUprightMargin;
    const int countdownFont = squat ? kSquatCountdownFont : upright ? kSmallFont : kFont;
    if (ticketReset && ticketReset->FontSize() != countdownFont) {
        ticketReset->SetFontSize(countdownFont);
        // The label stands at its left edge: only its height and its line move.
        const Place place = squat ? kSquatCountdown : kCountdown;
        const Vec3 at = ticketReset->node->LocalPosition();
        ticketReset->node->SetLocalPosition({at.x, place.center.y, at.z});
        ticketReset->SetSize(place.size);
    }
    const Vec3 current = node->LocalScale();
    const float dx = current.x - target;
    const float dy = current.y - target;
    // The squared distance is compared, so differences under about 0.00001 count as equal and the
    // node is not changed for rounding noise.
    if (dx * dx + dy * dy >= 1e-10f) node->SetLocalScale(target);
}

// Writes absolute places and sizes, so repeated calls do not add up. It does not refresh: after it
// has cleared the two keys, cards and ranking rows are right again only once a refresh has run.
void UIMiniGameHub::Arrange() {
    arranged = true;
    const HubGeometry& g = Geometry();
    Theme::ResizeWindow(window->node, g.window);
    const int smallFont = upright ? kSmallFont : kFont;

    for (int k = 0; k < 3; ++k) {
        Put(tabs[k]->node, g.tabStep * static_cast<float>(k - 1), g.tabY);
        Put(UiElement::Of(tabs[k]->node), {g.tabStep * static_cast<float>(k - 1), g.tabY, g.tabWidth, g.tabHeight});
        tabLabels[k]->SetSize(g.tabWidth - 56, g.tabHeight - 16);
    }

    // Under a second row of cards everything moves down by that row.
    const int shown = std::max(1, static_cast<int>(visibleGames.size()));
    // Divides rounding up: three cards in two columns give (3 + 1) / 2 = 2 rows, and a drop of 88.
    // In landscape there is one row and the drop is 0.
    const int cardRows = g.cardColumns > 0 ? (std::min(shown, MaxCards) + g.cardColumns - 1) / g.cardColumns : 1;
    const float drop = g.cardRowStep * static_cast<float>(cardRows - 1);
    Put(cardRow->node, 0, g.cardY);
    visibleGamesKey.clear();  // the cards are placed anew at the next refresh

    Put(status->node, 0, g.statusY - drop);
    status->SetSize(g.contentWidth, 34);
    status->SetFontSize(upright ? 20 : kFont);

    // Children keep their places relative to their group, so moving the group is enough. Feedback
    // line, tickets and buttons are not in the list and stay at the foot of the window.
    for (const Ref<Widget>& group : {statistics, lobby, ranking, rewards, resultView}) Put(group->node, 0, -drop);
    // The notice hangs directly on the frame, not in one of the groups above, so it has to take
    // the drop by itself.
    Put(body->node, 0, upright ? 60 - drop : -125);
    body->SetWidth(upright ? 600 : 800);
    for (int l = 0; l < 2; ++l) {
        Put(UiElement::Of(badges[l]->node), {g.badgeX * (l == 0 ? -1.0f : 1.0f), g.badgesY, g.badgeWidth, 84});
    }
    const float captionWidth = g.badgeWidth - 56;
    Put(UiElement::Of(bestCaption->node), {-g.badgeX, g.badgesY + 20, captionWidth, 24});
    Put(UiElement::Of(bestValue->node), {-g.badgeX, g.badgesY - 14, captionWidth, 36});
    Put(UiElement::Of(rankCaption->node), {g.badgeX, g.badgesY + 20, captionWidth, 24});
    Put(UiElement::Of(rankValue->node), {g.badgeX, g.badgesY - 14, captionWidth, 36});
    bestCaption->SetFontSize(upright ? 20 : kFont);
    rankCaption->SetFontSize(upright ? 20 : kFont);

    // Only what is the same for both kinds of game is set. The guide's centre and height come in
    // two sets, manualY and manualTicketY with their heights, and are left alone here.
    manualCards[0]->SetWidth(g.contentWidth);
    manualImages[0]->SetSize(g.manualImageSize, g.manualImageSize);
    manualText[0]->SetWidth(g.manualTextWidth);
    manualText[0]->SetFontSize(kFont);

    resultPlate->node->SetLocalPosition({0, g.resultY, 0});
    resultPlate->SetSize(g.contentWidth, g.resultHeight);
    // The candy icon and its amount are not placed in this step, because their x and width come in
    // a candy set and a derby set.
    Put(UiElement::Of(resultScore->node), {0, g.resultScoreY, g.contentWidth - 40, 64});
    Put(UiElement::Of(resultDaily->node), {0, g.resultDailyY, g.resultDailyWidth, upright ? 92 : 56});
    resultDaily->SetFontSize(g.resultDailyFont);

    rankRowsGame.clear();  // the rows are placed anew at the next refresh
    for (int i = 0; i < RankRows; ++i) {
        rankStripes[i]->SetWidth(g.contentWidth);
        rankHighlights[i]->SetWidth(g.contentWidth);
        Put(rankMedals[i]->node, g.medalX, 0);
        Put(rankNumbers[i]->node, g.rankX, 0);
        rankNumbers[i]->SetWidth(g.rankWidth);
        Put(rankNames[i]->node, g.nameColumnX, 0);
        rankNames[i]->SetWidth(g.nameColumnWidth);
        Put(rankScores[i]->node, g.scoreX, 0);
        rankScores[i]->SetWidth(g.scoreWidth);
        for (const Ref<Label>& label : {rankNumbers[i], rankNames[i], rankScores[i]}) label->SetFontSize(g.rowFont);
        // The medal has to fit the lower of the two row heights: 20 in a landscape daily row of
        // 20, and 28 in an upright one of 34.
        rankMedals[i]->SetSize(upright ? 28.0f : 20.0f, upright ? 28.0f : 20.0f);
    }

    // The daily header: upright its pieces stand one above another where the record badges would be.
    if (upright) {
        Put(UiElement::Of(dailyTodayButton->node), {-164, g.badgesY, 300, 48});
        Put(UiElement::Of(dailyOverallButton->node), {164, g.badgesY, 300, 48});
        Put(UiElement::Of(dailyMine->node), {0, 206, g.contentWidth, 28});
        Put(UiElement::Of(dailyTimer->node), {0, 176, g.contentWidth, 28});
        Put(dailyPumpkin->node, -300, 138);
        Put(UiElement::Of(dailyTable->node), {20, 138, 580, 48});
    } else {
        Put(UiElement::Of(dailyTodayButton->node), {-320, 46, 200, 40});
        Put(UiElement::Of(dailyOverallButton->node), {-105, 46, 200, 40});
        Put(UiElement::Of(dailyMine->node), {215, 46, 410, 30});
        Put(UiElement::Of(dailyTimer->node), {0, 14, 856, 26});
        Put(dailyPumpkin->node, -410, -16);
        Put(UiElement::Of(dailyTable->node), {20, -16, 796, 30});
    }
    for (const Ref<Button>& button : {dailyTodayButton, dailyOverallButton}) {
        // Reads back the size just set, so this loop has to follow the two branches. A button 200
        // wide leaves 144 for its text, one of 300 leaves 244.
        const Vec2 size = UiElement::Of(button->node)->Size();
        button->label->SetSize(size.x - 56, size.y - 16);
        button->label->SetFontSize(upright ? 20 : kFont);
    }
    // Gives 20 upright and 24 in landscape, so in landscape these lines are larger than the 22
    // they were built with.
    for (const Ref<Label>& label : {dailyMine, dailyTimer, dailyTable}) label->SetFontSize(smallFont + 2);

    // The rewards: upright the two plates stand one above the other.
    if (upright) {
        // The stack runs from 192 down to -300. With a second row of cards its lower end comes to
        // -388, still above the feedback line, whose top edge is at -424. Anything added or made
        // taller has to fit into that remainder.
        Put(UiElement::Of(rewardHeading->node), {0, 176, g.contentWidth, 32});
        Put(UiElement::Of(ranksPlate->node), {0, 77, g.contentWidth, 150});
        Put(UiElement::Of(rewardRanks->node), {0, 77, 600, 140});
        Put(UiElement::Of(goalHeading->node), {0, -26, g.contentWidth, 32});
        Put(UiElement::Of(goalsPlate->node), {0, -105, g.contentWidth, 110});
        Put(UiElement::Of(rewardGoals->node), {0, -105, 600, 100});
        Put(UiElement::Of(rewardDaily->node), {0, -222, g.contentWidth, 28});
        Put(UiElement::Of(rewardRate->node), {0, -272, g.contentWidth, 56});
    } else {
        Put(UiElement::Of(rewardHeading->node), {-218, -51, 364, 36});
        Put(UiElement::Of(ranksPlate->node), {-218, -122, 420, 100});
        Put(UiElement::Of(rewardRanks->node), {-218, -122, 396, 92});
        Put(UiElement::Of(goalHeading->node), {218, -51, 364, 36});
        Put(UiElement::Of(goalsPlate->node), {218, -122, 420, 100});
        Put(UiElement::Of(rewardGoals->node), {218, -122, 396, 92});
        Put(UiElement::Of(rewardDaily->node), {0, -210, 800, 24});
        Put(UiElement::Of(rewardRate->node), {0, -240, 800, 44});
    }
    Put(UiElement::Of(progressTrack->node), {0, g.progressY, g.contentWidth, 28});
    Put(UiElement::Of(goalValue->node), {0, g.progressY, g.progressWidth - 40, 26});
    for (const Ref<Label>& label : {rewardHeading, goalHeading, rewardRanks, rewardGoals, goalValue, rewardDaily})
        label->SetFontSize(upright ? 20 : kFont);
    rewardRate->SetFontSize(smallFont);

    // The line's height and y are not set here, as they come in two sets, footerY and
    // footerTicketY.
    footer->SetWidth(upright ? g.contentWidth : 850);
    footer->SetFontSize(smallFont);
    Put(ticketPanel->node, 0, g.ticketsY);

    if (upright) {
        // Start covers -310 to 10, almost the same stretch as Previous, page number and Next
        // together, -318 to 22. The two sets therefore cannot be shown at once. Landscape overlaps
        // in the same way.
        Put(UiElement::Of(startButton->node), {-150, g.buttonsY, 320, 64});
        Put(UiElement::Of(closeButton->node), {186, g.buttonsY, 260, 64});
        Put(UiElement::Of(previousButton->node), {-253, g.buttonsY, 130, 64});
        Put(UiElement::Of(nextButton->node), {-43, g.buttonsY, 130, 64});
        Put(UiElement::Of(pageLabel->node), {-148, g.buttonsY, 70, 40});
    } else {
        Put(UiElement::Of(startButton->node), {-100, g.buttonsY, 340, 64});
        Put(UiElement::Of(closeButton->node), {303, g.buttonsY, 250, 64});
        Put(UiElement::Of(previousButton->node), {-318, g.buttonsY, 180, 64});
        Put(UiElement::Of(nextButton->node), {16, g.buttonsY, 180, 64});
        Put(UiElement::Of(pageLabel->node), {-151, g.buttonsY, 120, 40});
    }
    for (const Ref<Button>& button : {startButton, closeButton, previousButton, nextButton}) {
        const Vec2 size = UiElement::Of(button->node)->Size();
        // The art buttons keep 56 units free beside their text, Start and Close only 16. Upright,
        // Previous and Next are left with 130 - 56 = 74 for theirs. The sizes are read from the
        // elements, so this follows the placing.
        button->label->SetWidth(size.x - (button == startButton || button == closeButton ? 16.0f : 56.0f));
    }

    // At 0.75 a width of 880 in the viewport comes to 660, which fits the upright window of 688.
    gameHost->node->SetLocalScale(g.hostScale);
    if (liveRankPanel) {
        // The place is in the viewport's own units and shrinks with it: 349 upright ends up about
        // 262 above the viewport's centre. Only the panel's size is scaled back, 0.75 times 1 /
        // 0.75 being 1.
        Put(liveRankPanel->node, g.liveRank.x, g.liveRank.y);
        liveRankPanel->node->SetLocalScale(1 / g.hostScale);
    }
}

// Lays out the first `count` cards, at most MaxCards. `visibleGames` has to hold the new list
// already, because the Arrange at the end works out its drop from that list and not from `count`.
void UIMiniGameHub::PlaceCards(int count) {
    const HubGeometry& g = Geometry();
    const int n = count;
    float width = g.cardWidth;
    // Up to two cards in landscape, and any number upright, share the badges' columns: centres at
    // -badgeX and badgeX, with a gap of 16 between cards.
    float first = -g.badgeX;
    float step = 2 * g.badgeX;
    float thumb = g.thumbSize;
    float thumbX = g.thumbX;
    float nameWidth = g.nameWidth;
    float nameX = g.nameX;
    // Three or four cards in one landscape row get narrower places: three of 280 stand at -290, 0
    // and 290, and four of 208 at -324, -108, 108 and 324, which fills the content's 856.
    // Thumbnail and name shrink along so that both still fit.
    if (g.cardColumns == 0 && n == 3) {
        width = 280, first = -290, step = 290, thumb = 44, thumbX = -100, nameWidth = 184, nameX = 24;
    } else if (g.cardColumns == 0 && n >= 4) {
        width = 208, first = -324, step = 216, thumb = 44, thumbX = -68, nameWidth = 124, nameX = 24;
    }
    for (int j = 0; j < MaxCards && j < n; ++j) {
        const Ref<Button> card = gameSelectors[j];
        const int column = g.cardColumns > 0 ? j % g.cardColumns : j;
        const int row = g.cardColumns > 0 ? j / g.cardColumns : 0;
        // Upright, the third card (j = 2) gets column 0 and row 1, and so stands at -164, -88
        // within the card row.
        card->node->SetLocalPosition({first + step * static_cast<float>(column), -g.cardRowStep * row, 0});
        // The button sits on the plate's own node, so the plate is found there as a Sprite.
        card->node->Get<Sprite>()->SetSize(width, g.cardHeight);
        cardIcons[j]->SetSize(thumb, thumb);
        cardIcons[j]->node->SetLocalPosition({thumbX, 0, 0});
        gameLabels[j]->SetSize(nameWidth, g.cardHeight - 16);
        gameLabels[j]->SetFontSize(g.nameFont);
        gameLabels[j]->node->SetLocalPosition({nameX, 0, 0});
    }
    // Upright a second row of cards pushes what is under them down: the rest is placed again.
    const int rows = g.cardColumns > 0 ? (std::max(1, n) + g.cardColumns - 1) / g.cardColumns : 1;
    if (rows != placedCardRows) {
        // Stored in landscape too, where the row count is 1 and nothing has to move. Keeping the
        // number means that a later refresh with as many rows does not arrange everything again.
        placedCardRows = rows;
        if (upright) Arrange();
    }
}

}  // namespace vorlane
