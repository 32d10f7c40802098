/*
 * Runs the mini-game popup: it picks a game, fetches its board, starts a run, hosts the game and
 * submits the score, then redraws the tabs from what it knows. A run goes from StartSelected
 * through the service to BeginRun, by way of the ticket tear for ticketed games, and returns
 * through Finish, which submits it. Answers arrive later, so `generation` marks one opening of the
 * popup and `fetchGeneration` one board request, and an answer with an outdated number is dropped.
 * OnOpenFrame drives the tear, the polling and the timed redraws. While a game is on, the battle
 * camera draws nothing, and StopGame or Finish must turn it back on.
 */
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/UIMiniGameHubGeometry.h"

#include <algorithm>
#include <exception>

#include "arcade/MiniGameArcade.h"
#include "base/Format.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "game/app/services/PipBridge.h"
#include "game/battle/field/CameraControl.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameLoadingOcclusion.h"
#include "game/modes/arcade/MiniGameManual.h"
#include "game/modes/arcade/flappy/FlappyGame.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"
#include "game/modes/arcade/games/MiniGameGames.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// Seconds between two redraws: short during a game, for the live rank, and long in the lobby,
// where the remaining time is shown in whole minutes.
constexpr float kPlayingRefresh = 0.15f;
constexpr float kIdleRefresh = 1;
constexpr Color kSelectedTab{1, 0.8f, 0.35f, 1};
constexpr Color kSelectedCard{1, 0.85f, 0.4f, 1};
constexpr Color kOtherCard{0.75f, 0.76f, 0.85f, 1};

// Unscaled time keeps the polling, the cache ages and the ticket tear at their own pace when the
// game's time scale changes.
float Now() {
    return static_cast<float>(Time::Unscaled());
}

// Puts a line break after each hyphen or en dash so that a long name can wrap on its card: "A-B"
// becomes "A-", a break, "B".
std::string Broken(std::string name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        if (name[i] == '-') out += '\n';
        // "–" is three bytes in UTF-8.
        if (name.compare(i, 3, "\xE2\x80\x93") == 0) {
            // The first byte of the dash is in `out` already, so the other two are added and
            // skipped together; a break between them would split the character.
            out += name.substr(i + 1, 2) + "\n";
            i += 2;
        }
    }
    return out;
}

}  // namespace

// ---- Opening and closing ----

bool UIMiniGameHub::Show() {
    if (!UiManager::Instance || !Instance) return false;
    const auto& open = UiManager::Instance->PopupList;
    if (std::ranges::find(open, Ref<UIPopup>(Instance)) == open.end()) UiManager::Instance->OpenPopup(Instance);
    // The list is read again because the answer is whether the popup is really open now, not
    // whether opening was tried.
    return std::ranges::find(UiManager::Instance->PopupList, Ref<UIPopup>(Instance)) !=
           UiManager::Instance->PopupList.end();
}

bool UIMiniGameHub::Busy() {
    return Instance && Instance->IsBusy();
}

void UIMiniGameHub::PopupOpen() {
    SetActiveChildObj(true);
    if (const Ref<MiniGameLoadingOcclusion> occlusion = node->Get<MiniGameLoadingOcclusion>())
        occlusion->SetEnabled(true);
    overallRanking = false;
    // Answers asked for during an earlier opening carry the old number and no longer apply.
    ++generation;
    lastResult.clear();
    showResult = false;
    // The hub's games take the whole screen, so going home must no longer shrink the game. The hub is counted as open
    // once it is listed, on the next frame.
    CallAfter(0, [] { PipBridge::Recheck(); });

    // When the selected game is not running now, the first visible one that is takes its place;
    // with none active the selection stays as it was.
    if (!MiniGameRemote::Active(game)) {
        for (const std::string& id : MiniGameRemote::VisibleGames()) {
            if (!MiniGameRemote::Active(id)) continue;
            game = id;
            tab = id == "homerun" ? 1 : 0;
            board = CachedBoard(game);
            requestedTicketReset = 0;
            break;
        }
    }
    // The old handler goes first, so opening twice without a close leaves one handler and not two.
    MiniGameRemote::Changed().Remove(configHandler);
    configHandler = MiniGameRemote::Changed().Add(Ref<UIMiniGameHub>(this), [this] { ConfigChanged(); });
    Fit();
    // The popup is drawn from the board at hand before the fetch, so it does not wait for the
    // server to show something.
    Refresh();
    Fetch();
}

void UIMiniGameHub::PopupClose() {
    MiniGameAudio::For(node).StopAll();
    StopGame();
    ClearGame();
    starting = false;
    // From here on, the start, board and submit answers still under way belong to a past opening.
    ++generation;
    MiniGameRemote::Changed().Remove(configHandler);
    configHandler = 0;
    // A tear cut short has an accepted run that never began; dropping it keeps a later opening
    // from taking it for a live one.
    if (ticketTearing) {
        ResetTicketTear();
        run.reset();
    }
    if (const Ref<MiniGameLoadingOcclusion> occlusion = node->Get<MiniGameLoadingOcclusion>()) {
        occlusion->SetEnabled(false);
    }
    SetActiveChildObj(false);
}

void UIMiniGameHub::OnTouchBack() {
    ManagerClosePopup();
}

void UIMiniGameHub::OnDisable() {
    // The battle gets its camera back however the hub comes to be disabled; after a regular close
    // this call changes nothing.
    BattleCamera(true);
}

void UIMiniGameHub::OnDestroy() {
    // The handler captures `this`, so it must not stay registered once the hub is gone.
    MiniGameRemote::Changed().Remove(configHandler);
}

// ---- Selecting ----

void UIMiniGameHub::SelectGame(const std::string& id) {
    if (IsBusy()) return;
    game = id;
    overallRanking = false;
    // A change of game swaps between the two game tabs, while the rank and reward tabs stay open
    // and show the new game.
    if (tab == 0 || tab == 1) tab = id == "homerun" ? 1 : 0;
    showResult = false;
    lastResult.clear();
    // This has to come before Fetch, which compares `board` with the cached one to decide whether
    // the server must be asked.
    board = CachedBoard(id);
    page = 0;
    requestedTicketReset = 0;
    Fetch();
    Refresh();
}

void UIMiniGameHub::SelectGameTab() {
    if (IsBusy()) return;
    // The tab is moved to a game tab first, because SelectGame leaves the rank and reward tabs
    // alone.
    tab = game == "homerun" ? 1 : 0;
    SelectGame(game);
}

void UIMiniGameHub::SelectTab(int index) {
    if (IsBusy()) return;
    overallRanking = false;
    page = 0;
    // Tab 0 holds the ordinary games, 1 the derby, 2 the ranks and 3 the rewards.
    tab = std::clamp(index, 0, 3);
    lastResult.clear();
    showResult = false;
    Fetch();
    Refresh();
}

void UIMiniGameHub::OnClickPrevious() {
    page = std::max(0, page - 1);
    Refresh();
}

void UIMiniGameHub::OnClickNext() {
    // Pages count from 0, so the last one is RankPages - 1; the label adds 1 for the player.
    page = std::min(RankPages - 1, page + 1);
    Refresh();
}

void UIMiniGameHub::OnClickDailyToday() {
    overallRanking = false;
    page = 0;
    Refresh();
}

void UIMiniGameHub::OnClickDailyOverall() {
    overallRanking = true;
    page = 0;
    Refresh();
}

// ---- Boards ----

void UIMiniGameHub::Fetch() {
    const std::string selected = game;
    const std::string eventId = MiniGameRemote::Current().eventId;
    // The flag is read and cleared in one step, so it forces a single request past the cache.
    const bool due = std::exchange(fetchDue, false);
    // Boards of another event are no boards of this one.
    if (eventId != boardEvent) {
        boardCache.clear();
        boardCacheAt.clear();
    }
    // The request is spared only when the board on display is the cached one, still fresh and of
    // the current event. The poll time moves on all the same, or the rank tab would try again at
    // each refresh.
    if (!due && board && boardEvent == eventId && CachedBoard(selected) == board) {
        nextTicketFetch = Now() + BoardPollSeconds;
        return;
    }
    const int asked = ++fetchGeneration;
    const int openedAs = generation;
    boardEvent = eventId;
    nextTicketFetch = Now() + BoardPollSeconds;
    MiniGameService::GetBoard(
        selected, Bind([this, asked, openedAs, selected, eventId](std::shared_ptr<MiniGameService::Board> answer) {
            // Four things may have changed while the answer was on its way: a newer request or a
            // start, the opening, the selected game and the event. Any of them makes this board
            // the wrong one to show.
            if (asked != fetchGeneration || openedAs != generation || selected != game ||
                eventId != MiniGameRemote::Current().eventId) {
                return;
            }
            // A failed answer clears the board as well, so the rank tab shows its failure text and
            // the next Fetch cannot stop at the cache check.
            board = answer;
            if (answer) {
                boardCache[selected] = answer;
                boardCacheAt[selected] = Now();
            } else {
                lastResult = Text("BOARD_FAIL", "순위를 불러오지 못했습니다.");
            }
            Refresh();
        }));
}

std::shared_ptr<MiniGameService::Board> UIMiniGameHub::CachedBoard(const std::string& id) const {
    const auto found = boardCache.find(id);
    if (found == boardCache.end()) return nullptr;
    const auto at = boardCacheAt.find(id);
    // An entry whose age has reached BoardCacheSeconds counts as missing, though it stays in the
    // map until a new answer replaces it or the event changes.
    if (at == boardCacheAt.end() || Now() - at->second >= BoardCacheSeconds) return nullptr;
    return found->second;
}

void UIMiniGameHub::ConfigChanged() {
    if (!RunActive()) StopGame();
    // A change within the same event needs just a redraw; a new event makes the board and the last
    // result meaningless.
    if (boardEvent != MiniGameRemote::Current().eventId) {
        showResult = false;
        board.reset();
        lastResult.clear();
        Fetch();
    }
    Refresh();
}

bool UIMiniGameHub::RunActive() const {
    // Without a run this asks only whether the game is active; with one, the run must also belong
    // to the current event.
    return MiniGameRemote::Active(game) && (!run || run->eventId == MiniGameRemote::Current().eventId);
}

bool UIMiniGameHub::Playing() const {
    // The pointers outlive the end of a game, until ClearGame, so each game is asked whether it is
    // running.
    return (Arcade && Arcade->Running()) || (Flappy && Flappy->Running()) || (Derby && Derby->Running());
}

// ---- Every frame ----

void UIMiniGameHub::OnOpenFrame() {
    Fit();
    // If other code has set the camera's mask again while it should be dark, that new mask becomes
    // the one to restore, and the camera is blanked once more.
    if (battleCameraOff && CameraControl::Instance && CameraControl::Instance->MainCamera &&
        CameraControl::Instance->MainCamera->cullingMask != 0) {
        battleCameraMask = CameraControl::Instance->MainCamera->cullingMask;
        CameraControl::Instance->MainCamera->cullingMask = 0;
    }
    if (ticketTearing) {
        const float t = std::clamp((Now() - ticketTearStarted) / TicketTearDuration, 0.0f, 1.0f);
        AnimateTicketTear(t);
        // The event can end during the tear; the run is then dropped and its game never starts.
        if (!RunActive()) {
            ResetTicketTear();
            starting = false;
            run.reset();
            Refresh();
        } else if (t >= 1) {
            ResetTicketTear();
            // `starting` is cleared before BeginRun, whose closing Refresh would otherwise still
            // draw the start as pending.
            starting = false;
            BeginRun(run);
        }
    }
    if (Playing() && !RunActive()) StopGame();

    const float now = Now();
    if (now < nextRefresh) return;
    // What stands above runs each frame; what follows is limited to this interval.
    nextRefresh = now + (Playing() ? kPlayingRefresh : kIdleRefresh);
    if (Playing()) {
        status->node->SetActive(false);
        RefreshLiveRank(true);
        return;
    }
    if (!starting && !submitting) {
        if (fetchDue) {
            Fetch();
        } else if (tab == 2 && now >= nextTicketFetch) {
            // Without the flag, Fetch would return early as long as the cached board is fresh, and
            // the poll would bring nothing new.
            fetchDue = true;
            Fetch();
        }
    }
    Refresh();
}

// ---- A run ----

void UIMiniGameHub::StartSelected() {
    if (IsBusy() || !MiniGameRemote::Active(game) || !HasTicket() || !MiniGameGames::Built(game)) return;
    // Outside local mode the currency must exist in the item table. The check stands before Start,
    // so a missing entry costs no ticket.
    if (!MiniGameService::LocalMode(game) && !Tables::Material::Get(MiniGameRemote::Current().currencyKey)) {
        lastResult = Text("PREPARING", "미니게임 준비 중입니다.");
        Refresh();
        return;
    }
    MiniGameAudio::For(node).StopAll();
    ClearGame();
    showResult = false;
    starting = true;
    // A board request still under way is made outdated, as its older ticket count could overwrite
    // the one that the start answer brings.
    ++fetchGeneration;
    lastResult = Text("CONNECTING", "시작 준비 중…");
    Refresh();

    const int openedAs = generation;
    MiniGameService::Start(game, Bind([this, openedAs](std::shared_ptr<MiniGameService::Run> accepted) {
                               // The popup was closed or hidden in the meantime, so the accepted
                               // run is not begun.
                               if (openedAs != generation || !node->ActiveInHierarchy()) return;
                               starting = false;
                               run = accepted;
                               if (!accepted) {
                                   lastResult = MiniGameService::Failure();
                                   if (MiniGameRemote::Ticketed(game)) {
                                       // The server may have spent the ticket all the same: ask again, past the cache.
                                       fetchDue = true;
                                       Fetch();
                                   }
                                   Refresh();
                                   return;
                               }
                               if (MiniGameRemote::Ticketed(accepted->game)) {
                                   // After a failed fetch there is no board, yet the ticket counts
                                   // need a place to be stored.
                                   if (!board) board = std::make_shared<MiniGameService::Board>();
                                   // This is the same object that the cache holds when the board
                                   // came from a fetch, so the new counts survive a switch to
                                   // another game and back.
                                   board->ticketsLeft = accepted->ticketsLeft;
                                   board->dailyPlays = accepted->dailyPlays;
                                   board->nextResetAt = accepted->nextResetAt;
                                   // A ticketed run waits here; OnOpenFrame calls BeginRun once
                                   // the tear has played to its end. Other games begin at once.
                                   StartTicketTear();
                               } else {
                                   BeginRun(accepted);
                               }
                           }));
}

void UIMiniGameHub::BeginRun(const std::shared_ptr<MiniGameService::Run>& accepted) {
    lastResult = accepted && accepted->offline ? MiniGameService::Failure() : std::string();
    try {
        gameHost->node->SetActive(true);
        const Ref<Node> playing = Node::Create("진행 중인 게임", gameHost->node);
        playing->SetLocalPosition({0, 0, 0});
        // The callback holds a Ref to the hub and tests it, since the game reports back at a later
        // time.
        const auto done = [hub = Ref<UIMiniGameHub>(this)](std::int32_t score, std::int32_t duration,
                                                           std::int32_t balls) {
            if (hub) hub->Finish(score, duration, balls);
        };
        if (MiniGameArcade::Is(accepted->game)) {
            Arcade = MiniGameGames::AddArcade(playing, accepted->game);
            Arcade->Begin(accepted->seed, fontSource, done);
        } else if (accepted->game == "flappy") {
            Flappy = MiniGameGames::AddFlappy(playing, accepted->seed, done);
        } else {
            MiniGameGames::BeginDerby(playing, accepted->seed, done);
            // BeginDerby returns nothing, so the game is looked up under the node it was given.
            // Without this pointer, Playing and BallDistances would not see the derby.
            Derby = playing->GetInChildren<HomerunGame>();
        }
        // The battle is hidden last, after the game has been built, so a failure while building
        // has not darkened the camera yet.
        BattleCamera(false);
    } catch (const std::exception& error) {
        Debug::LogError("[미니게임] 화면 생성 실패: " + std::string(error.what()));
        // An exception can leave a partly built game under the host; it is removed and the lobby
        // comes back with a message.
        ClearGame();
        lastResult = Text("PREPARING", "미니게임 준비 중입니다.");
    }
    Refresh();
}

void UIMiniGameHub::Finish(std::int32_t score, std::int32_t duration, std::int32_t balls) {
    BattleCamera(true);
    gameHost->node->SetActive(false);
    if (!run) return;
    // Taking the run out of the member means that a second report for the same game finds none and
    // returns above, so a run is submitted once.
    const std::shared_ptr<MiniGameService::Run> finished = std::exchange(run, nullptr);
    // A derby counts from the tenth ball on: 9 balls end here with no record, 10 go on to the
    // submission.
    if (finished->game == "homerun" && balls <= 9) {
        lastResult = Text("ABORTED", "10구를 마치지 않아 기록과 보상이 없습니다.");
        Refresh();
        return;
    }
    submitting = true;
    lastResult = Text("SAVING", "기록 저장 중…");
    Refresh();

    const int openedAs = generation;
    // The ranks are noted before the submission, because ApplyBoardResult is given the old ones
    // next to the new result.
    const std::int32_t previousRank = board ? board->rank : 0;
    const std::int32_t previousDailyRank = board && board->today ? board->today->rank : 0;
    std::optional<std::string> replay;
    std::int32_t ticks = 0;
    // The finished game is hidden but not destroyed, so its replay, ticks and distances can still
    // be read; ClearGame drops it at the next start or at closing.
    if (MiniGameArcade::Is(finished->game) && Arcade) {
        replay = Arcade->Replay();
        ticks = Arcade->Ticks();
    }
    const std::int32_t distance = finished->game == "flappy" && Flappy ? Flappy->Distance() : 0;
    std::vector<std::int32_t> ballDistances;
    if (finished->game == "homerun" && Derby) ballDistances = Derby->BallDistances();
    const std::string played = finished->game;
    MiniGameService::Submit(
        finished, score, duration, balls,
        Bind([this, openedAs, previousRank, previousDailyRank, score, distance,
              played](const MiniGameService::Result& result) {
            // This is reset before the check of the opening, or a popup closed and opened again
            // during the submission would remain locked.
            submitting = false;
            std::string line;
            if (result.saved && MiniGameRemote::Ticketed(played)) {
                line = ScoreText(score) + " · " + Text("BEST_LABEL", "최고 기록") + " " + ScoreText(result.best) +
                       " · #" + std::to_string(result.rank) + "\n" +
                       Format(Text("EARNED", "+{0} 획득"), Format("{0:N0}", result.currency));
            } else if (result.saved) {
                // The derby pays by the day's rank, so its line gives the rank and the expected
                // reward instead of an amount earned.
                line = DailyRankText(result.dailyRank) + " · " +
                       Format(Text("DAILY_EXPECTED", "지금 순위면 내일 호박 {0}개"), result.dailyReward);
            } else {
                line = MiniGameService::Failure();
            }
            if (result.fake) line = Text("TEST", "시험 모드 · 실제 재화 지급 없음") + "\n" + line;
            if (openedAs == generation && node->ActiveInHierarchy() && result.saved && result.currency > 0) {
                MiniGameAudio::For(node).Play("pf_candy", 0.4f, false);
            }
            // The result of an earlier opening ends here and leaves the display as it is.
            if (openedAs != generation) return;
            lastResult = line;
            displayedScore = score;
            displayedDistance = distance;
            showResult = result.saved;
            displayedFake = result.fake;
            displayedCandy = result.currency;
            displayedDaily = result.dailyLeft;
            if (result.saved) ApplyBoardResult(result, previousRank, previousDailyRank);
            Refresh();
        }),
        distance, replay, ticks, std::move(ballDistances));
}

void UIMiniGameHub::StopGame() {
    // Ending keeps the game objects, so their results stay readable; ClearGame is the one that
    // removes them.
    BattleCamera(true);
    if (Arcade) Arcade->End();
    if (Flappy) Flappy->End();
    MiniGameGames::EndAll(gameHost->node);
}

void UIMiniGameHub::ClearGame() {
    StopGame();
    // The pointers are emptied before the nodes are destroyed, so no member refers to a destroyed
    // game.
    Arcade = {};
    Flappy = {};
    Derby = {};
    for (const Ref<Node>& child : gameHost->node->Children()) {
        child->SetActive(false);
        child->Destroy();
    }
    // The live rank belongs to one run; without this reset the next run would start from the last
    // rank and its flash.
    liveRankPanel = {};
    liveRankWasPlaying = false;
    displayedLiveRank = 0;
    rankFlashUntil = 0;
    gameHost->node->SetActive(false);
}

void UIMiniGameHub::BattleCamera(bool on) {
    const Ref<CameraControl> control = CameraControl::Instance;
    if (!control || !control->MainCamera) {
        // With no camera there is no mask to restore, so only the flag is cleared; a stale flag
        // would make OnOpenFrame blank the next camera.
        if (on) battleCameraOff = false;
        return;
    }
    // The flag makes repeated calls harmless. A second "off" would otherwise save the mask 0 as
    // the one to restore, and the battle would stay invisible.
    if (!on && !battleCameraOff) {
        battleCameraMask = control->MainCamera->cullingMask;
        control->MainCamera->cullingMask = 0;
        battleCameraOff = true;
    } else if (on && battleCameraOff) {
        battleCameraOff = false;
        control->MainCamera->cullingMask = battleCameraMask;
    }
}

// ---- Drawing ----

void UIMiniGameHub::Refresh() {
    // Without the title label there is nothing to draw on yet, so early calls end here.
    if (!title) return;
    const bool playing = Playing();
    const bool busy = IsBusy();
    title->SetText(Text("TITLE", "미니게임"));

    const char* const tabKeys[] = {"GAMES", "RANK", "REWARDS"};
    const char* const tabKorean[] = {"게임", "순위", "보상"};
    for (int k = 0; k < 3; ++k) {
        tabLabels[k]->SetText(Text(tabKeys[k], tabKorean[k]));
        tabs[k]->SetInteractable(!busy);
        tabs[k]->node->SetActive(!playing);
        // Three buttons stand for four tabs: the first covers tabs 0 and 1, the others tabs 2 and
        // 3, hence k + 1.
        const bool current = (k == 0 && tab <= 1) || (k > 0 && tab == k + 1);
        tabLabels[k]->SetColor(current ? kSelectedTab : Color::White);
    }
    RefreshGameCards(playing, busy);

    closeButton->SetText(Text("CLOSE", "닫기"));
    startButton->SetText(Text("START", "시작"));
    previousButton->SetText(Text("PREV", "이전"));
    nextButton->SetText(Text("NEXT", "다음"));
    startButton->node->SetActive(tab <= 1 && !busy);
    const bool startable = MiniGameRemote::Active(game) && HasTicket() && MiniGameGames::Built(game);
    // Interactable and grey follow the same conditions that StartSelected checks again, since the
    // event may change between two redraws.
    startButton->SetInteractable(startable);
    startButton->SetGreyed(!startable);
    previousButton->node->SetActive(tab == 2 && !playing);
    nextButton->node->SetActive(tab == 2 && !playing);
    pageLabel->node->SetActive(tab == 2 && !playing);
    pageLabel->SetText(std::to_string(page + 1) + " / " + std::to_string(RankPages));
    closeButton->node->SetActive(true);

    RefreshTickets(playing);
    if (!playing && !starting && !submitting) RefreshReFetch();
    RefreshDailyHeader(playing);

    const bool daily = Daily();
    // The lobby and the result card share the game tabs, and `showResult` decides which of the two
    // is seen.
    lobby->node->SetActive(tab <= 1 && !playing && !showResult);
    statistics->node->SetActive(!playing && !(daily && tab == 2));
    ranking->node->SetActive(tab == 2 && !playing);
    rewards->node->SetActive(tab == 3 && !playing);
    resultView->node->SetActive(tab <= 1 && showResult && !playing);
    body->node->SetActive(tab == 2 && !playing && !board);
    body->SetText(Text("BOARD_FAIL", "순위를 불러오지 못했습니다."));

    // With a result card open the footer is left to the test notice; otherwise it carries the last
    // message.
    footer->SetText(showResult && tab <= 1 ? (displayedFake ? Text("TEST", "시험 모드 · 실제 재화 지급 없음") : "")
                                           : lastResult);
    footer->node->SetActive(!playing);
    status->node->SetActive(!playing);
    const bool ticketedGames = MiniGameRemote::Ticketed(game) && tab <= 1;
    const HubGeometry& g = Geometry();
    footer->node->SetLocalPosition({0, ticketedGames ? g.footerTicketY : g.footerY, 0});
    footer->SetHeight(ticketedGames ? g.footerTicketHeight : g.footerHeight);

    // This must follow the footer's settings above, because the card hides the footer again for
    // ticketed games.
    if (resultView->node->ActiveSelf()) RefreshResultCard();
    gameHost->node->SetLocalPosition({0, playing ? g.hostPlayY : g.hostY, 0});
    // Upright the live rank stands above the play area, and the clip takes it in.
    const float above = g.liveRank.y + 47 / g.hostScale - 270;
    if (playing && above > 0) {
        // The centre moves up by half of the added height, so the lower edge stays at -270. With
        // `above` at 60 the region is 600 high around 30 and reaches from -270 to 330.
        gameHost->SetClipRegion({0, above / 2}, {880, 540 + above});
    } else {
        gameHost->SetClipRegion({0, 0}, {880, playing ? 540.0f : 340.0f});
    }
    RefreshLiveRank(playing);
    // The rest fills lobby widgets, which are hidden during a game.
    if (playing) return;

    // An event already past gives 0 and not a negative time.
    const std::int64_t left = std::max<std::int64_t>(0, MiniGameRemote::Current().end - MiniGameRemote::NowMs());
    const std::int64_t minutes = left / 60000;
    constexpr std::int64_t kMinutesADay = 24 * 60;
    // A schedule that runs for days counts them, as a long one would show thousands of hours.
    const std::string remain =
        minutes >= kMinutesADay
            ? Format(Text("REMAIN_D", "남은 시간 {0}일 {1}시간"), minutes / kMinutesADay, minutes % kMinutesADay / 60)
            : Format(Text("REMAIN", "남은 시간 {0}시간 {1}분"), minutes / 60, minutes % 60);
    std::string line = Name(game) + " · " + remain;
    if (!MiniGameRemote::Active(game)) line += " · " + Text("CLOSED", "기간 종료 또는 비활성");
    status->SetText(line);

    bestCaption->SetText(daily ? Text("DAILY_TODAY", "오늘 순위") : Text("BEST_LABEL", "최고 기록"));
    std::string rankCaptionText = Text("MY_RANK", "내 순위");
    if (daily) {
        rankCaptionText = Text("DAILY_MY_RANK", "오늘 내 순위 #{0}");
        // The text is a template with a place for the rank, which has a widget of its own here;
        // the four characters of "#{0}" are cut, and a translation without them stays whole.
        if (const auto at = rankCaptionText.find("#{0}"); at != std::string::npos) rankCaptionText.erase(at, 4);
    }
    rankCaption->SetText(rankCaptionText);
    const MiniGameService::Board* shown = VisibleBoard();
    bestValue->SetText(shown ? ScoreText(shown->best) : "—");
    // A rank of 0 means unranked and is shown as a dash, like a missing board.
    rankValue->SetText(shown && shown->rank > 0 ? "# " + std::to_string(shown->rank) : "—");
    RefreshTabContent();
}

void UIMiniGameHub::RefreshGameCards(bool playing, bool busy) {
    const std::vector<std::string> games = MiniGameRemote::VisibleGames();
    std::string key;
    for (const std::string& id : games) key += (key.empty() ? "" : "|") + id;
    // The joined ids, such as "flappy|homerun", tell whether the list or its order has changed;
    // icons, click handlers and places are set anew only then.
    if (key != visibleGamesKey) {
        visibleGamesKey = key;
        visibleGames = games;
        for (int j = 0; j < MaxCards && j < static_cast<int>(games.size()); ++j) {
            cardIcons[j]->SetSprite("mg_card_" + games[j]);
            gameSelectors[j]->onClick.Set(CLICK(SelectGame, games[j]));
        }
        PlaceCards(static_cast<int>(games.size()));
    }
    for (int j = 0; j < MaxCards; ++j) {
        // Cards beyond the number of visible games are switched off and skipped, so
        // `visibleGames[j]` is read within its bounds.
        const bool shown = !playing && j < static_cast<int>(visibleGames.size());
        gameSelectors[j]->node->SetActive(shown);
        if (!shown) continue;
        const bool selected = visibleGames[j] == game;
        gameSelectors[j]->SetInteractable(!busy);
        gameLabels[j]->SetText(Broken(Name(visibleGames[j])));
        gameLabels[j]->SetColor(selected ? kSelectedCard : kOtherCard);
        cardFrames[j]->SetColor(selected ? Color::White : Color(0.62f, 0.55f, 0.5f, 1));
    }
}

void UIMiniGameHub::RefreshTabContent() {
    if (tab <= 1) {
        const bool ticketed = MiniGameRemote::Ticketed(game);
        // A ticketed game keeps the foot of the card for its tickets.
        const HubGeometry& g = Geometry();
        const float y = ticketed ? g.manualTicketY : g.manualY;
        const float height = ticketed ? g.manualTicketHeight : g.manualHeight;
        manualCards[0]->node->SetLocalPosition({0, y, 0});
        manualCards[0]->SetHeight(height);
        manualText[0]->node->SetLocalPosition({g.manualTextX, y, 0});
        // The text box is 18 lower than its card, which leaves 9 at the top and bottom when both
        // are centred on the same y.
        manualText[0]->SetHeight(height - 18);
        manualImages[0]->node->SetLocalPosition({g.manualImageX, y, 0});
        manualImages[0]->SetSprite(game == "treechop" ? "mg_control_lr"
                                   : ticketed         ? "mg_control_tap"
                                                      : "mg_control_pad");
        // The last case takes whatever is not named above, so a new game would show the derby's
        // controls until it gets its own line.
        const char* key = game == "treechop"    ? "AR_MANUAL_TREECHOP"
                          : game == "giftstack" ? "AR_MANUAL_GIFTSTACK"
                          : game == "flappy"    ? "MANUAL_F_CONTROL"
                                                : "MANUAL_H_CONTROL";
        manualText[0]->SetText(MiniGameManual::Get(key));
    } else if (tab == 2) {
        RefreshRankRows();
    } else {
        RefreshRewards();
    }
}

void UIMiniGameHub::RefreshResultCard() {
    SetCurrencyIcon(candyIcon);
    resultScore->SetText(ScoreText(displayedScore));
    const MiniGameRemote::GameConfig config = MiniGameRemote::Game(game);
    // The detail line is chosen by overwriting: the daily cap is the default, flappy replaces it
    // with the distance, the derby with its forecast and the arcade games with rank or best score.
    std::string daily = Format(Text("DAILY", "오늘 남은 획득량 {0} / {1}"), displayedDaily, config.dailyCap);
    if (game == "flappy") daily = Format(Text("DISTANCE", "비행 거리 {0} m"), Format("{0:N0}", displayedDistance));
    // The derby pays by the day's rank, not by the run: its card tells the rank and what it would pay.
    const bool derby = game == "homerun";
    // Rank 0 stands for no board of today or no place on it.
    const std::int32_t derbyRank = board && board->today ? board->today->rank : 0;
    resultCandy->SetText(derby ? DailyRankText(derbyRank)
                               : Format(Text("EARNED", "+{0} 획득"), Format("{0:N0}", displayedCandy)));
    const HubGeometry& g = Geometry();
    // The derby's rank text and the amount earned share one label, so its width, font and place
    // are set on each redraw and do not linger from the other kind of game.
    resultCandy->SetWidth(derby ? g.derbyLabelWidth : g.candyLabelWidth);
    resultCandy->SetFontSize(derby ? g.derbyCandyFont : 32);
    resultCandy->node->SetLocalPosition({derby ? g.derbyLabelX : g.candyLabelX, g.resultCandyY, 0});
    candyIcon->node->SetLocalPosition({derby ? g.derbyIconX : g.candyIconX, g.resultCandyY, 0});
    if (derby) daily = DailyForecast(derbyRank);
    if (MiniGameArcade::Is(game)) {
        const std::int32_t todayRank = board && board->today ? board->today->rank : 0;
        daily = Daily()
                    ? DailyRankText(todayRank) + " · " + DailyForecast(todayRank)
                    : Format(Text("AR_BEST_RANK", "최고 기록 {0} · 내 순위 {1}"), board ? ScoreText(board->best) : "—",
                             board && board->rank > 0 ? "#" + std::to_string(board->rank) : "—");
    }
    if (MiniGameRemote::Ticketed(game)) {
        // The ticket line under the card tells the count already, with its refill: the card does not repeat it.
        footer->node->SetActive(false);
        // The footer that would carry the test notice has just been hidden, so the notice moves
        // onto the card, on a line of its own when there is text before it.
        if (displayedFake) daily += (daily.empty() ? "" : "\n") + Text("TEST", "시험 모드 · 실제 재화 지급 없음");
    }
    resultDaily->SetText(daily);
}

}  // namespace vorlane
