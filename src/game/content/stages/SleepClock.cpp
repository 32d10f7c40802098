#include "game/content/stages/SleepClock.h"

#include <array>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

struct ClockWords {
    /// Takes the month, day, weekday, half of the day, time and month's name.
    const char* format;
    std::array<const char*, 7> weekdays;
    std::array<const char*, 2> halves;
    /// Clear, cloudy, rain, snow and storm.
    std::array<const char*, 5> weather;
};

constexpr ClockWords kSimplified = {"{0}月{1}日 {2} {3} {4}",
                                    {"周日", "周一", "周二", "周三", "周四", "周五", "周六"},
                                    {"上午", "下午"},
                                    {"晴", "多云", "雨", "雪", "雷雨"}};
constexpr ClockWords kTraditional = {"{0}月{1}日 {2} {3} {4}",
                                     {"週日", "週一", "週二", "週三", "週四", "週五", "週六"},
                                     {"上午", "下午"},
                                     {"晴", "多雲", "雨", "雪", "雷雨"}};
constexpr ClockWords kJapanese = {"{0}月{1}日({2}) {3} {4}",
                                  {"日", "月", "火", "水", "木", "金", "土"},
                                  {"午前", "午後"},
                                  {"晴れ", "くもり", "雨", "雪", "雷雨"}};
constexpr ClockWords kKorean = {"{0}월 {1}일 ({2}) {3} {4}",
                                {"일", "월", "화", "수", "목", "금", "토"},
                                {"오전", "오후"},
                                {"맑음", "흐림", "비", "눈", "뇌우"}};
constexpr ClockWords kEnglish = {"{2}, {5} {1}  {4} {3}",
                                 {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
                                 {"AM", "PM"},
                                 {"Clear", "Cloudy", "Rain", "Snow", "Storm"}};

const ClockWords& CurrentWords() {
    switch (SleepClock::Lang()) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return kSimplified;
        case SystemLanguage::ChineseTraditional: return kTraditional;
        case SystemLanguage::Japanese: return kJapanese;
        case SystemLanguage::Korean: return kKorean;
        default: return kEnglish;
    }
}

}  // namespace

SystemLanguage SleepClock::Lang() {
    return Utility::Language();
}

std::string SleepClock::Format(DateTime time) {
    constexpr int kHalfDay = 12;
    const ClockWords& words = CurrentWords();
    const int hour = time.Hour() % kHalfDay;
    const std::string clock =
        vorlane::Format("{0}:{1:00}:{2:00}", hour == 0 ? kHalfDay : hour, time.Minute(), time.Second());
    return vorlane::Format(words.format, time.Month(), time.Day(), words.weekdays.at(ToInt(time.DayOfWeek())),
                           words.halves.at(time.Hour() / kHalfDay), clock, time.ToString("MMM"));
}

std::string SleepClock::Elapsed(TimeSpan span) {
    span = std::max(span, TimeSpan());
    return vorlane::Format("{0:00}:{1:00}:{2:00}", TruncToInt(span.TotalHours()), span.Minutes(), span.Seconds());
}

std::string SleepClock::WeatherName(std::string_view kind) {
    constexpr std::array<std::pair<std::string_view, int>, 6> kKinds = {
        {{"clear_day", 0}, {"clear_night", 0}, {"cloudy", 1}, {"rain", 2}, {"snow", 3}, {"storm", 4}}};
    for (const auto& [name, position] : kKinds) {
        if (name == kind) return CurrentWords().weather.at(position);
    }
    return {};
}

}  // namespace vorlane
