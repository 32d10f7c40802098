// Dates from text.

#include <algorithm>

#include "base/Clock.h"
#include "base/DateTime.h"
#include "base/MonthNames.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Turns written dates into a DateTime in two steps: a Scanner walks over the text and fills a
// WrittenTime, then ToDateTime builds the value through TryCreate. Parse and ParseUtc share Scan
// and differ in how they treat the zone, while ParseExact and ParseHttpDate drive the Scanner
// themselves. A failed read does not stop the walk, so the numbers mean nothing until Succeeded
// has been asked at the end.
constexpr int kMaxOffsetHours = 14;

/// Reads text from left to right. A failed read marks the whole scan as failed.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest(TrimView(text)) {}

    bool AtDigit() const { return !rest.empty() && rest.front() >= '0' && rest.front() <= '9'; }
    std::size_t DigitsAhead() const { return std::min(rest.find_first_not_of("0123456789"), rest.size()); }
    // Leftover text is a failure too: "2025-03-09x" holds a whole date and is still refused.
    bool Succeeded() const { return !failed && rest.empty(); }
    void Require(bool condition) { failed |= !condition; }

    bool Accept(std::string_view word) {
        if (!rest.starts_with(word)) return false;
        rest.remove_prefix(word.size());
        return true;
    }

    bool AcceptOneOf(std::string_view characters) {
        return !rest.empty() && Contains(characters, rest.substr(0, 1)) && Accept(rest.substr(0, 1));
    }

    void SkipSpaces() {
        while (Accept(" ")) {
        }
    }

    // Stops at maxDigits even if more digits follow, which is how "20250309" splits into 4, 2 and
    // 2. Too few digits fail the scan, but the value read so far is still returned.
    int Number(std::size_t minDigits, std::size_t maxDigits) {
        int value = 0;
        std::size_t count = 0;
        for (; count < maxDigits && AtDigit(); ++count) {
            value = value * 10 + (rest.front() - '0');
            rest.remove_prefix(1);
        }
        Require(count >= minDigits);
        return value;
    }

private:
    std::string_view rest;
    bool failed = false;
};

/// A date as it was written, not yet checked.
struct WrittenTime {
    // Fields that a ParseExact pattern leaves out keep these defaults, so "HH:mm" gives a time on
    // 1 January of year 1.
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fractionTicks = 0;
    bool markedUtc = false;
    std::optional<TimeSpan> offset;

    std::optional<DateTime> ToDateTime(DateTimeKind kind) const {
        const std::optional<DateTime> time = DateTime::TryCreate(year, month, day, hour, minute, second, kind);
        return time ? std::optional(time->AddTicks(fractionTicks)) : std::nullopt;
    }

    int* FieldOf(char letter) {
        switch (letter) {
            case 'y': return &year;
            case 'M': return &month;
            case 'd': return &day;
            case 'H': return &hour;
            case 'm': return &minute;
            case 's': return &second;
            default: return nullptr;
        }
    }
};

// Four digits in front mean year, month, day; otherwise the order is month, day, year, so
// "3/9/2025" is 9 March. Both branches assign a whole new WrittenTime, which resets the time and
// zone, so this has to run before ScanTimeOfDay and ScanZone.
void ScanDate(Scanner& in, WrittenTime& time) {
    constexpr std::string_view kSeparators = "-/.";
    const bool yearFirst = in.DigitsAhead() == 4;
    const int first = in.Number(1, 4);
    in.Require(in.AcceptOneOf(kSeparators));
    const int second = in.Number(1, 2);
    in.Require(in.AcceptOneOf(kSeparators));

    if (yearFirst) {
        time = {.year = first, .month = second, .day = in.Number(1, 2)};
    } else {
        time = {.year = in.Number(4, 4), .month = first, .day = second};
    }
}

void ScanTimeOfDay(Scanner& in, WrittenTime& time) {
    time.hour = in.Number(1, 2);
    in.Require(in.Accept(":"));
    time.minute = in.Number(1, 2);
    if (!in.Accept(":")) return;
    time.second = in.Number(1, 2);
    if (!in.Accept(".")) return;

    in.Require(in.AtDigit());
    // ".25" adds 2 * 1,000,000 and 5 * 100,000 ticks. After seven digits `unit` is 0, so further
    // digits are consumed but add nothing: the fraction is cut, not rounded.
    for (std::int64_t unit = TimeSpan::kTicksPerSecond / 10; in.AtDigit(); unit /= 10) {
        time.fractionTicks += in.Number(1, 1) * unit;
    }
}

void ScanZone(Scanner& in, WrittenTime& time) {
    time.markedUtc = in.AcceptOneOf("Zz") || in.Accept("GMT");
    const bool behind = in.Accept("-");
    if (!behind && !in.Accept("+")) return;

    const int hours = in.Number(1, 2);
    // The colon is optional: "+09:00" and "+0900" both give 9 and 0, and "+9" leaves the minutes
    // at 0.
    const int minutes = in.Accept(":") || in.AtDigit() ? in.Number(2, 2) : 0;
    in.Require(hours <= kMaxOffsetHours && minutes < 60);
    time.offset = behind ? -TimeSpan(hours, minutes, 0) : TimeSpan(hours, minutes, 0);
}

std::optional<WrittenTime> Scan(std::string_view text) {
    Scanner in(text);
    WrittenTime time;
    ScanDate(in, time);
    const bool timeFollows = in.AcceptOneOf("Tt");
    in.SkipSpaces();
    // A "T" demands a time, so "2025-03-09T" fails. Without it a digit must follow, which leaves
    // the "Z" of "2025-03-09 Z" to ScanZone.
    if (timeFollows || in.AtDigit()) ScanTimeOfDay(in, time);
    in.SkipSpaces();
    ScanZone(in, time);
    return in.Succeeded() ? std::optional(time) : std::nullopt;
}

// The search itself consumes the matching name. With no match nothing is consumed and the result
// is one more than the number of names, which is no month.
int ScanShortMonthName(Scanner& in) {
    const auto found =
        std::ranges::find_if(kMonthNames, [&](std::string_view name) { return in.Accept(name.substr(0, 3)); });
    return static_cast<int>(found - kMonthNames.begin()) + 1;
}

}  // namespace

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    const std::optional<WrittenTime> written = Scan(text);
    if (!written) return std::nullopt;
    if (!written->offset)
        return written->ToDateTime(written->markedUtc ? DateTimeKind::Utc : DateTimeKind::Unspecified);

    const std::optional<DateTime> time = written->ToDateTime(DateTimeKind::Local);
    if (!time) return std::nullopt;
    // The zone's shift is applied in one step, so that a time at either end of the range is not cut on the way.
    const DateTime utc = (*time - *written->offset).WithKind(DateTimeKind::Utc);
    // For 14:05 at +09:00 on a machine at +01:00, `utc` is 05:05 and the shift is 1 - 9 = -8
    // hours, giving 06:05 local. The machine's offset is asked for that instant because it can
    // change over the year.
    return *time + (Clock::UtcOffsetAt(utc) - *written->offset);
}

std::optional<DateTime> DateTime::ParseUtc(std::string_view text, TimeSpan assumedOffset) {
    const std::optional<WrittenTime> written = Scan(text);
    const std::optional<DateTime> time = written ? written->ToDateTime(DateTimeKind::Utc) : std::nullopt;
    if (!time) return std::nullopt;
    // Written time is UTC plus its offset, so 14:05 at +09:00 becomes 05:05. A written offset wins
    // over "Z", and `assumedOffset` counts when neither is there.
    return *time - written->offset.value_or(written->markedUtc ? TimeSpan() : assumedOffset);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    constexpr std::size_t kMaxDigits = 4;
    Scanner in(text);
    WrittenTime time;
    while (!pattern.empty()) {
        const std::size_t count = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
        // The run's length is the fewest digits taken, and a single letter allows two: "M" reads 3
        // or 12, "MM" wants exactly two. Fixed widths let "yyyyMMdd" do without separators.
        if (int* field = time.FieldOf(pattern.front())) {
            *field = in.Number(count, std::clamp<std::size_t>(count, 2, kMaxDigits));
        } else if (pattern.front() != '\'') {
            in.Require(in.Accept(pattern.substr(0, count)));
        }
        pattern.remove_prefix(count);
    }
    return in.Succeeded() ? time.ToDateTime(DateTimeKind::Unspecified) : std::nullopt;
}

// Without a comma, find gives npos and adding 1 wraps it to 0, so the whole text is scanned and
// the weekday may be left out.
std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
    // The weekday adds nothing to the date.
    Scanner in(text.substr(text.find(',') + 1));
    WrittenTime time;
    time.day = in.Number(1, 2);
    in.SkipSpaces();
    time.month = ScanShortMonthName(in);
    in.SkipSpaces();
    time.year = in.Number(4, 4);
    in.SkipSpaces();
    ScanTimeOfDay(in, time);
    in.Require(in.Accept(" GMT"));
    return in.Succeeded() ? time.ToDateTime(DateTimeKind::Utc) : std::nullopt;
}

}  // namespace vorlane
