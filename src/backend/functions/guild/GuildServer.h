#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arcade/GuildCalendar.h"
#include "arcade/GuildTuning.h"
#include "backend/functions/Functions.h"

/// What the guild functions share: the rules read from the guild's tuning document, where a server's guild data lie,
/// and the steps that several functions take. The guild document and its members and requests are the server's to
/// write; devices only read them. The rest (who is where, the request ids already answered, the boss's entry tokens,
/// the weeks already paid) lies in the realtime database, where no device reaches.
namespace vorlane::backend::guild {

using GuildCalendar::kDayMs;
using GuildCalendar::kKstOffsetMs;
using GuildCalendar::KstDay;
using GuildCalendar::KstWeek;
using GuildCalendar::Weekday;

inline constexpr std::int64_t kRejoinWaitMs = kDayMs;
inline constexpr int kMaxRequests = 5;
inline constexpr size_t kNameMin = 2, kNameMax = 12;
inline constexpr size_t kNoticeMax = 80;
inline constexpr int kDaysKept = 8;

std::int64_t Whole(const Json& value, std::int64_t fallback = 0);
double Real(const Json& value, double fallback = 0);
bool Flag(const Json& value, bool fallback);

using ShopRow = GuildTuning::ShopRow;

/// The guild's tuning as read, and what the functions work out of it.
struct Rules : GuildTuning {
    static Rules Read(const Tree& tree);
    /// The rules of the tuning document `d`.
    static Rules Make(const Json& d);

    bool OpenTo(const std::string& uid) const;
    int MaxMembersAt(int lv) const;
    std::int64_t NeedExp(int lv) const;
    const Donation* DonationOf(const std::string& type) const;
    double BossHpMax(int stage) const;
    bool BossClosed(std::int64_t nowMs) const;
    std::int64_t DiaPerMin(std::int64_t stage) const;
};

/// One call of a guild function, with the caller's server and the rules at hand.
struct Context {
    const Call& call;
    Rules rules;
    std::string scope;  ///< "" on server 1, "servers/s2/" on server 2.
    std::int64_t now;
    std::int64_t day;
    std::int64_t week;
    /// The caller's member document as MemberGate left it: read once, for the checks and changes that follow.
    mutable Json member;

    explicit Context(const Call& call);

    Tree& tree() const { return call.services.tree; }
    Documents& docs() const { return call.services.documents; }
    const std::string& cid() const { return call.cid; }
    const Json& data() const { return call.data; }

    Path GuildDoc(const std::string& gid) const;
    Path MemberDoc(const std::string& gid, const std::string& cid) const;
    Path RequestDoc(const std::string& gid, const std::string& cid) const;
    Path Guilds() const;
    /// The private record of a character: his guild, his coins, his requests, when he last left.
    Path UserNode(const std::string& cid) const;
    Path OpNode(const std::string& reqId) const;
    Path TokenNode(const std::string& token) const;
    Path SettledNode(std::int64_t week) const;

    Json User(const std::string& cid) const { return tree().Read(UserNode(cid)); }
    /// The caller's guild id, empty when he has none or his guild is gone.
    std::string MyGid() const;
    /// The caller's member document; null when he is no member.
    Json MyMember() const;
    std::string RoleOf(const std::string& gid, const std::string& cid) const;

    /// Refreshes the profile fields of the caller's member document from the call's own data.
    void TouchProfile(const std::string& gid) const;
    /// The same, given the member document as it is; tells whether it wrote.
    bool TouchProfile(const std::string& gid, const Json& current) const;
    /// The refusal that every function of a member gives first, or empty: a blocked caller, one whom the guilds are
    /// not open to, one in no guild. On the way it pays the settled weeks, and `gid` is the caller's guild, whose
    /// member document takes his profile and is then held in `member`.
    std::string MemberGate(std::string& gid) const;
    /// The member document of a new member.
    Json NewMember(const std::string& cid, const std::string& role, const Json& profile) const;
    void AddMember(const std::string& gid, const std::string& cid, const std::string& role, const Json& profile) const;
    void RemoveMember(const std::string& gid, const std::string& cid, bool setLeftAt) const;
    void DropRequests(const std::string& cid) const;
    void SetMemberCount(const std::string& gid) const;
    /// Adds experience to the guild and levels it up; tells whether it rose a level.
    bool AddGuildExp(const std::string& gid, std::int64_t exp) const;
    /// The fields that add `exp` to the guild document `doc` and level it up, to merge into it; none when there is
    /// nothing to add. `levelUp` tells whether it rose a level.
    Json GuildExpChange(const Json& doc, std::int64_t exp, bool& levelUp) const;
    void AddCoin(const std::string& cid, std::int64_t amount) const;
    /// Adds to the member's contribution of this week and gives the new total.
    std::int64_t AddContrib(const std::string& gid, const std::string& cid, std::int64_t amount) const;
    /// The fields that add `amount` to the contribution of this week in the member document `member`, to merge into
    /// it; `total` is the new total.
    Json ContribChange(const Json& member, std::int64_t amount, std::int64_t& total) const;
    void CountDay(const std::string& gid, const std::string& cid, const std::string& field) const;
    /// The member's days, the last week's only, with one more `field` today: the whole map, in place of the old one.
    Json DaysWith(const Json& member, const std::string& field) const;
    std::vector<std::string> MemberIds(const std::string& gid) const;

    /// Pays every week whose settlement window has passed and that is not paid yet.
    void SettleBossWeeks() const;
    /// The daily check-in tiers that the guild's count reached with this check-in: mails every member.
    void PayCheckInTiers(const std::string& gid, std::int64_t before, std::int64_t after) const;

    /// The answer recorded for a request id of the caller, or null.
    Json RecordedAnswer(const std::string& reqId) const;
    void RecordAnswer(const std::string& reqId, const Json& answer) const;
};

/// The guild's name as it is searched, the document's `nameKey`: its letters and digits in lower case (PlainNameKey).
std::string NameKey(const std::string& name);
/// The guild's name as it is told apart from the others, the document's `nameAlikeKey`: its letters and digits by
/// their look-alike key (NameSearchKey), so that no two guilds have names that look alike.
std::string NameAlikeKey(const std::string& name);
/// "" when the name is well formed, else the word to answer; a prohibited or reserved word found is in `word`.
std::string JudgeName(const Tree& tree, const std::string& name, std::string& word);
/// The first prohibited word in the text, or empty.
std::string ProhibitedWord(const Tree& tree, const std::string& text);

Json Word(std::string_view result);

/// A request id as the devices make them: hexadecimal, at most 40 digits.
bool IsRequestId(const std::string& text);

/// Runs `apply` once per request id of the caller: a repeated call answers what the first did.
Json Once(const Context& context, const std::function<Json()>& apply);

}  // namespace vorlane::backend::guild
