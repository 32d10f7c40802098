#include <algorithm>

#include "backend/functions/Functions.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

/// How long the former holder has for his last save.
constexpr int64_t kHandoffMs = 30'000;
/// A holder who has neither claimed nor saved for this long has stopped playing, and is not waited for.
constexpr int64_t kHolderIdleMs = 30 * 60'000;
constexpr size_t kMaxSidBytes = 64;
constexpr size_t kMaxDeviceLength = 128;

Json NextSession(const Call& call, const Json& held) {
    const int64_t now = call.caller.now;
    Json session = Json::Object({{"epoch", held["epoch"].AsInt64() + 1},
                                 {"currentSid", call.data["sid"]},
                                 {"device", Utf16Substring(call.data["device"].AsText(), 0, kMaxDeviceLength)},
                                 {"claimedAt", now},
                                 {"handoffUntil", 0}});
    if (!held["currentSid"].IsText()) return session;

    session.Set("previousSid", held["currentSid"]).Set("previousEpoch", held["epoch"]);
    const int64_t savedAt = call.services.tree.Read(SavePath(call.cid) / "ts").AsInt64();
    if (now - std::max(savedAt, held["claimedAt"].AsInt64()) < kHolderIdleMs) {
        session.Set("handoffUntil", now + kHandoffMs);
    }
    return session;
}

}  // namespace

Json ClaimServerSession(const Call& call) {
    Tree& tree = call.services.tree;
    RequireServer2Entry(tree, call.caller.uid, call.data["ver"].AsText());
    RequireServer2Character(call);
    const std::string& sid = call.data["sid"].AsText();
    if (sid.empty() || sid.size() > kMaxSidBytes) throw Refusal::Invalid("bad_sid");

    Json session = tree.Read(SessionPath(call.cid));
    // A device whose answer was lost asks again, and gets the same grant.
    if (session["currentSid"].AsText() != sid) {
        if (call.data["baseEpoch"].AsInt64(-1) != session["epoch"].AsInt64()) {
            throw Refusal(ErrorCode::FailedPrecondition, "session_stale");
        }
        session = NextSession(call, session);
        tree.Write(SessionPath(call.cid), session);
    }
    return Json::Object({{"ok", true},
                         {"epoch", session["epoch"]},
                         {"previousSid", session["previousSid"].AsText()},
                         {"handoffUntil", session["handoffUntil"]}});
}

}  // namespace vorlane::backend
