#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"

namespace vorlane {

/// The player's own bonuses to resonance, on top of the balance document's base values. All are fractions.
class ResonanceStats {
public:
    using Sources = std::vector<float (*)()>;

    static constexpr double STAT_CACHE_SEC = 0.5;

    // Further bonuses that other features register.
    static constinit inline Sources RateSources;
    static constinit inline Sources AmpSources;
    static constinit inline Sources KeepSources;
    static inline const bool kKept = RunState::Keep(RateSources, AmpSources, KeepSources);

    static float UserRate();
    static float UserAmp();
    static float UserKeep();

    /// From the talent tree.
    static float GrowthRate();
    // From the party's buffs.
    static float StatRate();
    static float StatAmp();
    static float StatKeep();

    // The totals to show; neutral while resonance does not apply.
    static float Rate();
    static float Amp();

    static void Invalidate();

    /// The text that replaces a talent node's own while resonance applies.
    static std::optional<std::string> NodeEffText(std::string_view nodeId);
};

}  // namespace vorlane
