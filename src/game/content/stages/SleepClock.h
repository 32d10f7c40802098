#pragma once

#include <string>

#include "base/DateTime.h"
#include "platform/Device.h"

namespace vorlane {

/// The sleep screen's wording of times and weather.
class SleepClock {
public:
    static SystemLanguage Lang();
    /// The day and a 12-hour time, as the player's language writes them.
    static std::string Format(DateTime time);
    /// Hours, minutes and seconds. The hours go on past 23.
    static std::string Elapsed(TimeSpan span);
    /// Empty for an unknown kind.
    static std::string WeatherName(std::string_view kind);
};

}  // namespace vorlane
