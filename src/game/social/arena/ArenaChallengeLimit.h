#pragma once

#include <string>

namespace vorlane {

/// The server's count of today's direct challenges against each opponent, as last reported, to explain a refusal and
/// show what is left. The server counts and decides; nothing here is stored on the device.
class ArenaChallengeLimit {
public:
    /// The day of the limit: UTC+9, so it turns at 15:00 UTC.
    static std::string Today();
    /// Forgets everything when the day or the character changed.
    static void RollDay();
    /// NPCs, practice copies and the player himself have no limit.
    static bool IsRealEnemy(const std::string& pid);
    static void Note(const std::string& pid, int count, int limit);
    static void AddCompleted(const std::string& pid);
    static void Forget(const std::string& pid);
    static bool Known(const std::string& pid, int& count, int& limit);
    static bool KnownLimited(const std::string& pid, int& count, int& limit);
    static std::string LimitMsg(int count, int limit);
    /// The extra line of a challenge's confirmation; empty when nothing is known.
    static std::string RemainLine(const std::string& pid);
};

}  // namespace vorlane
