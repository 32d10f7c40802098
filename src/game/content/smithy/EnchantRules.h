#pragma once

#include <array>
#include <vector>

#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

namespace Tables {
struct BuffData;
struct EnchantCost;
}  // namespace Tables

/// The rules of enchanting, apart from the page: which stones the slots offer, what a slot costs, the pool of
/// options a stone rolls from, and how a value is rolled.
class EnchantRules {
public:
    static constexpr int STONE_KEY_BASE = 2300;
    static constexpr int RELIC_STONE_KEY = 2305;
    static constexpr int MYTH_STONE_KEY = 2308;
    static constexpr std::array<int, 9> STONE_COUNT_BY_KEY = {30, 15, 6, 3, 1, 1, 1, 1, 1};
    static constexpr int FIRST_OPTION_KEY = 10000;
    static constexpr int LAST_OPTION_KEY = 19999;

    /// How far the stone slots slide: up to the best open stone held, or down by one when none of the high ones is.
    static int EnchantSlotShift();
    /// The stone of slot `index` (from 0), or 0.
    static int NeedStoneKey(const Tables::EnchantCost* cost, int index);
    /// The stones that one rerolled line takes.
    static int NeedStoneCount(const Tables::EnchantCost* cost, int index);
    /// The option grade of slot `slotGrade` (from 1).
    static int EnchantOptionGrade(const Tables::EnchantCost* cost, int slotGrade);

    /// Every enchant option row, in the table's order.
    static const std::vector<const Tables::BuffData*>& EnchantBuffData();
    /// The options of a grade that fit the wearer (`Tables::Item::Job`) among `rows`; `rollableOnly` keeps those
    /// that may be rolled.
    static std::vector<const Tables::BuffData*> Pool(const std::vector<const Tables::BuffData*>& rows, int grade,
                                                     int job, bool rollableOnly = true);
    static std::vector<const Tables::BuffData*> Pool(int grade, int job, bool rollableOnly = true) {
        return Pool(EnchantBuffData(), grade, job, rollableOnly);
    }
    /// The value of stat `_i` of a row: flat ones up to 5 above the row's top, rates to three decimals.
    static float RollEnchantValue(const Tables::BuffData& _buff, int _i);
    /// A new line of that option, every value rolled; a stat listed twice gets the sum of its rolls.
    static OptionData RollLine(const Tables::BuffData& buff);
    static bool OptionAtMax(const OptionData* _opt);
};

/// Keeps out of a companion's pool the options that could do nothing for it.
class EnchantCompanionPool {
public:
    /// The stats that a companion's gear cannot raise.
    static constexpr std::array<BUFF_STAT, 3> NO_EFFECT = {BUFF_STAT::DEFENSE, BUFF_STAT::SKILL_RESIST,
                                                           BUFF_STAT::COOLTIME};
    /// Whether an option can act on a companion's gear.
    static bool Allow(const Tables::BuffData* b);
};

}  // namespace vorlane
