#pragma once

namespace vorlane {

/// The gifts and guidance of a new player's first days.
class FirstDays {
public:
    static int DayIndex();
};

}  // namespace vorlane
