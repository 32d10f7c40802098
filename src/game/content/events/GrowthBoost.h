#pragma once

#include <cstdint>
#include <vector>
#include "base/OrderedMap.h"

namespace vorlane {

namespace Tables {
struct Drops;
}

/// Multiplies the rewards of new and returning players.
class GrowthBoost {
public:
    /// Where a reward comes from.
    enum class Src {
        HuntExp,
        HuntGold,
        HuntStone,
        HuntDrop,
        Goblin,
        Rest,
        Dungeon,
        Boss,
        FastBattle,
        DailyQuest,
        Attendance,
        Dispatch
    };

    static int Apply(Src source, int amount, int key);
    static void NoteLogin(double awaySec);
    static std::int64_t Apply(Src source, std::int64_t amount, int key);
    /// Repeats a kill's drop groups until there are as many as the boost asks for.
    static void MultiplyDrops(std::vector<const Tables::Drops*>& drops);

    static void ApplyDict(Src source, OrderedMap<int, int>& rewards);
    static void Refresh();
    /// What Apply would give, without counting it.
    static std::int64_t Preview(Src source, std::int64_t amount, int key);
    /// The boost of a rest that ends now.
    static float RestMul(int totalMin);
    /// Whether the key is never boosted.
    static bool Excluded(int key);
    /// The start of an older account's catch-up boost in epoch milliseconds, 0 when there is none; `pending` tells
    /// whether one applies but is not settled yet.
    static std::int64_t RetroStartMs(bool& pending);
    /// Reads the personal boost again after a growth pack is bought.
    static void OnPurchased(int bmKey);
};

}  // namespace vorlane
