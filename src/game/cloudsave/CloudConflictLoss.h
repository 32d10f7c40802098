#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

struct AccountSummary;

/// Words what this device would lose by taking the cloud save.
class CloudConflictLoss {
public:
    /// The preference that holds the trusted time of the last local save.
    static constexpr const char* LOCAL_SAVED_UTC_KEY = "CloudSync_LastLocalSaveUtcMs";
    /// The form of `localSavedAt`.
    static constexpr const char* kSaveTimePattern = "yyyy-MM-dd HH:mm";

    static void NoteLocalSave();

    /// The levels and the hours of play. Empty when nothing can be measured.
    static std::string Amount(const AccountSummary* cloud, const AccountSummary* local, std::int64_t cloudTsMs,
                              const std::string& localSavedAt);
    /// The warning, in red.
    static std::string Line(const std::string& amount);
    /// The goods and claimed mails that the cloud save lacks, in red; empty when `lost` is.
    static std::string GrantsLine(const std::string& lost);
    /// Drops the last part of a save's brief when its power is unknown.
    static std::string DropEmptyPower(const std::string& brief, const AccountSummary* summary);

    // The conflict dialog's way of listing and of warning.
    static std::string JoinParts(const std::string& first, const std::string& second);
    static std::string InRed(std::string_view text);
};

}  // namespace vorlane
