/*
 * Answers, without writing anything, a few fields of a server 2 character's save together with its
 * state, its session and the server's clock. The check for an existing character comes first, so
 * the reads concern one that exists.
 */
#include "backend/functions/Functions.h"
#include "backend/services/Characters.h"

namespace vorlane::backend {

Json PeekCharacter(const Call& call) {
    RequireServer2Character(call);
    const Tree& tree = call.services.tree;
    const Json character = tree.Read(CharacterPath(call.cid));
    // Fields are read one at a time below, so the save's payload is not fetched.
    const Path save = SavePath(call.cid);

    return Json::Object({{"ok", true},
                         {"sver", tree.Read(save / "sver").AsInt64()},
                         {"wid", tree.Read(save / "wid").AsText()},
                         {"hash", tree.Read(save / "hash").AsText()},
                         {"state", character["state"]},
                         // The access rules read the character's own record, so no copy of it can lag behind.
                         {"mirrorOk", true},
                         {"frozen", IsSwitchedOn(character["frozen"])},
                         {"serverNow", call.caller.now},
                         {"session", tree.Read(SessionPath(call.cid))}});
}

}  // namespace vorlane::backend
