#include "backend/protocol/Values.h"

#include <cmath>
#include <cstring>

#include "backend/protocol/Refusal.h"

namespace vorlane::backend {
namespace {

constexpr char kServerKey[] = "$server";
constexpr char kServerTime[] = "time";
constexpr char kTimeKey[] = "$time";

/// With the deepest path and a message's envelope this stays within what Json::Parse reads back.
constexpr int kMaxValueDepth = 24;
constexpr size_t kMaxValueParts = 20'000;

void CheckPart(const Json& part, int depth, size_t& partsSeen) {
    if (depth > kMaxValueDepth) throw Refusal::Invalid("the value is nested too deeply");
    if (++partsSeen > kMaxValueParts) throw Refusal::Invalid("the value has too many parts");
    if (!std::isfinite(part.AsDouble())) throw Refusal::Invalid("a number is out of range");

    for (const Json& item : part.Items()) CheckPart(item, depth + 1, partsSeen);
    for (const auto& [key, member] : part.Members()) CheckPart(member, depth + 1, partsSeen);
}

/// The magnitudes just past what a whole number may have: 2^64 above zero, 2^63 + 1 below it.
constexpr std::string_view kFirstTooLarge = "18446744073709551616";
constexpr std::string_view kFirstTooSmall = "9223372036854775809";

bool IsDigitByte(char c) {
    return c >= '0' && c <= '9';
}

bool AtLeast(std::string_view digits, std::string_view bound) {
    return digits.size() != bound.size() ? digits.size() > bound.size() : digits >= bound;
}

/// Where the string that opens at `open` ends, in JSON that has already been read whole: at the first quote after it
/// that follows an even run of backslashes, since each backslash there begins an escape of two characters. A save's
/// 50 KB string is found by memchr rather than a byte at a time.
size_t PastString(std::string_view text, size_t open) {
    for (size_t from = open + 1;;) {
        const void* found = std::memchr(text.data() + from, '"', text.size() - from);
        if (!found) return text.size();
        const auto quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        size_t backslashes = 0;
        while (quote - backslashes > open + 1 && text[quote - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote + 1;
        from = quote + 1;
    }
}

/// JSON that has already been read whole: its whole numbers out of range would become reals, which the store keeps
/// apart from whole numbers, so they are refused instead.
void CheckWholeNumbers(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            at = PastString(text, at);
            continue;
        }
        if (c != '-' && !IsDigitByte(c)) {
            ++at;
            continue;
        }
        const bool negative = c == '-';
        const size_t first = negative ? at + 1 : at;
        size_t end = first;
        while (end < text.size() && IsDigitByte(text[end])) ++end;
        const bool real = end < text.size() && (text[end] == '.' || text[end] == 'e' || text[end] == 'E');
        if (!real && AtLeast(text.substr(first, end - first), negative ? kFirstTooSmall : kFirstTooLarge)) {
            throw Refusal::Invalid(
                "a whole number is out of range: whole numbers lie from -2^63 to 2^64 - 1; "
                "write a larger one as a real, with a decimal point");
        }
        at = end;
        while (at < text.size() && (IsDigitByte(text[at]) || text[at] == '.' || text[at] == 'e' || text[at] == 'E' ||
                                    text[at] == '+' || text[at] == '-')) {
            ++at;
        }
    }
}

}  // namespace

Json ServerTimeMark() {
    return Json::Object({{kServerKey, kServerTime}});
}

Json MakeTime(int64_t unixMs) {
    return Json::Object({{kTimeKey, unixMs}});
}

std::optional<int64_t> ReadTime(const Json& value) {
    if (value.Size() != 1 || !value[kTimeKey].IsInteger()) return std::nullopt;
    return value[kTimeKey].AsInt64();
}

void CheckValue(const Json& value) {
    size_t partsSeen = 0;
    CheckPart(value, 0, partsSeen);
}

void FillServerTime(Json& value, const Json& now) {
    if (value.Size() == 1 && value[kServerKey].AsText() == kServerTime) {
        value = now;
        return;
    }
    for (Json& item : value.Items()) FillServerTime(item, now);
    for (const JsonMember& member : value.Members()) FillServerTime(*value.Find(member.key), now);
}

Json ParseOrRefuse(std::string_view text) {
    std::optional<Json> parsed = Json::Parse(text);
    if (!parsed) throw Refusal::Invalid("malformed JSON");
    CheckWholeNumbers(text);
    return std::move(*parsed);
}

}  // namespace vorlane::backend
