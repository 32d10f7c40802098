#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

class Label;
class Sprite;

/// The arena's bar at the top of the HUD: one health bar a side, the player's hero on the left and the opponent's on
/// the right, each with a ghost that lingers after a loss and then slides down, a percentage, and on a big hit a shake
/// and shards flying off the part lost. It also plays the countdown before the fight.
class ArenaTopHud : public Component {
public:
    static inline Ref<ArenaTopHud> Instance;

    static constexpr float GHOST_DELAY = 0.35f;
    static constexpr float GHOST_SPEED_MIN = 0.55f;  ///< Of the bar, per second.
    static constexpr float BIG_HIT = 0.1f;           ///< Of the bar.
    static constexpr float SHAKE_TIME = 0.32f;
    static constexpr float SHAKE_AMP = 7;
    static constexpr int kShardPool = 16;
    static constexpr int kCountdownSteps = 4;

    struct Side {
        Ref<Node> shakeRoot;
        Ref<Sprite> fill;
        Ref<Sprite> ghost;
        Ref<Label> pctTxt;
        Color shardColor = Color::White;
        float shown = 1;
        float ghostVal = 1;
        float lastDropAt = -99;
        Vec3 basePos;
        bool baseSet = false;
        float shakeUntil = -1;
        std::string written;  ///< What the label shows, so that it is written only when that changes.
    };

    struct Shard {
        Ref<Sprite> tex;
        Vec3 vel;
        float rotVel = 0;
        float age = 0;
        float life = 0;
        bool live = false;
    };

    /// Builds the bars' ghosts, the shards and the countdown onto the arena's two health gauges.
    static Ref<ArenaTopHud> Build(Ref<Node> bar, Ref<Sprite> myFill, Ref<Sprite> enemyFill, Ref<Label> myPct,
                                  Ref<Label> enemyPct, Ref<Node> countdownParent);

    /// Starts the countdown again from its first step; nothing without a whole countdown.
    static void PlayCountdown();

    Side my;
    Side enemy;
    std::vector<Ref<Sprite>> shards;
    Ref<Node> shardRoot;
    Ref<Label> countdown;
    /// The text of each step: three counts and the call to fight.
    std::vector<std::string> countdownTex;

    // ---- Steps, public for the tests ----

    /// 0 for a maximum that is not above 0 or not a number, and for a negative share; at most 1.
    static float Ratio(double hp, double max);
    /// `now` and `dt` in unscaled seconds.
    void Track(Side& side, float ratio, bool leftSide, float now, float dt);
    void Burst(Side& side, float ratio, float previous, bool leftSide);
    Shard* Take();
    void TickShards(float dt);
    static void Apply(Side& side);
    void ResetSide(Side& side);
    /// "51%"; a side with any health left reads at least 1 %.
    static std::string PercentText(float shown);
    /// How many shards of a burst of that loss.
    static int ShardCount(float lost);
    const std::vector<Shard>& Pool() const { return _pool; }
    bool CountingDown() const { return countdownRun.IsRunning(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void MakePool();
    Routine CountdownRoutine();

    std::vector<Shard> _pool;
    bool _pooled = false;
    RoutineHandle countdownRun;
};

}  // namespace vorlane
