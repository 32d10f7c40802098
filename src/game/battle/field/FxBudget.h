#pragma once

#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class ParticleSystem;
class TrailRenderer;

/// Caps how many of the actors' effects play at once, and thins them out on weak devices.
class FxBudget {
public:
    static constexpr int MIN_CAP = 4;
    static constexpr int MAX_CAP = 200;

    static constinit inline int Max = 20;
    static constinit inline bool LowSpec = false;  ///< Effects are reduced.
    static inline const bool kKept = RunState::Keep(LowSpec);
    static constinit inline int LowSpecMaxParticles = 24;
    static constinit inline int SkippedTotal = 0;
    static inline const bool kCountsKept = RunState::Keep(Max, LowSpecMaxParticles, SkippedTotal);

    /// Admits an effect, which then holds its place for as long as it is active.
    static bool TryPlay(Ref<Node> effect);
    /// Frees the places of effects that are gone or hidden.
    static void Prune();
    static int Active();

    /// Whether the sleep screen is on.
    static bool IsIdle();
    static void MuteIfIdle(Ref<Node> effect);
    /// Reduces an effect, or restores it, as `LowSpec` asks.
    static void ApplyLod(Ref<Node> effect);

    static void Reset();
    static std::string StatLine();
};

/// Remembers how an effect was before it was first reduced.
class FxLodMemo : public Component {
public:
    void Capture();
    void Restore();
    void MarkApplied() { _dirty = true; }

private:
    struct SystemDetail {
        Ref<ParticleSystem> system;
        int maxParticles;
        bool trails;
    };
    struct TrailDetail {
        Ref<TrailRenderer> trail;
        bool enabled;
    };

    std::vector<SystemDetail> systems;
    std::vector<TrailDetail> trails;
    bool _dirty = false;
};

}  // namespace vorlane
