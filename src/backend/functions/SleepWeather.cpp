#include <algorithm>

#include "backend/functions/Functions.h"

namespace vorlane::backend {

/// Reports the node "weather", {"kind", "city", "tempC", "at"}, which the operator keeps. Without "at", the time of
/// the observation, it never grows old.
Json SleepWeather(const Call& call) {
    constexpr int64_t kMinuteMs = 60'000;
    const Json weather = call.services.tree.Read(Path("weather"));
    if (!weather["kind"].IsText()) return Json::Object({{"ok", false}, {"reason", "unavailable"}});

    const int64_t now = call.caller.now;
    Json answer = Json::Object({{"ok", true},
                                {"kind", weather["kind"]},
                                {"city", weather["city"].AsText()},
                                {"ageMin", std::max<int64_t>(now - weather["at"].AsInt64(now), 0) / kMinuteMs}});
    if (weather["tempC"].IsNumber()) answer.Set("tempC", weather["tempC"].AsInt());
    return answer;
}

}  // namespace vorlane::backend
