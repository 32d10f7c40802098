#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Ref.h"

namespace vorlane {
class Node;
}

namespace vorlane {

class RewardRow;

namespace Tables {
struct Stage;
}

/// What the rest and the fast battle share: both pay by the minute, from lists in the best stage's row.
namespace IdleRewards {

/// Item keys and their counts.
using Map = OrderedMap<int, int>;

/// The pitch of the cells in a reward row, which their amounts below them share: a billion keeps its size.
inline constexpr float PREVIEW_CELL = 109;

/// How many cells the reward row holds at full size: fewer on an upright screen, where the window is narrower.
int CellsAcross();
/// Sizes the popup's window for the screen's orientation. True when it changed since the last call.
bool ArrangeFrame(Ref<Node> window, bool& wasUpright);

/// One line of such a list.
struct Line {
    int key = 0;
    std::int64_t count = 0;  ///< Per minute.
    int percent = 0;         ///< The chance in each minute.

    bool IsCertain() const { return percent >= 100; }
    /// What it pays over that many minutes.
    std::int64_t Roll(int minutes) const;
};

/// Whether the player is on the stage field, the only place where rates are sampled.
bool IsHunting();
/// Logs an error and gives null when the row is missing.
const Tables::Stage* BestStageRow();
std::vector<Line> RestLines(const Tables::Stage& stage);
std::vector<Line> FastBattleLines(const Tables::Stage& stage);

/// Adds to a key's count, which stops at the largest 32-bit value.
void Add(Map& rewards, int key, std::int64_t count);
/// Multiplies the counts in the same way, and truncates.
void Scale(Map& rewards, double factor, bool (*skip)(int key) = nullptr);
/// @param source names the cause in the log of goods.
void Grant(const Map& rewards, const std::string& source);

std::string AmountText(std::int64_t amount);
std::string RangeText(std::int64_t least, std::int64_t most);
/// Appends a cell with the amount under it.
void AddCell(Ref<RewardRow> row, int key, std::string_view amountText);

/// Puts a reward into the result popup, if there is any of it.
void AddToResult(int key, std::int64_t count);
/// Opens the result popup, with finished texts.
void OpenResult(std::string_view title, std::string_view result);

}  // namespace IdleRewards
}  // namespace vorlane
