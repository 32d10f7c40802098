#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "engine/render/Color.h"
#include "game/modes/arcade/MiniGameService.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class Sprite;
class Widget;
class Panel;
class MiniGameArcadeGame;
class FlappyGame;
class HomerunGame;
class WindowFrame;
struct HubGeometry;

/// The one popup of the event mini-games: a card for each open game, the GAMES, RANK and REWARDS tabs, and START,
/// which asks the service for a run, tears a ticket and plays the game in the hub's own viewport while the battle goes
/// on unseen behind it. At the end it submits the result and shows what the server paid.
class UIMiniGameHub : public UIPopup {
public:
    static inline Ref<UIMiniGameHub> Instance;

    static constexpr float BoardCacheSeconds = 30;
    static constexpr float BoardPollSeconds = 120;
    static constexpr float TicketTearDuration = 0.3f;
    static constexpr int RankRows = 10;
    static constexpr int RankPages = 10;
    static constexpr int MaxCards = 4;

    /// Opens the hub; false when the popup manager is missing or refused it.
    static bool Show();
    /// A run is starting, being played or being submitted.
    static bool Busy();

    /// A text of the mini-games: "UI_MG_" and the key, else the Korean text given.
    static std::string Text(std::string_view key, std::string_view korean);
    /// The name of a game.
    static std::string Name(std::string_view game);

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;

    // ---- What the buttons call ----
    void SelectGame(const std::string& id);
    void SelectGameTab();
    void SelectTab(int index);
    void StartSelected();
    void OnClickClose() { ManagerClosePopup(); }
    void OnClickPrevious();
    void OnClickNext();
    void OnClickDailyToday();
    void OnClickDailyOverall();

    /// The games' completion callback; `duration` in milliseconds, `balls` the derby's, else 0.
    void Finish(std::int32_t score, std::int32_t duration, std::int32_t balls);

    // ---- Read by the tests and the games ----
    bool Playing() const;
    bool IsBusy() const { return starting || submitting || Playing(); }
    const std::string& LastResult() const { return lastResult; }
    const std::string& SelectedGame() const { return game; }
    int CurrentTab() const { return tab; }
    int Page() const { return page; }
    const std::shared_ptr<MiniGameService::Board>& HeldBoard() const { return board; }
    Ref<MiniGameArcadeGame> Arcade;
    Ref<FlappyGame> Flappy;
    Ref<HomerunGame> Derby;
    Ref<Label> fontSource;

    // ---- Rules of the panels (UIMiniGameHubBoards.cpp), apart from the widgets ----
    bool Daily() const;
    bool HasTicket() const;
    MiniGameService::Board* VisibleBoard() const;
    std::string ScoreText(std::int64_t score) const;
    std::string DailyRankText(std::int32_t rank) const;
    std::string DailyForecast(std::int32_t rank) const;
    std::string DailyTableText() const;
    std::string RemainingTicketsText() const;
    std::string RankRewardsText() const;
    /// Merges a saved result into the held boards, keeping the cached top list whole.
    void ApplyBoardResult(const MiniGameService::Result& result, std::int32_t previousRank,
                          std::int32_t previousDailyRank);
    static void ApplyRankResult(MiniGameService::Board* target, std::int64_t best, std::int32_t rank,
                                std::int32_t previousRank);

protected:
    void OnOpenFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildLayout() override;  // UIMiniGameHubLayout.cpp
    void BuildDailyHeader();
    void BuildLiveRank();
    /// The places of the screen's turn, landscape or upright.
    const HubGeometry& Geometry() const;
    /// Moves every piece to the design of the screen's turn.
    void Arrange();
    /// Sizes and places that many cards, and rearranges the rest when their rows change.
    void PlaceCards(int count);

    void Fit();
    void Fetch();
    std::shared_ptr<MiniGameService::Board> CachedBoard(const std::string& id) const;
    void Refresh();
    void RefreshGameCards(bool playing, bool busy);
    void RefreshTabContent();
    void RefreshResultCard();
    void RefreshTickets(bool playing);
    void RefreshDailyHeader(bool playing);
    void RefreshRankRows();
    void RefreshRewards();
    void RefreshArcadeRewards(const MiniGameRemote::GameConfig& config);
    void RefreshTicketTextures();
    /// Shows the event's currency on the sprite.
    static void SetCurrencyIcon(const Ref<Sprite>& sprite);
    void RefreshLiveRank(bool playing);
    void RefreshReFetch();
    void ConfigChanged();
    bool RunActive() const;

    void StartTicketTear();
    void AnimateTicketTear(float t);
    void ResetTicketTear();
    void BeginRun(const std::shared_ptr<MiniGameService::Run>& accepted);
    void StopGame();
    void ClearGame();
    void BattleCamera(bool on);

    // State (see the Part's tables).
    std::string lastResult;
    std::shared_ptr<MiniGameService::Run> run;
    std::shared_ptr<MiniGameService::Board> board;
    std::string game = "flappy";
    std::string boardEvent;
    int tab = 0;
    int page = 0;
    int generation = 0;
    int fetchGeneration = 0;
    bool starting = false;
    bool submitting = false;
    float nextRefresh = 0;
    std::int64_t requestedTicketReset = 0;
    std::map<std::string, std::shared_ptr<MiniGameService::Board>> boardCache;
    std::map<std::string, float> boardCacheAt;
    bool fetchDue = false;
    float nextTicketFetch = 0;
    bool showResult = false;
    bool overallRanking = false;
    std::int32_t displayedScore = 0;
    std::int32_t displayedCandy = 0;
    std::int32_t displayedDaily = 0;
    std::int32_t displayedDistance = 0;
    bool displayedFake = false;
    std::vector<std::string> visibleGames;
    std::string visibleGamesKey;
    bool battleCameraOff = false;
    std::uint32_t battleCameraMask = 0;
    HandlerId configHandler = 0;
    bool ticketTearing = false;
    float ticketTearStarted = 0;
    std::int32_t displayedLiveRank = 0;
    float rankFlashUntil = 0;
    bool liveRankWasPlaying = false;
    bool upright = false;
    bool arranged = false;
    int placedCardRows = 1;

    // Widgets, from the layout.
    Ref<WindowFrame> window;
    Ref<Label> title;
    Ref<Label> body;
    Ref<Label> status;
    Ref<Label> footer;
    Ref<Label> pageLabel;
    Ref<Widget> lobby;
    Ref<Widget> statistics;
    Ref<Widget> ranking;
    Ref<Widget> rewards;
    Ref<Widget> resultView;
    Ref<Label> bestCaption, bestValue, rankCaption, rankValue;
    std::array<Ref<Sprite>, 2> badges;
    Ref<Sprite> resultPlate, ranksPlate, goalsPlate;
    Ref<Label> resultScore, resultCandy, resultDaily;
    Ref<Sprite> candyIcon;
    std::array<Ref<Sprite>, 1> manualCards;
    std::array<Ref<Sprite>, 1> manualImages;
    std::array<Ref<Label>, 1> manualText;
    std::array<Ref<Button>, 3> tabs;
    std::array<Ref<Label>, 3> tabLabels;
    std::array<Ref<Button>, MaxCards> gameSelectors;
    std::array<Ref<Sprite>, MaxCards> cardFrames;
    std::array<Ref<Label>, MaxCards> gameLabels;
    std::array<Ref<Sprite>, MaxCards> cardIcons;
    Ref<Widget> cardRow;
    Ref<Button> startButton, closeButton, previousButton, nextButton;
    Ref<Panel> gameHost;
    Ref<Widget> gameHostArea;

    Ref<Widget> ticketPanel;
    Ref<Label> ticketLabel, ticketReset;
    Ref<Sprite> ticketIcon, ticketTearLeft, ticketTearRight;
    std::string ticketGame;  ///< The game whose ticket the panel shows.
    std::string ticketTexture = "mg_ticket";
    std::string emptyTicketTexture = "mg_ticket_empty";

    Ref<Widget> dailyHeader;
    Ref<Button> dailyTodayButton, dailyOverallButton;
    Ref<Label> dailyTodayLabel, dailyOverallLabel;
    Ref<Label> dailyMine, dailyTimer, dailyTable;
    Ref<Sprite> dailyPumpkin;

    std::array<Ref<Widget>, RankRows> rankRowNodes;
    std::array<Ref<Sprite>, RankRows> rankMedals, rankHighlights, rankStripes;
    std::array<Ref<Label>, RankRows> rankNumbers, rankNames, rankScores;
    std::string rankRowsGame;

    Ref<Widget> liveRankPanel;
    Ref<Sprite> liveRankBackground;
    std::array<Ref<Label>, 3> liveRankRows;

    Ref<Label> rewardHeading, rewardRanks, goalHeading, rewardGoals, goalValue, rewardDaily, rewardRate;
    Ref<Sprite> progressTrack;
    Ref<Sprite> progress;
};

}  // namespace vorlane
