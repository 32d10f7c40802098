#pragma once

#include <cstdint>
#include <string>

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Keeps the cloud copy of the save up to date.
class CloudSyncManager : public SingletonGameObject<CloudSyncManager> {
public:
    bool SuppressUpload = false;  ///< Every upload is refused while set.

    static void MarkLocalDirty();
    static void UpdateTicketBaseline(std::int64_t sum);
    static void RaiseTicketAlert(int kind);
    void UploadCritical(const std::string& reason, bool force = false);
    void ClearLocalTimestamp();
    void MarkForceRestoreNextLogin();
    void ClearAllSyncedPrefs();
};

}  // namespace vorlane
