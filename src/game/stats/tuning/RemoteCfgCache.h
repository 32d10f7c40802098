#pragma once

#include <string_view>

#include "base/Json.h"

namespace vorlane {

/// Keeps copies of remote documents in the preferences, so that a feature can start with the last values it saw.
class RemoteCfgCache {
public:
    /// The map that the text holds; null for any other text.
    static Json Parse(std::string_view json);

    /// The map stored under the preference, or null.
    static Json Load(std::string_view key);

    /// Stores and flushes the text, unless it is empty or already stored.
    static void Save(std::string_view key, std::string_view rawJson);
};

}  // namespace vorlane
