#pragma once

namespace vorlane {

/// Remote tuning of the boss farm window.
class BossFarmConfig {
public:
    static constexpr int DEFAULT_DURATION_SEC = 300;
    static constexpr float DEFAULT_REWARD_MUL = 2;

    static int DurationSec();
    static float RewardMul();
};

}  // namespace vorlane
