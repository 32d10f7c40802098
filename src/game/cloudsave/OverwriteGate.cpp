// A device's first upload for a character looks at the cloud first, and asks before it replaces better progress.

#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/cloudsave/SyncMarks.h"
#include "game/cloudsave/Upload.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr double OVERWRITE_GATE_PEEK_TIMEOUT = 20;

}  // namespace

UploadFailReason CloudSyncManager::CheckRunningGate() {
    if (!_overwriteGateRunning) return UploadFailReason::None;

    if (_overwriteGateAsking) {
        if (NetworkManager::GateUiAlive()) return UploadFailReason::Suppressed;
    } else if (Time::RealSinceStart() - _overwriteGateSince < OVERWRITE_GATE_PEEK_TIMEOUT) {
        return UploadFailReason::Busy;
    }

    // Its question has vanished or its read has not come back: end the upload that is parked in it.
    ++_overwriteGateGen;
    const GateFinish abandoned = std::exchange(_overwriteGateFinish, nullptr);
    Errors::Guard("an abandoned upload", [&] { abandoned(UploadFailReason::Suppressed); });

    // That upload's caller may have started another at once.
    if (_overwriteGateRunning || _busy) return UploadFailReason::Busy;
    return LastFailReason = UploadFailReason::None;
}

bool CloudSyncManager::NeedsOverwriteGate(const std::string& cid) const {
    return cid != Preferences::GetString(SyncMarks::kLastUploadCid) && cid != OverwriteConfirmedUid &&
           cid != _overwriteGatePassedUid;
}

void CloudSyncManager::StartOverwriteGate(const std::string& cid, const Outcome& onComplete, bool bypassFreshness) {
    _overwriteGateRunning = true;
    _overwriteGateSince = Time::RealSinceStart();
    ++_overwriteGateGen;

    const auto answered = std::make_shared<bool>(false);
    const GateFinish finish = Bind([=, this](UploadFailReason refusal) {
        if (std::exchange(*answered, true)) return;
        _overwriteGateFinish = nullptr;
        _overwriteGateRunning = _overwriteGateAsking = false;

        // The answer is about the character that was looked at, and opens the gate for no other.
        if (cid != SyncMarks::CharKey()) refusal = UploadFailReason::Suppressed;
        if (refusal != UploadFailReason::None) return Refuse(refusal, WithBookkeeping(onComplete));
        PassOverwriteGate(cid, onComplete, bypassFreshness);
    });
    _overwriteGateFinish = finish;
    RunOverwriteGate(cid, finish);
}

void CloudSyncManager::RunOverwriteGate(const std::string& cid, const GateFinish& finish) {
    PeekCloudWithSnapshot([this, cid, finish](CloudPeek peek, SummaryPtr cloud) {
        // An outage here is shown and retried like one that meets the write.
        if (peek == CloudPeek::Failed) return finish(UploadFailReason::WriteFailed);

        const Outcome completion = [finish](bool allowed) {
            finish(allowed ? UploadFailReason::None : UploadFailReason::Suppressed);
        };
        const SummaryPtr local = LocalSummaryForGate();
        if (peek == CloudPeek::Empty || !IsCloudClearlyAhead(cloud.get(), local.get())) return completion(true);

        _overwriteGateAsking = true;
        if (OnOverwriteGateBlocked) return OnOverwriteGateBlocked(cid, cloud, local, completion);
        Debug::LogError("[CloudSync][게이트] 확인 UI 미배선 — 업로드 금지(클라우드 보존)");
        completion(false);
    });
}

void CloudSyncManager::PassOverwriteGate(const std::string& cid, const Outcome& onComplete, bool bypassFreshness) {
    // Once the player has confirmed, the upload must go over the version that was shown, on either server.
    const bool confirmed = OverwriteConfirmedUid == cid;

    _overwriteGatePassedUid = cid;
    const ScopeGuard passOnce([this] { _overwriteGatePassedUid.clear(); });
    UploadToCloud(onComplete, bypassFreshness || confirmed);
}

}  // namespace vorlane
