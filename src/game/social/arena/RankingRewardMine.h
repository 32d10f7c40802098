#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "base/RunState.h"
#include "engine/render/Color.h"
#include "widgets/Sprite.h"

namespace vorlane {

class UIRanking;
class Label;

/// The player's own view of the rewards paid by mail: his band marked in the reward table, and what it will pay beside
/// his place.
class RankingRewardMine {
public:
    static constexpr Color MineColor{1.0f, 0.84f, 0.35f, 1.0f};

    static inline Color _valueColor{};
    static inline bool _valueColorSet = false;
    static inline std::int32_t _tableSig = std::numeric_limits<std::int32_t>::min();
    static inline std::map<const Sprite*, Color> _rowColor;
    static inline const bool kKept = RunState::Keep(_valueColor, _valueColorSet, _tableSig, _rowColor);

    /// Marks the band of `myRank` (0 or less for none) and fills the place's box.
    static void Apply(UIRanking& ui, int tab, int myRank);
    static std::string WithPayoutLine(const std::string& remainLine);
    /// The reward table's row of the band that holds `rank`, or -1.
    static int RowOf(int tab, int rank);
    static void ShowExpected(UIRanking& ui, const Ref<Label>& rowAmount);
    static bool AllMode();
};

}  // namespace vorlane
