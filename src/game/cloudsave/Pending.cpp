// Neutral bodies of classes that are declared but not built yet.

#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

void CloudSyncManager::MarkLocalDirty() {}

void CloudSyncManager::UpdateTicketBaseline(std::int64_t sum) {}

void CloudSyncManager::RaiseTicketAlert(int kind) {}

void CloudSyncManager::UploadCritical(const std::string& reason, bool force) {}

void CloudSyncManager::ClearLocalTimestamp() {}

void CloudSyncManager::MarkForceRestoreNextLogin() {}

void CloudSyncManager::ClearAllSyncedPrefs() {}

}  // namespace vorlane
