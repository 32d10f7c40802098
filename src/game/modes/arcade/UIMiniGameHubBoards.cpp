// The hub's panels: tickets and their tear, the RANK tab with today's and the event's boards, the live rank beside a
// running game, the REWARDS tab, the merge of a saved result, and the hub's texts.

#include <algorithm>
#include <cmath>

#include "arcade/MiniGameArcade.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/arcade/MiniGameManual.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/UIMiniGameHubGeometry.h"
#include "game/modes/arcade/flappy/FlappyGame.h"
#include "game/modes/arcade/games/MiniGameArcadeGame.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

using Board = MiniGameService::Board;
using Entry = MiniGameService::Entry;

// Length of the glow behind the live rank after the player moves up. RefreshLiveRank uses it both
// to set the end time and to scale the fade, so the two stay in step.
constexpr float kFlashSeconds = 0.65f;
constexpr Color kLiveBack{0.045f, 0.04f, 0.08f, 0.88f};
constexpr Color kLiveFlash{0.75f, 0.48f, 0.12f, 0.95f};
constexpr Color kLiveMine{1, 0.86f, 0.42f, 1};
constexpr Color kGrey{0.6f, 0.62f, 0.7f, 1};

// Seconds on the unscaled clock, used for the tear, the flash and the local fetch time. The
// board's reset and settlement moments are in milliseconds and are compared with
// MiniGameRemote::NowMs() instead; the two clocks must not be mixed.
float Now() {
    return static_cast<float>(Time::Unscaled());
}

// A nick shares its label with a single row, so line breaks inside it would push text into the
// neighbouring rows. A "\r\n" pair becomes two spaces, and an empty nick becomes a dash so that
// the row still reads as taken.
std::string OneLine(const std::string& nick) {
    if (nick.empty()) return "—";
    std::string line = nick;
    std::ranges::replace(line, '\n', ' ');
    std::ranges::replace(line, '\r', ' ');
    return line;
}

std::string Grouped(std::int64_t value) {
    return Format("{0:N0}", value);
}

}  // namespace

// ---- Texts ----

std::string UIMiniGameHub::Text(std::string_view key, std::string_view korean) {
    // These keys are looked up in MiniGameManual, and the Korean text passed by the caller is
    // ignored for them. A new key with one of these prefixes therefore needs an entry there; the
    // fallback argument takes effect only on the last path.
    if (key.starts_with("AR_") || key.starts_with("DAILY_") || key.starts_with("TICKET_") || key == "COUNT_FORMAT" ||
        key == "PUMPKIN_RATE" || key == "EARNED" || key == "DISTANCE") {
        return MiniGameManual::Get(key);
    }
    if (key == "HR_LINE") return {};
    if (key == "HOMERUN_DESC") return MiniGameManual::Get("MANUAL_H_CONTROL");
    return UiText::Get("UI_MG_" + std::string(key), korean, korean);
}

std::string UIMiniGameHub::Name(std::string_view game) {
    if (game == "treechop") return Text("AR_NAME_TREECHOP", "트리 베기");
    if (game == "giftstack") return Text("AR_NAME_GIFTSTACK", "선물 쌓기");
    if (game == "flappy") return Text("FLAPPY", "펫 플래피");
    // An id that matches none of the tests above also ends here, so a new game needs its own line
    // or it is shown under the derby's name.
    return Text("HOMERUN", "호박 홈런더비");
}

// The unit follows the selected game, not the board the score came from, so scores have to belong
// to the game in `game`. Any id without a test of its own is written in metres.
std::string UIMiniGameHub::ScoreText(std::int64_t score) const {
    if (game == "treechop") return Format(Text("AR_SCORE_TREECHOP", "{0}회"), Grouped(score));
    if (game == "giftstack") return Format(Text("AR_SCORE_GIFTSTACK", "{0}층"), Grouped(score));
    if (game == "flappy") return Format(Text("COUNT_FORMAT", "{0}개"), Grouped(score));
    return Grouped(score) + " m";
}

std::string UIMiniGameHub::DailyRankText(std::int32_t rank) const {
    if (rank < 1) return "—";
    return Format(Text("DAILY_MY_RANK", "오늘 내 순위 #{0}"), rank);
}

std::string UIMiniGameHub::DailyForecast(std::int32_t rank) const {
    // The board's own reward list wins over the config once a board is held. Before that, a game
    // that is not an arcade one falls back to the derby's table, whatever its id. The list is
    // copied, so the pointer handed to DailyReward stays valid for the call.
    const std::vector<MiniGameRemote::RankReward> tiers =
        board ? board->dailyRewards : MiniGameRemote::Game(MiniGameArcade::Is(game) ? game : "homerun").dailyRank;
    const std::int32_t reward = MiniGameRemote::DailyReward(rank, &tiers);
    if (MiniGameArcade::Is(game)) return Format(Text("AR_DAILY_EXPECTED", "지금 순위면 내일 {0}개"), reward);
    return Format(Text("DAILY_EXPECTED", "지금 순위면 내일 호박 {0}개"), reward);
}

std::string UIMiniGameHub::DailyTableText() const {
    const std::vector<MiniGameRemote::RankReward> tiers =
        board ? board->dailyRewards : MiniGameRemote::Game(game).dailyRank;
    std::string text;
    for (const MiniGameRemote::RankReward& tier : tiers) {
        // RefreshRewards searches for exactly this separator to turn the line into a column.
        // Changing it here means changing the search text and the byte count there too.
        if (!text.empty()) text += "  ·  ";
        // An upper bound of 0 means the tier is open-ended, so it is tested before the single rank
        // and the range. Tiers 1 to 1 paying 30, 2 to 3 paying 20 and 4 to 0 paying 5 give "#1
        // 30", "#2–3  20" and the participation text with 4, followed by 5.
        if (tier.to == 0) {
            text += Format(Text("DAILY_PARTICIPATION", "참여({0}~)"), tier.from);
        } else if (tier.to == tier.from) {
            text += "#" + std::to_string(tier.from);
        } else {
            text += "#" + std::to_string(tier.from) + "–" + std::to_string(tier.to);
        }
        text += "  " + std::to_string(tier.count);
    }
    return text;
}

std::string UIMiniGameHub::RemainingTicketsText() const {
    // A negative ticketsLeft stands for a count not known yet, which is different from 0, no
    // tickets left. The unknown count is drawn as a dash, and the daily allowance then comes from
    // the config rather than the board.
    if (!board || board->ticketsLeft < 0) {
        return Format(Text("TICKET_LEFT", "남은 입장권 {0}/{1}"), "—", MiniGameRemote::Game(game).dailyPlays);
    }
    return Format(Text("TICKET_LEFT", "남은 입장권 {0}/{1}"), board->ticketsLeft, board->dailyPlays);
}

std::string UIMiniGameHub::RankRewardsText() const {
    const bool derby = game == "homerun";
    // The derby pays by the daily rank, so its tiers come from the board or the daily table; the
    // other games list the tiers of the event's final rank, straight from the config.
    const std::vector<MiniGameRemote::RankReward> tiers =
        derby ? (board ? board->dailyRewards : MiniGameRemote::Game(game).dailyRank) : MiniGameRemote::Game(game).rank;
    std::string text;
    for (const MiniGameRemote::RankReward& tier : tiers) {
        if (!text.empty()) text += "\n";
        // A tier without an upper bound reads as the participation tier, as the daily table writes it.
        const std::string ranks = tier.to == 0 ? Format(Text("DAILY_PARTICIPATION", "참여({0}~)"), tier.from)
                                               : std::to_string(tier.from) + "–" + std::to_string(tier.to);
        text += ranks + "    +" + std::to_string(tier.count);
    }
    return std::string(Trim(text));
}

// ---- Rules ----

bool UIMiniGameHub::Daily() const {
    return MiniGameRemote::HasDaily(game);
}

// A game without tickets passes at once. For the others an absent board counts as no ticket, and
// so does a board whose reset time has passed: its count belongs to the previous period, and a
// fresh board has to arrive before a run may start.
bool UIMiniGameHub::HasTicket() const {
    if (!MiniGameRemote::Ticketed(game)) return true;
    return board && board->ticketsLeft >= 1 && MiniGameRemote::NowMs() < board->nextResetAt;
}

// Today's board is the default for a daily game on each tab; the event's board replaces it only on
// the RANK tab with the overall view chosen. The pointer is borrowed from `board`, may be null,
// and must not be kept across a fetch or a merge that swaps the boards.
MiniGameService::Board* UIMiniGameHub::VisibleBoard() const {
    if (Daily() && board && board->today) return tab == 2 && overallRanking ? board.get() : board->today.get();
    return board.get();
}

// ---- Tickets ----

void UIMiniGameHub::RefreshTickets(bool playing) {
    const bool shown = MiniGameRemote::Ticketed(game) && tab <= 1 && !playing;
    ticketPanel->node->SetActive(shown);
    if (!shown) return;
    const bool unset = !board || board->ticketsLeft < 0;
    RefreshTicketTextures();
    ticketIcon->SetSprite(!unset && board->ticketsLeft == 0 ? emptyTicketTexture : ticketTexture);
    // While the ticket tears, the two halves stand in for the whole icon, so a refresh in the
    // middle of the tear must not bring it back.
    ticketIcon->node->SetActive(!ticketTearing);
    ticketLabel->SetText(RemainingTicketsText());
    // Rounds up to whole seconds, so the countdown reaches zero only when the reset is really due:
    // 1 ms left shows 00:00:01. With 3725000 ms left, 3725 seconds become 01:02:05. A reset
    // already past is held at 0 instead of going negative.
    const std::int64_t seconds =
        unset ? 0 : std::max<std::int64_t>(0, (board->nextResetAt - MiniGameRemote::NowMs() + 999) / 1000);
    const std::string countdown = Format("{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (unset) {
        ticketReset->SetText(Text("TICKET_LOADING", "입장권 확인 중…"));
    } else {
        std::string line = Format(Text("TICKET_REFILL", "충전까지 {0}"), countdown);
        // The note about the refill appears only while time remains; at zero the plain countdown
        // is shown until a new board arrives.
        if (board->ticketsLeft == 0 && seconds >= 1) line = Text("TICKET_EMPTY", "내일 0시에 충전") + " · " + line;
        ticketReset->SetText(line);
    }
}

// The pet's flight has a ticket of its own; the Christmas games share theirs.
void UIMiniGameHub::RefreshTicketTextures() {
    // Refreshes come often, so the sprites are set only when the game has changed since the last
    // call. The halves and the empty ticket are named from the whole ticket's texture, so each
    // texture set needs the "_empty", "_left" and "_right" variants.
    if (ticketGame == game) return;
    ticketGame = game;
    ticketTexture = game == "flappy" ? "mg_ticket" : "mg_xmas_ticket";
    emptyTicketTexture = ticketTexture + "_empty";
    ticketTearLeft->SetSprite(ticketTexture + "_left");
    ticketTearRight->SetSprite(ticketTexture + "_right");
}

void UIMiniGameHub::SetCurrencyIcon(const Ref<Sprite>& sprite) {
    if (!sprite) return;
    const std::string name = "Matarial_" + std::to_string(MiniGameRemote::Current().currencyKey) + "_i";
    if (sprite->SpriteName() != name) sprite->SetSprite(name);
}

// Both flags are raised before the refresh: `starting` makes IsBusy() true from this moment, and
// `ticketTearing` makes RefreshTickets hide the whole icon. The first frame is posed at t = 0, so
// the halves do not appear with the scale and opacity left from the end of an earlier tear.
void UIMiniGameHub::StartTicketTear() {
    starting = true;
    ticketTearing = true;
    ticketTearStarted = Now();
    RefreshTickets(false);
    ticketTearLeft->node->SetActive(true);
    ticketTearRight->node->SetActive(true);
    AnimateTicketTear(0);
    Refresh();
}

// Poses both halves for a progress t from 0 to 1. At 0 they lie side by side at x -210 and -178,
// full size and opaque; at 1 they have drifted to -224 and -164, tilted 18 degrees in opposite
// directions, shrunk to 0.2 and faded out.
void UIMiniGameHub::AnimateTicketTear(float t) {
    const float scale = 1 - 0.8f * t;
    ticketTearLeft->node->SetLocalScale(scale);
    ticketTearRight->node->SetLocalScale(scale);
    ticketTearLeft->node->SetLocalPosition({-210 - 14 * t, 9 * t, 0});
    ticketTearRight->node->SetLocalPosition({-178 + 14 * t, -9 * t, 0});
    ticketTearLeft->node->SetLocalEulerAngles({0, 0, 18 * t});
    ticketTearRight->node->SetLocalEulerAngles({0, 0, -18 * t});
    ticketTearLeft->SetOpacity(1 - t);
    ticketTearRight->SetOpacity(1 - t);
}

// Puts the icon back but leaves `starting` as it is, so the end of the tear does not by itself end
// the busy state.
void UIMiniGameHub::ResetTicketTear() {
    ticketTearing = false;
    ticketTearLeft->node->SetActive(false);
    ticketTearRight->node->SetActive(false);
    ticketIcon->node->SetActive(true);
}

void UIMiniGameHub::RefreshReFetch() {
    if (!board) return;
    const std::int64_t now = MiniGameRemote::NowMs();
    // A time of 0 or less is taken as no reset known. Nothing is sent from here: the fetch is only
    // marked as due, with its earliest time set to now.
    if (MiniGameRemote::Ticketed(game) && board->nextResetAt > 0 && now >= board->nextResetAt &&
        board->nextResetAt != requestedTicketReset) {
        requestedTicketReset = board->nextResetAt;
        nextTicketFetch = Now();
        fetchDue = true;
    }
    if (Daily() && board->nextSettlementAt > 0 && now >= board->nextSettlementAt &&
        board->nextSettlementAt != requestedTicketReset) {
        requestedTicketReset = board->nextSettlementAt;
        nextTicketFetch = Now();
        fetchDue = true;
        // An empty board rather than null, because VisibleBoard falls back to the event's board
        // when `today` is null and would then show event ranks under today's heading.
        board->today = std::make_shared<Board>();
    }
}

// ---- The RANK tab ----

void UIMiniGameHub::RefreshDailyHeader(bool playing) {
    const bool shown = Daily() && tab == 2 && !playing;
    dailyHeader->node->SetActive(shown);
    if (!shown) return;
    dailyTodayLabel->SetText(Text("DAILY_TODAY", "오늘 순위"));
    dailyOverallLabel->SetText(Text("DAILY_OVERALL", "이벤트 전체"));
    dailyTodayLabel->SetColor(overallRanking ? kGrey : Color::White);
    dailyOverallLabel->SetColor(overallRanking ? Color::White : kGrey);
    SetCurrencyIcon(dailyPumpkin);
    const Board* shownBoard = VisibleBoard();
    // The overall view reads the rank from the event's board, where 0 or less becomes a dash.
    // Today's view goes through DailyRankText, which does the same for a rank below 1.
    std::string mine = overallRanking ? Text("MY_RANK", "내 순위") + " #" +
                                            (board && board->rank > 0 ? std::to_string(board->rank) : "—")
                                      : DailyRankText(shownBoard ? shownBoard->rank : 0);
    mine += " · " + (shownBoard ? ScoreText(shownBoard->best) : std::string("—"));
    dailyMine->SetText(mine);
    if (board) {
        // Rounds up to whole minutes: 61000 ms plus 59999, divided by 60000, gives 2 and is shown
        // as 00:02. Once the settlement has passed the value stays at 00:00.
        const std::int64_t minutes =
            std::max<std::int64_t>(0, (board->nextSettlementAt - MiniGameRemote::NowMs() + 59999) / 60000);
        dailyTimer->SetText(Format(Text("DAILY_TIMER", "매일 0시 정산 · 남은 시간 {0}"),
                                   Format("{0:00}:{1:00}", minutes / 60, minutes % 60)));
    } else {
        dailyTimer->SetText("—");
    }
    dailyTable->SetText(DailyTableText());
}

void UIMiniGameHub::RefreshRankRows() {
    const bool daily = Daily();
    // The footer is written only when yesterday's result is there; otherwise the text it already
    // holds is left alone.
    if (board && daily && board->yesterday) {
        const char* key = game == "homerun" ? "DAILY_YESTERDAY" : "AR_DAILY_YESTERDAY";
        footer->SetText(Format(Text(key, "어제 #{0} · 지급 {1}개"), board->yesterday->rank, board->yesterdayCount));
    }
    // Daily games use their own row places because the header takes room above them. The rows are
    // moved only when this key changes, since refreshes repeat; after a change of geometry
    // `rankRowsGame` must be made to differ for them to be placed again.
    const std::string layoutKey = game + (daily ? "True" : "False");
    if (layoutKey != rankRowsGame) {
        rankRowsGame = layoutKey;
        const HubGeometry& g = Geometry();
        const float height = daily ? g.dailyRowHeight : g.rowHeight;
        for (int j = 0; j < RankRows; ++j) {
            const float y = daily ? g.dailyRowTop - g.dailyRowStep * static_cast<float>(j)
                                  : g.rowTop - g.rowStep * static_cast<float>(j);
            rankRowNodes[j]->node->SetLocalPosition({0, y, 0});
            for (const Ref<Node>& child : rankRowNodes[j]->node->Children()) {
                if (const Ref<UiElement> element = child->Get<UiElement>()) element->SetHeight(height);
            }
        }
    }
    const Board* shown = VisibleBoard();
    for (int j = 0; j < RankRows; ++j) {
        // Index into the whole list: row 3 of page 2 is entry 23. Rows past the end of the list,
        // or with no board at all, are hidden rather than left with the previous page's names.
        const std::size_t at = static_cast<std::size_t>(j + RankRows * page);
        const bool has = shown && at < shown->top.size();
        rankRowNodes[j]->node->SetActive(has);
        if (!has) continue;
        const Entry& entry = shown->top[at];
        rankNumbers[j]->SetText(std::to_string(entry.rank));
        rankNames[j]->SetText(OneLine(entry.nick));
        rankScores[j]->SetText(ScoreText(entry.score));
        // The player's own row is found by rank, not by name, so equal nicks do not confuse it.
        // The test for at least 1 keeps an unranked player from matching an entry with rank 0.
        rankHighlights[j]->node->SetActive(shown->rank >= 1 && shown->rank == entry.rank);
        const char* medal = entry.rank == 1   ? "mg_medal_gold"
                            : entry.rank == 2 ? "mg_medal_silver"
                            : entry.rank == 3 ? "mg_medal_bronze"
                                              : nullptr;
        rankMedals[j]->node->SetActive(medal != nullptr);
        if (medal) rankMedals[j]->SetSprite(medal);
    }
}

// ---- The live rank ----

void UIMiniGameHub::RefreshLiveRank(bool playing) {
    // Leaving the game forgets the last rank and the flash, so the first rank of the next run has
    // nothing to be compared with and does not flash.
    if (!playing) {
        if (liveRankPanel) liveRankPanel->node->SetActive(false);
        liveRankWasPlaying = false;
        displayedLiveRank = 0;
        rankFlashUntil = 0;
        return;
    }
    const Board* source = board.get();
    if (Daily() && board && board->today) {
        // Once the settlement time has passed, today's standings belong to the day before. Until
        // new ones arrive there is no source, and the panel invites a first record instead of
        // ranking against old scores.
        source = MiniGameRemote::NowMs() < board->nextSettlementAt ? board->today.get() : nullptr;
    }
    if (!liveRankPanel) BuildLiveRank();
    liveRankPanel->node->SetActive(true);
    std::int64_t live = 0;
    // The arcade game and the derby count only while they run; the flight is the fallback and is
    // read whenever it exists.
    if (Arcade && Arcade->Running()) {
        live = Arcade->Score();
    } else if (Derby && Derby->Running()) {
        live = Derby->Score();
    } else if (Flappy) {
        live = Flappy->Score();
    }
    const std::string me = Text("LIVE_ME", "나");

    std::int32_t rank = 0;
    bool unranked = true;
    std::array<std::string, 3> rows;
    const auto firstRecord = [&] { rows = {Text("FIRST_RECORD", "첫 기록에 도전!"), "", me + "  " + ScoreText(live)}; };
    if (!source) {
        firstRecord();
    } else {
        rank = source->rank;
        unranked = rank == 0;
        if (source->top.empty()) {
            firstRecord();
        } else {
            // An unranked player starts one place below the lowest listed rank: with ranks 1 to 3
            // on the board, that is 4.
            if (rank == 0) {
                for (const Entry& entry : source->top) rank = std::max(rank, entry.rank);
                ++rank;
            }
            // Takes the best listed rank whose score the running game has already beaten, leaving
            // out the player's own saved entry. With scores 50, 40 and 30 and a live 35, the start
            // at 4 becomes 3. A tie does not overtake, and a live score below the saved best
            // leaves the saved rank standing.
            for (const Entry& entry : source->top) {
                if (entry.rank >= 1 && entry.rank != source->rank && entry.score < live && entry.rank < rank) {
                    rank = entry.rank;
                    unranked = false;
                }
            }
            for (int row = 0; row < 2; ++row) {
                // The two places directly above the player: rank 5 asks for 3 and 4. At rank 1
                // both values fall below 1 and become dashes, while a real place absent from the
                // held list gets its own text, as the board holds only part of the ranking.
                const std::int32_t wanted = rank - 2 + row;
                const auto found = std::ranges::find_if(source->top, [&](const Entry& entry) {
                    return entry.rank == wanted && entry.rank != source->rank;
                });
                rows[row] = found != source->top.end() ? "#" + std::to_string(found->rank) + "  " +
                                                             OneLine(found->nick) + "  " + ScoreText(found->score)
                            : wanted < 1 ? std::string("—")
                                         : Text("RANK_UNCACHED", "앞 순위 기록 없음");
            }
            rows[2] = "#" + std::to_string(rank) + "  " + me + "  " + ScoreText(live);
            // A player who has beaten nobody yet sees the invitation, but `rank` keeps its
            // starting value, so overtaking the lowest entry counts as a climb and flashes.
            if (unranked) firstRecord();
        }
    }
    // Only a climb flashes, which means a smaller number: 4 to 3 does, 3 to 4 does not.
    if (liveRankWasPlaying && displayedLiveRank > 0 && rank > 0 && rank < displayedLiveRank) {
        rankFlashUntil = Now() + kFlashSeconds;
    }
    displayedLiveRank = rank;
    liveRankWasPlaying = true;
    for (int row = 0; row < 3; ++row) {
        liveRankRows[row]->SetText(rows[row]);
        liveRankRows[row]->SetColor(row == 2 ? kLiveMine : Color::White);
    }
    // Runs from 1 at the climb down to 0 when the flash ends; halfway through, the background is
    // an even mix of the two colours.
    const float k = std::clamp((rankFlashUntil - Now()) / kFlashSeconds, 0.0f, 1.0f);
    liveRankBackground->SetColor(Color::Lerp(kLiveBack, kLiveFlash, k));
}

// ---- The REWARDS tab ----

void UIMiniGameHub::RefreshRewards() {
    // The config is held by value for the whole method, because `next` below points into its goal
    // list.
    const MiniGameRemote::GameConfig config = MiniGameRemote::Game(game);
    rewardHeading->SetText(Text("RANK_REWARD", "순위 보상 · 호박 사탕"));
    goalHeading->SetText(Text("GOALS", "전체 참여 목표 · 종료 후 우편 지급"));
    rewardRanks->SetText(RankRewardsText());

    const std::int64_t total = board ? board->total : 0;
    std::string goals;
    const MiniGameRemote::Goal* next = nullptr;
    for (const MiniGameRemote::Goal& goal : config.goals) {
        if (!goals.empty()) goals += "\n";
        goals += (total < goal.total ? "○  " : "●  ") + Grouped(goal.total) + "    +" + std::to_string(goal.count);
        // Takes the first unreached goal in list order, so the goals need to be listed from small
        // to large. With goals of 100 and 500 and a total of 150, the bar aims at 500 and is 0.3
        // full.
        if (!next && goal.total > total) next = &goal;
    }
    // When every goal is reached the last one stays as the target, so the bar remains full instead
    // of vanishing.
    if (!next && !config.goals.empty()) next = &config.goals.back();
    rewardGoals->SetText(goals);
    const float fraction = next && next->total > 0
                               ? std::clamp(static_cast<float>(total) / static_cast<float>(next->total), 0.0f, 1.0f)
                               : 0.0f;
    const HubGeometry& g = Geometry();
    progress->SetWidth(std::max(1.0f, g.progressWidth * fraction));
    // Shifts the centred bar so that its left end stays put as it grows. On a track 400 wide, a
    // fraction of 0.25 gives a width of 100 at x -150, covering -200 to -100.
    progress->node->SetLocalPosition({(fraction - 1) * g.progressWidth / 2, g.progressY, 0});
    progress->node->SetActive(next && next->total > 0 && total > 0);
    goalValue->SetText(next ? Grouped(total) + " / " + Grouped(next->total) : "");

    rewardDaily->SetText(Format(Text("DAILY", "오늘 남은 획득량 {0} / {1}"),
                                board ? std::to_string(board->dailyLeft) : std::string("—"), config.dailyCap));
    rewardRate->SetText(game == "flappy"
                            ? Text("PUMPKIN_RATE", "먹은 호박 1개 = 사탕 1개 · 전부 획득")
                            : Format(Text("RATE", "기록 {0}당 사탕 1개 · 판당 최대 {1}개"), config.per, config.max));
    // The texts above are the general case; each branch from here overwrites what its kind of game
    // words differently, so it has to come after them.
    if (game == "homerun") {
        rewardHeading->SetText(Text("DAILY_REWARDS", "매일 순위 보상 · 호박"));
        rewardDaily->SetText(Text("DAILY_RULE", "매일 0시 오늘 순위대로 호박 지급"));
        rewardRate->SetText(Text("DAILY_POSITIVE", "오늘 1판 이상 · 0점 초과 기록 참여자"));
        std::string table = DailyTableText();
        for (std::size_t at = table.find("  ·  "); at != std::string::npos; at = table.find("  ·  ")) {
            // The separator is 6 bytes in UTF-8, two spaces on either side of a middle dot that
            // takes two bytes. The count is in bytes, so a different separator needs a different
            // number.
            table.replace(at, 6, "\n");
        }
        rewardRanks->SetText(table);
    } else if (MiniGameArcade::Is(game)) {
        RefreshArcadeRewards(config);
    } else {
        rewardDaily->SetText(RemainingTicketsText());
    }
}

void UIMiniGameHub::RefreshArcadeRewards(const MiniGameRemote::GameConfig& config) {
    rewardHeading->SetText(config.rankKey == 2 ? Text("AR_RANK_REWARD_DIA", "최종 순위 보상 · 다이아 · 종료 후 우편")
                                               : Text("AR_RANK_REWARD", "최종 순위 보상 · 종료 후 우편"));
    if (config.rank.empty()) rewardRanks->SetText("—");
    // A game without participation goals blanks the whole goal block, including the bar that
    // RefreshRewards may just have switched on.
    if (config.goals.empty()) {
        goalHeading->SetText("");
        rewardGoals->SetText("");
        goalValue->SetText("");
        progress->node->SetActive(false);
    }
    rewardDaily->SetText(RemainingTicketsText());
    std::string rate =
        config.max < MiniGameEvent::Unlimited
            ? Format(Text("AR_RATE", "기록 {0}마다 이벤트 재화 1개 · 판당 최대 {1}개"), config.per, config.max)
            : Format(Text("AR_RATE_UNLIMITED", "기록 {0}마다 이벤트 재화 1개 · 판당 제한 없음"), config.per);
    if (!config.dailyRank.empty()) {
        rate += "\n" + Text("AR_DAILY_REWARDS", "매일 순위 보상 · 0시 우편") + "  " + DailyTableText();
    }
    rewardRate->SetText(rate);
}

// ---- Merging a saved result ----

void UIMiniGameHub::ApplyBoardResult(const MiniGameService::Result& result, std::int32_t previousRank,
                                     std::int32_t previousDailyRank) {
    // A local result is not merged by hand; the board is asked for again.
    if (result.fake) {
        // The local board is the service's: fetch it through the checks of every other answer.
        fetchDue = true;
        Fetch();
        return;
    }
    if (!board) board = std::make_shared<Board>();
    ApplyRankResult(board.get(), result.best, result.rank, previousRank);
    board->total = result.total;
    board->dailyLeft = result.dailyLeft;
    if (MiniGameRemote::HasDaily(game)) {
        // A result from another day starts a new board for today. The previous daily rank is
        // dropped with the old one, since it would otherwise point at a stranger's entry or deny
        // the player a new place in the list.
        if (!board->today || board->dailyDate != result.dailyDate) {
            board->today = std::make_shared<Board>();
            previousDailyRank = 0;
        }
        ApplyRankResult(board->today.get(), result.dailyBest, result.dailyRank, previousDailyRank);
        board->dailyDate = result.dailyDate;
        board->nextSettlementAt = result.nextSettlementAt;
    }
}

// Moves the player within a held list without fetching it: take out the old entry, shift the ranks
// between, insert the new one. A previous rank of 0 means the player was not listed before.
void UIMiniGameHub::ApplyRankResult(Board* target, std::int64_t best, std::int32_t rank, std::int32_t previousRank) {
    if (!target) return;
    std::string name = Text("LIVE_ME", "나");
    // The length the list may have afterwards. A newcomer adds one place up to 100, so 10 entries
    // may become 11, while a full list of 100 stays at 100 and loses its last. A higher rank
    // already present raises the limit, so no entry is cut merely because the list has gaps.
    std::int32_t limit =
        std::min<std::int32_t>(100, static_cast<std::int32_t>(target->top.size()) + (previousRank == 0 ? 1 : 0));
    for (const Entry& entry : target->top) {
        limit = std::max(limit, entry.rank);
        if (entry.rank == previousRank) name = entry.nick;
    }
    if (previousRank >= 1) {
        std::erase_if(target->top, [&](const Entry& entry) { return entry.rank == previousRank; });
    }
    for (Entry& entry : target->top) {
        // The order matters: first close the gap the player left, then open one at the new rank.
        // Moving from 3 to 1, the entry at 4 goes to 3 and back to 4, while those at 1 and 2 go to
        // 2 and 3.
        if (previousRank > 0 && entry.rank > previousRank) --entry.rank;
        if (rank >= 1 && entry.rank >= rank) ++entry.rank;
    }
    // A rank beyond the held list is not inserted, as the places between are unknown. On an empty
    // board a newcomer at rank 5 exceeds the limit of 1, so the list stays empty while best and
    // rank are still stored below.
    if (rank >= 1 && rank <= limit) target->top.push_back({rank, name, best});
    std::ranges::stable_sort(target->top, {}, &Entry::rank);
    std::erase_if(target->top, [&](const Entry& entry) { return entry.rank > limit; });
    target->best = best;
    target->rank = rank;
}

}  // namespace vorlane
