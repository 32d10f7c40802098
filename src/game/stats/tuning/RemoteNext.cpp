/*
 * Resolves layered remote settings for the running app version by passing that version to
 * TuningLayers. Merge also writes down which layers took part, and LastApplied keeps that text per
 * node for the rest of the program to read.
 */
#include "game/stats/tuning/RemoteNext.h"

#include <vector>

#include "arcade/CombatTuning.h"
#include "base/Format.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "platform/Application.h"

namespace vorlane {

std::map<std::string, std::string>& RemoteNext::LastApplied() {
    static std::map<std::string, std::string> applied;
    [[maybe_unused]] static const bool kept = RunState::Keep(applied);
    return applied;
}

bool RemoteNext::VersionAtLeast(std::string_view a, std::string_view b) {
    return TuningLayers::VersionAtLeast(a, b);
}

const Json* RemoteNext::Peek(const Json& map, std::string_view layer, bool& on) {
    return TuningLayers::Peek(map, layer, Application::Version(), on);
}

Json RemoteNext::Merge(const Json& map, const std::string& nodeName, std::string_view forceLayer) {
    std::vector<TuningLayers::Applied> applied;
    Json merged = TuningLayers::Merge(map, Application::Version(), forceLayer, &applied);
    std::vector<std::string> described;
    for (const TuningLayers::Applied& layer : applied) {
        described.push_back(
            Format("{0}({1}·{2}키{3})", layer.layer, layer.minVersion, layer.supplied, layer.on ? "" : "·미리보기"));
    }
    // Each merge replaces the node's earlier entry. A layer named next with minimum version 1.2
    // and 3 keys reads "next(1.2·3키)", with "·미리보기" before the bracket closes if the layer is not
    // on.
    LastApplied()[nodeName] = Join(described, "·");
    return merged;
}

}  // namespace vorlane
