#pragma once

namespace vorlane {

/// The gifts and guidance of a new player's first days.
class FirstDays {
public:
    static int DayIndex();
    /// A line about tomorrow's gift for the quit dialog; may be empty.
    static std::string ExitTeaser();
};

}  // namespace vorlane
