// Neutral bodies of classes that are declared but not built yet.

#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/CloudConflictPay.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

// Reports failure before it returns. This body tests its callback first; the others in these
// blocks that call one do so untested and need a callable one.
void CloudSyncManager::UploadToCloud(const Outcome& onComplete) {
    if (onComplete) onComplete(false);
}

// Waits for nothing: the upload's failure comes back within this call, and an empty callback
// passes through unharmed.
void CloudSyncManager::UploadToCloudWhenReady(const Outcome& onComplete) {
    UploadToCloud(onComplete);
}

void CloudSyncManager::RetryUploadNow() {}

void CloudSyncManager::DeleteCloud(const Outcome& onComplete) {
    // The answer says only whether a user is signed in; no cloud call is made.
    onComplete(Cloud::Auth().CurrentUser() != nullptr);
}

// The callback runs inside the call, so a caller must have its own state ready before it claims
// the session.
void CloudSyncManager::ClaimSessionAndWaitHandoff(const Callback& onReady) {
    onReady();
}

void CloudSyncManager::CheckSessionOnResume() {}

void CloudSyncManager::DownloadAndRestore(const std::function<void(CloudSyncResult)>& onComplete) {
    // NoData tells the caller that there is no cloud save, which is a different answer from a
    // failed read.
    onComplete(CloudSyncResult::NoData);
}

// Never null, but only bestStage is filled in; the other fields keep their defaults.
CloudSyncManager::SummaryPtr CloudSyncManager::SummaryFromLocalPrefs() {
    auto summary = std::make_shared<AccountSummary>();
    summary->bestStage = Preferences::GetInt(LocalDataManager::KEY_BESTSTAGE);
    return summary;
}

std::string CloudSyncManager::PendingCloudLastPurchaseText() {
    return {};
}

std::string CloudSyncManager::LocalLastPurchaseText() {
    return {};
}

// Both outputs are written, so the caller need not initialise them.
void CloudSyncManager::PendingPayOnlyCounts(int& cloudOnly, int& localOnly) {
    cloudOnly = localOnly = 0;
}

// UploadUntilConfirmed takes false to mean that nothing was saved while its snapshot travelled.
bool CloudSyncManager::HasUnsyncedLocal() {
    return false;
}

std::int64_t CloudSyncManager::LocalBaseVer() {
    return 0;
}

void CloudSyncManager::ResolveConflictUseCloud(const Callback& onComplete) {
    // Cleared before the callback, which therefore finds no conflict pending. The device's save is
    // not touched.
    PendingCloudSummary = nullptr;
    onComplete();
}

void CloudSyncManager::ResolveConflictKeepLocal(const Callback& onComplete) {
    PendingCloudSummary = nullptr;
    onComplete();
}

// The key is printed as it stands: 205 gives "205".
std::string CloudSyncManager::StageLabel(int stageKey) {
    return std::to_string(stageKey);
}

// Neither summary is read, so both may be null.
std::string CloudConflictLoss::Amount(const AccountSummary* cloud, const AccountSummary* local, std::int64_t cloudTsMs,
                                      const std::string& localSavedAt) {
    return {};
}

// The amount is the whole line, so an empty amount gives an empty line.
std::string CloudConflictLoss::Line(const std::string& amount) {
    return amount;
}

std::string CloudConflictLoss::DropEmptyPower(const std::string& brief, const AccountSummary* summary) {
    return brief;
}

std::string CloudConflictPay::Line(int cloudOnly, int localOnly) {
    return {};
}

}  // namespace vorlane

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

#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

void CloudSyncManager::MarkMeaningfulProgress() {}

// Nothing is sent, and the caller hears of a failure at once.
void CloudSyncManager::ForceSaveThisDevice(const Outcome& done) {
    done(false);
}

void CloudSyncManager::PeekCloudSummary(const std::function<void(SummaryPtr, std::int64_t, std::int64_t)>& onResult) {
    // No summary, time 0 and version -1: the same three values that stand for a cloud without a
    // save.
    onResult(nullptr, 0, -1);
}

std::string CloudSyncManager::LastUploadOkText() {
    return {};
}

bool CloudSyncManager::HasFailedUpload() {
    return false;
}

bool CloudSyncManager::SaveStalled() {
    return false;
}

bool CloudSyncManager::SaveStaleFast() {
    return false;
}

bool CloudSyncManager::StallStopped() {
    return false;
}

}  // namespace vorlane

#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

std::string CloudSyncManager::LastLocalSaveAt() {
    return {};
}

std::string CloudSyncManager::UnsyncedSummaryText() {
    return {};
}

void CloudSyncManager::PeekCloudSver(const std::function<void(std::int64_t)>& onResult) {
    onResult(-1);
}

// Answers true with nothing copied, so a caller that waits for the archive goes on.
void CloudSyncManager::ArchiveCloudToGen(int epoch, const Outcome& onComplete) {
    onComplete(true);
}

}  // namespace vorlane
