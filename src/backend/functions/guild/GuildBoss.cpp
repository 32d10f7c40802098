// The guild boss: entries with a token each, the damage of a battle counted once, sweeps with the last counted
// damage, and the weekly settlement that pays the ranked guilds by mail.

#include <algorithm>
#include <cmath>

#include "backend/functions/SavedGame.h"
#include "backend/functions/guild/GuildServer.h"
#include "backend/services/Characters.h"
#include "base/Numbers.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

using namespace guild;

// The hex text made from these bytes becomes the name of the token's node, so a hit finds its
// token with one read and no search.
constexpr size_t kTokenBytes = 12;
/// A token that was not used within this long counts no more: its battle is long over.
constexpr std::int64_t kTokenLifeMs = 6 * 3'600'000;
constexpr char kDiamondKey[] = "2";
// Damage equal to this scale makes half a rank point in RankValue: 1e12 gives 0.5 and 3e12 gives
// 0.75, so more damage ranks higher without weighing as much as a cleared stage.
constexpr double kDamageScale = 1e12;
/// What a battle may take beyond its time limit: its start and its end on the device.
constexpr double kBattleSlackSec = 5;

// The defaults describe a week in which nothing was fought. An `hpMax` of 0 means that the hit
// points are not yet known, and ReadBoss then fills them from the rules.
struct BossState {
    int stage = 1;
    double hp = 0, hpMax = 0, dmg = 0;
    int kills = 0;
};

// Gives the boss as it stands this week and writes nothing; a caller that changes the state has to
// store it with BossFields or WriteBoss.
BossState ReadBoss(const Context& context, const Json& guild) {
    BossState boss;
    // Stored fields count only for the week they were written in. A guild with an older week, or
    // with the -1 of a new guild, starts again at stage 1 with no kills and no damage.
    if (Whole(guild["bossWeek"], -1) == context.week) {
        boss.stage = std::max<int>(1, static_cast<int>(Whole(guild["bossStage"], 1)));
        boss.hp = Real(guild["bossHp"], 0);
        boss.hpMax = Real(guild["bossHpMax"], 0);
        boss.dmg = Real(guild["bossDmg"], 0);
        boss.kills = static_cast<int>(Whole(guild["bossKills"], 0));
    }
    // Reached at the start of a week, and also when the stored maximum is missing or zero. The
    // boss then stands at full health for its stage.
    if (boss.hpMax <= 0) {
        boss.hpMax = context.rules.BossHpMax(boss.stage);
        boss.hp = boss.hpMax;
    }
    return boss;
}

/// Ranks guilds by stages cleared, then damage, within the week; older weeks sort below.
double RankValue(std::int64_t week, const BossState& boss) {
    // In week 2900, 3 kills and 1e12 damage give 29000000 + 3 + 0.5 = 29000003.5. The cap of 9999
    // kills keeps a guild from reaching into the range of the next week.
    return static_cast<double>(week) * 10000.0 + std::min(boss.kills, 9999) + boss.dmg / (boss.dmg + kDamageScale);
}

/// The guild document's fields of the boss, to merge into it.
Json BossFields(const Context& context, const BossState& boss) {
    // The rank is derived from the other fields, so it is computed here and travels with them;
    // writing any of them alone would leave `bossRank` out of step.
    return Json::Object({{"bossWeek", context.week},
                         {"bossStage", boss.stage},
                         {"bossHp", boss.hp},
                         {"bossHpMax", boss.hpMax},
                         {"bossDmg", boss.dmg},
                         {"bossKills", boss.kills},
                         {"bossRank", RankValue(context.week, boss)}});
}

// A merge of the boss fields alone, which leaves the guild's other fields, such as its experience,
// as they are in the store.
void WriteBoss(const Context& context, const std::string& gid, const BossState& boss) {
    context.docs().Merge(context.GuildDoc(gid), BossFields(context, boss));
}

/// Whether the document holds each of `fields` as it is, numbers of the same kind.
bool Holds(const Json& document, const Json& fields) {
    // A missing document holds nothing, so any field to compare makes the answer false. Fields
    // beyond the given ones are ignored.
    for (const JsonMember& field : fields.Members()) {
        const Json* held = document.IsObject() ? document.Find(field.key) : nullptr;
        if (held == nullptr || !(*held == field.value) || held->IsDouble() != field.value.IsDouble()) return false;
    }
    return true;
}

/// Deals `damage` to the boss, stage after stage; gives the stages cleared.
int Deal(const Context& context, BossState& boss, double damage) {
    // With 100 hit points left, 250 damage clears the stage and carries 150 over. If the next
    // stage has 120, it falls too, and the remaining 30 are taken from the one after it. That
    // makes 2 kills, while `dmg` grows by the full 250.
    int killed = 0;
    boss.dmg += damage;
    double left = damage;
    // Damage equal to the hit points clears the stage, and the next boss then stands at full
    // health. The check for `hp > 0` ends the loop if a stage has no hit points; without it such a
    // stage would be cleared for nothing, again and again.
    while (left >= boss.hp && boss.hp > 0) {
        left -= boss.hp;
        ++boss.stage;
        ++boss.kills;
        ++killed;
        boss.hpMax = context.rules.BossHpMax(boss.stage);
        boss.hp = boss.hpMax;
    }
    boss.hp = std::max(0.0, boss.hp - left);
    return killed;
}

// The count is stored beside the day it belongs to, so a new day reads as 0 without anything
// having to reset it.
std::int64_t UsedToday(const Context& context, const Json& member) {
    return Whole(member["bossDay"], -1) == context.day ? Whole(member["bossDayCount"], 0) : 0;
}

/// One try counted: the player's contribution and coins, the guild's experience.
void CountTry(const Context& context, const std::string& gid) {
    // Used for each try of a sweep. GuildBossHit grants the same three rewards but folds the
    // contribution and the experience into its own merged writes, so a change here has to be
    // matched there.
    context.AddCoin(context.cid(), context.rules.coinHit);
    context.AddContrib(gid, context.cid(), context.rules.contribHit);
    context.AddGuildExp(gid, context.rules.expHit);
}

// Membership is judged first and fills `gid`; the boss handlers read `context.member` only after
// this gate has let them pass.
std::string BossGate(const Context& context, std::string& gid) {
    if (std::string refusal = context.MemberGate(gid); !refusal.empty()) return refusal;
    if (!context.rules.bossEnabled) return "boss_off";
    return {};
}

// Damage of an earlier week reads as 0, so the first battle of a week starts a new sum.
double MyWeekDamage(const Context& context, const Json& member) {
    return Whole(member["bossWeek"], -1) == context.week ? Real(member["bossWeekDmg"], 0) : 0.0;
}

/// The fields that add the damage of one battle or sweep to the member's week, to merge into his document.
Json MemberDamageChange(const Context& context, const Json& member, double damage, bool setLast) {
    Json change = Json::Object({{"bossWeek", context.week}, {"bossWeekDmg", MyWeekDamage(context, member) + damage}});
    // A battle that counts replaces the last damage. Otherwise the first change of a new week
    // clears it, because `bossWeek` moves forward here and last week's figure would then pass for
    // this week's. Within the same week it stays as it is.
    if (setLast)
        change.Set("bossLastDmg", damage);
    else if (Whole(member["bossWeek"], -1) != context.week)
        change.Set("bossLastDmg", 0.0);
    return change;
}

/// Adds the damage of one battle or sweep to the member's week.
void AddMemberDamage(const Context& context, const std::string& gid, double damage, bool setLast) {
    // The document is read again here instead of taking `context.member`, since a sweep has
    // written to it by now.
    const Path doc = context.MemberDoc(gid, context.cid());
    context.docs().Merge(doc, MemberDamageChange(context, context.docs().Get(doc), damage, setLast));
}

// The token is marked used before anything else, so a second cancel of it is refused as invalid
// and gives no second try back.
Json Cancel(const Context& context, const std::string& gid, const Path& tokenNode, const Json& token) {
    context.tree().Write(tokenNode / "used", context.now);
    // An expired token, or one from another day, is closed without giving a try back: its try was
    // counted on that other day, and today's count must not shrink for it.
    if (context.now > Whole(token["at"], 0) + kTokenLifeMs || Whole(token["day"], -1) != context.day) {
        return Word("ok");
    }
    // The try was not fought: it is given back.
    const Json member = context.docs().Get(context.MemberDoc(gid, context.cid()));
    // One try less, but not below 0. With a limit of 3 and 2 used, 1 stays used and the answer
    // says 2 left.
    const std::int64_t used = std::max<std::int64_t>(0, UsedToday(context, member) - 1);
    context.docs().Merge(context.MemberDoc(gid, context.cid()),
                         Json::Object({{"bossDay", context.day}, {"bossDayCount", used}}));
    return Json::Object({{"result", "ok"}, {"canceled", true}, {"left", context.rules.entryPerDay - used}});
}

}  // namespace

// Spends one try and hands out the token that GuildBossHit asks for. Nothing is written until the
// gate, the closing window and the daily limit have been passed.
Json GuildBossEnter(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = BossGate(context, gid); !refusal.empty()) return Word(refusal);
    if (context.rules.BossClosed(context.now)) return Word("boss_closed");
    Json& member = context.member;
    const std::int64_t used = UsedToday(context, member);
    if (used >= context.rules.entryPerDay) return Json::Object({{"result", "entry_limit"}, {"left", 0}});

    // The try and the day's count, in one write of the whole document: the days' map is replaced.
    member.Set("bossDay", context.day);
    member.Set("bossDayCount", used + 1);
    member.Set("days", context.DaysWith(member, "boss"));
    context.docs().Set(context.MemberDoc(gid, call.cid), member);
    const Json guild = context.docs().Get(context.GuildDoc(gid));
    const BossState boss = ReadBoss(context, guild);
    // The week's boss is written once, at its first entry; the entries after it leave the guild's document alone.
    if (const Json fields = BossFields(context, boss); !Holds(guild, fields)) {
        context.docs().Merge(context.GuildDoc(gid), fields);
    }
    const std::string token = SecureRandom::Hex(kTokenBytes);
    // Each field is checked later: `cid` and `gid` tie the token to its player and guild, `week`
    // to the boss, `day` to the try that a cancel gives back, and `at` starts the clock of the
    // battle. The absence of `used` marks it as open.
    context.tree().Write(
        context.TokenNode(token),
        Json::Object(
            {{"cid", call.cid}, {"gid", gid}, {"week", context.week}, {"day", context.day}, {"at", context.now}}));
    // `left` subtracts the try just taken: with a limit of 3 and none used before, it is 2.
    return Json::Object({{"result", "ok"},
                         {"token", token},
                         {"stage", boss.stage},
                         {"hp", boss.hp},
                         {"hpMax", boss.hpMax},
                         {"left", context.rules.entryPerDay - used - 1},
                         {"battleSec", context.rules.battleSec}});
}

// Trades a token for damage on the boss. The checks that write nothing come first, then the damage
// is bounded, the token closed, and last the guild, the member and the coins are updated.
Json GuildBossHit(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = BossGate(context, gid); !refusal.empty()) return Word(refusal);
    return Once(context, [&]() -> Json {
        const std::string tokenId = call.data["token"].AsText("");
        // The id comes from the device and becomes part of a path, so its form is checked before
        // the path is built.
        if (!IsPlainKey(tokenId)) return Word("invalid_token");
        const Path tokenNode = context.TokenNode(tokenId);
        const Json token = context.tree().Read(tokenNode);
        // An unknown token, one of another player or guild, and one already used all get the same
        // answer.
        if (token.IsNull() || token["cid"].AsText("") != call.cid || token["gid"].AsText("") != gid ||
            !token["used"].IsNull()) {
            return Word("invalid_token");
        }
        // Cancelling comes before the checks of week and closing window, so a battle that was not
        // fought can be given up while the boss is closed.
        if (call.data["cancel"].AsBool()) return Cancel(context, gid, tokenNode, token);
        // The boss of the token's week is gone, and its damage must not fall on the new one. The
        // token is closed with the refusal.
        if (Whole(token["week"], -1) != context.week) {
            context.tree().Write(tokenNode / "used", context.now);
            return Word("invalid_token");
        }
        // Nothing is written on this path: the token stays open and can still be cancelled on its
        // day.
        if (context.rules.BossClosed(context.now)) return Word("boss_closed");

        // The device's figure is taken once per token, and never above the cap, nor above what the power of the
        // character's last accepted save deals from the entry to now, within the battle's time.
        double damage = Real(call.data["rawDamage"], 0);
        // A figure that is not a usable number becomes 0 and the hit goes on: the try still earns
        // its coins, contribution and experience.
        if (!std::isfinite(damage) || damage < 0) damage = 0;
        // With a battle of 60 seconds, a report after 20 seconds gives 20 and one after 70 gives
        // 65. A token without a time gives 0.
        const double fought = std::clamp(static_cast<double>(context.now - Whole(token["at"], context.now)) / 1000.0,
                                         0.0, static_cast<double>(context.rules.battleSec) + kBattleSlackSec);
        const double most = MostDamage(SavedPower(context.tree(), call.cid), fought);
        // The smallest bound wins and is rounded down: a reported 5000.7 with a cap of 10000 and a
        // possible 4200.5 counts as 4200.
        damage = std::floor(std::min({damage, context.rules.maxHit, most}));
        context.tree().Write(tokenNode / "used", context.now);

        // The guild's document and the member's are each written once: the boss and the try counted.
        const Json guild = context.docs().Get(context.GuildDoc(gid));
        BossState boss = ReadBoss(context, guild);
        const int killed = Deal(context, boss, damage);
        bool levelUp = false;
        Json guildChange = BossFields(context, boss);
        const Json expChange = context.GuildExpChange(guild, context.rules.expHit, levelUp);
        for (const JsonMember& field : expChange.Members()) guildChange.Set(field.key, field.value);
        context.docs().Merge(context.GuildDoc(gid), guildChange);

        const Json& member = context.member;
        // A battle without damage does not become the last damage, so it does not take away the
        // figure that sweeps use.
        Json memberChange = MemberDamageChange(context, member, damage, damage > 0);
        std::int64_t weekContrib = 0;
        const Json contribChange = context.ContribChange(member, context.rules.contribHit, weekContrib);
        for (const JsonMember& field : contribChange.Members()) memberChange.Set(field.key, field.value);
        context.docs().Merge(context.MemberDoc(gid, call.cid), memberChange);
        context.AddCoin(call.cid, context.rules.coinHit);
        // `dmg` is the damage that was counted, which may be less than the device reported.
        return Json::Object({{"result", "ok"},
                             {"dmg", damage},
                             {"stage", boss.stage},
                             {"hp", boss.hp},
                             {"hpMax", boss.hpMax},
                             {"myWeekDmg", memberChange["bossWeekDmg"]},
                             {"coin", context.rules.coinHit},
                             {"killed", killed > 0}});
    });
}

// Spends several tries at once without tokens, each dealing the damage of the last battle that
// counted this week.
Json GuildBossSweep(const Call& call) {
    const Context context(call);
    std::string gid;
    if (std::string refusal = BossGate(context, gid); !refusal.empty()) return Word(refusal);
    if (context.rules.BossClosed(context.now)) return Word("boss_closed");
    const Json& member = context.member;
    const std::int64_t used = UsedToday(context, member);
    const std::int64_t left = std::max<std::int64_t>(0, context.rules.entryPerDay - used);
    const std::int64_t asked = std::max<std::int64_t>(0, Whole(call.data["count"], 0));
    // A count of 0, or none, asks for all tries left. With 2 left, asking for 5 gives 2 and asking
    // for 1 gives 1.
    const std::int64_t tries = asked > 0 ? std::min(asked, left) : left;
    if (tries < 1) return Json::Object({{"result", "entry_limit"}, {"left", 0}});
    // The last damage is good for its own week only, so each week needs one fought battle with
    // damage before it can be swept.
    const double last = Whole(member["bossWeek"], -1) == context.week ? Real(member["bossLastDmg"], 0) : 0.0;
    if (last <= 0) return Word("need_play");

    // The boss is read once, kept in memory through the loop and written after it. CountTry
    // changes the same guild document meanwhile, which is why WriteBoss merges only the boss
    // fields.
    BossState boss = ReadBoss(context, context.docs().Get(context.GuildDoc(gid)));
    int kills = 0;
    for (std::int64_t i = 0; i < tries; ++i) {
        kills += Deal(context, boss, last);
        CountTry(context, gid);
        context.CountDay(gid, call.cid, "boss");
    }
    WriteBoss(context, gid, boss);
    context.docs().Merge(context.MemberDoc(gid, call.cid),
                         Json::Object({{"bossDay", context.day}, {"bossDayCount", used + tries}}));
    // The sum goes to the week, but must not become the last damage: 3 tries of 1000 add 3000, and
    // the next sweep still deals 1000 a try.
    AddMemberDamage(context, gid, last * static_cast<double>(tries), false);
    const Json after = context.docs().Get(context.MemberDoc(gid, call.cid));
    return Json::Object({{"result", "ok"},
                         {"stage", boss.stage},
                         {"hp", boss.hp},
                         {"hpMax", boss.hpMax},
                         {"left", left - tries},
                         {"myWeekDmg", MyWeekDamage(context, after)},
                         {"count", tries},
                         {"dmg", last},
                         {"applied", last * static_cast<double>(tries)},
                         {"kills", kills},
                         {"coin", context.rules.coinHit * tries}});
}

namespace guild {

// Runs as part of a player's visit through GuildTouch, whether or not he has a guild, so weeks are
// settled by whoever comes first.
void Context::SettleBossWeeks() const {
    // The settlement of a week begins with its closing window and ends with the week.
    const std::int64_t closing = rules.BossClosed(now) ? week : week - 1;
    // Two weeks are looked at, so one that nobody visited in time is still caught. In week 100
    // these are 98 and 99, and once its closing window begins, 99 and 100.
    for (std::int64_t settled = closing - 1; settled <= closing; ++settled) {
        const Path mark = SettledNode(settled);
        if (!tree().Read(mark).IsNull()) continue;
        // The mark is written before the payments, so a later visit passes this week over and does
        // not pay it again.
        tree().Write(mark, now);

        Query query;
        query.filters.push_back({"bossWeek", Query::Comparison::Equal, settled});
        struct Ranked {
            std::string gid;
            int kills, stage;
            double dmg;
        };
        std::vector<Ranked> ranked;
        const Json guilds = docs().Find(Guilds(), query);
        for (const Json& found : guilds.Items()) {
            const Json& fields = found["fields"];
            const double dmg = Real(fields["bossDmg"], 0);
            // A guild that entered but dealt no damage gets no rank and is not part of the total.
            if (dmg <= 0) continue;
            ranked.push_back({found["id"].AsText(""), static_cast<int>(Whole(fields["bossKills"], 0)),
                              static_cast<int>(Whole(fields["bossStage"], 1)), dmg});
        }
        // More kills rank higher, and damage decides between equal kills. Guilds equal in both
        // keep the order in which the query gave them.
        std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) {
            return a.kills != b.kills ? a.kills > b.kills : a.dmg > b.dmg;
        });
        const auto total = static_cast<std::int64_t>(ranked.size());
        for (std::int64_t index = 0; index < total; ++index) {
            const Ranked& guild = ranked[static_cast<size_t>(index)];
            const std::int64_t rank = index + 1;
            std::int64_t dia = 0;
            // The first row that reaches the rank pays, so the rows have to stand in rising order
            // of `to`. With rows (1, 500) and (3, 300) and a multiplier of 1.5, rank 2 gets 450
            // and rank 4 gets nothing.
            for (const auto& [to, amount] : rules.rankRewards) {
                if (rank <= to) {
                    dia = TruncToInt64(static_cast<double>(amount) * rules.rewardMul);
                    break;
                }
            }
            // These are the members at the time of settlement. Each of them gets the diamonds of
            // the rank, while the coins go to those who dealt damage in the settled week.
            for (const std::string& member : MemberIds(guild.gid)) {
                const Json doc = docs().Get(MemberDoc(guild.gid, member));
                if (Whole(doc["bossWeek"], -1) == settled && Real(doc["bossWeekDmg"], 0) > 0) {
                    // The boss's last stage sets the coins: stage 4 at 10 coins a stage gives 40.
                    // The product stops at the limit of the type instead of overflowing.
                    AddCoin(member, SaturatingMul(std::int64_t{guild.stage}, rules.coinPerStage));
                }
                if (dia > 0) {
                    SendRewardMail(call.services, member, "guild_boss_" + std::to_string(settled) + "_" + guild.gid,
                                   "UI_Guild_BossRankMail",
                                   Json::Array({Json::Object({{"key", kDiamondKey}, {"count", dia}})}), now);
                }
            }
            // Under `stage` this keeps the stages cleared, not the one reached: a guild that
            // cleared 3 and stood at stage 4 shows 3.
            docs().Merge(
                GuildDoc(guild.gid),
                Json::Object({{"lastBoss", Json::Object({{"rank", rank}, {"stage", guild.kills}, {"total", total}})}}));
        }
    }
}

}  // namespace guild
}  // namespace vorlane::backend
