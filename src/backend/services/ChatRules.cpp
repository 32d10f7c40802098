#include "backend/services/ChatRules.h"

#include <algorithm>
#include <initializer_list>

#include "backend/services/Characters.h"
#include "base/Format.h"
#include "base/Random.h"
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
/// The steps a push key counts in a millisecond, as the devices' keys have always counted them.
constexpr int64_t kPushStepsPerMs = 1000;
constexpr size_t kPushTimeDigits = 14;
constexpr size_t kPushRandomBytes = 5;

bool IsDirectionControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

bool OnlyFields(const Json& line, std::initializer_list<std::string_view> allowed) {
    return line.IsObject() && std::ranges::all_of(line.Members(), [&](const JsonMember& member) {
               return std::ranges::find(allowed, member.key) != allowed.end();
           });
}

bool TextWithin(const Json& value, size_t least, size_t most) {
    if (!value.IsText() || !IsPlainLineText(value.AsText())) return false;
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
    // The key too is the server's time: a line cannot choose its place among the others, nor stay when newer come.
    const std::string& key = change.node.Keys().back();
    if (PushKeyTime(key) != caller.now) return false;

    const Path channel = change.node.First(change.node.Depth() - 1);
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

namespace {

/// The steps that a push key names, or none for a key of another form.
std::optional<int64_t> PushKeySteps(std::string_view key) {
    if (key.size() <= 1 + kPushTimeDigits || key[0] != 'k') return std::nullopt;
    int64_t steps = 0;
    for (const char c : key.substr(1, kPushTimeDigits)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        steps = steps * 16 + digit;
    }
    const bool randomTail = std::ranges::all_of(
        key.substr(1 + kPushTimeDigits), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (!randomTail) return std::nullopt;
    return steps;
}

}  // namespace

std::string NewPushKey(int64_t now, std::string_view last) {
    int64_t steps = now * kPushStepsPerMs;
    // Keys of one millisecond count its steps on; past its last step they are told apart by their random digits.
    if (const std::optional<int64_t> before = PushKeySteps(last); before && *before >= steps) {
        steps = std::min(*before + 1, steps + kPushStepsPerMs - 1);
    }
    return Format("k{0:X14}", steps) + SecureRandom::Hex(kPushRandomBytes);
}

std::optional<int64_t> PushKeyTime(std::string_view key) {
    const std::optional<int64_t> steps = PushKeySteps(key);
    if (!steps) return std::nullopt;
    return *steps / kPushStepsPerMs;
}

bool IsPlainLineText(std::string_view text) {
    return std::ranges::none_of(DecodeUtf8(text), [](char32_t code) {
        return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
               IsDirectionControl(code);
    });
}

bool MayReadGuildChat(const Services& services, const Path& node, const Caller& caller) {
    return !caller.uid.empty() && MemberServer(services, node.Keys()[2], caller.uid) != 0;
}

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
