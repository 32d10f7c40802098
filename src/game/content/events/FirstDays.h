#pragma once

#include <optional>
#include <string>
#include "base/DateTime.h"

namespace vorlane {

namespace Tables {
struct Reward;
}

/// The gifts and guidance of a new player's first days.
class FirstDays {
public:
    static int DayIndex();
    /// A line about tomorrow's gift for the quit dialog; may be empty.
    static std::string ExitTeaser();

    /// The reward of the next attendance day; may be null.
    static const Tables::Reward* TomorrowAttendanceReward();
    /// Empty for null.
    static std::string RewardText(const Tables::Reward* reward);
    /// When the new player's chest can next be opened; nothing while none is running.
    static std::optional<DateTime> ChestReadyLocal();
    /// The seconds until then, or -1.
    static double ChestRemain();
    static std::string ChestRewardText();
};

}  // namespace vorlane
