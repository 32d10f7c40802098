#include "game/stats/tuning/RemoteNext.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "platform/Application.h"

namespace vorlane {

namespace {

constexpr std::string_view kMinVersionKey = "minVer";
constexpr std::string_view kSwitchKey = "on";

/// Each component counts by its leading digits; one without any makes the version unreadable.
std::optional<std::vector<int>> ParseVersion(std::string_view version) {
    std::vector<int> numbers;
    for (const std::string_view component : SplitViews(TrimView(version), '.')) {
        const std::optional<int> number = ParseInt(component.substr(0, component.find_first_not_of("0123456789")));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.empty()) return std::nullopt;
    return numbers;
}

/// Returns how many values the layer supplied.
int LayOver(Json& merged, const Json& layer) {
    int supplied = 0;
    for (const auto& [key, value] : layer.Members()) {
        if (key == kMinVersionKey || key == kSwitchKey) continue;
        merged.Set(key, value);
        ++supplied;
    }
    return supplied;
}

}  // namespace

std::map<std::string, std::string>& RemoteNext::LastApplied() {
    static std::map<std::string, std::string> applied;
    [[maybe_unused]] static const bool kept = RunState::Keep(applied);
    return applied;
}

bool RemoteNext::VersionAtLeast(std::string_view a, std::string_view b) {
    auto version = ParseVersion(a);
    auto required = ParseVersion(b);
    if (!version || !required) return false;

    const std::size_t length = std::max(version->size(), required->size());
    version->resize(length);
    required->resize(length);
    return *version >= *required;
}

const Json* RemoteNext::Peek(const Json& map, std::string_view layer, bool& on) {
    on = false;
    const Json& values = map[layer];
    if (!VersionAtLeast(Application::Version(), values[kMinVersionKey].ToText())) return nullptr;

    on = values[kSwitchKey].IsNull() || Tolerant::BoolOrInt(values[kSwitchKey]).value_or(false);
    return &values;
}

Json RemoteNext::Merge(const Json& map, const std::string& nodeName, std::string_view forceLayer) {
    Json merged = map;
    std::vector<std::string> applied;
    for (const std::string_view name : LAYERS) {
        bool on = false;
        const Json* layer = Peek(map, name, on);
        if (!layer || (!on && name != forceLayer)) continue;

        if (applied.empty()) {
            for (const std::string_view layerKey : LAYERS) merged.Erase(layerKey);
        }
        const int supplied = LayOver(merged, *layer);
        applied.push_back(
            Format("{0}({1}·{2}키{3})", name, (*layer)[kMinVersionKey].ToText(), supplied, on ? "" : "·미리보기"));
    }
    LastApplied()[nodeName] = Join(applied, "·");
    return merged;
}

}  // namespace vorlane
