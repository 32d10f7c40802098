#include <string>

#include "game/modes/arcade/MiniGameLoadingOcclusion.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The hub is one window of 960 x 680; in an upright screen it scales itself, so it keeps its one layout.
constexpr Vec2 kWindow{960, 680};
constexpr float kWide = 856;
constexpr float kTabY = 245;
constexpr float kCardY = 154;
constexpr float kButtonY = -296;
/// Upright the hub is drawn at 0.73 of its size: its smallest text still reads at 16 units there.
constexpr int kSmallest = 22;

}  // namespace

void UIMiniGameHub::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    // The hub's node stays active while it is closed: the hub switches this on and off as it opens and closes.
    node->Add<MiniGameLoadingOcclusion>()->SetEnabled(false);
    const auto window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(OnClickClose));
    title = window->label;

    for (int k = 0; k < 3; ++k) {
        const auto button =
            Theme::PlainButton(window, "Tab " + std::to_string(k), "", {290.0f * k - 290, kTabY, 272, 52},
                               k == 0 ? CLICK(SelectGameTab) : CLICK(SelectTab, k + 1));
        tabs[k] = button;
        tabLabels[k] = button->label;
    }

    cardRow = Theme::Group(window, "Game cards", {0, kCardY});
    for (int j = 0; j < MaxCards; ++j) {
        const auto card = Theme::PlainButton(cardRow, "Game card " + std::to_string(j), "", {0, 0, 420, 92});
        cardIcons[j] = Theme::Icon(card, "Thumbnail", "mg_card_treechop", {-150, 0}, 60);
        gameLabels[j] = Theme::Body(card, "Game name", "", {42, 0, 280, 76}).Font(22);
        card->label->node->SetActive(false);
        gameSelectors[j] = card;
        card->node->SetActive(false);
    }

    status = Theme::Caption(window, "Status", "", {0, 83, kWide, 34}).Font(kSmallest).Tint(Theme::kMuted);

    statistics = Theme::Group(window, "Record badges");
    for (int l = 0; l < 2; ++l) Theme::Inset(statistics, "Badge " + std::to_string(l), {436.0f * l - 218, 24, 420, 84});
    bestCaption =
        Theme::Caption(statistics, "Best caption", "", {-218, 44, 364, 24}).Font(kSmallest).Tint(Theme::kMuted);
    bestValue = Theme::Heading(statistics, "Best value", "", {-218, 10, 364, 36}).Font(26).Tint(Theme::kTitle);
    rankCaption =
        Theme::Caption(statistics, "Rank caption", "", {218, 44, 364, 24}).Font(kSmallest).Tint(Theme::kMuted);
    rankValue = Theme::Heading(statistics, "Rank value", "", {218, 10, 364, 36}).Font(26).Tint(Theme::kTitle);

    lobby = Theme::Group(window, "Control guide");
    manualCard = Theme::Inset(lobby, "Manual", {0, -135, kWide, 218});
    manualImage = Theme::Icon(lobby, "Illustration", "mg_control_tap", {-350, -135}, 118);
    manualText = Theme::Body(lobby, "Instruction", "", {66, -135, 670, 184}).Font(kSmallest);

    body = Theme::Body(window, "Notice", "", {0, -125, 800, 120}).Font(22).Hidden();

    ranking = Theme::Group(window, "Leaderboard rows").Hidden();
    for (int i = 0; i < RankRows; ++i) {
        const auto row = Theme::Group(ranking, "Rank row " + std::to_string(i), {0, -23.0f * i - 39});
        rankRowNodes[i] = row;
        Theme::Image(row, "Row stripe", "ui_white", {0, 0, kWide, 23})
            .Tint(Color(0.24f, 0.2f, 0.36f, i % 2 == 0 ? 0.7f : 0.35f));
        rankHighlights[i] =
            Theme::Image(row, "My row", "ui_white", {0, 0, kWide, 23}).Tint(Color(0.65f, 0.4f, 0.12f, 0.8f));
        rankMedals[i] = Theme::Icon(row, "Medal", "mg_medal_gold", {-381, 0}, 20);
        rankNumbers[i] = Theme::Caption(row, "Rank", "", {-340, 0, 56, 23}).Font(kSmallest);
        rankNames[i] = Theme::Caption(row, "Name", "", {-50, 0, 460, 23}).Font(kSmallest).Literal();
        rankScores[i] = Theme::Caption(row, "Score", "", {310, 0, 164, 23}).Font(kSmallest);
    }

    rewards = Theme::Group(window, "Rewards").Hidden();
    rewardHeading =
        Theme::Caption(rewards, "Rank rewards heading", "", {-218, -51, 364, 36}).Font(kSmallest).Tint(Theme::kTitle);
    goalHeading = Theme::Caption(rewards, "Goals heading", "", {218, -51, 364, 36}).Font(kSmallest).Tint(Theme::kTitle);
    Theme::Inset(rewards, "Ranks plate", {-218, -122, 420, 100});
    Theme::Inset(rewards, "Goals plate", {218, -122, 420, 100});
    rewardRanks = Theme::Caption(rewards, "Rank reward amounts", "", {-218, -122, 396, 92}).Font(kSmallest);
    rewardGoals = Theme::Caption(rewards, "Goal amounts", "", {218, -122, 396, 92}).Font(kSmallest);
    progressTrack = Theme::Inset(rewards, "Goal track", {0, -184, kWide, 28});
    progress = Theme::Image(rewards, "Goal fill", "ui_white", {0, -184, 840, 20}).Tint(Theme::kGold);
    goalValue = Theme::Caption(rewards, "Goal value", "", {0, -184, 780, 26}).Font(kSmallest);
    rewardDaily = Theme::Caption(rewards, "Daily remaining", "", {0, -210, 800, 24}).Font(kSmallest);
    rewardRate = Theme::Caption(rewards, "Candy rate", "", {0, -240, 800, 44}).Font(kSmallest).Tint(Theme::kMuted);

    resultView = Theme::Group(window, "Result card").Hidden();
    Theme::Inset(resultView, "Result plate", {0, -118, kWide, 200});
    resultScore = Theme::Heading(resultView, "Score", "", {0, -56, 740, 64}).Font(50).Tint(Color(1, 0.84f, 0.43f, 1));
    candyIcon = Theme::Icon(resultView, "Pumpkin candy", "Matarial_2505_i", {-100, -114}, 44);
    resultCandy = Theme::Heading(resultView, "Candy earned", "", {52, -114, 240, 50}).Font(32);
    resultDaily = Theme::Caption(resultView, "Result daily remaining", "", {0, -180, 744, 56}).Font(kSmallest);

    footer = Theme::Caption(window, "Feedback", "", {0, -262, 850, 40}).Font(kSmallest);

    startButton = Theme::MainButton(window, "Start", "", {-100, kButtonY, 340, 64}, CLICK(StartSelected));
    closeButton = Theme::SecondButton(window, "Close", "", {303, kButtonY, 250, 64}, CLICK(OnClickClose));
    previousButton =
        Theme::PlainButton(window, "Previous", "", {-318, kButtonY, 180, 64}, CLICK(OnClickPrevious)).Hidden();
    nextButton = Theme::PlainButton(window, "Next", "", {16, kButtonY, 180, 64}, CLICK(OnClickNext)).Hidden();
    pageLabel = Theme::Caption(window, "Page", "", {-151, kButtonY, 120, 40}).Font(kSmallest).Hidden();

    // The tickets: a whole ticket, and its halves for the tear.
    ticketPanel = Theme::Group(window, "Flappy entry tickets", {0, -240});
    ticketIcon = Theme::Icon(ticketPanel, "Entry ticket icon", "mg_ticket", {-194, 0}, 48);
    ticketTearLeft = Theme::Icon(ticketPanel, "Ticket tear left", "mg_ticket_left", {-210, 0}, 40).Hidden();
    ticketTearRight = Theme::Icon(ticketPanel, "Ticket tear right", "mg_ticket_right", {-178, 0}, 40).Hidden();
    ticketLabel = Theme::Caption(ticketPanel, "Tickets remaining", "", {60, 8, 420, 24}).Font(kSmallest).Left();
    ticketReset = Theme::Caption(ticketPanel, "Ticket refill countdown", "", {60, -15, 420, 22})
                      .Font(kSmallest)
                      .Left()
                      .Tint(Theme::kMuted);

    BuildDailyHeader();

    // The game's viewport, clipped, over everything but the window's frame.
    const auto host = Theme::Page(window, "Game viewport", {0, -45});
    gameHost = host;
    gameHost->SetClipRegion({0, 0}, {880, 340});
    gameHost->node->SetActive(false);
}

void UIMiniGameHub::BuildDailyHeader() {
    dailyHeader = Theme::Group(ranking, "Daily ranking header", {0, 0});
    dailyTodayButton =
        Theme::PlainButton(dailyHeader, "Today ranking", "", {-320, 46, 200, 40}, CLICK(OnClickDailyToday));
    dailyOverallButton =
        Theme::PlainButton(dailyHeader, "Event ranking", "", {-105, 46, 200, 40}, CLICK(OnClickDailyOverall));
    dailyMine = Theme::Caption(dailyHeader, "Today personal record", "", {215, 46, 410, 30}).Font(kSmallest);
    dailyTimer =
        Theme::Caption(dailyHeader, "Midnight countdown", "", {0, 14, kWide, 26}).Font(kSmallest).Tint(Theme::kMuted);
    Theme::Icon(dailyHeader, "Daily pumpkin", "Matarial_2505_i", {-410, -16}, 28);
    dailyTable = Theme::Caption(dailyHeader, "Daily reward tiers", "", {20, -16, 796, 30}).Font(kSmallest);
    dailyHeader->node->SetActive(false);
}

void UIMiniGameHub::BuildLiveRank() {
    liveRankPanel = Theme::Group(gameHost, "Live rank", {278, 218});
    liveRankBackground = Theme::Image(liveRankPanel, "Rank background", "ui_round", {0, 0, 304, 94});
    for (int i = 0; i < 3; ++i) {
        liveRankRows[i] =
            Theme::Caption(liveRankPanel, "Live rank row " + std::to_string(i), "", {0, 29.0f - 29.0f * i, 282, 26})
                .Font(kSmallest)
                .Left()
                .Literal();
    }
}

}  // namespace vorlane
