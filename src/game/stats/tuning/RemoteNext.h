#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "arcade/CombatTuning.h"
#include "base/Json.h"

namespace vorlane {

/// Override layers inside a remote document, with which the operators ship values for a coming version.
///
/// A layer is a map of replacement values with a "minVer" that the build must have reached, and an optional "on".
class RemoteNext {
public:
    /// The layers' keys. A later one wins.
    static constexpr auto LAYERS = TuningLayers::LAYERS;

    /// By node name, the layers that its last Merge applied. For diagnostics only.
    static std::map<std::string, std::string>& LastApplied();

    /// Compares dotted versions by number. False when either cannot be read.
    static bool VersionAtLeast(std::string_view a, std::string_view b);

    /// The layer, if `map` has it and this build has reached its version; else null.
    /// @param on receives whether that layer is switched on.
    static const Json* Peek(const Json& map, std::string_view layer, bool& on);

    /// `map` with the applicable layers laid over it, key by key; unchanged when none applies.
    /// @param forceLayer a layer to apply even though it is switched off, for a preview.
    static Json Merge(const Json& map, const std::string& nodeName, std::string_view forceLayer = {});
};

}  // namespace vorlane
