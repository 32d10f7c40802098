#pragma once

#include <cstdint>
#include <string>

#include "base/OrderedMap.h"
#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

/// Applies the operator's corrections to the account, and holds uploads back until they are in it.
class OpsOrder {
public:
    /// Once a frame.
    static void Tick();

    /// @param takeOver the upload is the forced one that keeps this device's data.
    static bool UploadAllowed(bool takeOver);
    /// Notes in the save's node which corrections the snapshot has had.
    static void AddRcheck(Json& node, const CloudSnapshot& snapshot, std::int64_t clientTs);
    static void OnUploadFailed(CloudSyncManager::UploadFailReason reason);
    static void OnSnapshotApplied(const OrderedMap<std::string, std::string>& strPrefs);
};

}  // namespace vorlane
