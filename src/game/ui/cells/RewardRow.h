#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/ui/cells/ItemSlot.h"

namespace vorlane {

namespace Tables {
struct Reward;
}

/// A row or block of item cells that holds as many rewards as it is given, and reuses its cells.
class RewardRow : public Component {
public:
    /// @param columns how many cells go in a line; 0 for a single row.
    /// @param pivot the point of the block that stays at `position`.
    static Piece<RewardRow> Create(Under parent, std::string name, Pair2 position, float cellSize = 72, int columns = 0,
                                   Pivot pivot = Pivot::Center);

    void Clear();
    /// Appends a reward and returns its cell. Key 0 adds nothing, and gives an empty Ref.
    Ref<ItemSlot> Add(int key, std::int64_t count = 1);
    /// Replaces the rewards. A key without a count counts once.
    void Set(std::span<const int> keys, std::span<const int> counts);
    /// Every line of a row; none for a null row.
    void Set(const Tables::Reward* reward);

    /// The cells in use.
    std::span<const Ref<ItemSlot>> Cells() const { return {cells.data(), used}; }

private:
    std::vector<Ref<ItemSlot>> cells;
    std::size_t used = 0;
    float cellSize = 0;
};

}  // namespace vorlane
