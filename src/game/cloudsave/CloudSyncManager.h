#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/Enum.h"
#include "base/RunState.h"
#include "game/app/server/ServerContext.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/foundation/util/Singleton.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

class SaveStallGuard;
struct CloudSave;
struct CloudSnapshot;
struct S1Attempt;
struct S2Attempt;

/// What sign-in makes of the cloud save.
enum class CloudSyncResult {
    Restored = 0,    ///< It was written onto the device.
    LocalNewer = 1,  ///< The device keeps its save.
    NoData = 2,
    Failed = 3,    ///< No decision could be made.
    Conflict = 4,  ///< It is newer, but the device has progress of its own: the player must choose.
};

enum class CloudPeek { HasData = 0, Empty = 1, Failed = 2 };

/// Why a device may not enter server 2.
enum class S2EntryResult {
    Ok,
    Stale,
    Closed,
    OldVersion,
    Blocked,
    CharacterUnavailable,
    NoCharacter,
    Network,
    Unknown
};

/// Keeps the whole local save in the cloud, restores it at sign-in, and holds each character to one device at a time.
/// docs/cloud-save.md is the tour.
///
/// Main thread only. Every callback may be empty. All waits count real time.
class CloudSyncManager : public SingletonGameObject<CloudSyncManager> {
public:
    using Callback = std::function<void()>;
    using Outcome = std::function<void(bool)>;
    using SummaryPtr = std::shared_ptr<const AccountSummary>;
    using SyncCallback = std::function<void(CloudSyncResult)>;
    using PeekCallback = std::function<void(CloudPeek, SummaryPtr)>;
    /// Gets null, 0 and -1 for what could not be read.
    using SummaryCallback = std::function<void(SummaryPtr summary, std::int64_t ts, std::int64_t sver)>;

    /// docs/cloud-save.md explains each.
    VORLANE_NESTED_ENUM(UploadFailReason, None, Suppressed, NotLoggedIn, Busy, EmptySnapshot, StaleSkipped, WriteFailed,
                        RestoreGuard, HybridSuspicious, TicketCollapse, S2SessionLost, S2Unavailable, S2Frozen,
                        S2Rejected, S2CommitUnknown, S2HandoffWait);

    CloudSyncManager();
    ~CloudSyncManager() override;

    void OnFrame() override;
    /// On server 1, uploads once more and tells the next start of this character that it need not wait for us.
    void OnAppQuit() override;

    // ---- What has not reached the cloud yet (SyncStatus.cpp) ----

    /// Call it after every local save. It flushes the preferences only when the save is the first since an upload.
    static void MarkLocalDirty();
    static void ClearLocalDirty();
    static bool HasUnsyncedLocal();
    /// Local time as "yyyy-MM-dd HH:mm", or empty.
    static std::string LastLocalSaveAt();
    /// The level and stage of the last local save, or empty.
    static std::string UnsyncedSummaryText();
    /// "chapter-zone".
    static std::string StageLabel(int stageKey);

    /// The cloud version on which the local save is based.
    static std::int64_t LocalBaseVer();
    /// Forgets which cloud save the local one came from.
    void ClearLocalTimestamp();

    /// An upload has failed in a way that is worth retrying, and none has succeeded since.
    static bool HasFailedUpload();
    static std::int64_t LastUploadOkMs();
    /// Local time as "MM-dd HH:mm", or empty.
    static std::string LastUploadOkText();
    /// The cloud keeps turning this device's version down.
    bool SaveStaleFast() const;
    /// That, or uploads have been failing for a quarter of an hour.
    bool SaveStalled() const;
    /// The stall guard has paused the game.
    bool StallStopped() const;

    // ---- Uploads (Uploads.cpp) ----

    bool SuppressUpload = false;  ///< Every upload is refused while set.
    UploadFailReason LastFailReason = UploadFailReason::None;

    /// Asks the player whether a first upload may replace a cloud save that is further on.
    static inline std::function<void(const std::string& cid, SummaryPtr cloud, SummaryPtr local, Outcome allowed)>
        OnOverwriteGateBlocked;
    /// The character for which the player has already said so. Cleared by its next successful upload.
    static inline std::string OverwriteConfirmedUid;
    static inline const bool kKept = RunState::Keep(OnOverwriteGateBlocked, OverwriteConfirmedUid);

    // Remote switches.
    static constinit inline bool GzUploadEnabled = false;
    static constinit inline bool S1AtomicEnabled = false;
    static inline const bool kSwitchesKept = RunState::Keep(GzUploadEnabled, S1AtomicEnabled);

    /// Saves, then uploads the snapshot unless a guard refuses it.
    /// @param onComplete gets true once the commit is confirmed. On server 1 it is never called when a newer upload
    ///     or a change of character overtakes this one.
    /// @param bypassFreshness replaces the cloud save that the player was shown, although this one is not based on it.
    void UploadToCloud(const Outcome& onComplete = {}, bool bypassFreshness = false);
    /// For a valuable moment. Within the cooldown it is put off, unless forced.
    void UploadCritical(const std::string& reason, bool force = false);
    /// Waits a little for a user to be signed in.
    void UploadToCloudWhenReady(const Outcome& onComplete = {});
    /// Starts the retries again, if a failed upload has left progress behind.
    void RetryUploadNow();
    /// Lets uploads run again after a restore.
    void MarkMeaningfulProgress() { suppressReuploadAfterRestore = false; }
    /// An upload is on its way, and another is refused as busy until it is answered or given up.
    bool IsUploading() const { return _busy; }
    /// On server 2, the session of the game's former start is still being handed over to this one, and uploads are
    /// refused until it is.
    bool WaitsForHandOff() const;
    static bool IsRetryable(UploadFailReason reason);

    // ---- Snapshots and summaries (Snapshots.cpp) ----

    /// Every save file and synced preference, as stored now.
    CloudSnapshot BuildSnapshot(std::int64_t ts);
    /// Writes a snapshot's files and preferences onto the device. The account in memory is not touched.
    static void ApplySnapshot(const CloudSnapshot& snapshot);
    /// Counts rest from the time of the cloud save.
    static void SetRestBaselineFromCloud(std::int64_t cloudTsMs);
    void ClearAllSyncedPrefs();

    static AccountSummary BuildAccountSummary();
    static SummaryPtr SummaryFromLocalPrefs();
    /// Null when the text is no snapshot.
    static SummaryPtr SummaryFromPayload(const std::string& json);
    /// The stored summary, raised to what the account in memory has reached.
    static SummaryPtr LocalSummaryForGate();
    static bool IsCloudClearlyAhead(const AccountSummary* cloud, const AccountSummary* local);
    static int LevelFromExp(std::uint64_t exp);

    // ---- Tickets (TicketAlert.cpp) ----

    // The kinds of alert. The first stops the battle, and can be left only by restoring.
    static constexpr int kTicketsDamagedAtUpload = 1;
    static constexpr int kTicketsDamagedAtLoad = 2;
    /// The preference that holds the kind of an alert that could not be shown, for the title's next start.
    static constexpr const char* kParkedAlertKey = "Ticket_AnomalyAlert";

    static void UpdateTicketBaseline(std::int64_t sum);
    /// Offers to restore from the server, once a run.
    static void RaiseTicketAlert(int kind);
    static void ResetTicketAlertShown();

    // ---- Reading the cloud save (Restore.cpp) ----

    // The cloud save that waits for the player's choice.
    SummaryPtr PendingCloudSummary;
    std::int64_t pendingCloudTs = 0;
    std::int64_t pendingCloudVer = -1;
    int pendingCloudEpoch = 0;
    /// Its time in Unix milliseconds, 0 when unknown.
    std::int64_t PendingCloudTs() const { return pendingCloudTs; }
    /// Its version, -1 when it has none.
    std::int64_t PendingCloudVer() const { return pendingCloudVer; }

    /// Decides between the cloud save and the device's. Answers exactly once.
    void DownloadAndRestore(const SyncCallback& onComplete);
    void ResolveConflictUseCloud(const Callback& onComplete);
    void ResolveConflictKeepLocal(const Callback& onComplete);
    /// Uploads over the cloud save that PeekCloudSummary has shown.
    void ForceSaveThisDevice(const Outcome& onComplete);
    /// The next sign-in takes the cloud save, whatever the device holds.
    void MarkForceRestoreNextLogin();
    /// Applies again, whole, a restore that a kill or a failing disk cut short. Call it at each start, before anything
    /// reads the save.
    static void ResumeInterruptedRestore();
    /// Forgets this run's restore once all of it is on disk. Call it after the preferences were written.
    static void SettleRestore();
    /// Removes the restore journal unapplied, or marks it finished where it cannot be deleted, as a wipe must.
    static void DiscardRestoreJournal();
    /// The journal of a restore, in the data folder.
    static constexpr const char* kRestoreJournal = "restore.pending";
    /// Puts the demonstration save on the device, and stops all saving for this run.
    void ApplyReviewDemoSnapshot(const Outcome& onComplete);

    void PeekCloud(const PeekCallback& onResult);
    void PeekCloudSummary(const SummaryCallback& onResult);
    /// Gives -1 when there is no version to be read.
    void PeekCloudSver(const std::function<void(std::int64_t)>& onResult);

    // ---- Purchases, for the conflict dialog (ConflictPurchases.cpp) ----

    /// Counts the paid purchases that only the pending cloud save has, and those that only this device has.
    void PendingPayOnlyCounts(int& cloudOnly, int& localOnly) const;
    std::string PendingCloudLastPurchaseText() const;
    /// The goods, above a threshold, and the claimed server mails that this device holds and the pending cloud save
    /// lacks, in the player's language; empty when there are none (ConflictGrants.cpp).
    std::string PendingGrantsLostText() const;
    static std::string LocalLastPurchaseText();
    /// A product's name in the player's language, from its text key or else from the name it was bought under.
    static std::string PurchaseName(const std::string& nameKey, const std::string& savedName);
    /// Empty when no product has that Korean or English name.
    static std::string FindNameKeyByText(const std::string& savedName);
    static std::string FormatPurchase(const std::string& name, const std::string& at);

    // ---- Archives (Archives.cpp) ----

    /// Copies the cloud save into the archive of a reset epoch. Having none counts as success.
    void ArchiveCloudToGen(int epoch, const Outcome& onComplete);
    /// Puts this device's save there instead.
    void ArchiveCurrentToGen(int epoch, const Outcome& onComplete);
    void DeleteCloud(const Outcome& onComplete);

    // ---- One device at a time (Server1Session.cpp, Server2Session.cpp) ----

    bool SessionKicked = false;  ///< Another device has taken the character.
    S2EntryResult LastS2Entry = S2EntryResult::Ok;

    /// Takes the character over and gives its previous device a moment to save. On server 1 `onReady` always runs;
    /// on server 2 a refusal shows its own popup instead.
    void ClaimSessionAndWaitHandoff(const Callback& onReady);
    /// Finds out whether another device took the character while this one was in the background.
    void CheckSessionOnResume();
    bool IsServerReachable() const { return _rtdbConnected; }
    /// The device's id in the form that the session record takes; empty when it is of no use.
    static std::string DeviceIdForServer();

private:
    friend class SaveStallGuard;

    struct Upload;
    struct S1Write;
    struct S2Write;
    struct DlToken;
    using UploadPtr = std::shared_ptr<Upload>;
    using Context = ServerContext::Snapshot;

    /// A server-1 save's version, with the write that made it when that is known.
    struct CloudHead {
        bool ok = false;
        std::int64_t version = -1;
        std::string wid;
        std::string hash;
    };

    // ---- Uploads.cpp ----

    static constexpr double kNever = -999;

    static void FetchRemoteSwitches();
    static void FetchGzUploadFlag();
    static void FetchS1AtomicFlag();
    static void MarkUploadFailed();
    static void ClearUploadFailed();
    /// The children that every commit writes.
    static Json SaveNode(const Upload& upload);

    Outcome WithBookkeeping(Outcome onComplete);
    void Refuse(UploadFailReason reason, const Outcome& done);
    /// These two give None when the upload may go on.
    UploadFailReason CheckBeforeUpload(bool bypassFreshness);
    UploadFailReason CheckSnapshot(const CloudSnapshot& snapshot);
    void SnapshotAndCommit(bool bypassFreshness, const Outcome& done);
    void SetBusy();
    void OnUploadSucceeded(const CloudSnapshot& snapshot, const std::string& payload, const std::string& cid);
    /// Reads the server's time of the commit, and keeps it if `stillWanted`.
    void FetchCommitTime(const std::string& cid, std::int64_t fallbackMs, std::function<bool()> stillWanted);
    void NoteUploadResult(bool ok);
    bool IsExpectedToUpload() const;
    void ScheduleRetryIfNeeded();
    Routine CoRetryUpload(bool immediateFirst);
    Routine CoUploadWhenReady(Outcome onComplete);
    void RunAfter(float realSeconds, Callback action);

    static constinit inline int _localRev = 0;  ///< Local saves in this run.
    static inline const bool kRevKept = RunState::Keep(_localRev);

    bool _busy = false;
    double _busySince = 0;
    bool suppressReuploadAfterRestore = false;
    double _lastCriticalUpload = kNever;
    std::string _criticalPendingReason;  ///< Not empty while a critical upload waits for the cooldown.
    float _autoUploadTimer = 0;
    std::int64_t _firstFailMs = 0;  ///< This and the two counts start again with each success.
    int _failCount = 0;
    int _staleCount = 0;
    RoutineHandle _retryRoutine;
    int _reconnects = 0;        ///< Returns of the connection to the cloud, which cut the retries' back-off short.
    int _snapReadFailures = 0;  ///< Files that the last snapshot lacks.
    std::unique_ptr<SaveStallGuard> stallGuard;

    // ---- OverwriteGate.cpp ----

    /// Ends a gate, once. With None the parked upload goes on.
    using GateFinish = std::function<void(UploadFailReason refusal)>;

    UploadFailReason CheckRunningGate();
    bool NeedsOverwriteGate(const std::string& cid) const;
    void StartOverwriteGate(const std::string& cid, const Outcome& onComplete, bool bypassFreshness);
    void RunOverwriteGate(const std::string& cid, const GateFinish& finish);
    void PassOverwriteGate(const std::string& cid, const Outcome& onComplete, bool bypassFreshness);

    bool _overwriteGateRunning = false;
    bool _overwriteGateAsking = false;  ///< Waiting for the player, no longer for the cloud.
    double _overwriteGateSince = 0;
    GateFinish _overwriteGateFinish;
    int _overwriteGateGen = 0;
    std::string _overwriteGatePassedUid;  ///< Set only while the upload that passed is being entered again.

    // ---- TransactionCommit.cpp ----

    struct Transaction;

    void UploadS1Transaction(const UploadPtr& upload);
    void OnVersionRaised(const std::shared_ptr<Transaction>& txn, const CloudResult& result);
    void OnPayloadWritten(const Transaction& txn, const CloudResult& result);
    static void RollBackVersion(const Transaction& txn);

    // ---- AtomicCommit.cpp ----

    void UploadS1Atomic(const UploadPtr& upload);
    void S1WriteOverHead(const UploadPtr& upload, const CloudHead& head, std::int64_t confirmedVer);
    void S1Peek(const std::string& cid, std::function<void(const CloudHead&)> answer);
    void S1DoWrite(const UploadPtr& upload, std::int64_t expected);
    void S1OnWritten(const std::shared_ptr<S1Write>& write, const CloudResult& result);
    void S1ClassifyFailure(S1Write& write, const CloudHead& head, bool denied);
    /// Frees the busy flag and, unless the upload has been overtaken, reports. None is success.
    void S1End(const Upload& upload, UploadFailReason reason);
    /// The same, once for each write.
    void S1Finish(S1Write& write, UploadFailReason reason);
    void S1ApplyCommit(S1Write& write);
    static bool S1ApplyCommitCore(S1Attempt& attempt, const Context& context, bool applyState);
    bool S1Owns(const Upload& upload) const;
    void S1ReleaseBusy(int owner);
    bool S1HasInFlightWrite() const { return _s1InFlight > 0; }

    int _s1AttemptSeq = 0;  ///< The newest upload, which alone may report.
    int _s1BusyOwner = 0;
    int _s1InFlight = 0;

    // ---- Server2Commit.cpp ----

    /// The last server-2 save that this device has read: what the player saw before choosing to replace it.
    struct SeenSave {
        bool valid = false;
        bool archived = false;
        std::string cid;
        std::int64_t sver = -1;
        std::string wid;
        std::string hash;
        std::string payload;
    };

    void UploadS2(const UploadPtr& upload);
    UploadFailReason S2CheckEntry() const;
    void S2TakeOver(const UploadPtr& upload, const Json& reply);
    void S2DoWrite(const UploadPtr& upload, std::int64_t expected);
    void S2OnWritten(const std::shared_ptr<S2Write>& write, bool ok);
    void S2OnWriteTimedOut(const std::shared_ptr<S2Write>& write);
    void S2ClassifyReject(S2Write& write, const CloudResult& peek);
    UploadFailReason S2RejectReason(const S2Attempt& attempt, const Json& reply, bool baseGrew) const;
    void S2Confirm(S2Write& write);
    void S2AfterCommit(const S2Attempt& attempt, const Upload& upload);
    void S2Fail(const Upload& upload, UploadFailReason reason);
    static void S2ApplyCommit(S2Attempt& attempt, const Context& context);
    static void S2ResolveAttempts(const Context& context, const Json& reply);
    void S2ReleaseBusy(int owner);
    void S2CaptureSeen(const Json& node);
    void S2MarkTakeOverIntent(const std::string& cid);
    void S2ForgetTakeOver();
    /// Answers once: with a map, or with an error whose message is the reason word.
    void S2Call(const std::string& fn, Json data, const Context& context, const CloudCallback& done);
    void S2Peek(const Context& context, const CloudCallback& done);
    /// Whether asking again would be of no use.
    static bool S2DefiniteReject(CloudErrorCode code);
    static UploadFailReason S2NoReplyReason(const CloudResult& failure);
    std::int64_t S2ServerNow() const;

    int _s2AttemptSeq = 0;
    int _s2BusyOwner = 0;
    SeenSave _s2Seen;
    bool _s2TakeOverPending = false;
    std::unordered_map<std::string, std::int64_t> _s2LastPostSver;  ///< By character.
    std::unordered_set<std::string> _s2PostWids;

    // ---- Restore.cpp ----

    void DownloadAndRestoreCore(const SyncCallback& report, const std::shared_ptr<DlToken>& token);
    void DownloadAndRestoreFull(const SyncCallback& report, const std::shared_ptr<DlToken>& token);
    CloudSyncResult DecideLogin(const Json& node);
    bool IsOwnCommit(const Json& node, std::int64_t cloudVer) const;
    bool HoldsVersionInversion(std::int64_t cloudVer, std::int64_t baseVer);
    void KeepPending(const CloudSave& save, const Json& node, std::shared_ptr<const CloudSnapshot> snapshot);
    /// Throws, and changes nothing, when the restore cannot be noted first (RestoreJournal.cpp).
    /// @param resetEpoch the epoch of the cloud save, which the device's save then belongs to.
    static void TakeCloudSave(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver, int resetEpoch);
    static void PutCloudSaveOnDevice(const CloudSnapshot& snapshot, std::int64_t ts, std::int64_t sver,
                                     const std::string& cid, int resetEpoch);
    /// As PeekCloud, and keeps the save pending. An answer for a gate that has been reset is dropped.
    void PeekCloudWithSnapshot(const PeekCallback& onResult);
    Routine CoPeekCloudSummary(std::string cid, SummaryCallback onResult);

    std::shared_ptr<const CloudSnapshot> pendingCloudSnap;
    int _sverInversionCount = 0;

    // ---- FinalUpload.cpp ----

    /// How one server times the last uploads of a device that has lost the session.
    struct FinalUploadRules {
        /// A round may still start, and the wait for an upload already running goes on.
        std::function<bool()> mayStart;
        /// The answer to a round's upload has been waited for long enough.
        std::function<bool()> answerLate;
        /// False drops the rest, the outcome too.
        std::function<bool()> stillCurrent = [] { return true; };
        /// An upload already running when no round may start any more ends the rounds, rather than being joined by
        /// one that it would turn away.
        bool stopWhileBusy = false;
        std::function<void()> beforeUpload = [] {};
        std::function<void()> afterAnswer = [] {};
    };
    struct FinalUploadOutcome {
        /// This device's latest state is in the cloud: the last upload landed and nothing was saved since.
        bool confirmed = false;
        /// The last upload was answered, either way.
        bool answered = false;
    };
    /// Uploads, and again for what was saved while a snapshot travelled, until the cloud holds this device's latest
    /// state, a refusal is final or the rules' time is up; then hands the outcome on.
    Routine UploadUntilConfirmed(FinalUploadRules rules, std::function<void(const FinalUploadOutcome&)> then);

    // ---- Server1Session.cpp ----

    Routine ClaimSessionRoutine(Callback onReady);
    Routine AwaitHandoff(std::string path, std::string previousSid);
    /// Saves once more for the device that has taken over, and then shows the kick notice.
    Routine FinalUploadRoutine(std::string path);
    /// Starts the watches that last as long as the session.
    void WatchCharacter(const std::string& cid);
    bool IsForeignSession(const Json& sessionId) const;
    void StartSessionWatch(const std::string& path);
    void StopSessionWatch() { sessionWatcher.Detach(); }
    void OnSessionTakenOver(std::string path);
    /// Stops the uploads and the game. The notice's button quits.
    void ShowSessionKickPopup();
    void KickOnResume();
    bool MayCheckSession() const;
    void StartSverWatch(const std::string& cid);
    void StopSverWatch();

    std::string mySessionId;  ///< Made at the first claim, for the whole run.
    CloudListener sessionWatcher;
    bool resumeCheckBusy = false;
    bool handoffUnconfirmed = false;  ///< The previous device did not confirm its last save.
    CloudListener _connWatcher;
    CloudListener _sverWatcher;
    bool _rtdbConnected = false;
    std::int64_t _liveSver = -1;
    bool _liveSverFresh = false;  ///< It came while connected, and nothing has put it in doubt since.

    // ---- Server2Session.cpp ----

    Routine ClaimSessionRoutineS2(Callback onReady);
    Routine S2EnterSession(Json grant, Callback onReady);
    Routine S2AwaitHandoff(std::string previousSid, Context context);
    void S2BlockEntry(S2EntryResult why);
    void StartSessionWatchS2(const std::string& path);
    void OnSessionTakenOverS2(std::int64_t newEpoch, std::int64_t handoffUntil);
    Routine S2FinalHandoffRoutine(std::int64_t newEpoch, std::int64_t handoffUntil, Context context);
    void S2WriteFlush(const std::string& cid, std::int64_t newEpoch, bool saved) const;
    bool S2HoldsSession(const Json& session) const;
    void CheckSessionOnResumeS2();
    void S2PeekCloudSummary(const SummaryCallback& onResult);
    void S2StartServerOffset();

    std::int64_t _s2Epoch = 0;         ///< Below 1 without a session.
    std::int64_t _s2HandoffUntil = 0;  ///< Server time until which the previous holder may save.
    bool _s2FlushSeen = false;         ///< The previous holder has said that it is done.
    bool _s2FinalHandoff = false;      ///< This device has lost the session and is making its last upload.
    int _s2FinalOwner = 0;
    bool _s2EntryBlocked = false;
    std::int64_t _s2ServerOffsetMs = 0;
    CloudListener _s2OffsetWatcher;
};

}  // namespace vorlane
