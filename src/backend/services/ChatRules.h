#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/services/AccessRules.h"

namespace vorlane::backend {

/// How many lines a chat node keeps, the most that a view shows; older ones are removed as new ones come.
inline constexpr size_t kChatLinesKept = 50;
/// The least time between two lines of one user in one channel.
inline constexpr int64_t kChatGapMs = 1000;

/// A new key for a line pushed at `now`, as the server makes it: "k", the time in steps of a thousandth of a
/// millisecond as 14 hexadecimal digits, and random ones. Keys sort by their time, and one made in the millisecond of
/// `last`, the newest key of its node, sorts after it.
std::string NewPushKey(int64_t now, std::string_view last = {});
/// The millisecond that a push key names, or none for a key of another form.
std::optional<int64_t> PushKeyTime(std::string_view key);

/// A new line of the global chat: the caller's own, under the name his character has, stamped with the server's
/// time, within the limits, from no guest, naming no guild but his own. It carries no rank: the server writes that.
bool AcceptsGlobalLine(const Change& change);
/// A new line of a guild's chat, from a member of that guild, as his own and stamped with the server's time.
bool AcceptsGuildLine(const Change& change);
/// A guild's chat, `chat/guild/<gid>`, is read by the guild's members alone.
bool MayReadGuildChat(const Services& services, const Path& node, const Caller& caller);
/// A text that a line may carry: none of the C0 and C1 controls, line breaks among them, nor the marks and
/// overrides that turn the direction of what follows.
bool IsPlainLineText(std::string_view text);

}  // namespace vorlane::backend
