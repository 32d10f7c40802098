// The operator orders' part in the cloud save: uploads wait for pending orders, and a restore carries the applied
// sequence, its debts and its counters together.

#include "base/Json.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/events/ops/OpsOrderState.h"
#include "platform/Preferences.h"

namespace vorlane {

using ops_detail::Now;
using ops_detail::Run;

namespace {

// Holds cloud uploads back while the server knows of orders this device has not applied, and
// replaces the local order data when a snapshot is restored. UploadAllowed and AllowedCore decide
// from the sequence and failure count in the shared Run() state, and start a fetch when the
// server's sequence is still unknown. A refused takeover is remembered there until FireTakeOver
// sends it.
constexpr double kGateFetchGap = 1;
constexpr double kGateHoldSeconds = 12;
constexpr int kGiveUpAfterFails = 2;

}  // namespace

bool OpsOrder::UploadAllowed(bool takeOver) {
    std::string uid;
    if (!Eligible(uid)) return true;
    const bool allowed = AllowedCore(uid);
    if (!allowed && takeOver) Run().takeOverPending = true;
    return allowed;
}

bool OpsOrder::AllowedCore(const std::string& uid) {
    auto& run = Run();
    const double now = Now();
    if (run.serverSeq < 0) {
        if (!run.fetching && now - run.lastFetchEnd > kGateFetchGap) Fetch(uid);
        // Until the server's sequence is known, only a user with applied orders waits, and only
        // for the first 12 seconds of the session.
        return !(AppliedSeq(uid) > 0 && now - run.sessionStart < kGateHoldSeconds);
    }
    // With 4 applied and 6 on the server, uploads wait through two failed applies; the third lets
    // them go ahead.
    return !(AppliedSeq(uid) < run.serverSeq && run.applyFails <= kGiveUpAfterFails);
}

void OpsOrder::FireTakeOver() {
    // Cleared before the attempt, so one remembered request is not sent again if the save throws.
    Run().takeOverPending = false;
    if (const Ref<CloudSyncManager> sync = CloudSyncManager::Existing()) {
        try {
            sync->ForceSaveThisDevice([](bool) {});
        } catch (const std::exception&) {
        }
    }
}

void OpsOrder::AddRcheck(Json& node, const CloudSnapshot& snapshot, std::int64_t clientTs) {
    try {
        if (ServerContext::IsS2()) return;
        const std::string uid = AuthHelper::CurrentUserId();
        if (uid.empty()) return;
        // The sequence comes from the snapshot being uploaded, not from the live state, so the
        // check describes the data it travels with.
        const std::string* text = snapshot.strPrefs.Find(STATE_KEY);
        const int applied = text ? ParseState(*text, uid, false).s : 0;
        // For the current user a sequence of 0 is still sent when the server has orders; for
        // another user it is left out.
        if (uid == Run().uid ? applied < 1 && Run().serverSeq < 1 : applied < 1) return;
        node.Set("rcheck", Json::Object({{"seq", applied}, {"ts", clientTs}}));
    } catch (const std::exception&) {
    }
}

void OpsOrder::OnUploadFailed(CloudSyncManager::UploadFailReason reason) {
    using Reason = CloudSyncManager::UploadFailReason;
    if (reason != Reason::StaleSkipped && reason != Reason::WriteFailed) return;
    std::string uid;
    if (!Eligible(uid)) return;
    if (!Run().fetching && Now() - Run().lastFetchEnd >= REFETCH_MIN) Fetch(uid);
}

void OpsOrder::OnSnapshotApplied(const OrderedMap<std::string, std::string>& strPrefs) {
    try {
        const bool hasState = strPrefs.contains(STATE_KEY);
        if (!hasState) Preferences::DeleteKey(STATE_KEY);
        // A debt table never stays without the order state it came from.
        if (const std::string* debt = strPrefs.Find(ClawbackDebt::PREF_KEY); hasState && debt) {
            Preferences::SetString(ClawbackDebt::PREF_KEY, *debt);
        } else {
            Preferences::DeleteKey(ClawbackDebt::PREF_KEY);
        }
        if (!strPrefs.contains(UsageCounter::PREF_KEY)) Preferences::DeleteKey(UsageCounter::PREF_KEY);
        // A journal describes a step from the state just replaced, so it must not outlive the
        // restore.
        Preferences::DeleteKey(JOURNAL_KEY);
    } catch (const std::exception&) {
    }
    // These resets stand outside the try, so cached values are dropped even if a preference write
    // threw.
    ClawbackDebt::Invalidate();
    UsageCounter::Invalidate();
    Run().stateCache.reset();
    Run().stateRaw.clear();
    Run().applyFails = 0;
    Run().nextApplyAt = 0;
}

}  // namespace vorlane
