// Founding, finding, joining and leaving a guild, and what its master and sub-masters may change.

#include <algorithm>

#include "backend/functions/SavedGame.h"
#include "backend/functions/guild/GuildServer.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

using namespace guild;

constexpr size_t kGidBytes = 10;
// Bounds the work that one visit can ask of Verdicts; a longer list is cut off there, not refused.
constexpr size_t kMaxCancelIds = 10;

/// The refusal that every guild function gives before it looks at its own arguments, or empty.
std::string Gate(const Context& context) {
    // The block is checked first, so a blocked player hears of it whatever the rules or his
    // version say. An empty `minVersion` switches the version check off.
    if (IsBlocked(context.tree(), context.call.caller.uid)) return "blocked";
    if (!context.rules.OpenTo(context.call.caller.uid)) return "disabled";
    const std::string& minVersion = context.rules.minVersion;
    const std::string version = context.data()["ver"].AsText("");
    if (!minVersion.empty() && CompareVersions(version, minVersion) < 0) return "old_version";
    return {};
}

// A player without a `leftAt` has no wait. The wait is over at the very moment it is reached:
// after leaving at 1000, he may join from 1000 + kRejoinWaitMs on.
bool InCooldown(const Context& context, const std::string& cid) {
    const std::int64_t leftAt = Whole(context.User(cid)["leftAt"], 0);
    return leftAt > 0 && context.now < leftAt + kRejoinWaitMs;
}

// Besides granting rights, this protects sub-masters from each other in GuildKick.
bool IsManagerRole(const std::string& role) {
    return role == "master" || role == "sub";
}

/// The member's card: his claimed name, and what his device says of his progress.
Json ProfileOf(const Call& call) {
    // Power and the stone rate are raised to 0 if negative. Join requests store the same card, so
    // accepting one can pass it on as the new member's profile.
    const Json& data = call.data;
    return Json::Object({{"nick", ClaimedNickname(call)},
                         {"level", Whole(data["level"], 0)},
                         {"power", std::max<std::int64_t>(0, Whole(data["power"], 0))},
                         {"stage", Whole(data["stage"], 0)},
                         {"stonePerMin", std::max<std::int64_t>(0, Whole(data["stonePerMin"], 0))}});
}

// Gives the emblem with exactly its four parts, or nothing if one is missing, not an integer or
// out of range.
std::optional<Json> ReadEmblem(const Json& value) {
    if (!value.IsObject()) return std::nullopt;
    const auto in = [&](const char* key, std::int64_t end) {
        const Json& part = value[key];
        // The end is not part of the range: for `s` the values 0 to 11 pass and 12 is refused.
        return part.IsInteger() && part.AsInt64() >= 0 && part.AsInt64() < end;
    };
    if (!in("s", 12) || !in("sc", 16) || !in("y", 44) || !in("yc", 16)) return std::nullopt;
    // Built anew from the checked parts, so whatever else the device put into the object is not
    // stored.
    return Json::Object({{"s", value["s"].AsInt64()},
                         {"sc", value["sc"].AsInt64()},
                         {"y", value["y"].AsInt64()},
                         {"yc", value["yc"].AsInt64()}});
}

/// Whether another guild has a name that looks like this one. A guild written before names had a look-alike key of
/// their own holds its skeleton key under `nameKey`.
bool NameTaken(const Context& context, const std::string& name, const std::string& exceptGid) {
    // Each of the two keys is looked up in its own field, so guilds in the older form and in the
    // newer one are both found. One match in either is enough.
    const std::string alike = NameAlikeKey(name);
    const std::string skeleton = SkeletonKey(PlainNameKey(name));
    for (const auto& [field, key] : {std::pair{"nameAlikeKey", alike}, std::pair{"nameKey", skeleton}}) {
        Query query;
        query.filters.push_back({field, Query::Comparison::Equal, key});
        const Json matches = context.docs().Find(context.Guilds(), query);
        for (const Json& found : matches.Items()) {
            // A guild being renamed must not collide with itself, so it may take a name that looks
            // like its present one. The founding of a guild passes an empty id and leaves no guild
            // out.
            if (found["id"].AsText("") != exceptGid) return true;
        }
    }
    return false;
}

/// A guild written before its name had a look-alike key of its own held that key as `nameKey`: its members' next
/// visit gives it the plain key that a search types, and the look-alike key beside it.
void RenewNameKeys(const Context& context, const std::string& gid) {
    const Json guild = context.docs().Get(context.GuildDoc(gid));
    // The presence of `nameAlikeKey` shows that the work is done, so later visits write nothing. A
    // guild without a name in text form is left as it is.
    if (!guild.IsObject() || guild.Has("nameAlikeKey") || !guild["name"].IsText()) return;
    const std::string name = guild["name"].AsText();
    // Both keys go in together: once `nameKey` holds the plain key, NameTaken has to find the
    // guild by its look-alike key.
    context.docs().Merge(context.GuildDoc(gid),
                         Json::Object({{"nameKey", NameKey(name)}, {"nameAlikeKey", NameAlikeKey(name)}}));
}

// Whatever is not exactly "approve", a missing value included, counts as free. Stored values pass
// through here too, so an odd one in a guild's document lets players join at once.
std::string JoinTypeOf(const Json& value) {
    return value.AsText("") == "approve" ? "approve" : "free";
}

/// The verdicts on request ids whose answers the device never saw. One not seen here is closed now, so that a late
/// arrival of its call applies nothing and the device's refund stands.
Json Verdicts(const Context& context) {
    Json ops = Json::Object();
    size_t count = 0;
    for (const Json& id : context.data()["cancel"].Items()) {
        const std::string reqId = id.AsText("");
        // Malformed and repeated ids are passed over before the count, so they take none of the
        // ten places.
        if (!IsRequestId(reqId) || ops.Has(reqId)) continue;
        if (++count > kMaxCancelIds) break;
        const Json recorded = context.RecordedAnswer(reqId);
        // No answer on record means that the request was not carried out. Its id is recorded as
        // canceled before the device is told, so the record is there when the late call arrives.
        if (recorded.IsNull()) {
            const Json closed = Word("canceled");
            context.RecordAnswer(reqId, closed);
            ops.Set(reqId, "canceled");
            continue;
        }
        // The recorded answer is kept as text. If it cannot be parsed or has no result, the
        // verdict falls back to canceled.
        const Json answer = Json::Parse(recorded["answer"].AsText("{}")).value_or(Json::Object());
        ops.Set(reqId, answer["result"].AsText("canceled"));
    }
    return ops;
}

// Gathers what the member's screen needs from his document and his user node. Values tied to a day
// or week are given as 0 or false when that time has passed, since nothing resets them in the
// store.
Json MemberState(const Context& context, const std::string& gid) {
    const Json member = context.docs().Get(context.MemberDoc(gid, context.cid()));
    const Json user = context.User(context.cid());
    const Json donated = member["donated"];
    // Follows the same rule as UsedToday for the boss, so the tries shown here agree with those
    // that an entry allows.
    const std::int64_t bossUsed = Whole(member["bossDay"], -1) == context.day ? Whole(member["bossDayCount"], 0) : 0;
    Json shopBought = Json::Object();
    if (Whole(user["shop"]["week"], -1) == context.week) {
        for (const auto& entry : user["shop"]["items"].Members()) shopBought.Set(entry.key, Whole(entry.value, 0));
    }
    // The week's damage and the last damage share this one mark and expire together.
    const bool thisWeek = Whole(member["bossWeek"], -1) == context.week;
    return Json::Object({
        {"result", "ok"},
        {"gid", gid},
        {"role", member["role"].AsText("member")},
        {"coin", Whole(user["coin"], 0)},
        {"weekContrib", Whole(member["weekKey"], -1) == context.week ? Whole(member["weekContrib"], 0) : 0},
        {"checkedIn", Whole(member["checkInDay"], -1) == context.day},
        {"donated", Json::Object({{"gold", Whole(donated["gold"], -1) == context.day},
                                  {"stone", Whole(donated["stone"], -1) == context.day},
                                  {"dia", Whole(donated["dia"], -1) == context.day}})},
        {"bossLeft", std::max<std::int64_t>(0, context.rules.entryPerDay - bossUsed)},
        {"bossWeekDmg", thisWeek ? Real(member["bossWeekDmg"], 0) : 0.0},
        {"bossLastDmg", thisWeek ? Real(member["bossLastDmg"], 0) : 0.0},
        {"shopBought", shopBought},
    });
}

}  // namespace

// The regular visit: it settles finished boss weeks, then refreshes the member's card and gives
// his state, or for a player without a guild, his open requests.
Json GuildTouch(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    // Comes before the state is read, so coins paid by the settlement are already in the answer.
    context.SettleBossWeeks();
    Json answer;
    const std::string gid = context.MyGid();
    if (!gid.empty()) {
        context.TouchProfile(gid);
        RenewNameKeys(context, gid);
        answer = MemberState(context, gid);
    } else {
        const Json user = context.User(call.cid);
        Json requests = Json::Array();
        // The player's own list is only a pointer to requests. One whose document is gone from the
        // guild is left out of the answer.
        for (const std::string& requested : context.tree().ChildKeys(context.UserNode(call.cid) / "requests")) {
            if (!context.docs().Get(context.RequestDoc(requested, call.cid)).IsNull()) requests.Push(requested);
        }
        answer = Json::Object({{"result", "none"},
                               {"coin", Whole(user["coin"], 0)},
                               {"leftAt", Whole(user["leftAt"], 0)},
                               {"requests", requests}});
    }
    // Always present, so that every refresh also sends the journaled boss results again.
    answer.Set("ops", Verdicts(context));
    return answer;
}

// Founds a guild with the caller as its master. The refusals come first, and the guild's document
// is written only when name, notice and emblem have all passed.
Json GuildCreate(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    return Once(context, [&] {
        if (!context.MyGid().empty()) return Word("already");
        if (InCooldown(context, call.cid)) return Word("cooldown");
        // A join stage of 0 opens guilds to everyone; otherwise the stage that the device reports
        // has to reach it.
        if (context.rules.joinStage > 0 && Whole(call.data["stage"], 0) < context.rules.joinStage) return Word("stage");
        const std::string name = call.data["name"].AsText("");
        std::string word;
        if (const std::string bad = JudgeName(context.tree(), name, word); !bad.empty()) {
            return Json::Object({{"result", bad}, {"word", word}});
        }
        // The notice is cut to its length before it is judged, so the text that is checked is the
        // text that is stored.
        const std::string notice = Utf16Substring(call.data["notice"].AsText(""), 0, kNoticeMax);
        if (const std::string found = ProhibitedWord(context.tree(), notice); !found.empty()) {
            return Json::Object({{"result", "notice_prohibited"}, {"word", found}});
        }
        if (NameTaken(context, name, "")) return Word("duplicated");
        std::optional<Json> emblem = Json::Object({{"s", 0}, {"sc", 0}, {"y", 0}, {"yc", 1}});
        // No emblem means the default one above, while an emblem that was sent but is not valid
        // refuses the founding.
        if (!call.data["emblem"].IsNull()) emblem = ReadEmblem(call.data["emblem"]);
        if (!emblem) return Word("invalid_emblem");

        const std::string gid = SecureRandom::Hex(kGidBytes);
        const Json profile = ProfileOf(call);
        // The -1 of `bossWeek` matches no week, so the first entry starts a new boss.
        // `memberCount` begins at 0 because the founder is not yet in the guild when this is
        // written.
        context.docs().Set(context.GuildDoc(gid),
                           Json::Object({{"name", name},
                                         {"nameKey", NameKey(name)},
                                         {"nameAlikeKey", NameAlikeKey(name)},
                                         {"notice", notice},
                                         {"masterUid", call.cid},
                                         {"masterNick", profile["nick"]},
                                         {"joinType", JoinTypeOf(call.data["joinType"])},
                                         {"minLevel", std::max<std::int64_t>(0, Whole(call.data["minLevel"], 0))},
                                         {"lv", 1},
                                         {"exp", 0},
                                         {"memberCount", 0},
                                         {"emblem", *emblem},
                                         {"checkIn", Json::Object({{"count", 0}, {"day", context.day}})},
                                         {"createdAt", context.now},
                                         {"bossWeek", -1},
                                         {"bossStage", 1},
                                         {"bossHp", 0.0},
                                         {"bossHpMax", 0.0},
                                         {"bossDmg", 0.0},
                                         {"bossKills", 0},
                                         {"bossRank", 0.0}}));
        // The master joins the same way as later members do, and after the guild's document
        // exists.
        context.AddMember(gid, call.cid, "master", profile);
        return Json::Object({{"result", "ok"}, {"gid", gid}});
    });
}

// Joins an open guild at once, or leaves a request with one that approves its members. Both paths
// have to meet the same conditions first.
Json GuildJoin(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = call.data["gid"].AsText("");
    if (!IsPlainKey(gid)) return Word("no_guild");
    const Json guild = context.docs().Get(context.GuildDoc(gid));
    if (guild.IsNull()) return Word("no_guild");
    if (!context.MyGid().empty()) return Word("already");
    if (InCooldown(context, call.cid)) return Word("cooldown");
    if (context.rules.joinStage > 0 && Whole(call.data["stage"], 0) < context.rules.joinStage) return Word("stage");
    if (Whole(call.data["level"], 0) < Whole(guild["minLevel"], 0)) return Word("level");
    // The number of places grows with the guild's level, so it is looked up from the rules at each
    // call.
    if (Whole(guild["memberCount"], 0) >= context.rules.MaxMembersAt(static_cast<int>(Whole(guild["lv"], 1)))) {
        return Word("full");
    }
    if (JoinTypeOf(guild["joinType"]) == "approve") {
        const Path requests = context.UserNode(call.cid) / "requests";
        const std::vector<std::string> open = context.tree().ChildKeys(requests);
        // Asking a guild again renews the open request and takes no new place, so it passes even
        // when the player's requests are at their limit.
        if (std::ranges::find(open, gid) == open.end() && static_cast<int>(open.size()) >= kMaxRequests) {
            return Word("too_many_requests");
        }
        Json request = ProfileOf(call);
        request.Set("at", context.now);
        // A request is kept in two places: under the guild, where its managers judge it, and in
        // the player's node, which limits and lists his requests. Whoever removes one has to
        // remove the other.
        context.docs().Set(context.RequestDoc(gid, call.cid), request);
        context.tree().Write(requests / gid, context.now);
        return Word("requested");
    }
    context.AddMember(gid, call.cid, "member", ProfileOf(call));
    return Word("ok");
}

Json GuildCancelRequest(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = call.data["gid"].AsText("");
    if (!IsPlainKey(gid)) return Word("no_request");
    const Path mine = context.UserNode(call.cid) / "requests" / gid;
    const bool had = !context.docs().Get(context.RequestDoc(gid, call.cid)).IsNull();
    // The player's own entry goes in any case. If the guild's side is already gone, this clears a
    // leftover that would still count towards his limit.
    context.tree().Write(mine, nullptr);
    if (!had) return Word("no_request");
    context.docs().Set(context.RequestDoc(gid, call.cid), nullptr);
    return Word("ok");
}

// Lets a manager accept or refuse a request to his own guild; the guild is taken from the caller's
// membership and not from the call.
Json GuildHandleRequest(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");
    if (!IsManagerRole(context.RoleOf(gid, call.cid))) return Word("no_permission");
    const std::string applicant = call.data["uid"].AsText("");
    if (!IsPlainKey(applicant)) return Word("no_request");
    const Json request = context.docs().Get(context.RequestDoc(gid, applicant));
    if (request.IsNull()) return Word("no_request");

    // Clears both sides of the request. It is used on a refusal and when the applicant has found
    // another guild.
    const auto dropRequest = [&] {
        context.docs().Set(context.RequestDoc(gid, applicant), nullptr);
        context.tree().Write(context.UserNode(applicant) / "requests" / gid, nullptr);
    };
    if (!call.data["accept"].AsBool()) {
        dropRequest();
        return Word("ok");
    }
    const std::string theirs = context.User(applicant)["gid"].AsText("");
    // The guild named in the applicant's node counts only if that guild really holds him as a
    // member, so a stale entry does not keep him out.
    if (!theirs.empty() && !context.docs().Get(context.MemberDoc(theirs, applicant)).IsNull()) {
        dropRequest();
        return Word("already");
    }
    // This refusal, like that of a full guild below, leaves the request in place, so it can be
    // accepted later.
    if (InCooldown(context, applicant)) return Word("cooldown");
    const Json guild = context.docs().Get(context.GuildDoc(gid));
    if (Whole(guild["memberCount"], 0) >= context.rules.MaxMembersAt(static_cast<int>(Whole(guild["lv"], 1)))) {
        return Word("full");
    }
    Json profile = request;
    // The time of the request is no part of a member's card, and the rest of it is exactly what
    // ProfileOf made.
    profile.Erase("at");
    context.AddMember(gid, applicant, "member", profile);
    return Word("ok");
}

Json GuildLeave(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");
    if (context.RoleOf(gid, call.cid) == "master") {
        // A master can go only as the last member. With others left he must hand over his role
        // first, so that no guild stays behind without a master.
        if (context.MemberIds(gid).size() > 1) return Word("master_must_transfer");
        context.RemoveMember(gid, call.cid, true);
        // The requests are listed before they are deleted, since they are the only guide to the
        // applicants whose own entries have to be cleared too.
        const Json requests = context.docs().Find(context.GuildDoc(gid) / "requests", Query{});
        for (const Json& request : requests.Items()) {
            const std::string applicant = request["id"].AsText("");
            context.tree().Write(context.UserNode(applicant) / "requests" / gid, nullptr);
        }
        context.docs().DeleteCollection(context.GuildDoc(gid) / "requests");
        // The guild's document goes after its requests, and its chat, which lives in the tree and
        // not among the documents, is removed on its own.
        context.docs().Set(context.GuildDoc(gid), nullptr);
        context.tree().Write(Path("chat/guild") / gid, nullptr);
        return Word("disbanded");
    }
    context.RemoveMember(gid, call.cid, true);
    return Word("ok");
}

Json GuildKick(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");
    const std::string mine = context.RoleOf(gid, call.cid);
    const std::string target = call.data["uid"].AsText("");
    if (!IsPlainKey(target) || context.docs().Get(context.MemberDoc(gid, target)).IsNull()) return Word("no_member");
    const std::string theirs = context.RoleOf(gid, target);
    // A master may remove sub-masters and members, a sub-master only plain members. Nobody can
    // remove the master or himself; for that there is GuildLeave.
    const bool allowed =
        target != call.cid && theirs != "master" && (mine == "master" || (mine == "sub" && !IsManagerRole(theirs)));
    if (!allowed) return Word("no_permission");
    context.RemoveMember(gid, target, true);
    return Word("ok");
}

// Lets the master change another member's role. Giving away the master's role is a handover that
// changes both members and the guild.
Json GuildSetRole(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");
    if (context.RoleOf(gid, call.cid) != "master") return Word("no_permission");
    const std::string target = call.data["uid"].AsText("");
    const std::string role = call.data["role"].AsText("");
    // An unknown role is refused as an invalid call, unlike the other refusals here, which are
    // ordinary answers.
    if (role != "member" && role != "sub" && role != "master") throw Refusal::Invalid("invalid_role");
    if (!IsPlainKey(target) || target == call.cid || context.docs().Get(context.MemberDoc(gid, target)).IsNull()) {
        return Word("no_member");
    }
    // Counted from the members' own roles at each use, as the guild's document keeps no such
    // number.
    const auto subCount = [&] {
        int subs = 0;
        for (const std::string& id : context.MemberIds(gid)) subs += context.RoleOf(gid, id) == "sub" ? 1 : 0;
        return subs;
    };
    // Someone who is a sub-master already takes no new place, so setting his role again is not
    // refused when the places are full.
    if (role == "sub" && context.RoleOf(gid, target) != "sub" && subCount() >= context.rules.maxSubMasters) {
        return Word("sub_full");
    }
    if (role == "master") {
        // The former master steps down to sub-master, or to member while the sub-masters are full.
        const bool targetWasSub = context.RoleOf(gid, target) == "sub";
        // A sub-master who is promoted frees his place. With a maximum of 2 and both taken,
        // promoting one of them leaves 1, and the old master becomes sub-master; promoting a plain
        // member leaves 2, and he becomes a member.
        const std::string myRole = subCount() - (targetWasSub ? 1 : 0) < context.rules.maxSubMasters ? "sub" : "member";
        const Json targetDoc = context.docs().Get(context.MemberDoc(gid, target));
        context.docs().Merge(context.MemberDoc(gid, target), Json::Object({{"role", "master"}}));
        context.docs().Merge(context.MemberDoc(gid, call.cid), Json::Object({{"role", myRole}}));
        // The guild's document carries the master's id and name as well, so it has to change
        // together with the two roles.
        context.docs().Merge(context.GuildDoc(gid),
                             Json::Object({{"masterUid", target}, {"masterNick", targetDoc["nick"].AsText("")}}));
        return Json::Object({{"result", "ok"}, {"myRole", myRole}});
    }
    context.docs().Merge(context.MemberDoc(gid, target), Json::Object({{"role", role}}));
    return Word("ok");
}

Json GuildUpdate(const Call& call) {
    const Context context(call);
    if (std::string refusal = Gate(context); !refusal.empty()) return Word(refusal);
    const std::string gid = context.MyGid();
    if (gid.empty()) return Word("not_member");
    const std::string role = context.RoleOf(gid, call.cid);

    // A call with a name is a rename and nothing else: other fields sent with it are not looked
    // at.
    if (call.data.Has("name")) {
        return Once(context, [&] {
            if (role != "master") return Word("no_permission");
            const std::string name = call.data["name"].AsText("");
            std::string word;
            if (const std::string bad = JudgeName(context.tree(), name, word); !bad.empty()) {
                return Json::Object({{"result", bad}, {"word", word}});
            }
            const Json guild = context.docs().Get(context.GuildDoc(gid));
            // Only the exact same name stops here. A change of case or spelling goes on to be
            // judged as a new name.
            if (guild["name"].AsText("") == name) return Word("same");
            if (NameTaken(context, name, gid)) return Word("duplicated");
            // The name and both keys are written together; NameTaken searches by the keys, so an
            // old key would keep the former name taken and leave the new one free.
            context.docs().Merge(
                context.GuildDoc(gid),
                Json::Object({{"name", name}, {"nameKey", NameKey(name)}, {"nameAlikeKey", NameAlikeKey(name)}}));
            return Json::Object({{"result", "ok"}, {"renamed", true}});
        });
    }
    // From here on sub-masters have the same rights as the master.
    if (!IsManagerRole(role)) return Word("no_permission");
    // The changes are collected and written once at the end, so a refused emblem or notice leaves
    // the other fields unchanged as well.
    Json change = Json::Object();
    if (call.data.Has("emblem")) {
        const std::optional<Json> emblem = ReadEmblem(call.data["emblem"]);
        if (!emblem) return Word("invalid_emblem");
        change.Set("emblem", *emblem);
    }
    if (call.data.Has("notice")) {
        const std::string notice = Utf16Substring(call.data["notice"].AsText(""), 0, kNoticeMax);
        if (const std::string found = ProhibitedWord(context.tree(), notice); !found.empty()) {
            return Json::Object({{"result", "notice_prohibited"}, {"word", found}});
        }
        change.Set("notice", notice);
    }
    if (call.data.Has("joinType")) change.Set("joinType", JoinTypeOf(call.data["joinType"]));
    if (call.data.Has("minLevel")) change.Set("minLevel", std::max<std::int64_t>(0, Whole(call.data["minLevel"], 0)));
    // A call that names none of the fields writes nothing and still gets "ok".
    if (change.Size() > 0) context.docs().Merge(context.GuildDoc(gid), change);
    return Word("ok");
}

}  // namespace vorlane::backend
