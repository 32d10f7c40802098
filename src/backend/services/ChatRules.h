#pragma once

#include "backend/services/AccessRules.h"

namespace vorlane::backend {

/// How many lines a chat node keeps, the most that a view shows; older ones are removed as new ones come.
inline constexpr size_t kChatLinesKept = 50;
/// The least time between two lines of one user in one channel.
inline constexpr int64_t kChatGapMs = 1000;

/// A new line of the global chat: the caller's own, under the name his character has, stamped with the server's
/// time, within the limits, from no guest, naming no guild but his own. It carries no rank: the server writes that.
bool AcceptsGlobalLine(const Change& change);
/// A new line of a guild's chat, from a member of that guild, as his own and stamped with the server's time.
bool AcceptsGuildLine(const Change& change);

}  // namespace vorlane::backend
