// Dates and spans to text, by pattern.

#include <algorithm>
#include <cstdlib>

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/MonthNames.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Writes a DateTime or a TimeSpan by walking over a pattern. Expand is the shared walker: it
// copies literals and hands runs of one letter to AppendDateField or AppendSpanField, which append
// the value, or answer false so that the run is copied as it stands. For dates, ExpandShorthand
// first swaps a one-letter shorthand for its full pattern; spans skip that step.
constexpr std::size_t kFractionDigits = 7;
constexpr std::size_t kShortNameLength = 3;

// The sign is dropped, so a minus has to come from elsewhere, as in OffsetText and the empty
// pattern of TimeSpan::ToString.
std::string Digits(std::int64_t value, std::size_t count) {
    return PadLeft(std::to_string(std::abs(value)), count, '0');
}

/// `f` gives that many digits of the second's fraction, `F` the same without zeros at the end.
void AppendFraction(std::string& out, std::int64_t ticks, char letter, std::size_t count) {
    // Padding to seven digits before the cut keeps leading zeros: 500,000 ticks are "0500000", so
    // "ff" gives "05". The cut does not round.
    std::string digits = Digits(ticks % TimeSpan::kTicksPerSecond, kFractionDigits).substr(0, count);
    if (letter == 'F') digits.erase(digits.find_last_not_of('0') + 1);
    // With `F` a whole second leaves no digits, so the point goes too: "ss.FFF" gives "05", not
    // "05.".
    if (digits.empty() && out.ends_with('.')) out.pop_back();
    out += digits;
}

/// Copies a pattern's literals and hands each run of one letter to `field(out, letter, count)`,
/// which tells whether it knows the letter.
template <class Field>
std::string Expand(std::string_view pattern, Field field) {
    std::string out;
    while (!pattern.empty()) {
        const char first = pattern.front();
        // A "%" is passed over by itself, which lets "%s" mean the seconds where "s" alone is a
        // shorthand.
        std::size_t used = 1;
        if (first == '\\') {
            out += pattern.substr(1, 1);
            used = 2;
        } else if (first == '\'' || first == '"') {
            // With no closing quote, find gives npos and the rest of the pattern becomes the
            // literal.
            const std::string_view quoted = pattern.substr(1, pattern.find(first, 1) - 1);
            out += quoted;
            used = quoted.size() + 2;
        } else if (first != '%') {
            used = std::min(pattern.find_first_not_of(first), pattern.size());
            if (!field(out, first, used)) out.append(used, first);
        }
        // An unclosed quote or a backslash at the end makes `used` larger than what is left.
        pattern.remove_prefix(std::min(used, pattern.size()));
    }
    return out;
}

// For March, counts 1 to 4 give "3", "03", "Mar" and "March".
std::string NameOrNumber(std::string_view name, int number, std::size_t count) {
    if (count < kShortNameLength) return Digits(number, count);
    return std::string(count == kShortNameLength ? name.substr(0, kShortNameLength) : name);
}

// The sign is taken from the whole span, since at -00:30 the hours are 0 and carry none. Counts 1,
// 2 and 3 give "+9", "+09" and "+09:00".
std::string OffsetText(DateTime time, std::size_t count) {
    const TimeSpan offset = time.Kind() == DateTimeKind::Utc ? TimeSpan() : Clock::UtcOffsetAt(time.ToUniversalTime());
    const std::string hours =
        (offset < TimeSpan() ? "-" : "+") + Digits(offset.Hours(), std::min<std::size_t>(count, 2));
    return count < 3 ? hours : hours + ":" + Digits(offset.Minutes(), 2);
}

// The suffix keeps the kind readable: Parse turns "Z" into UTC, an offset into local and no suffix
// into no kind.
std::string ZoneSuffix(DateTime time) {
    if (time.Kind() == DateTimeKind::Local) return OffsetText(time, 3);
    return time.Kind() == DateTimeKind::Utc ? "Z" : "";
}

bool AppendDateField(std::string& out, DateTime time, char letter, std::size_t count) {
    switch (letter) {
        case 'y': out += Digits(count <= 2 ? time.Year() % 100 : time.Year(), count); break;
        case 'M': out += NameOrNumber(kMonthNames.at(time.Month() - 1), time.Month(), count); break;
        case 'd': out += NameOrNumber(EnumName(time.DayOfWeek()), time.Day(), count); break;
        case 'H': out += Digits(time.Hour(), count); break;
        // Midnight is (0 + 11) % 12 + 1 = 12, noon stays 12, and 13 becomes 1.
        case 'h': out += Digits((time.Hour() + 11) % 12 + 1, count); break;
        case 'm': out += Digits(time.Minute(), count); break;
        case 's': out += Digits(time.Second(), count); break;
        case 'f':
        case 'F': AppendFraction(out, time.Ticks(), letter, count); break;
        case 't': out += std::string_view(time.Hour() < 12 ? "AM" : "PM").substr(0, count); break;
        case 'z': out += OffsetText(time, count); break;
        case 'K': out += ZoneSuffix(time); break;
        default: return false;
    }
    return true;
}

bool AppendSpanField(std::string& out, TimeSpan span, char letter, std::size_t count) {
    switch (letter) {
        case 'd': out += Digits(span.Days(), count); break;
        case 'h': out += Digits(span.Hours(), count); break;
        case 'm': out += Digits(span.Minutes(), count); break;
        case 's': out += Digits(span.Seconds(), count); break;
        case 'f':
        case 'F': AppendFraction(out, span.Ticks(), letter, count); break;
        default: return false;
    }
    return true;
}

std::string_view ExpandShorthand(std::string_view pattern) {
    if (pattern.empty() || pattern == "G") return "MM/dd/yyyy HH:mm:ss";
    if (pattern == "o" || pattern == "O") return "yyyy-MM-ddTHH:mm:ss.fffffffK";
    // GMT is quoted because its M would be read as the month. Like the Z of "u" it is fixed text
    // and shifts nothing, so the time has to be UTC already for it to hold.
    if (pattern == "r" || pattern == "R") return "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
    if (pattern == "s") return "yyyy-MM-ddTHH:mm:ss";
    if (pattern == "u") return "yyyy-MM-dd HH:mm:ssZ";
    return pattern;
}

}  // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    return Expand(ExpandShorthand(pattern), [this](std::string& out, char letter, std::size_t count) {
        return AppendDateField(out, *this, letter, count);
    });
}

std::string DateTime::ToIso() const {
    return ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFFK");
}

std::string TimeSpan::ToString(std::string_view pattern) const {
    if (pattern.empty()) {
        // Builds a pattern and calls again with it; as that is not empty, the second call goes on
        // to Expand, which copies the minus as a literal. Minus 90 minutes gives "-hh:mm:ss" and
        // then "-01:30:00".
        std::string plain = ticks < 0 ? "-" : "";
        plain += Days() != 0 ? "d.hh:mm:ss" : "hh:mm:ss";
        plain += ticks % kTicksPerSecond != 0 ? ".fffffff" : "";
        return ToString(plain);
    }
    return Expand(pattern, [this](std::string& out, char letter, std::size_t count) {
        return AppendSpanField(out, *this, letter, count);
    });
}

}  // namespace vorlane
