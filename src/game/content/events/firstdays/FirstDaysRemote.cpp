#include "game/content/events/FirstDaysRemote.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/Json.h"
#include "base/Strings.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

std::optional<double> Number(const Json& value) {
    if (value.IsNumber()) return value.AsDouble();
    if (!value.IsText()) return std::nullopt;
    const std::string text = Trim(value.AsText());
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return number;
}

bool Bool(const Json& node, const char* key, bool fallback) {
    const Json* value = node.Find(key);
    if (!value) return fallback;
    if (value->IsBool()) return value->AsBool();
    const std::string text = ToLower(Trim(value->ToText()));
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

float Num(const Json& node, const char* key, float fallback) {
    const Json* value = node.Find(key);
    if (!value) return fallback;
    const std::optional<double> number = Number(*value);
    return number ? static_cast<float>(*number) : fallback;
}

std::vector<double> ChestHoursOf(const Json& value) {
    std::vector<double> hours;
    std::string text = value.ToText();
    std::ranges::replace(text, ',', ' ');
    for (const std::string& part : Split(text, ' ', EmptyParts::Skip)) {
        if (const auto number = Number(Json(part)); number && *number > 0) hours.push_back(*number);
    }
    return hours;
}

}  // namespace

void FirstDaysRemote::Boot() {
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RETRY_SEC});
}

void FirstDaysRemote::OnChanged(const Json& value) {
    if (value.IsObject()) {
        PrologueAuto = Bool(value, "prologueAuto", PrologueAuto);
        RestMulDay1 = std::clamp(Num(value, "restMulDay1", RestMulDay1), 0.0F, 4.0F);
        Push2h = Bool(value, "push2h", Push2h);
        const float hour = Num(value, "pushDay2Hour", static_cast<float>(PushDay2Hour));
        PushDay2Hour = std::clamp(static_cast<int>(std::trunc(hour)), 0, 23);
        if (const Json* chest = value.Find("chestHours")) {
            std::vector<double> hours = ChestHoursOf(*chest);
            if (!hours.empty() && hours.size() <= 3) ChestHours = std::move(hours);
        }
    }
    Loaded = true;
}

}  // namespace vorlane
