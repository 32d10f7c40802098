#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vorlane {

class Json;

/// Lets the operators reset every server-1 character from before the launch, by raising "reset_epoch".
class ResetManager {
public:
    static constexpr float READ_TIMEOUT_SEC = 10;
    /// With "_" and a character's id, the preference that holds the epoch applied to it on this device.
    static constexpr const char* PREF_EPOCH = "Local_ResetEpoch";
    /// Accounts made from this moment on are never reset.
    static constexpr std::int64_t LAUNCH_MS = 1784462400000;

    /// Once in each sign-in, before the restore. If a reset is due, it archives the cloud save, deletes it, and only
    /// then wipes the device. What fails is not recorded, so the next sign-in tries again.
    /// @param onDone is called exactly once.
    static void CheckAndApplyReset(const std::function<void()>& onDone);

    /// 0 for anything that is no number.
    static int ParseEpoch(const Json& value);

    /// The preference that holds the epoch to which this device's save of the character `cid` belongs.
    static std::string EpochKey(const std::string& cid);
    /// Notes that the device now holds a save of epoch `epoch`, as after taking a cloud save. Never lowers the mark,
    /// and does not flush.
    static void AdoptEpoch(const std::string& cid, int epoch);
};

}  // namespace vorlane
