#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backend/store/PostgresRanges.h"

namespace vorlane::backend::postgres {

/// The table holds each value in its packed form (PackBase64Run): a save's Base64 as the bytes that it carries, three
/// quarters of its room, of its TOAST chunks and of its log. Every value that the store sends, written or expected,
/// goes in that form, and every one that it reads comes back to its text before anything else sees it, so that the
/// database's own comparisons of values compare like with like. SQLite's store keeps values as they are.

/// The form of `text`: the text itself, or its form written into `room`.
std::string_view StoredForm(std::string_view text, std::string& room);
/// The text of a value as the table holds it, where that is not the text itself; none where it is. Throws
/// std::runtime_error where it is garbled.
std::optional<std::string> UnpackedText(std::string_view stored);
/// A value as the table holds it, as its text.
Value ValueOf(std::string_view stored);

}  // namespace vorlane::backend::postgres
