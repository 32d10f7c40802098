#pragma once

#include "arcade/CombatTuning.h"

namespace vorlane {

class Json;

/// The combat power model in force: the shared reader's coefficients, and where they come from.
struct PowerTuning : PowerModelTuning {
    static constexpr const char* CFG_PATH = "config/combat/powerV2";
    static constexpr const char* OFFICIAL_KEY = "PowerV2Official_v1";
    static constexpr const char* CACHE_KEY = "PowerV2CfgCache_v1";

    /// The record in force. It starts from the stored copy of the last document.
    static const PowerTuning& Cur();
    /// Whether the model's numbers are the ones that the game shows and submits.
    static bool IsOfficial();
    /// Starts, or retries, the reads of the document and of the official switch. Cheap.
    static void EnsureConfig();
    /// Takes the "powerV2" child of the balance document. Once one has come, no other source counts.
    static void ApplyFromCombat(const Json& combat);
};

}  // namespace vorlane
