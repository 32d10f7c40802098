#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

struct AccountSummary;

/// Words what this device would lose by taking the cloud save.
class CloudConflictLoss {
public:
    /// Empty when nothing can be measured.
    static std::string Amount(const AccountSummary* cloud, const AccountSummary* local, std::int64_t cloudTsMs,
                              const std::string& localSavedAt);
    static std::string Line(const std::string& amount);
    /// Drops the last part of a save's brief when its power is unknown.
    static std::string DropEmptyPower(const std::string& brief, const AccountSummary* summary);
};

}  // namespace vorlane
