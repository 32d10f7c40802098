#pragma once

#include <vector>

#include "base/RunState.h"

namespace vorlane {

class Json;

/// The remote switches for a new player's first days, from config/firstDays.
class FirstDaysRemote {
public:
    static constexpr const char* FB_PATH = "config/firstDays";
    static constexpr float RETRY_SEC = 60;

    /// The prologue plays by itself at the first start.
    static inline bool PrologueAuto = false;
    static inline const bool kKept = RunState::Keep(PrologueAuto);
    /// A player who leaves on the first day is reminded two hours later.
    static inline bool Push2h = true;
    /// The hour of the second day's reminder; 0 for none.
    static inline int PushDay2Hour = 15;
    /// Multiplies the share of the hunting rate that a rest is worth, on the first day.
    static inline float RestMulDay1 = 2;
    static inline const bool kRemindersKept = RunState::Keep(Push2h, PushDay2Hour, RestMulDay1);
    /// Hours after the chest's start at which each of its stages opens.
    static inline std::vector<double> ChestHours{2.0, 4.0, 20.0};
    /// The node has answered at least once.
    static inline bool Loaded = false;
    static inline const bool kChestKept = RunState::Keep(ChestHours, Loaded);

    static void Boot();
    /// A value of the node; null when it is absent.
    static void OnChanged(const Json& value);
};

}  // namespace vorlane
