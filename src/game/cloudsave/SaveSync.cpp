// What the account's saves tell the cloud save.

#include "game/foundation/save/SaveSync.h"

#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "platform/Preferences.h"

namespace vorlane {

void SaveSync::MarkLocalDirty() {
    CloudSyncManager::MarkLocalDirty();
}

// Unlike UploadCriticalIfRunning, this goes through Instance and lets the caller choose `force`.
void SaveSync::UploadCritical(const std::string& reason, bool force) {
    CloudSyncManager::Instance()->UploadCritical(reason, force);
}

// Does nothing when Existing finds no manager, and never forces the upload.
void SaveSync::UploadCriticalIfRunning(const std::string& reason) {
    if (const Ref<CloudSyncManager> cloudSave = CloudSyncManager::Existing()) cloudSave->UploadCritical(reason, false);
}

// With no manager the answer is false, the same as for one that still uploads.
bool SaveSync::UploadsStopped() {
    const Ref<CloudSyncManager> cloudSave = CloudSyncManager::Existing();
    return cloudSave && cloudSave->SuppressUpload;
}

// Uploads are stopped before the alert is raised, so UploadsStopped already answers true while the
// alert is handled.
void SaveSync::TicketsDamagedAtLoad() {
    CloudSyncManager::Instance()->SuppressUpload = true;
    CloudSyncManager::RaiseTicketAlert(CloudSyncManager::kTicketsDamagedAtLoad);
}

void SaveSync::UpdateTicketBaseline(std::int64_t total) {
    CloudSyncManager::UpdateTicketBaseline(total);
}

void SaveSync::SettleRestore() {
    CloudSyncManager::SettleRestore();
}

void SaveSync::DiscardRestoreJournal() {
    CloudSyncManager::DiscardRestoreJournal();
}

// Judged from this device's marks alone, without asking the server. A character key with timestamp
// 0 and base version 3 gives true; with both at 0, or with no key, it gives false.
bool SaveSync::CloudHoldsThisCharacter() {
    return !SyncMarks::CharKey().empty() && (SyncMarks::GetLocalTs() > 0 || SyncMarks::GetBaseVer() > 0);
}

void SaveSync::RestoreAtNextStart() {
    // Flushed at once, because the flag has to outlive this run to be seen at the next start.
    Preferences::SetInt(SyncMarks::kForceRestore, 1);
    Preferences::Flush();
}

void SaveSync::ForgetLocalMarks() {
    const Ref<CloudSyncManager> cloudSave = CloudSyncManager::Instance();
    cloudSave->ClearLocalTimestamp();
    cloudSave->MarkForceRestoreNextLogin();
}

void SaveSync::ClearSyncedPrefs() {
    CloudSyncManager::Instance()->ClearAllSyncedPrefs();
}

}  // namespace vorlane
