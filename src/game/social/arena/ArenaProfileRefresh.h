#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vorlane {

class Component;

/// Keeps the snapshot that other players fight in step with the player, when he only opens the arena: once a day at
/// most, and only when it changed. It never holds the arena's opening up for more than three seconds.
class ArenaProfileRefresh {
public:
    static constexpr const char* KEY_FP = "Local_ArenaProfFp";
    static constexpr const char* KEY_AT = "Local_ArenaProfRefreshAtMs";
    static constexpr double MIN_INTERVAL_HOURS = 24.0;
    static constexpr double RETRY_AFTER_FAIL_HOURS = 1.0;
    static constexpr float TIMEOUT_SEC = 3.0F;

    /// The outcome of the last attempt.
    static const std::string& LastResult();

    /// Sends the profile when it is due; `onDone` runs exactly once, within TIMEOUT_SEC when `host` lives.
    static void TryRefresh(Ref<Component> host, const std::function<void()>& onDone);
    static bool NeedsRefresh(std::string& fp, std::string& why);
    /// Empty when no snapshot can be made.
    static std::string CurrentFingerprint();
    /// A hash of the snapshot, with the power in steps of 5 %.
    static std::string Fingerprint(const std::string& profileJson, std::int64_t power);
    static std::int64_t Bucket(std::int64_t power);
    static void MarkUploaded(const std::string& fp);
    static std::int64_t NowMs();
    static std::int64_t LastAtMs();
    /// Releases the caller after TIMEOUT_SEC of real time.
    static Routine CoTimeout(std::function<void()> finish);
};

}  // namespace vorlane
