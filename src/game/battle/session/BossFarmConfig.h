#pragma once

#include "arcade/TuningShapes.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// Remote tuning of the boss farm window, and the reward multiplier of the boss run in progress.
class BossFarmConfig {
public:
    static constexpr const char* FB_PATH = "config/bossFarm";
    static constexpr int DEFAULT_DURATION_SEC = BossFarmTuning::kDefaultDurationSec;
    static constexpr int MIN_DURATION_SEC = BossFarmTuning::kMinDurationSec;
    static constexpr int MAX_DURATION_SEC = BossFarmTuning::kMaxDurationSec;
    static constexpr float DEFAULT_REWARD_MUL = BossFarmTuning::kDefaultRewardMul;
    static constexpr float MAX_REWARD_MUL = BossFarmTuning::kMaxRewardMul;

    static void Boot();
    /// Takes the document's value. What is absent or malformed gets its default.
    static void OnChanged(const Json& node);

    /// Whether a value has come from the cloud.
    static bool Loaded() { return loaded; }
    static int DurationSec() { return _durationSec; }
    static float RewardMul() { return _rewardMul; }
    static std::string MinutesText(int seconds);
    static std::string MulText(float mul);

    /// Records the multiplier of the run being entered: 1 outside a window.
    static void MarkEntry(float mul);
    /// Spends the recorded multiplier on a run's reward counts, diamonds excepted, and returns it.
    /// A fraction becomes a chance of one more.
    static float ApplyRunMul(OrderedMap<int, int>& items);

private:
    static inline int _durationSec = DEFAULT_DURATION_SEC;
    static inline float _rewardMul = DEFAULT_REWARD_MUL;
    static inline bool loaded = false;
    static inline float _runMul = 1;
    static inline const bool kKept = RunState::Keep(_durationSec, _rewardMul, loaded, _runMul);
};

}  // namespace vorlane
