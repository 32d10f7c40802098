#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/OrderedMap.h"
#include "game/foundation/records/Buff.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

/// The hero's bonuses of everything the account owns, by stat. Every change goes through `Edit`, which counts it, so
/// that a buff's sum keeps what it read of them for as long as the count stands.
class OwnedBonuses {
public:
    using Bonuses = std::vector<Buff::RetentionBuff>;
    using Map = OrderedMap<BUFF_STAT, Bonuses>;

    /// What one stat's bonuses add to a sum read against one grade, in their order: to its flat part and to its
    /// fraction. Kept while `changes` is the count of changes and the buff table is `rows`.
    struct Terms {
        std::uint64_t changes = 0;
        const void* rows = nullptr;
        std::vector<float> flat;
        std::vector<float> fraction;
    };

    /// A grade and whether every grade counts, as `Kept` files them.
    static constexpr std::size_t kReadings = 2 * 6;

    OwnedBonuses() = default;
    // A copy keeps nothing of what was read from the original; a move is a copy.
    OwnedBonuses(const OwnedBonuses& other) : bonuses(other.bonuses) {}
    OwnedBonuses& operator=(const OwnedBonuses& other) {
        if (this != &other) Edit() = other.bonuses;
        return *this;
    }

    Map::const_iterator begin() const { return bonuses.begin(); }
    Map::const_iterator end() const { return bonuses.end(); }
    bool empty() const { return bonuses.empty(); }
    const Bonuses* Find(BUFF_STAT stat) const { return bonuses.Find(stat); }
    Bonuses ValueOr(BUFF_STAT stat) const { return bonuses.ValueOr(stat); }

    /// The bonuses, to change at once: a sum taken between this call and the change would keep what it read.
    Map& Edit() {
        ++changes;
        return bonuses;
    }
    std::uint64_t Changes() const { return changes; }

    /// Where a sum keeps what the stat's bonuses add in a reading (below `kReadings`); null for a stat out of range.
    Terms* Kept(BUFF_STAT stat, std::size_t reading) const {
        const auto index = static_cast<std::size_t>(stat);
        if (index >= kStats || reading >= kReadings) return nullptr;
        if (!kept) kept = std::make_unique<std::array<Terms, kStats * kReadings>>();
        return &(*kept)[index * kReadings + reading];
    }

private:
    static constexpr std::size_t kStats = 32;

    Map bonuses;
    std::uint64_t changes = 1;
    mutable std::unique_ptr<std::array<Terms, kStats * kReadings>> kept;
};

}  // namespace vorlane
