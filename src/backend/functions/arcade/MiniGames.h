#pragma once

#include <cstdint>
#include <string>

#include "arcade/MiniGameEvent.h"
#include "backend/protocol/Path.h"
#include "backend/services/Services.h"

/// What the mini-game functions share. The server issues every run with its seed and spends its ticket, judges the
/// score it is sent (re-running an arcade replay, bounding the others), keeps the boards by event and by day, and pays
/// the daily ranks at 00:00 UTC+9 and the final ranks and goals after the event, by mail.
namespace vorlane::backend::minigames {

/// Scores of one event and game, or of one day of it: documents keyed by character.
Path EventBoard(const std::string& eventId, const std::string& game);
Path DayBoard(const std::string& eventId, const std::string& game, const std::string& day);

/// The place of a score on a board: one more than the scores above it.
std::int64_t RankOf(const Services& services, const Path& board, std::int64_t score);

MiniGameEvent::Config ReadConfig(const Services& services);

/// Settles the days that have turned and, once the event is over, its final ranks and goals; each once.
void Settle(Services& services, std::int64_t now);

/// A run may still be submitted this long after the event's end, for a game that was playing when it closed.
inline constexpr std::int64_t kLateSubmitMs = 300'000;

}  // namespace vorlane::backend::minigames
