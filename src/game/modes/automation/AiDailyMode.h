#pragma once

namespace vorlane {

/// Plays the daily routine on the player's behalf.
class AiDailyMode {
public:
    static inline bool Running = false;
};

}  // namespace vorlane
