/*
 * Binds the signed-in user to the server stored for them, and derives ids, cloud paths and tags
 * from that binding. The getters of the active server run Sync first, which rereads the server
 * when the user has changed. A change of user, server or session raises the generation, so a
 * snapshot taken earlier fails StillCurrent.
 */
#include "game/app/server/ServerContext.h"

#include <optional>

#include "base/Format.h"
#include "base/RunState.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/util/UiText.h"
#include "platform/Preferences.h"
#include "platform/cloud/CloudAuth.h"

namespace vorlane {

namespace {

/// The user for whom the active server was read.
struct Binding {
    std::string uid;
    int server = ServerContext::S1;
};

constinit std::optional<Binding> binding;
const bool kKept = RunState::Keep(binding);

void Invalidate() {
    ServerContext::BumpGeneration();
    ServerContext::SessionId.clear();
}

}  // namespace

bool ServerContext::Snapshot::StillCurrent() const {
    const Snapshot now = Capture();
    // The generation catches what equal ids hide: after a switch to server 2 and back, uid and cid
    // match again, but the number is higher.
    return Uid == now.Uid && Cid == now.Cid && SessionId == now.SessionId && Generation == now.Generation;
}

void ServerContext::Sync() {
    // Asked many times a frame: the signed-in id is compared where it lies, and copied only for a new binding.
    if (binding) {
        const CloudUser* user = AuthHelper::SafeCurrentUser();
        if (binding->uid == (user ? std::string_view(user->uid) : std::string_view())) return;
    }
    std::string uid = AuthHelper::CurrentUserId();

    if (binding) Invalidate();
    const bool onS2 = !uid.empty() && Preferences::GetInt(ACTIVE_KEY + uid, S1) == S2;
    binding = Binding{std::move(uid), onS2 ? S2 : S1};
}

int ServerContext::ServerId() {
    Sync();
    return binding->server;
}

std::string ServerContext::Cid() {
    Sync();
    return CidOf(binding->uid, binding->server);
}

ServerContext::Snapshot ServerContext::Capture() {
    // Must come first: Cid runs Sync, which may renew the binding, clear SessionId and raise
    // Generation before they are read below.
    const std::string cid = Cid();
    return {binding->uid, cid, SessionId, ServerOf(binding->uid, cid), Generation};
}

std::string ServerContext::CidOf(const std::string& uid, int serverId) {
    return serverId == S2 && !uid.empty() ? uid + S2_SUFFIX : uid;
}

int ServerContext::ServerOf(const std::string& uid, const std::string& cid) {
    // Without this, a signed-out user's empty cid would equal the empty uid and pass for server 1.
    if (uid.empty()) return 0;
    if (cid == uid) return S1;
    return cid == CidOf(uid, S2) ? S2 : 0;
}

std::string ServerContext::Label(int serverId) {
    if (serverId == S2) return UiText::Get("UI_Server_Name2", "2서버", "Server 2");
    return UiText::Get("UI_Server_Name1", "1서버", "Server 1");
}

void ServerContext::SetActiveForSwitch(const std::string& uid, int serverId) {
    if (uid.empty()) return;

    if (serverId == S2) {
        Preferences::SetInt(ACTIVE_KEY + uid, S2);
    } else {
        // Sync reads a missing key as server 1.
        Preferences::DeleteKey(ACTIVE_KEY + uid);
    }
    Preferences::Flush();
    binding.reset();
    Invalidate();
}

void ServerContext::SetSession(const std::string& sessionId) {
    // Takes in a pending change of user first; otherwise the next Sync would clear the session set
    // here.
    Sync();
    SessionId = sessionId;
    BumpGeneration();
}

std::string ServerContext::Rt(int serverId, std::string_view path) {
    // "saves/abc" becomes "servers/s2/saves/abc" for server 2 and stays as it is for any other id.
    return serverId == S2 ? Concat(S2_ROOT, '/', path) : std::string(path);
}

Json ServerContext::Tag(Json data, const Snapshot& snap) {
    if (data.IsNull()) data = Json::Object();
    if (!snap.Cid.empty() && snap.Server >= S1) data.Set("cid", snap.Cid).Set("serverId", snap.Server);
    return data;
}

}  // namespace vorlane
