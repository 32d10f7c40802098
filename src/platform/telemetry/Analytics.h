#pragma once

#include <string_view>
#include <vector>

#include "base/Enum.h"
#include "base/Json.h"

namespace vorlane {

/// The streams that the game reports to: general events, game design events, and app events.
VORLANE_ENUM(AnalyticsStream, Main, Design, AppEvents);

/// Records what players do in "logs/analytics.jsonl". Nothing leaves the device. Safe on any thread.
class Analytics {
public:
    /// @param parameters an object, whose values may be lists of items; null for none.
    static void LogEvent(std::string_view name, Json parameters = {}, AnalyticsStream stream = AnalyticsStream::Main);

    /// A fact about the player, such as a tier or a custom dimension. Recorded when it changes.
    static void SetUserProperty(std::string_view name, std::string_view value,
                                AnalyticsStream stream = AnalyticsStream::Main);
    /// The value set in this run, or "".
    static std::string UserProperty(std::string_view name, AnalyticsStream stream = AnalyticsStream::Main);

    /// The parameters of each recent event of that name, oldest first.
    static std::vector<Json> Recorded(std::string_view name);
};

}  // namespace vorlane
