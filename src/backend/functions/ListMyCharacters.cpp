#include "backend/functions/Functions.h"
#include "backend/services/Characters.h"

namespace vorlane::backend {
namespace {

/// What the character's last save says about it.
Json Summarise(const Tree& tree, const std::string& cid) {
    const Json summary = Json::Parse(tree.Read(SavePath(cid) / "summary").AsText()).value_or(Json());
    Json character = Json::Object({{"nickname", summary["nick"].AsText()},
                                   {"level", summary["level"].AsInt()},
                                   {"lastSaveAt", tree.Read(SavePath(cid) / "ts").AsInt64()}});
    // A save that measured no power leaves it unknown, rather than shown as nothing.
    if (const int64_t power = summary["power"].AsInt64(); power > 0) character.Set("power", power);
    return character;
}

/// What both servers' entries have; the operator's part of it is under "config/servers/s<id>".
Json CommonEntry(const Tree& tree, int serverId, const std::string& obstacle) {
    const Path settings = Path("config/servers") / ("s" + std::to_string(serverId));
    return Json::Object({{"serverId", serverId},
                         {"name", tree.Read(settings / "name").AsText()},
                         {"recommendNew", IsSwitchedOn(tree.Read(settings / "recommendNew"))},
                         {"canEnter", obstacle.empty()},
                         {"reason", obstacle}});
}

Json Server1Entry(const Tree& tree, const std::string& uid) {
    Json entry = CommonEntry(tree, 1, IsBlocked(tree, uid) ? "blocked" : "");
    entry.Set("visible", true).Set("open", true);
    if (!tree.Read(SavePath(uid)).IsNull()) entry.Set("char", Summarise(tree, uid));
    return entry;
}

Json Server2Entry(const Tree& tree, const std::string& uid, const std::string& version) {
    const bool hasCharacter = HasServer2Character(tree, uid);
    Json entry = CommonEntry(tree, 2, Server2Obstacle(tree, uid, version));
    entry.Set("visible", hasCharacter || IsServer2OpenTo(tree, uid));
    entry.Set("open", IsSwitchedOn(tree.Read(Path("config/servers/s2/open"))));
    // Only once it has a save: the game takes "char" to mean that an empty device must not be left without one.
    const std::string cid = Server2Cid(uid);
    if (hasCharacter && !tree.Read(SavePath(cid)).IsNull()) entry.Set("char", Summarise(tree, cid));
    return entry;
}

}  // namespace

Json ListMyCharacters(const Call& call) {
    const Tree& tree = call.services.tree;
    const std::string& uid = call.caller.uid;
    return Json::Object(
        {{"blocked", IsBlocked(tree, uid)},
         {"servers", Json::Array({Server1Entry(tree, uid), Server2Entry(tree, uid, call.data["ver"].AsText())})}});
}

}  // namespace vorlane::backend
