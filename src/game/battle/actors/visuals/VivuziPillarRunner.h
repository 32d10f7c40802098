#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "game/battle/actors/visuals/FallingPillar.h"

namespace vorlane {

/// Pools the pillars and their rings, and runs one drop at a time.
class VivuziPillarRunner : public Component {
public:
    static constexpr std::size_t kMaxPillars = 22;
    static constexpr float RING_BASE = 6;        ///< A ring's diameter at scale 1.
    static constexpr float RING_SPREAD = 0.45f;  ///< Seconds.

    Ref<Node> Template;

    /// Starts a drop in place of the running one.
    void PlayFall(std::span<const Vec3> points, float scale, float skyHeight, float peak, float hold, float fade);
    void StopAllPillars();

private:
    void OnDisable() override { StopAllPillars(); }

    Ref<FallingPillar> Get(std::size_t i);
    Ref<Node> Ring(std::size_t i, Ref<Node> ringTemplate);
    void CancelParentScale();
    void TakeBudget();
    Routine Fall(FallingPillar::Look look);
    void ShowRing(std::size_t i, float diameter);
    static Routine SpreadRing(Ref<Node> ring, float diameter);

    std::array<Ref<FallingPillar>, kMaxPillars> _pool;
    std::array<Ref<Node>, kMaxPillars> _rings;
    std::array<RoutineHandle, kMaxPillars> ringRoutines;
    std::vector<Vec3> _pts;
    Ref<Node> _token;  ///< Stands for the whole drop in the effect budget.
    RoutineHandle _runFall;
};

}  // namespace vorlane
