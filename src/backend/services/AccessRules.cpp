#include "backend/services/AccessRules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "backend/services/Characters.h"
#include "backend/services/ChatRules.h"
#include "backend/services/SaveRules.h"
#include "backend/services/Tree.h"
#include "backend/store/Store.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

/// The operator stands outside these rules and reaches everything.
enum class Who { Nobody, Owner, SignedIn, Anyone };

/// Covers the nodes that its pattern matches and all below them. In a pattern "*" is any key, and so are "$uid" and
/// "$cid", which also name the owner: the user with that id, or with that character.
struct Rule {
    std::string_view pattern;
    Who read;
    Who write = Who::Nobody;
    bool (*accepts)(const Change&) = nullptr;
    /// What `accepts` reads beside the node.
    void (*foresees)(const Path& node, const Caller& caller, Foreseen& foreseen) = nullptr;
    /// Whom `read` admits is narrowed further by what the store holds: the node that the pattern matched.
    bool (*readable)(const Services& services, const Path& node, const Caller& caller) = nullptr;
};

bool IsNewEntry(const Change& change) {
    return change.before.IsNull();
}

/// Names come from claimNickname alone.
bool KeepsNickname(const Change& change) {
    const Json& after = change.after["nickname"];
    if (after == change.before["nickname"]) return true;
    // A profile's first writes may carry the starting nickname, which is everyone's and no claim's: without it the
    // profile of a player who never chose a name was never written, and an opponent could not find his snapshot.
    return change.before["nickname"].IsNull() && after.IsText() && after.AsText() == kDefaultNickname;
}

/// The device writes its retro start once; the starts of returns and the bought extensions come from elsewhere.
bool SetsRetroStartOnce(const Change& change) {
    Json before = change.before;
    Json after = change.after;
    const Json& retro = after["retroStart"];
    if (!before["retroStart"].IsNull() || !retro.IsInteger() || retro.AsInt64() < 1) return false;
    before.Erase("retroStart");
    after.Erase("retroStart");
    // An absent record and one with no other member are the same.
    return before == after || (before.Size() == 0 && after.Size() == 0);
}

/// A device may only mark a mail of its own mailbox as taken, or throw one away: what a mail holds comes from the
/// server alone. The record of a taken global mail stays, or the mail would arrive again.
bool ClaimsOrDeletesMail(const Change& change) {
    const std::string& id = change.node.Keys().back();
    if (change.after.IsNull()) return !id.starts_with("g_");
    if (!change.after.IsObject() || change.after["status"] != Json(1)) return false;
    Json before = change.before.IsObject() ? change.before : Json::Object();
    Json after = change.after;
    for (const char* field : {"status", "claimedAt"}) {
        before.Erase(field);
        after.Erase(field);
    }
    if (!ReadTime(change.after["claimedAt"])) return false;
    // A mail that was never sent can be marked but holds nothing.
    return before == after || (change.before.IsNull() && after.Size() == 0);
}

/// The arena's points are the server's: a device writes its own entry on every other board.
bool OffTheArena(const Change& change) {
    return std::ranges::none_of(change.node.Keys(),
                                [](const std::string& key) { return key.find("arena") != std::string::npos; });
}

/// The most that the character's last accepted save lets a board of that kind ("POWER" of "world_POWER_2026Q1")
/// hold: its summary's power, level or best stage; none for the boards that the summary does not tell of.
std::optional<int64_t> SupportedScore(const Services& services, const std::string& cid, const std::string& board) {
    static constexpr std::pair<std::string_view, std::string_view> kTold[] = {
        {"world_POWER_", "power"}, {"world_LEVEL_", "level"}, {"world_STAGE_", "bestStage"}};
    for (const auto& [prefix, field] : kTold) {
        if (!board.starts_with(prefix) || board.find('_', prefix.size()) != std::string::npos) continue;
        const Json summary =
            Json::Parse(services.tree.Read(SavePath(cid) / "summary").AsText()).value_or(Json::Object());
        return std::max<int64_t>(0, summary[field].IsNumber() ? summary[field].AsInt64() : 0);
    }
    return std::nullopt;
}

/// A device writes its own entry on a board, but under its claimed name, and with no score above what its last
/// accepted save holds; the arena's points are the server's alone.
bool AcceptsBoardEntry(const Change& change) {
    if (!OffTheArena(change)) return false;
    if (change.after.IsNull()) return true;
    if (!change.after.IsObject()) return false;
    const auto keys = change.node.Keys();
    const std::string& cid = keys.back();
    if (change.after["nickname"].AsText("") != ClaimedNickname(change.services, cid)) return false;
    const Json& score = change.after["score"];
    if (score.IsNull() || score == change.before["score"]) return true;
    if (!score.IsNumber() || !std::isfinite(score.AsDouble()) || score.AsDouble() < 0) return false;
    const std::optional<int64_t> most = SupportedScore(change.services, cid, keys[keys.size() - 3]);
    return !most || score.AsDouble() <= static_cast<double>(*most);
}

/// A milestone is recorded once; a second record of the same world is refused, which tells the device it is there.
bool AddsMilestones(const Change& change) {
    if (!change.after.IsObject()) return false;
    if (!change.before.IsObject()) return true;
    return std::ranges::all_of(change.before.Members(), [&change](const JsonMember& member) {
        const Json* kept = change.after.Find(member.key);
        return kept && *kept == member.value;
    });
}

// The first rule that matches decides.
constexpr Rule kTreeRules[] = {
    {"config/servers/s2/open", Who::Anyone},
    {"config/servers/s2/qa/$uid", Who::Owner},
    {"config/servers", Who::Nobody},
    {"config/*", Who::Anyone},
    {"config_s2", Who::Anyone},
    {"maintenance", Who::Anyone},
    {"notice", Who::Anyone},
    {"event_popups", Who::Anyone},
    {"event_popup", Who::Anyone},
    {"reset_epoch", Who::Anyone},
    {"iap_reset", Who::SignedIn},
    {"save_gz", Who::Anyone},
    {"blocked/$uid", Who::Owner},
    {"recovery/$uid", Who::Owner},
    {"growth_boost/$uid", Who::Owner, Who::Owner, SetsRetroStartOnce},
    {"saves/demo_review", Who::SignedIn},
    {"saves/$cid", Who::Owner, Who::Owner, AcceptsSave, ForeseeSave},
    {"saves_prev/$cid", Who::Owner, Who::Owner},
    {"saves_prev_meta/$cid", Who::Owner, Who::Owner},
    {"saves_archive/*/$cid", Who::Owner, Who::Owner, AcceptsArchive},
    {"sessions/$cid", Who::Owner, Who::Owner, AcceptsSession},
    {"mileage_log/$cid/*", Who::Nobody, Who::Owner, IsNewEntry},
    {"chat/global/*", Who::SignedIn, Who::SignedIn, AcceptsGlobalLine},
    {"chat/global", Who::SignedIn},
    {"chat/guild/*/*", Who::SignedIn, Who::SignedIn, AcceptsGuildLine, nullptr, MayReadGuildChat},
    {"chat/guild/*", Who::SignedIn, Who::Nobody, nullptr, nullptr, MayReadGuildChat},
    // The rift's season, boards and kills are written by its functions alone.
    {"crystal", Who::SignedIn},
    {"crystalRankDow", Who::SignedIn},
    {"crystalRankWeek", Who::SignedIn},
    {"servers/s2/crystal", Who::SignedIn},
    {"servers/s2/crystalRankDow", Who::SignedIn},
    {"servers/s2/crystalRankWeek", Who::SignedIn},
};

// A rule here covers no subcollection. A query needs the right to read a document of any id.
constexpr Rule kDocumentRules[] = {
    {"user_profiles/$cid", Who::SignedIn, Who::Owner, KeepsNickname},
    {"mailbox/$cid/mails/*", Who::Owner, Who::Owner, ClaimsOrDeletesMail},
    {"global_mails/*", Who::SignedIn},
    {"leaderboards/*/scores/$cid", Who::SignedIn, Who::Owner, AcceptsBoardEntry},
    {"servers/s2/leaderboards/*/scores/$cid", Who::SignedIn, Who::Owner, AcceptsBoardEntry},
    {"leaderboards_all/*/scores/*", Who::SignedIn},
    {"ranking_view/*", Who::SignedIn},
    {"ranking_hidden/*", Who::SignedIn},
    {"arena_npcs/*", Who::SignedIn},
    {"arena_defense_log/$cid/records/*", Who::Owner},
    {"stage_milestones/$cid", Who::Owner, Who::Owner, AddsMilestones},
    {"blocked_uids/*", Who::SignedIn},
    {"blocked_pids/*", Who::SignedIn},
    // The guilds are written by their functions alone.
    {"guilds/*", Who::SignedIn},
    {"guilds/*/members/*", Who::SignedIn},
    {"guilds/*/requests/*", Who::SignedIn},
    {"servers/s2/guilds/*", Who::SignedIn},
    {"servers/s2/guilds/*/members/*", Who::SignedIn},
    {"servers/s2/guilds/*/requests/*", Who::SignedIn},
};

struct Match {
    const Rule* rule;
    size_t depth;
    bool callerOwns = false;
    /// How many of the path's first keys decided the match, and the rules before it that did not match: any path of
    /// the same depth that begins with the same keys meets the same rule the same way.
    size_t decidedBy = 0;

    bool Admits(Who who, const Caller& caller) const {
        return who == Who::Anyone || (who == Who::SignedIn && !caller.uid.empty()) || (who == Who::Owner && callerOwns);
    }
};

/// Where the rule does not match, `decidedBy` becomes at least the number of the path's first keys that told so.
std::optional<Match> TryRule(const Rule& rule, Area area, const Path& path, const Caller& caller, size_t& decidedBy) {
    // Every request's paths meet every rule: the pattern is walked where it stands, a step at a time.
    const size_t depth = static_cast<size_t>(std::ranges::count(rule.pattern, '/')) + 1;
    // Told by the path's depth alone.
    if (area == Area::Tree ? path.Depth() < depth : path.Depth() != depth) return std::nullopt;

    Match match{&rule, depth};
    std::string_view rest = rule.pattern;
    for (size_t i = 0; i < depth; ++i) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        const std::string& key = path.Keys()[i];
        if (step == "$uid") {
            match.callerOwns = key == caller.uid;
        } else if (step == "$cid") {
            match.callerOwns = OwnsCharacter(caller.uid, key);
        } else if (step != "*" && step != key) {
            decidedBy = std::max(decidedBy, i + 1);
            return std::nullopt;
        }
    }
    return match;
}

Match FindRule(Area area, const Path& path, const Caller& caller) {
    size_t decidedBy = 0;
    for (const Rule& rule : area == Area::Tree ? std::span<const Rule>(kTreeRules) : kDocumentRules) {
        if (std::optional<Match> match = TryRule(rule, area, path, caller, decidedBy)) {
            match->decidedBy = std::max(decidedBy, match->depth);
            return *match;
        }
    }
    throw Refusal::Denied();
}

/// The rules of a request's paths in turn: an upload's fields of one save, which share their first keys, meet the
/// rule that the first of them met, unless a key beyond those that decided it could tell otherwise.
class RuleFinder {
public:
    RuleFinder(Area area, const Caller& caller) : area(area), caller(caller) {}

    Match Find(const Path& path) {
        if (!last || last->path->Depth() != path.Depth() ||
            !std::ranges::equal(last->path->Keys().first(last->match.decidedBy),
                                path.Keys().first(last->match.decidedBy))) {
            last.emplace(&path, FindRule(area, path, caller));
        }
        return last->match;
    }

private:
    struct Found {
        const Path* path;
        Match match;
    };

    const Area area;
    const Caller& caller;
    std::optional<Found> last;
};

}  // namespace

Json ReadFrom(const Services& services, Area area, const Path& path) {
    return area == Area::Tree ? services.tree.Read(path) : services.documents.Get(path);
}

/// What a rule compares before and after a write.
Json ReadToCompare(const Services& services, Area area, const Path& path, bool after) {
    return area == Area::Tree ? services.tree.ReadToCompare(path, after) : services.documents.Get(path);
}

void CheckRead(Area area, const Path& path, const Caller& caller) {
    const Match match = FindRule(area, path, caller);
    if (!match.Admits(match.rule->read, caller)) throw Refusal::Denied();
}

void CheckRead(const Services& services, Area area, const Path& path, const Caller& caller) {
    const Match match = FindRule(area, path, caller);
    if (!match.Admits(match.rule->read, caller)) throw Refusal::Denied();
    if (match.rule->readable && !match.rule->readable(services, path.First(match.depth), caller)) {
        throw Refusal::Denied();
    }
}

void WriteChecked(const Services& services, Area area, WrittenPaths paths, const Caller& caller,
                  const std::function<void()>& write) {
    struct Watched {
        const Rule* rule;
        Path node;
        Json before;
    };
    // An upload's fields lie under one node: it is read once, before and after, and its path made once.
    std::vector<Watched> watched;
    const auto isWatched = [&](const Path& path, size_t depth) {
        return std::ranges::any_of(watched, [&](const Watched& entry) {
            return entry.node.Depth() == depth && std::ranges::equal(entry.node.Keys(), path.Keys().first(depth));
        });
    };

    services.tree.BeginComparing();
    RuleFinder rules(area, caller);
    for (size_t i = 0; i < paths.size(); ++i) {
        const Path& path = paths[i];
        const Match match = rules.Find(path);
        if (!match.Admits(match.rule->write, caller)) throw Refusal::Denied();

        if (match.rule->accepts && !isWatched(path, match.depth)) {
            Path node = path.First(match.depth);
            Json before = ReadToCompare(services, area, node, false);
            watched.push_back({match.rule, std::move(node), std::move(before)});
        }
    }
    // Told in the order of their paths, as they always were.
    std::ranges::sort(watched, {}, [](const Watched& entry) { return entry.node.Text(); });

    write();

    for (const Watched& entry : watched) {
        const Json after = ReadToCompare(services, area, entry.node, true);
        if (!entry.rule->accepts({services, caller, entry.node, entry.before, after})) throw Refusal::Denied();
    }
}

void ForeseeWriteChecked(Area area, WrittenPaths paths, const Caller& caller, Foreseen& foreseen) {
    // The documents' writes are left to read as they come.
    if (area != Area::Tree) return;
    std::set<std::string> nodes;
    RuleFinder rules(area, caller);
    for (size_t i = 0; i < paths.size(); ++i) {
        const Path& path = paths[i];
        const Rule* rule = nullptr;
        size_t depth = 0;
        try {
            const Match match = rules.Find(path);
            if (!match.Admits(match.rule->write, caller)) continue;
            rule = match.rule;
            depth = match.depth;
        } catch (const Refusal&) {
            continue;
        }
        Tree::ForeseeWrite(path, foreseen);
        const Path node = path.First(depth);
        if (!rule->accepts || !nodes.insert(node.Text()).second) continue;
        Tree::ForeseeRead(node, foreseen);
        if (rule->foresees) rule->foresees(node, caller, foreseen);
    }
}

}  // namespace vorlane::backend
