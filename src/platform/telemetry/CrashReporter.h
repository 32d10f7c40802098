#pragma once

#include <string_view>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Records faults that the game survived in "logs/crashes.jsonl", each with the keys and the last
/// log lines that led up to it. Nothing leaves the device. Safe on any thread.
class CrashReporter {
public:
    /// Kept in memory, and attached to every later report.
    static void SetCustomKey(std::string_view key, std::string_view value);
    /// Kept in memory; the newest lines are attached to the next report.
    static void Log(std::string_view line);
    static void RecordNonFatal(std::string_view message);

    /// The recent reports, oldest first: objects of "message", "version", "keys", "log" and "at".
    static std::vector<Json> Reports();
};

}  // namespace vorlane
