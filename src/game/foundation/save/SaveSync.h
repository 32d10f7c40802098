#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

/// What the account's saves tell the cloud save, which lies above them. foundation/ declares it and cloudsave/ gives
/// the bodies (cloudsave/SaveSync.cpp), so that no save names a cloud class.
class SaveSync {
public:
    /// The local copy has changed since the last upload.
    static void MarkLocalDirty();
    /// Uploads at once, for a moment that must not be lost; makes the cloud save's manager if there is none yet.
    static void UploadCritical(const std::string& reason, bool force = false);
    /// The same, only where the manager is already there.
    static void UploadCriticalIfRunning(const std::string& reason);
    /// This device's save is being given up: nothing it does may reach the cloud.
    static bool UploadsStopped();
    /// The tickets' file was damaged at the load: no upload may carry it, and the player is told.
    static void TicketsDamagedAtLoad();
    static void UpdateTicketBaseline(std::int64_t total);
    /// A restore's files are all in place: its journal is done.
    static void SettleRestore();
    static void DiscardRestoreJournal();
    /// This device has put a save of the character in the cloud, or taken one from it.
    static bool CloudHoldsThisCharacter();
    /// The next start takes the cloud's save rather than this device's.
    static void RestoreAtNextStart();
    /// Forgets when this device last saved to the cloud, and takes the cloud's save at the next start.
    static void ForgetLocalMarks();
    static void ClearSyncedPrefs();
};

}  // namespace vorlane
