#pragma once

#include <optional>
#include <string>

namespace vorlane {

/// Remembers the newest content of every file whose write failed, and writes it again later.
class SaveFailGuard {
public:
    /// The least seconds between two retries that are not forced.
    static constexpr float RETRY_GAP = 30;

    /// True while any file is behind memory, and while an action's saves wait for its end. Nothing may be uploaded
    /// then.
    static bool Sealed();
    static bool IsFailed(const std::string& path);
    /// The content that a failing file should have, when it is known.
    static std::optional<std::string> TryGetLatest(const std::string& path);

    static void OnWriteFailed(const std::string& path, const std::optional<std::string>& content);
    static void OnWriteOk(const std::string& path);
    /// Replaces the remembered content of a failing file.
    static void Refresh(const std::string& path, const std::string& content);

    static void RetryPending(bool force);
    /// Forgets every failure.
    static void Reset();
};

}  // namespace vorlane
