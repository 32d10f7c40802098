#pragma once

#include <string>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

/// Marks an instance that belongs to the FxPool.
class PooledFx : public Component {
public:
    Ref<Node> prefab;     ///< The template that it was made from.
    bool pooled = false;  ///< It is idle.
    double expireAt = 0;  ///< The unscaled time at which the pool takes it back.
};

/// Reuses effect instances by their template. One that is not given back is taken back when its time is up.
class FxPool : public Component {
public:
    static constexpr float DEFAULT_TTL = 10;

    /// While false, Get makes plain instances and Return destroys.
    static constinit inline bool Enabled = true;

    static constinit inline int StatInstantiated = 0;
    static constinit inline int StatReused = 0;
    static constinit inline int StatReturned = 0;
    static constinit inline int StatTtlReclaimed = 0;
    static inline const bool kKept =
        RunState::Keep(Enabled, StatInstantiated, StatReused, StatReturned, StatTtlReclaimed);

    /// An active instance without a parent, playing from its start; empty without a template.
    /// @param ttl real seconds until it is taken back, at least 1.
    static Ref<Node> Get(Ref<Node> prefab, float ttl = DEFAULT_TTL);
    /// Destroys what is not from the pool, and ignores what is back already.
    static void Return(Ref<Node> effect);
    /// Blanks everything handed out, if the sleep screen is on.
    static void MuteAllActive();
    /// Destroys the idle instances.
    static void ClearPool();

    static int ActiveCount();
    static int PooledTotal();
    static std::string StatLine();
    static void ResetStats();

    static void EnsureRoot();
    static void ResetForPlay(Ref<Node> effect);
    static void ResetForPool(Ref<Node> effect);

private:
    void OnFrame() override;

    /// On the parent of the idle instances.
    static inline Ref<FxPool> _inst;
    static inline const bool kInstanceKept = RunState::Keep(_inst);
};

}  // namespace vorlane
