/*
 * Gives the caller his character on server 2, or confirms the one he has, once his entry to that
 * server is allowed.
 */
#include "backend/functions/Functions.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"

namespace vorlane::backend {

Json CreateServerCharacter(const Call& call) {
    Tree& tree = call.services.tree;
    const std::string& uid = call.caller.uid;
    if (call.data["serverId"].AsInt() != 2) throw Refusal::Invalid("not_server_2");
    RequireServer2Entry(tree, uid, call.data["ver"].AsText());

    const std::string cid = Server2Cid(uid);
    // A repeated call writes nothing and gets the same answer, so the first creation time stays.
    if (!HasServer2Character(tree, uid)) {
        tree.Write(CharacterPath(cid) / "state", kActiveState);
        tree.Write(CharacterPath(cid) / "createdAt", call.caller.now);
    }
    return Json::Object({{"ok", true}, {"cid", cid}});
}

}  // namespace vorlane::backend
