#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Event.h"
#include "game/stats/talents/GrowthPointDefs.h"

namespace vorlane {

/// The points invested in the talent trees. Each skill set has a preset of its own, with the whole budget.
class GrowthPointSave {
public:
    static constexpr const char* FILE_NAME = "growthpoint.json";
    static constexpr int PRESET_COUNT = 3;

    enum class InvestResult { Ok, Locked, Maxed, NoPoints };

    static std::string FilePath();
    /// Raised after every save and every change of preset.
    static Event<>& Changed();

    static int CurrentPreset();
    static std::int64_t GetInvested(std::string_view nodeId);
    static std::int64_t UsedPoints();
    static std::int64_t AvailablePoints(int level);
    static int ResetCount();

    /// Invests as much of `amount` as the budget and the node's cap allow, and saves.
    static InvestResult Invest(const GrowthPointDefs::Node* node, std::int64_t amount, int level, std::int64_t& added);
    /// Empties the current preset, free of charge.
    static void ResetAll();

    static void ReloadFromDisk();
    static void Save();
    /// Call when the account has moved to another skill set.
    static void OnPresetChanged();
};

}  // namespace vorlane
