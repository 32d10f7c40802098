#pragma once

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// A named tuning constant. Whole numbers are exact only up to 16777216.
struct Define : NamedTable<Define> {
    std::string key;
    float value = 0;

    /// The constant, or `fallback` when the table lacks it.
    static float Float(std::string_view name, float fallback);

    /// The constant truncated toward zero, or `fallback` when the table lacks it.
    static int Int(std::string_view name, int fallback);

    /// A constant that the data must hold. A missing one is logged as an error and reads as 0.
    static float RequiredFloat(std::string_view name);
    static int RequiredInt(std::string_view name);

    VORLANE_JSON_FIELDS(key, value);
};

}  // namespace vorlane::Tables
