#include "backend/services/ChatRules.h"

#include <algorithm>
#include <initializer_list>

#include "backend/services/Characters.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

constexpr size_t kGlobalTextMax = 50;
constexpr size_t kGuildTextMax = 80;
constexpr size_t kNickMax = 24;
constexpr size_t kTagMax = 12;
constexpr size_t kLangMax = 8;
/// The lines before a new one that are looked at for the gap.
constexpr size_t kGapLines = 20;

bool OnlyFields(const Json& line, std::initializer_list<std::string_view> allowed) {
    return line.IsObject() && std::ranges::all_of(line.Members(), [&](const JsonMember& member) {
               return std::ranges::find(allowed, member.key) != allowed.end();
           });
}

bool TextWithin(const Json& value, size_t least, size_t most) {
    if (!value.IsText()) return false;
    const size_t length = Utf16Length(value.AsText());
    return length >= least && length <= most;
}

bool OptionalTextWithin(const Json& value, size_t most) {
    return value.IsNull() || TextWithin(value, 0, most);
}

/// The common part: a new line, written by the caller as himself at the server's time, not too soon after his last.
bool IsOwnNewLine(const Change& change) {
    const Caller& caller = change.caller;
    if (!change.before.IsNull() || caller.uid.empty()) return false;
    if (IsBlocked(change.services.tree, caller.uid)) return false;
    if (change.after["uid"].AsText("") != caller.uid) return false;
    if (!change.after["ts"].IsInteger() || change.after["ts"].AsInt64() != caller.now) return false;

    const Path channel = change.node.First(change.node.Depth() - 1);
    const std::string& key = change.node.Keys().back();
    const std::vector<std::string> keys = change.services.tree.ChildKeys(channel);
    size_t looked = 0;
    for (auto it = keys.rbegin(); it != keys.rend() && looked < kGapLines; ++it) {
        if (*it == key) continue;
        ++looked;
        const Path line = channel / *it;
        if (change.services.tree.Read(line / "uid").AsText("") != caller.uid) continue;
        if (caller.now - change.services.tree.Read(line / "ts").AsInt64(0) < kChatGapMs) return false;
    }
    return true;
}

/// The character that writes a line: the one it names, or the caller's own on that server.
std::string LineCid(const Change& change, int64_t server) {
    const std::string fuid = change.after["fuid"].AsText("");
    return !fuid.empty() ? fuid : server == 2 ? Server2Cid(change.caller.uid) : change.caller.uid;
}

/// The name a line shows is the one its character has claimed, or, before it has one, the name everybody starts with
/// or none; a line under another's name is refused.
bool IsOwnNickname(const Change& change, int64_t server) {
    const std::string cid = LineCid(change, server);
    const std::string nick = change.after["nick"].AsText("");
    const Json claimed = change.services.tree.Read(CharacterPath(cid) / "nickname");
    if (claimed.IsText() && !claimed.AsText().empty()) return nick == claimed.AsText();
    return nick.empty() || nick == kDefaultNickname;
}

/// The guild a global line names is none, or the one its character belongs to, under that guild's name now (guild
/// names are letters, digits and spaces, so the tag that a device makes of one is the name itself).
bool IsOwnGuildTag(const Change& change, int64_t server) {
    const std::string tag = change.after["guild"].AsText("");
    if (tag.empty()) return true;
    const std::string scope = server == 2 ? "servers/s2/" : "";
    const std::string gid =
        change.services.tree.Read(Path(scope + "guild_server/users") / LineCid(change, server) / "gid").AsText("");
    if (gid.empty()) return false;
    return tag == change.services.documents.Get(Path(scope + "guilds") / gid)["name"].AsText("");
}

/// The server whose guild of that id the user belongs to: 1 or 2, or 0 when he is in neither.
int64_t MemberServer(const Services& services, const std::string& gid, const std::string& uid) {
    if (!services.documents.Get(Path("guilds") / gid / "members" / uid).IsNull()) return 1;
    if (!services.documents.Get(Path("servers/s2/guilds") / gid / "members" / Server2Cid(uid)).IsNull()) return 2;
    return 0;
}

}  // namespace

bool AcceptsGlobalLine(const Change& change) {
    const Json& line = change.after;
    if (!OnlyFields(line, {"uid", "fuid", "srv", "nick", "rank", "text", "ts", "lang", "guild"})) return false;
    if (change.services.accounts.IsAnonymous(change.caller.uid)) return false;
    const std::string fuid = line["fuid"].AsText("");
    if (!fuid.empty() && !OwnsCharacter(change.caller.uid, fuid)) return false;
    const int64_t server = line["srv"].AsInt64(1);
    if (server != 1 && server != 2) return false;
    return TextWithin(line["text"], 1, kGlobalTextMax) && OptionalTextWithin(line["nick"], kNickMax) &&
           OptionalTextWithin(line["guild"], kTagMax) && OptionalTextWithin(line["lang"], kLangMax) &&
           line["rank"].IsNull() && IsOwnNickname(change, server) && IsOwnGuildTag(change, server) &&
           IsOwnNewLine(change);
}

bool AcceptsGuildLine(const Change& change) {
    const Json& line = change.after;
    if (!OnlyFields(line, {"uid", "nick", "msg", "ts"})) return false;
    const std::string& gid = change.node.Keys()[2];
    const int64_t server = MemberServer(change.services, gid, change.caller.uid);
    if (server == 0) return false;
    // As on the global channel, a member writes under the name his character of that guild's server has.
    return TextWithin(line["msg"], 1, kGuildTextMax) && OptionalTextWithin(line["nick"], kNickMax) &&
           IsOwnNickname(change, server) && IsOwnNewLine(change);
}

}  // namespace vorlane::backend
