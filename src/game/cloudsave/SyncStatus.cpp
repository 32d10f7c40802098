// What has not reached the cloud yet, and how the uploads have been going.

#include "base/Clock.h"
#include "base/Format.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/SaveStallGuard.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/cloudsave/WriteJournals.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/UiText.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kDirtyKey = "CloudSync_LocalDirty";
constexpr const char* kLastLocalSaveKey = "CloudSync_LastLocalSaveAt";
constexpr const char* kDirtyLevelKey = "CloudSync_DirtyLevel";
constexpr const char* kDirtyStageKey = "CloudSync_DirtyStage";
constexpr const char* kUploadFailedKey = "CloudSync_UploadFailed";
constexpr const char* kLastOkKey = "CloudSync_LastOkMs";

constexpr std::int64_t STALL_MS = 900'000;
/// One failure is chance.
constexpr int kRepeatedFailures = 2;

/// The failures that say something about the save or the cloud, and not just about the moment.
bool IsCounted(UploadFailReason reason) {
    using enum UploadFailReason;
    return reason == EmptySnapshot || reason == StaleSkipped || reason == WriteFailed || reason == HybridSuspicious ||
           reason == TicketCollapse;
}

void StoreFlag(const char* key, bool on) {
    Preferences::SetInt(key, on ? 1 : 0);
    Preferences::Flush();
}

}  // namespace

// ---- Local progress ----

void CloudSyncManager::MarkLocalDirty() {
    const bool wasSynced = !HasUnsyncedLocal();
    Preferences::SetInt(kDirtyKey, 1);
    ++_localRev;
    if (ServerContext::IsS2()) S2Journal::S2BumpLocalRev(SyncMarks::CharKey());

    Preferences::SetString(kLastLocalSaveKey, Clock::Now().ToString(CloudConflictLoss::kSaveTimePattern));
    CloudConflictLoss::NoteLocalSave();
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        Preferences::SetInt(kDirtyLevelKey, account->GetPlayerLevel());
        Preferences::SetInt(kDirtyStageKey, account->GameStage);
    }
    // The first save after an upload takes its mark to the disk at once. A save file is written before the next flush
    // of the preferences, and a kill between them would leave a device that seems to have nothing to lose, whose
    // progress a newer cloud save then replaces without a question. Later saves find the mark there already.
    if (wasSynced) Preferences::Flush();
}

void CloudSyncManager::ClearLocalDirty() {
    StoreFlag(kDirtyKey, false);
}

bool CloudSyncManager::HasUnsyncedLocal() {
    return Preferences::GetInt(kDirtyKey) == 1;
}

std::string CloudSyncManager::LastLocalSaveAt() {
    return Preferences::GetString(kLastLocalSaveKey);
}

std::string CloudSyncManager::UnsyncedSummaryText() {
    const int level = Preferences::GetInt(kDirtyLevelKey);
    const int stage = Preferences::GetInt(kDirtyStageKey);

    const std::string levelText = level >= 1 ? Concat("Lv.", level) : "";
    if (stage < 1) return levelText;
    const std::string stageText =
        Format(UiText::Title("CloudSave_UnsyncStage", "{0} 지역", "Stage {0}"), StageLabel(stage));
    return Concat(levelText, levelText.empty() ? "" : " / ", stageText);
}

std::string CloudSyncManager::StageLabel(int stageKey) {
    if (stageKey < 1) return "?";
    const Tables::Stage* stage = Tables::Stage::Get(stageKey);
    return stage ? Format("{0}-{1}", stage->Chapter, stage->Zone) : std::to_string(stageKey);
}

std::int64_t CloudSyncManager::LocalBaseVer() {
    return SyncMarks::GetBaseVer();
}

void CloudSyncManager::ClearLocalTimestamp() {
    SyncMarks::DeleteLocalTs();
    Preferences::DeleteKey(SyncMarks::BaseVerKey());
    Preferences::DeleteKey(SyncMarks::OrphanKey());
    SaveStallGuard::StallClearKeys();
    Preferences::Flush();
}

// ---- Uploads ----

void CloudSyncManager::MarkUploadFailed() {
    StoreFlag(kUploadFailedKey, true);
}

void CloudSyncManager::ClearUploadFailed() {
    if (Preferences::GetInt(kUploadFailedKey) != 0) StoreFlag(kUploadFailedKey, false);
}

bool CloudSyncManager::HasFailedUpload() {
    return Preferences::GetInt(kUploadFailedKey) == 1;
}

std::int64_t CloudSyncManager::LastUploadOkMs() {
    return LocalDataManager::LoadLong(kLastOkKey);
}

std::string CloudSyncManager::LastUploadOkText() {
    const std::int64_t at = LastUploadOkMs();
    return at > 0 ? DateTime::FromUnixMs(at).ToLocalTime().ToString("MM-dd HH:mm") : "";
}

void CloudSyncManager::NoteUploadResult(bool ok) {
    if (ok) {
        _firstFailMs = 0;
        _failCount = _staleCount = 0;
        LocalDataManager::SaveLong(kLastOkKey, Clock::UnixMs());
    } else if (IsCounted(LastFailReason)) {
        if (_failCount++ == 0) _firstFailMs = Clock::UnixMs();
        if (LastFailReason == UploadFailReason::StaleSkipped) ++_staleCount;
    }
}

bool CloudSyncManager::IsExpectedToUpload() const {
    return HasUnsyncedLocal() && !SessionKicked && !SuppressUpload && !SaveFailGuard::Sealed();
}

bool CloudSyncManager::SaveStaleFast() const {
    return _staleCount >= kRepeatedFailures && IsExpectedToUpload();
}

bool CloudSyncManager::SaveStalled() const {
    const bool failingForLong =
        _failCount >= kRepeatedFailures && _firstFailMs >= 1 && Clock::UnixMs() - _firstFailMs >= STALL_MS;
    return SaveStaleFast() || (failingForLong && IsExpectedToUpload());
}

bool CloudSyncManager::StallStopped() const {
    return stallGuard->StallStopped();
}

}  // namespace vorlane
