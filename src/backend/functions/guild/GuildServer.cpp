/*
 * Holds what a guild call works with: tuning rules, a Context of paths and clock, member
 * bookkeeping, name checks and replay of repeated requests. A Context fixes the rules, time, day,
 * week and path prefix when it is built, so everything done through it agrees on them. Membership
 * is kept twice, as a member document under the guild and as a gid under the user's tree node, and
 * adding or removing a member changes both. Methods ending in Change only compute the fields to
 * merge, while their Add counterparts read, merge and report. MemberGate returns an empty string
 * to let the caller through, or the word for the refusal.
 */
#include "backend/functions/guild/GuildServer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "backend/functions/SavedGame.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Characters.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane::backend::guild {
namespace {

constexpr char kConfigPath[] = "config/guild";
constexpr size_t kMaxRequestIdLength = 40;
constexpr std::int64_t kSeenStepMs = 60'000;

/// Equal, and of the same kinds throughout: a whole number and a real one of the same value read apart as text.
bool IsSame(const Json& a, const Json& b) {
    if (a.IsDouble() != b.IsDouble() || a.IsObject() != b.IsObject() || a.IsArray() != b.IsArray()) return false;
    if (a.IsObject()) {
        if (a.Size() != b.Size()) return false;
        // Members are compared pairwise in stored order, so the same members in another order
        // count as different. For the rules cache that costs only a remake.
        auto other = b.Members().begin();
        for (const JsonMember& member : a.Members()) {
            if (member.key != other->key || !IsSame(member.value, other->value)) return false;
            ++other;
        }
        return true;
    }
    if (a.IsArray()) {
        if (a.Size() != b.Size()) return false;
        for (size_t index = 0; index < a.Size(); ++index) {
            if (!IsSame(a.Items()[index], b.Items()[index])) return false;
        }
        return true;
    }
    return a == b;
}

}  // namespace

// Text counts only if all of it, once trimmed, is one integer that fits: " 12 " gives 12, while
// "12x", "1.5" and an overflowing number give the fallback. Real numbers are rounded, and
// infinities and NaN give the fallback.
std::int64_t Whole(const Json& value, std::int64_t fallback) {
    if (value.IsNull()) return fallback;
    if (value.IsInteger()) return value.AsInt64(fallback);
    if (value.IsDouble()) {
        const double real = value.AsDouble();
        if (!std::isfinite(real)) return fallback;
        return RoundToInt64(real);
    }
    if (value.IsBool()) return value.AsBool() ? 1 : 0;
    const std::string text = Trim(value.ToText());
    std::int64_t whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    return error == std::errc() && end == text.data() + text.size() ? whole : fallback;
}

// Unlike Whole, a bool gives the fallback here. Text must parse to its end, so "1e3" gives 1000
// and "3px" the fallback.
double Real(const Json& value, double fallback) {
    if (value.IsNumber()) return value.AsDouble();
    if (!value.IsText()) return fallback;
    const std::string text = Trim(value.AsText());
    double real = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
    return error == std::errc() && end == text.data() + text.size() ? real : fallback;
}

// Any number but 0 is true, yet among texts only the words true and false count, in any case: the
// text "1" gives the fallback.
bool Flag(const Json& value, bool fallback) {
    if (value.IsNull()) return fallback;
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    const std::string text = ToLower(Trim(value.ToText()));
    if (text == "true") return true;
    if (text == "false") return false;
    return fallback;
}

Rules Rules::Read(const Tree& tree) {
    // Read at every call, and made again only when the tuning changed: each backend's thread keeps its own.
    thread_local std::optional<std::pair<Json, Rules>> last;
    Json d = tree.Read(Path(kConfigPath));
    // The tuning is kept beside the rules made from it as the key for the next comparison. IsSame
    // is stricter than ==, so a change from 1 to 1.0 also remakes the rules.
    if (!last || !IsSame(last->first, d)) last.emplace(d, Make(d));
    return last->second;
}

Rules Rules::Make(const Json& d) {
    Rules rules;
    // Assigning through the base reference replaces just the GuildTuning part of the rules.
    static_cast<GuildTuning&>(rules) = ReadGuild(d);
    return rules;
}

bool Rules::OpenTo(const std::string& uid) const {
    // While the feature is off, only the uids listed in qa get in. The empty check keeps a caller
    // without a uid from matching an empty entry in that list.
    return enabled || (!uid.empty() && std::ranges::find(qa, uid) != qa.end());
}

// The bonus grows in whole steps counted from level 1: with memberLvStep 5 and memberLvAdd 2,
// level 11 adds (10 / 5) * 2 = 4, and level 10 adds 2. A step below 1 means no bonus and avoids
// dividing by zero. maxLevel must be at least 1, since std::clamp needs ordered bounds.
int Rules::MaxMembersAt(int lv) const {
    const int level = std::clamp(lv, 1, maxLevel);
    const int added = memberLvStep < 1 ? 0 : std::min(memberMaxAdd, ((level - 1) / memberLvStep) * memberLvAdd);
    return std::max(1, maxMembers + std::max(0, added));
}

// Experience needed to leave level lv. The steep factor already applies once at expSteepFrom
// itself: with expBase 100, expPow 1, expSteepFrom 10 and expSteepMul 2, level 9 needs 900, level
// 10 needs 2000 and level 11 needs 4400. The result is at least 1, so no level is free.
std::int64_t Rules::NeedExp(int lv) const {
    const int level = std::max(1, lv);
    double need = expBase * std::pow(static_cast<double>(level), expPow);
    if (expSteepFrom > 0 && level >= expSteepFrom) need *= std::pow(expSteepMul, level - expSteepFrom + 1);
    return std::max<std::int64_t>(1, RoundToInt64(need));
}

// The pointer leads into this Rules object and must not outlive it. An unknown type gives null,
// which callers have to check for.
const Rules::Donation* Rules::DonationOf(const std::string& type) const {
    if (type == "gold") return &gold;
    if (type == "stone") return &stone;
    if (type == "dia") return &dia;
    return nullptr;
}

// Stage 1 and anything below it have the base value: with base 1000 and growth 1.5, stage 3 gives
// 2250.
double Rules::BossHpMax(int stage) const {
    return std::floor(bossHpBase * std::pow(bossHpGrowth, std::max(0, stage - 1)));
}

bool Rules::BossClosed(std::int64_t nowMs) const {
    return GuildCalendar::BossClosed(nowMs, closeDow, closeHour);
}

std::int64_t Rules::DiaPerMin(std::int64_t stage) const {
    std::int64_t best = -1, rate = 0;
    for (const auto& [from, dia] : diaPerMin) {
        // The entry with the highest start not above the stage wins, so the table needs no order:
        // with starts 0 and 100, stage 50 takes the first and stage 150 the second. Of equal
        // starts the later entry wins.
        if (from <= stage && from >= best) best = from, rate = dia;
    }
    // Used when no entry reaches the stage, and also when the chosen one is zero or negative.
    return rate > 0 ? rate : 21;
}

Context::Context(const Call& call)
    : call(call),
      rules(Rules::Read(call.services.tree)),
      scope(call.cid == Server2Cid(call.caller.uid) ? "servers/s2/" : ""),
      now(call.caller.now),
      day(KstDay(call.caller.now)),
      week(KstWeek(KstDay(call.caller.now))) {}

Path Context::Guilds() const {
    return Path(scope + "guilds");
}
Path Context::GuildDoc(const std::string& gid) const {
    return Guilds() / gid;
}
Path Context::MemberDoc(const std::string& gid, const std::string& cid) const {
    return GuildDoc(gid) / "members" / cid;
}
Path Context::RequestDoc(const std::string& gid, const std::string& cid) const {
    return GuildDoc(gid) / "requests" / cid;
}
Path Context::UserNode(const std::string& cid) const {
    return Path(scope + "guild_server/users") / cid;
}
// Keyed by the calling character as well as the request id, so two characters sending the same id
// do not get each other's answers.
Path Context::OpNode(const std::string& reqId) const {
    return Path(scope + "guild_server/ops") / call.cid / reqId;
}
Path Context::TokenNode(const std::string& token) const {
    return Path(scope + "guild_server/tokens") / token;
}
Path Context::SettledNode(std::int64_t settledWeek) const {
    return Path(scope + "guild_server/settled") / std::to_string(settledWeek);
}

// The gid on the user node counts only if the member document exists too; a leftover gid reads as
// no guild.
std::string Context::MyGid() const {
    const std::string gid = tree().Read(UserNode(call.cid) / "gid").AsText("");
    if (gid.empty() || docs().Get(MemberDoc(gid, call.cid)).IsNull()) return {};
    return gid;
}

Json Context::MyMember() const {
    const std::string gid = MyGid();
    return gid.empty() ? Json() : docs().Get(MemberDoc(gid, call.cid));
}

std::string Context::RoleOf(const std::string& gid, const std::string& cid) const {
    return docs().Get(MemberDoc(gid, cid))["role"].AsText("");
}

namespace {

// Built from the fields sent with the call, with missing numbers as 0. Only power and stonePerMin
// are held at zero or above.
Json Profile(const Call& call, std::int64_t now) {
    const Json& data = call.data;
    Json profile = Json::Object();
    profile.Set("nick", ClaimedNickname(call));
    profile.Set("level", Whole(data["level"], 0));
    profile.Set("power", std::max<std::int64_t>(0, Whole(data["power"], 0)));
    profile.Set("stage", Whole(data["stage"], 0));
    profile.Set("stonePerMin", std::max<std::int64_t>(0, Whole(data["stonePerMin"], 0)));
    profile.Set("lastSeenAt", now);
    return profile;
}

}  // namespace

// On success gid and the Context's member copy are both filled. With "not_member" gid is emptied,
// but with "blocked" or "disabled" it is left as the caller passed it.
std::string Context::MemberGate(std::string& gid) const {
    if (IsBlocked(tree(), call.caller.uid)) return "blocked";
    if (!rules.OpenTo(call.caller.uid)) return "disabled";
    // Runs before the member document is read, so that the copy kept below includes whatever
    // settling changes in it.
    SettleBossWeeks();
    gid = tree().Read(UserNode(call.cid) / "gid").AsText("");
    member = gid.empty() ? Json() : docs().Get(MemberDoc(gid, call.cid));
    if (member.IsNull()) {
        gid.clear();
        return "not_member";
    }
    // Read again only after a write, so the kept copy shows the profile just merged.
    if (TouchProfile(gid, member)) member = docs().Get(MemberDoc(gid, call.cid));
    return {};
}

void Context::TouchProfile(const std::string& gid) const {
    TouchProfile(gid, docs().Get(MemberDoc(gid, call.cid)));
}

bool Context::TouchProfile(const std::string& gid, const Json& current) const {
    // Written only when it changed, or to keep the last seen time to the minute: every write moves the indexes.
    Json profile = Profile(call, now);
    // With a last seen time of 1,000,000, a call at 1,059,999 writes nothing for time alone, and
    // one at 1,060,000 does. A missing time reads as 0 and so counts as old.
    bool changed = Whole(current["lastSeenAt"], 0) + kSeenStepMs <= now;
    for (const JsonMember& field : profile.Members()) {
        // lastSeenAt is left out because it differs on nearly every call and would defeat the step
        // above.
        if (field.key != "lastSeenAt" && !(current[field.key] == field.value)) changed = true;
    }
    // The merge carries only profile fields, so role, contribution and boss fields stay as they
    // are.
    if (changed) docs().Merge(MemberDoc(gid, call.cid), profile);
    return changed;
}

// The fixed fields are set after the profile is taken over, so a profile cannot bring its own role
// or counters. The -1 marks equal no current day or week, which leaves a new member with nothing
// used yet.
Json Context::NewMember(const std::string& cid, const std::string& role, const Json& profile) const {
    Json member = profile.IsObject() ? profile : Json::Object();
    member.Set("uid", cid);
    member.Set("role", role);
    member.Set("joinedAt", now);
    member.Set("weekKey", week);
    member.Set("weekContrib", 0);
    member.Set("checkInDay", -1);
    member.Set("bossDay", -1);
    member.Set("bossDayCount", 0);
    member.Set("bossWeek", -1);
    member.Set("bossWeekDmg", 0.0);
    member.Set("bossLastDmg", 0.0);
    return member;
}

// The count comes last because it counts member documents, and the new one must already be there.
// Pending requests to other guilds are dropped as well, since the character now has a guild.
void Context::AddMember(const std::string& gid, const std::string& cid, const std::string& role,
                        const Json& profile) const {
    docs().Set(MemberDoc(gid, cid), NewMember(cid, role, profile));
    tree().Write(UserNode(cid) / "gid", gid);
    DropRequests(cid);
    SetMemberCount(gid);
}

// Clears both halves of the membership before recounting. leftAt is written only on request and
// otherwise keeps its earlier value.
void Context::RemoveMember(const std::string& gid, const std::string& cid, bool setLeftAt) const {
    docs().Set(MemberDoc(gid, cid), nullptr);
    tree().Write(UserNode(cid) / "gid", nullptr);
    if (setLeftAt) tree().Write(UserNode(cid) / "leftAt", now);
    SetMemberCount(gid);
}

void Context::DropRequests(const std::string& cid) const {
    for (const std::string& gid : tree().ChildKeys(UserNode(cid) / "requests"))
        docs().Set(RequestDoc(gid, cid), nullptr);
    // Cleared last: these keys are the list of guilds holding a request document, and without them
    // the loop could not find the documents to remove.
    tree().Write(UserNode(cid) / "requests", nullptr);
}

std::vector<std::string> Context::MemberIds(const std::string& gid) const {
    std::vector<std::string> ids;
    const Json found = docs().Find(GuildDoc(gid) / "members", Query{});
    for (const Json& entry : found.Items()) ids.push_back(entry["id"].AsText(""));
    return ids;
}

void Context::SetMemberCount(const std::string& gid) const {
    // A guild that no longer exists gets no count written. For others the members are counted
    // afresh rather than adjusted by one, so calling this twice does no harm.
    if (docs().Get(GuildDoc(gid)).IsNull()) return;
    docs().Merge(GuildDoc(gid), Json::Object({{"memberCount", docs().Count(GuildDoc(gid) / "members", Query{})}}));
}

// Stored exp is what has been gathered towards the next level, not a lifetime sum. If levels 1 and
// 2 need 100 and 200, a guild at level 1 with 80 that gains 150 has 230, pays 100 and ends at
// level 2 with 130. One gain can pass several levels, and at maxLevel exp just piles up. No guild
// or no gain gives an empty object.
Json Context::GuildExpChange(const Json& doc, std::int64_t exp, bool& levelUp) const {
    levelUp = false;
    if (doc.IsNull() || exp <= 0) return Json::Object();
    int lv = std::clamp(static_cast<int>(Whole(doc["lv"], 1)), 1, rules.maxLevel);
    std::int64_t total = SaturatingAdd(Whole(doc["exp"], 0), exp);
    const int before = lv;
    while (lv < rules.maxLevel && total >= rules.NeedExp(lv)) {
        total -= rules.NeedExp(lv);
        ++lv;
    }
    levelUp = lv > before;
    return Json::Object({{"lv", lv}, {"exp", total}});
}

bool Context::AddGuildExp(const std::string& gid, std::int64_t exp) const {
    bool levelUp = false;
    const Json change = GuildExpChange(docs().Get(GuildDoc(gid)), exp, levelUp);
    if (change.Size() > 0) docs().Merge(GuildDoc(gid), change);
    return levelUp;
}

void Context::AddCoin(const std::string& cid, std::int64_t amount) const {
    const Path coin = UserNode(cid) / "coin";
    // A negative amount takes coins away, but the balance stops at 0: 30 with -50 leaves 0. A
    // caller that charges a price must therefore check the balance first.
    tree().Write(coin, std::max<std::int64_t>(0, SaturatingAdd(Whole(tree().Read(coin), 0), amount)));
}

Json Context::ContribChange(const Json& member, std::int64_t amount, std::int64_t& total) const {
    // The weekly sum resets without any sweep: a sum stored under another week counts as 0. With
    // 500 from last week, adding 20 gives 20.
    const std::int64_t current = Whole(member["weekKey"], -1) == week ? Whole(member["weekContrib"], 0) : 0;
    total = SaturatingAdd(current, amount);
    return Json::Object({{"weekKey", week}, {"weekContrib", total}});
}

std::int64_t Context::AddContrib(const std::string& gid, const std::string& cid, std::int64_t amount) const {
    std::int64_t total = 0;
    docs().Merge(MemberDoc(gid, cid), ContribChange(docs().Get(MemberDoc(gid, cid)), amount, total));
    return total;
}

Json Context::DaysWith(const Json& member, const std::string& field) const {
    const Json& days = member["days"];
    // Only the last week's days are drawn; older ones go.
    Json kept = Json::Object();
    if (days.IsObject()) {
        for (const auto& entry : days.Members()) {
            // Today counts among the days kept: were kDaysKept 7, day 100 would keep 94 to 100 and
            // drop 93. A key that is not a number reads as -1 and falls out with the old ones.
            if (Whole(Json(entry.key), -1) > day - kDaysKept) kept.Set(entry.key, entry.value);
        }
    }
    const std::string key = std::to_string(day);
    Json today = kept[key].IsObject() ? kept[key] : Json::Object();
    today.Set(field, Whole(today[field], 0) + 1);
    kept.Set(key, today);
    return kept;
}

void Context::CountDay(const std::string& gid, const std::string& cid, const std::string& field) const {
    Json whole = docs().Get(MemberDoc(gid, cid));
    // A merge keeps the old days; the whole map is replaced by writing the document again.
    whole.Set("days", DaysWith(whole, field));
    // Writes back everything read at the top, so a change made to this member in between would be
    // lost. Other writes belong before the read or after this line.
    docs().Set(MemberDoc(gid, cid), whole);
}

Json Context::RecordedAnswer(const std::string& reqId) const {
    if (!IsRequestId(reqId)) return nullptr;
    return tree().Read(OpNode(reqId));
}

// The answer is stored as text, which Once parses again. An id of the wrong form is skipped
// silently, just as RecordedAnswer gives null for it.
void Context::RecordAnswer(const std::string& reqId, const Json& answer) const {
    if (!IsRequestId(reqId)) return;
    tree().Write(OpNode(reqId), Json::Object({{"answer", answer.Dump()}, {"at", now}}));
}

std::string NameKey(const std::string& name) {
    return PlainNameKey(name);
}

std::string NameAlikeKey(const std::string& name) {
    return NameSearchKey(name);
}

std::string ProhibitedWord(const Tree& tree, const std::string& text) {
    const Json rules = tree.Read(Path("moderation/nicknames"));
    const std::string textKey = LookAlikeKey(text);
    for (const Json& word : rules["prohibited"].Items()) {
        const std::string wordKey = word.IsText() ? LookAlikeKey(word.AsText()) : "";
        // An empty key would be found in every name, so entries that are not text or leave no key
        // are passed over. The word is returned as the list spells it, for showing, not as its
        // key.
        if (!wordKey.empty() && Contains(textKey, wordKey)) return word.AsText();
    }
    return {};
}

// An empty result means the name is acceptable. word is filled only with "prohibited"; the early
// "invalid" returns leave it untouched, so it should be read only for that result.
std::string JudgeName(const Tree& tree, const std::string& name, std::string& word) {
    const std::string trimmed = Trim(name);
    const size_t length = Utf16Length(trimmed);
    // Surrounding spaces are refused rather than trimmed away, so the name judged is exactly the
    // one given. Length is in UTF-16 units, where a character beyond U+FFFF counts as two.
    if (trimmed != name || length < kNameMin || length > kNameMax) return "invalid";
    const std::u32string codes = DecodeUtf8(name);
    // Being a letter is not enough: Unicode classes the Hangul filler as one, though it shows
    // nothing. Of the spaces only the plain one passes.
    const auto isShown = [](char32_t code) { return (IsLetterOrDigit(code) && !IsInvisible(code)) || code == U' '; };
    if (!std::ranges::all_of(codes, isShown)) return "invalid";
    word = ProhibitedWord(tree, name);
    if (!word.empty()) return "prohibited";
    // A reserved name is the operator's wherever it stands within a guild's name, as within a player's.
    const std::string key = LookAlikeKey(name);
    const Json reservedWords = tree.Read(Path("moderation/nicknames/reserved"));
    for (const Json& reserved : reservedWords.Items()) {
        const std::string reservedKey = reserved.IsText() ? LookAlikeKey(reserved.AsText()) : "";
        if (!reservedKey.empty() && Contains(key, reservedKey)) {
            word = reserved.AsText();
            return "prohibited";
        }
    }
    // Letters of several scripts make names that pass for others ("Blue mооn" with Cyrillic o's).
    return MixesScripts(name) ? "invalid" : "";
}

Json Word(std::string_view result) {
    return Json::Object({{"result", result}});
}

// Only 1 to 40 lowercase hex digits pass. The id becomes a path key in OpNode, so it can hold no
// separator.
bool IsRequestId(const std::string& text) {
    return !text.empty() && text.size() <= kMaxRequestIdLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Runs apply at most once per recorded id; a repeat gets the stored answer with replay set, and an
// unreadable record gives an object holding just that flag.
Json Once(const Context& context, const std::function<Json()>& apply) {
    const std::string reqId = context.data()["reqId"].AsText("");
    if (!IsRequestId(reqId)) throw Refusal::Invalid("invalid_request_id");
    if (const Json recorded = context.RecordedAnswer(reqId); !recorded.IsNull()) {
        Json answer = Json::Parse(recorded["answer"].AsText("{}")).value_or(Json::Object());
        answer.Set("replay", true);
        return answer;
    }
    Json answer = apply();
    // Reached only if apply returns. When it throws, nothing is recorded and the same id runs it
    // again, so apply should refuse before it writes.
    context.RecordAnswer(reqId, answer);
    return answer;
}

}  // namespace vorlane::backend::guild
