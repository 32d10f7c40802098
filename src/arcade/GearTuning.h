#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Readers of the tuning of stats, gear and crafting that the game and the console's check share: the stat upgrades
/// beyond the table (`config/statExt`), the immortal gear (`config/immortal`) and the crafting rate event
/// (`config/rateEvent`). `problems`, where given, gets a sentence for each value that the reader leaves out or reads as
/// other than written, which the console refuses.

/// `config/statExt`: stat upgrades beyond the table's top level, at higher prices and with a percent bonus.
struct StatExtTuning {
    static constexpr int ROW_COUNT = 20;
    static constexpr int ATTACK_ROW = 1;
    static constexpr int HEALTH_ROW = 2;
    static constexpr int DEFENSE_ROW = 6;
    static constexpr int FIRST_FEVER_ROW = 13;
    static constexpr double DEFAULT_PCT_PER_LV = 0.012;  ///< In percent, as is the next.
    static constexpr double MAX_PCT_PER_LV = 0.1;
    static constexpr std::int64_t MAX_TIER_MUL = 1'000'000;
    /// By row key of the stat upgrades, the highest level that the node may give; 0 for a row it cannot extend.
    static constexpr std::array<int, ROW_COUNT + 1> HARD_MAX = {
        0, 75'000, 75'000, 0, 0, 0, 75'000, 0, 0, 0, 0, 0, 0, 750, 750, 750, 750, 1000, 100, 100, 0};

    /// Levels above `start` cost `multiplier` times the price.
    struct Tier {
        std::int64_t start = 0;
        std::int64_t multiplier = 1;
    };
    using Tiers = std::vector<Tier>;
    static std::map<int, Tiers> DefaultFeverTiers();

    bool on = false;  ///< Only a node that says `enabled` true switches it on.
    std::array<int, ROW_COUNT + 1> maxLv{};
    std::array<double, ROW_COUNT + 1> bonusPerLevel{};  ///< A fraction per level.
    Tiers goldTiers = {{50'000, 500}, {55'000, 1200}, {60'000, 2500}, {65'000, 4500}, {70'000, 7500}};
    std::map<int, Tiers> feverTiers = DefaultFeverTiers();
};
StatExtTuning ReadStatExt(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/immortal`: the immortal content's switches, prices and rates.
struct ImmortalTuning {
    static constexpr std::int64_t DEFAULT_PROMOTE_DIA = 300'000;
    static constexpr std::int64_t DEFAULT_PROMOTE_STONE = 50'000'000;
    static constexpr float DEFAULT_HI_STAT = 0.5F;
    static constexpr float DEFAULT_HI_SKILL = 0.1F;
    static constexpr float DEFAULT_HI_RES = 0.025F;
    static constexpr float DEFAULT_ENHANCE_COST_MUL = 3;
    static constexpr double DEFAULT_STONE_RATE = 0.000005;
    /// The shop products of the immortal mercenary and pet, whose price and limit the node may set.
    static constexpr std::array<int, 2> PARTY_PRODUCTS = {800992, 800993};
    static constexpr int MAX_PARTY_PRICE = 10'000'000;
    static constexpr int MAX_PARTY_LIMIT = 100;

    /// The mileage stone's product, sold while `mileageStone` says so.
    struct MileageStone {
        static constexpr int DEFAULT_PRICE = 1000;
        static constexpr int DEFAULT_QTY = 1;
        static constexpr int MAX_PRICE = 1'000'000'000;
        static constexpr int MAX_QTY = 100'000;
        static constexpr int MAX_LIMIT = 1000;

        bool enabled = false;
        int price = DEFAULT_PRICE;
        int qty = DEFAULT_QTY;
        int limit = 0;  ///< Below 1: the table's own.
    };

    bool enabled = false;
    std::int64_t promoteDia = DEFAULT_PROMOTE_DIA;
    std::int64_t promoteStone = DEFAULT_PROMOTE_STONE;
    bool mercPet = false;
    bool partyShop = false;
    bool partyCraft = false;
    bool partyReveal = false;
    bool awaken10 = false;
    float hiStat = DEFAULT_HI_STAT;                   ///< 0 to 2.
    float hiSkill = DEFAULT_HI_SKILL;                 ///< 0 to 0.2.
    float hiRes = DEFAULT_HI_RES;                     ///< 0 to 0.05.
    float enhanceCostMul = DEFAULT_ENHANCE_COST_MUL;  ///< 1 to 100.
    double stoneRate = DEFAULT_STONE_RATE;            ///< 0 to 1.
    /// By party product, the price (1 to 10,000,000) and limit (1 to 100) over the table's.
    std::map<int, int> partyPrice;
    std::map<int, int> partyLimit;
    MileageStone mileageStone;
};
/// None where a value of the content's own cannot be read, which changes nothing.
std::optional<ImmortalTuning> ReadImmortal(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/rateEvent`: events that change crafting chances and the fossils' rate in a window.
struct RateEventTuning {
    /// When an event runs, in epoch milliseconds. It needs both ends.
    struct Window {
        bool on = false;
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    /// A change of a chance to `mul * chance + add`.
    struct Adj {
        double mul = 1;
        double add = 0;
        std::optional<double> max;
    };
    struct Craft {
        Window window;
        std::map<int, double> keys;  ///< Fixed chances by recipe.
        std::map<int, Adj> cls;      ///< Adjustments by classification.
        std::optional<Adj> all;
        std::optional<double> max;  ///< The cap of adjustments that have none of their own.
    };
    struct Stone {
        Window window;
        std::optional<double> rate;  ///< A fixed rate, which goes before `mul`.
        double mul = 1;
    };

    Craft craft;
    Stone stone;
};
RateEventTuning ReadRateEvent(const Json& value, std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
