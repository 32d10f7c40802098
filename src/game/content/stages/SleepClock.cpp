/*
 * Turns moments, durations and weather kinds into text for the player. Wording is looked up by
 * key, each with a Korean and an English text at hand, and the date and clock patterns are such
 * texts too, so a language can put their parts in its own order. Format builds the date and the
 * clock apart, then joins them with a third pattern. Nothing is kept between calls.
 */
#include "game/content/stages/SleepClock.h"

#include <array>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

/// The words of the clock in the texts table, with the English and Korean that stand in before it is read.
struct ClockWord {
    // The tables below fill these fields by position. All three have the same type, so swapping
    // two of them still compiles and shows the wrong language.
    const char* key;
    const char* korean;
    const char* english;
};

// Looks the word up at each call and keeps no copy here. Patterns with placeholders come through
// here too, and the caller fills them.
std::string Word(const ClockWord& word) {
    return UiText::Get(word.key, word.korean, word.english);
}

// The position is the weekday's number, with Sunday at 0, so the rows must keep this order.
constexpr std::array<ClockWord, 7> kWeekdays = {{{"UI_Sleep_Day0", "일", "Sun"},
                                                 {"UI_Sleep_Day1", "월", "Mon"},
                                                 {"UI_Sleep_Day2", "화", "Tue"},
                                                 {"UI_Sleep_Day3", "수", "Wed"},
                                                 {"UI_Sleep_Day4", "목", "Thu"},
                                                 {"UI_Sleep_Day5", "금", "Fri"},
                                                 {"UI_Sleep_Day6", "토", "Sat"}}};
// January stands at position 0 while months count from 1, hence the minus 1 where this is read.
constexpr std::array<ClockWord, 12> kMonths = {{{"UI_Sleep_Month1", "1월", "Jan"},
                                                {"UI_Sleep_Month2", "2월", "Feb"},
                                                {"UI_Sleep_Month3", "3월", "Mar"},
                                                {"UI_Sleep_Month4", "4월", "Apr"},
                                                {"UI_Sleep_Month5", "5월", "May"},
                                                {"UI_Sleep_Month6", "6월", "Jun"},
                                                {"UI_Sleep_Month7", "7월", "Jul"},
                                                {"UI_Sleep_Month8", "8월", "Aug"},
                                                {"UI_Sleep_Month9", "9월", "Sep"},
                                                {"UI_Sleep_Month10", "10월", "Oct"},
                                                {"UI_Sleep_Month11", "11월", "Nov"},
                                                {"UI_Sleep_Month12", "12월", "Dec"}}};
// The position is the hour divided by 12: hours 0 to 11 give 0, hours 12 to 23 give 1.
constexpr std::array<ClockWord, 2> kHalves = {{{"UI_Sleep_AM", "오전", "AM"}, {"UI_Sleep_PM", "오후", "PM"}}};
/// Clear, cloudy, rain, snow and storm.
constexpr std::array<ClockWord, 5> kWeather = {{{"UI_Sleep_Clear", "맑음", "Clear"},
                                                {"UI_Sleep_Cloudy", "흐림", "Cloudy"},
                                                {"UI_Sleep_Rain", "비", "Rain"},
                                                {"UI_Sleep_Snow", "눈", "Snow"},
                                                {"UI_Sleep_Storm", "뇌우", "Storm"}}};

/// Takes the weekday, the month's name and the day.
constexpr ClockWord kDate = {"UI_Sleep_Date", "{1} {2}일 ({0})", "{0}, {1} {2}"};
/// Takes the day and the time.
constexpr ClockWord kDateTime = {"UI_Sleep_DateTime", "{0} {1}", "{0}  {1}"};
/// "12" where the language counts the day's hours in two halves, "24" where it counts them in one.
constexpr ClockWord kHours = {"UI_Sleep_Hours", "12", "12"};
/// Takes the time and the half of the day.
constexpr ClockWord kClock12 = {"UI_Sleep_Clock12", "{1} {0}", "{0} {1}"};
/// Takes the time.
constexpr ClockWord kClock24 = {"UI_Sleep_Clock24", "{0}", "{0}"};

}  // namespace

SystemLanguage SleepClock::Lang() {
    return Utility::Language();
}

std::string SleepClock::Format(DateTime time) {
    constexpr int kHalfDay = 12;
    // Name, month and day are passed in a fixed order; the pattern picks them by number. Sunday 5
    // March reads "Sun, Mar 5" in the English pattern and "3월 5일 (일)" in the Korean.
    const std::string date = vorlane::Format(Word(kDate), Word(kWeekdays.at(ToInt(time.DayOfWeek()))),
                                             Word(kMonths.at(time.Month() - 1)), time.Day());
    std::string clock;
    // The texts table itself chooses the clock. Only the exact text "24" gives the 24-hour form;
    // whatever else stands there gives the 12-hour one.
    if (Word(kHours) == "24") {
        clock = vorlane::Format(Word(kClock24),
                                vorlane::Format("{0:00}:{1:00}:{2:00}", time.Hour(), time.Minute(), time.Second()));
    } else {
        // Hours 0 and 12 both leave 0 here and are written as 12 below. So 00:05:09 reads
        // "12:05:09 AM" in English, 12:05:09 reads "12:05:09 PM", and 13:05:09 reads "1:05:09 PM".
        const int hour = time.Hour() % kHalfDay;
        clock = vorlane::Format(
            Word(kClock12),
            vorlane::Format("{0}:{1:00}:{2:00}", hour == 0 ? kHalfDay : hour, time.Minute(), time.Second()),
            Word(kHalves.at(time.Hour() / kHalfDay)));
    }
    return vorlane::Format(Word(kDateTime), date, clock);
}

std::string SleepClock::Elapsed(TimeSpan span) {
    // A negative span, as after the device's clock was set back, counts as zero.
    span = std::max(span, TimeSpan());
    // The hours are the whole span's, not the part left over after days: one day, 2 hours, 3
    // minutes and 4 seconds gives "26:03:04".
    return vorlane::Format("{0:00}:{1:00}:{2:00}", TruncToInt(span.TotalHours()), span.Minutes(), span.Seconds());
}

std::string SleepClock::WeatherName(std::string_view kind) {
    // The numbers are positions in kWeather, so the two must change together. Clear day and clear
    // night share one word.
    constexpr std::array<std::pair<std::string_view, int>, 6> kKinds = {
        {{"clear_day", 0}, {"clear_night", 0}, {"cloudy", 1}, {"rain", 2}, {"snow", 3}, {"storm", 4}}};
    for (const auto& [name, position] : kKinds) {
        if (name == kind) return Word(kWeather.at(position));
    }
    return {};
}

}  // namespace vorlane
