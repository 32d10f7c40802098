#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "base/Enum.h"
#include "game/cloudsave/AccountSummary.h"

#include "game/foundation/util/Singleton.h"

namespace vorlane {

enum class CloudSyncResult { Restored = 0, LocalNewer = 1, NoData = 2, Failed = 3, Conflict = 4 };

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

    using Callback = std::function<void()>;
    using Outcome = std::function<void(bool)>;
    using SummaryPtr = std::shared_ptr<const AccountSummary>;

    void UploadToCloud(const Outcome& onComplete = {});
    void UploadToCloudWhenReady(const Outcome& onComplete = {});
    void RetryUploadNow();
    void DeleteCloud(const Outcome& onComplete);
    void ClaimSessionAndWaitHandoff(const Callback& onReady);
    void CheckSessionOnResume();
    void DownloadAndRestore(const std::function<void(CloudSyncResult)>& onComplete);

    /// The cloud save that waits for the player's choice; null when there is none.
    SummaryPtr PendingCloudSummary;
    std::int64_t pendingCloudTs = 0;
    std::int64_t pendingCloudVer = -1;

    SummaryPtr SummaryFromLocalPrefs();
    std::string PendingCloudLastPurchaseText();
    std::string LocalLastPurchaseText();
    void PendingPayOnlyCounts(int& cloudOnly, int& localOnly);
    bool HasUnsyncedLocal();
    std::int64_t LocalBaseVer();
    void ResolveConflictUseCloud(const Callback& onComplete);
    void ResolveConflictKeepLocal(const Callback& onComplete);
    static std::string StageLabel(int stageKey);

    /// Asks the player whether an upload may replace a cloud save that is further on.
    static inline std::function<void(const std::string& uid, SummaryPtr cloud, SummaryPtr local, Outcome allowed)>
        OnOverwriteGateBlocked;
    static inline std::string OverwriteConfirmedUid;
    VORLANE_NESTED_ENUM(UploadFailReason, None, Suppressed, NotLoggedIn, Busy, EmptySnapshot, StaleSkipped,
                        RestoreGuard);
    UploadFailReason LastFailReason = UploadFailReason::None;
    void MarkMeaningfulProgress();
    void ForceSaveThisDevice(const Outcome& done);
    void PeekCloudSummary(const std::function<void(SummaryPtr, std::int64_t, std::int64_t)>& onResult);
    std::string LastUploadOkText();
    bool HasFailedUpload();
    bool SaveStalled();
    bool SaveStaleFast();
    bool StallStopped();
    std::string LastLocalSaveAt();
    std::string UnsyncedSummaryText();
    void PeekCloudSver(const std::function<void(std::int64_t)>& onResult);
    void ArchiveCloudToGen(int epoch, const Outcome& onComplete);
};

}  // namespace vorlane
