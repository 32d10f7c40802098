#pragma once

#include <cstdint>
#include <string_view>

#include "arcade/GearTuning.h"
#include "base/Event.h"
#include "base/RunState.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

namespace Tables {
struct StatReinforce;
}

/// Lets the operators extend stat upgrades beyond the table's top level, at higher prices and with a percent bonus.
class StatExtConfig {
public:
    static constexpr const char* FB_PATH = "config/statExt";
    static constexpr const char* CACHE_KEY = "StatExt_Cache";
    static constexpr int PCT_BASE_LV = 50'000;  ///< Levels above it earn the bonus.
    static constexpr double DEFAULT_PCT_PER_LV = StatExtTuning::DEFAULT_PCT_PER_LV;  ///< In percent, as is the next.
    static constexpr double MAX_PCT_PER_LV = StatExtTuning::MAX_PCT_PER_LV;
    static constexpr std::int64_t MAX_TIER_MUL = StatExtTuning::MAX_TIER_MUL;

    /// A document, or the stored copy, has been applied.
    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);

    static void Boot();
    /// Anything but a document that is explicitly enabled switches the extension off.
    static void Apply(std::string_view rawJson);
    static void ResetOff();
    static Event<>& Changed();

    static bool On();
    static int EffMaxLv(const Tables::StatReinforce* tb);
    /// The hero's bonus on a stat, as a fraction.
    static double Percent(BUFF_STAT stat);
    /// The stats to which Percent can give anything: the buffs' sums ask it only of these.
    static constexpr bool Raises(BUFF_STAT stat) {
        return stat == BUFF_STAT::ATTACK || stat == BUFF_STAT::HP_MAX || stat == BUFF_STAT::DEFENSE;
    }
    /// @param i an UPGRADE_TYPE: the row's key less 1.
    static double PercentOfLv(int i, std::int64_t lv);
    static std::int64_t LvOf(int i);
    /// The price multiplier of a level; `legacyMul` within the table's own levels.
    static std::int64_t TierMul(const Tables::StatReinforce* tb, std::int64_t lvl, std::int64_t legacyMul);
};

}  // namespace vorlane
