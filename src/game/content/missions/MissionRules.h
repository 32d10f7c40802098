#pragma once

#include <cstdint>

namespace vorlane {

struct QuestInfo;

namespace Tables {
struct Quest;
}

/// Where one mission stands, from its row and the player's record.
struct MissionProgress {
    std::int64_t current = 0;  ///< The count, within 0 and the goal.
    std::int64_t goal = 0;
    bool finished = false;  ///< Claimed, and never repeated.
    bool complete = false;  ///< The goal is reached. A goal of 0 or less is never reached.
    bool over = false;      ///< The count went past the goal.
    float ratio = 0;        ///< current / goal, 0 for no goal.

    /// Reached and not finished.
    bool Claimable() const { return complete && !finished; }
};

namespace MissionRules {

/// After c claims a repeatable mission's goal is `Value + c * NextValue`.
MissionProgress Evaluate(const Tables::Quest& row, const QuestInfo& record);

}  // namespace MissionRules

}  // namespace vorlane
