#pragma once

#include <cstdint>
#include <string_view>

#include "base/OrderedMap.h"

namespace vorlane {

namespace Tables {
struct Dungeon;
}

/// What one or several sweeps have paid.
class SweepSummary {
public:
    /// Grants what the account service answered for that many tickets, and the experience, and adds them up.
    /// Tells whether the floor has a reward row.
    bool Grant(const Tables::Dungeon& floor, int count, const OrderedMap<int, int>& answer);
    /// Opens the result popup, with that finished text as its result line.
    void Show(std::string_view result) const;

private:
    OrderedMap<int, std::int64_t> items;
    std::int64_t exp = 0;
};

/// The steps that the sweeps of dungeons and bosses share.
class DungeonSweep {
public:
    /// The most tickets that one sweep of a floor takes.
    static constexpr int kMostTickets = 100;

    static void SubmitScore(const Tables::Dungeon& floor);
    static void GrantItems(const OrderedMap<int, int>& items);
    static void GrantExp(std::int64_t exp);
};

}  // namespace vorlane
