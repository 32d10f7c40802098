/*
 * Turns the guild node into a GuildTuning, taking a fallback for each value that is absent or
 * unreadable. ReadGuild walks the node through Readers, which look up a key, convert it with
 * WholeOf, RealOf or FlagOf, and report a present but unreadable value under its path. Groups and
 * rows give further Readers that write to the same list of problems. The public conversions use
 * the same three functions without reporting, so other documents read numbers and switches alike.
 * A Reader refers to its Json without copying it, so that Json has to outlive it.
 */
#include "arcade/GuildTuning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Lies a little under 2^63 (about 9.22e18), so a real inside these bounds can be rounded and cast
// to 64 bits without overflow.
constexpr double kOverflow = 9e18;
constexpr double kLeastDonationMinutes = 0.1;

std::optional<std::int64_t> WholeOf(const Json& o) {
    if (o.IsBool()) return o.AsBool() ? 1 : 0;
    if (o.IsInteger()) {
        // An unsigned value above the signed range saturates here, as AsInt64 could not represent
        // it.
        if (o.GetKind() == Json::Kind::UInt && o.AsUInt64() > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
        return o.AsInt64();
    }
    if (o.IsDouble()) {
        const double real = o.AsDouble();
        // NaN has to go first: it fails both comparisons below and would reach the cast, which is
        // undefined for it.
        if (std::isnan(real)) return std::nullopt;
        if (real >= kOverflow) return std::numeric_limits<std::int64_t>::max();
        if (real <= -kOverflow) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(RoundHalfEven(real));
    }
    if (o.IsText()) {
        const std::string text = Trim(o.AsText());
        std::int64_t whole = 0;
        // The whole text must be consumed, so "12.5" and "12 gold" are unreadable rather than 12.
        // Only the spaces around the number are forgiven.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
        if (error == std::errc() && end == text.data() + text.size()) return whole;
        // Digits beyond 64 bits saturate by sign, as a real does above, so a huge limit stays huge
        // instead of dropping to the fallback.
        if (error == std::errc::result_out_of_range) {
            return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                         : std::numeric_limits<std::int64_t>::max();
        }
    }
    return std::nullopt;
}

// Unlike WholeOf, text out of range, such as "1e999", does not saturate: from_chars reports an
// error and the caller's fallback applies.
std::optional<double> RealOf(const Json& o) {
    if (o.IsNumber()) return o.AsDouble();
    if (o.IsBool()) return o.AsBool() ? 1 : 0;
    if (o.IsText()) {
        const std::string text = Trim(o.AsText());
        double real = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
        if (error == std::errc() && end == text.data() + text.size()) return real;
    }
    return std::nullopt;
}

std::optional<bool> FlagOf(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    // Text is matched by word alone, so the number 1 is true but the text "1" is unreadable and
    // leads to the fallback.
    const std::string text = ToLower(Trim(value.ToText()));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Clamps instead of wrapping: 3,000,000,000 becomes 2,147,483,647, where a plain cast would give a
// negative number.
int Narrow(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Reads the values of one map, telling each that is present and cannot be read, named by where it is.
class Reader {
public:
    Reader(const Json& map, std::string where, std::vector<std::string>* problems)
        : map(map), where(std::move(where)), problems(problems) {}

    // Null counts as absent and gives the fallback silently. A value that WholeOf cannot convert
    // gives it too, but is told. Real and Flag follow the same pattern.
    std::int64_t Whole(std::string_view key, std::int64_t fallback) const {
        const Json& value = map[key];
        if (value.IsNull()) return fallback;
        const std::optional<std::int64_t> whole = WholeOf(value);
        if (!whole) Tell(key, "it is a whole number");
        return whole.value_or(fallback);
    }
    int Int(std::string_view key, int fallback) const { return Narrow(Whole(key, fallback)); }
    double Real(std::string_view key, double fallback) const {
        const Json& value = map[key];
        if (value.IsNull()) return fallback;
        const std::optional<double> real = RealOf(value);
        if (!real) Tell(key, "it is a number");
        return real.value_or(fallback);
    }
    bool Flag(std::string_view key, bool fallback) const {
        const Json& value = map[key];
        if (value.IsNull()) return fallback;
        const std::optional<bool> flag = FlagOf(value);
        if (!flag) Tell(key, "it is true or false");
        return flag.value_or(fallback);
    }
    /// A group's map, told where it is present and not one.
    Reader Group(std::string_view key) const {
        const Json& value = map[key];
        if (!value.IsNull() && !value.IsObject()) Tell(key, "it is a map");
        // The Reader is returned even where the value is no map, so a caller that must tell the
        // two apart asks IsMap first.
        return {value, Path(key), problems};
    }
    /// The maps of a list or of a map's values, told where an item is none.
    std::vector<Reader> Rows(std::string_view key, std::vector<Json>& keep) const {
        const Json& value = map[key];
        if (!value.IsNull() && !value.IsArray() && !value.IsObject()) Tell(key, "it is a list");
        // The readers refer to these copies, not to the node, so the caller must keep this vector
        // alive and unchanged while it uses them. That is why callers declare it outside their
        // loop.
        keep = GuildList(value);
        std::vector<Reader> rows;
        for (std::size_t i = 0; i < keep.size(); ++i) {
            // The index counts skipped items too, so the path gives an item's place in the source.
            // If item 0 is text and item 1 a map, the only Reader returned is named "tiers/1".
            const std::string at = Format("{0}/{1}", Path(key), i);
            if (keep[i].IsObject()) {
                rows.emplace_back(keep[i], at, problems);
            } else if (problems) {
                problems->push_back(at + ": a row is a map");
            }
        }
        return rows;
    }
    bool IsMap() const { return map.IsObject(); }
    const Json& operator[](std::string_view key) const { return map[key]; }

private:
    std::string Path(std::string_view key) const {
        // The root Reader has an empty name, so its keys come out as "maxLevel" and nested ones as
        // "boss/battle/tab".
        return where.empty() ? std::string(key) : where + "/" + std::string(key);
    }
    void Tell(std::string_view key, std::string_view what) const {
        if (problems) problems->push_back(Path(key) + ": " + std::string(what));
    }

    const Json& map;
    std::string where;
    std::vector<std::string>* problems;
};

}  // namespace

// Converts as Reader::Whole does, but an unreadable value takes the fallback without a word.
std::int64_t GuildWhole(const Json& value, std::int64_t fallback) {
    return value.IsNull() ? fallback : WholeOf(value).value_or(fallback);
}

double GuildReal(const Json& value, double fallback) {
    return RealOf(value).value_or(fallback);
}

bool GuildFlag(const Json& value, bool fallback) {
    return value.IsNull() ? fallback : FlagOf(value).value_or(fallback);
}

// Returns copies, so the items stay valid after the source is gone. Anything but a list or a map
// gives an empty list.
std::vector<Json> GuildList(const Json& value) {
    std::vector<Json> items;
    if (value.IsArray()) {
        for (const Json& item : value.Items()) items.push_back(item);
    } else if (value.IsObject()) {
        for (const auto& member : value.Members()) items.push_back(member.value);
    }
    return items;
}

GuildTuning ReadGuild(const Json& value, std::vector<std::string>* problems) {
    GuildTuning t;
    if (!value.IsObject()) {
        // The struct's own rankRewards is empty, so this early return has to fill in the five
        // standing places itself. They must match the ones near the end of this function.
        t.rankRewards = {{1, 50000}, {3, 30000}, {10, 20000}, {50, 10000}, {1000000000, 5000}};
        return t;
    }
    const Reader d(value, "", problems);
    t.enabled = d.Flag("enabled", false);
    for (const Json& uid : GuildList(d["qaUids"])) {
        // Taken as text whatever its type, so an account written as a number is kept as well.
        if (!uid.IsNull()) t.qa.push_back(uid.ToText());
    }
    if (const Json& version = d["minVersion"]; !version.IsNull()) {
        t.minVersion = version.ToText();
        // A version of another type is still used as its text, but it is told, since a number
        // cannot hold a form such as 1.2.3.
        if (!version.IsText())
            problems ? problems->push_back("minVersion: it is a version as text, as \"1.2.3\"") : void();
    }
    t.maxMembers = d.Int("maxMembers", 10);
    t.memberLvStep = d.Int("memberLvStep", 1);
    t.memberLvAdd = d.Int("memberLvAdd", 1);
    t.memberMaxAdd = d.Int("memberMaxAdd", 10);
    t.maxLevel = std::max(1, d.Int("maxLevel", 50));
    t.maxSubMasters = d.Int("maxSubMasters", 2);
    t.joinStage = d.Whole("joinStage", 0);
    t.joinMinStage = d.Int("joinMinStage", 1030101);
    t.createCost = d.Whole("createCost", 10000);
    t.renameCost = std::max<std::int64_t>(0, d.Whole("renameCost", 100000));
    t.prohibitedEnabled = d.Flag("prohibitedEnabled", true);
    t.buffPerLv = d.Real("buffPerLv", 0.01);
    t.buffCap = d.Real("buffCap", 0);
    t.expBase = d.Real("expBase", 1000);
    t.expPow = d.Real("expPow", 1.5);
    t.expSteepFrom = d.Int("expSteepFrom", 30);
    t.expSteepMul = d.Real("expSteepMul", 1.1);
    t.buffAtkMaxLv = d.Int("buffAtkMaxLv", 20);
    t.buffExpMaxLv = d.Int("buffExpMaxLv", 20);

    // Without this group the initialisers in GuildTuning stand; with it, the fallbacks here apply
    // to absent keys. The two sets are equal and have to be changed together. The same holds for
    // checkIn and boss.
    if (const Reader gift = d.Group("gift"); gift.IsMap()) {
        t.giftEnabled = gift.Flag("enabled", true);
        t.giftDia = gift.Whole("dia", 10000);
    }
    if (const Reader checkIn = d.Group("checkIn"); checkIn.IsMap()) {
        t.checkInCoin = checkIn.Int("coin", 50);
        t.checkInExp = checkIn.Int("exp", 20);
        // Read before the tiers, whose diamonds are multiplied by it below.
        t.tierMul = checkIn.Real("tierMul", 1);
        t.stoneOn = checkIn.Flag("stone", true);
        t.stoneMul = checkIn.Real("stoneMul", 1);
        t.stonePerMinMax = checkIn.Real("stonePerMinMax", 1e12);
        const double perMember = checkIn.Real("minutesPerMember", 0);
        std::int64_t highest = 0;
        std::vector<Json> kept;
        // With minutesPerMember above 0, a tier's minutes pay for the members beyond the highest
        // tier before it, and its own minutes are ignored. At 2 minutes a member, tiers of 5 and 8
        // get 10 and 6. Order matters: a tier of 5 after one of 8 gets 0.
        for (const Reader& tier : checkIn.Rows("tiers", kept)) {
            const std::int64_t n = tier.Whole("n", 0);
            const std::int64_t minutes =
                perMember > 0 ? TruncToInt64(perMember * static_cast<double>(std::max<std::int64_t>(0, n - highest)))
                              : tier.Whole("minutes", 0);
            highest = std::max(highest, n);
            // The scaled diamonds are cut, not rounded: 5 at a tierMul of 1.5 gives 7.
            t.tiers.push_back({n, TruncToInt64(static_cast<double>(tier.Whole("dia", 0)) * t.tierMul), minutes});
        }
        std::vector<Json> rows;
        for (const Reader& row : checkIn.Rows("diaPerMin", rows)) {
            t.diaPerMin.emplace_back(row.Whole("stage", 0), row.Whole("dia", 0));
        }
    }
    const Reader donate = d.Group("donate");
    if (const Reader diamonds = donate.Group("dia"); diamonds.IsMap()) t.donateDiaCost = diamonds.Whole("cost", 500);
    // The floor is the first argument on purpose of NaN too: std::max returns its first argument
    // when the comparison is false, so a "nan" text ends at 0.1.
    t.donateGoldMinutes = std::max(kLeastDonationMinutes, donate.Group("gold").Real("minutes", 30));
    t.donateStoneMinutes = std::max(kLeastDonationMinutes, donate.Group("stone").Real("minutes", 30));
    // One fallback serves all three values of a type, so an empty gold node gives 30 experience,
    // 30 contribution and 30 coins. These repeat the initialisers of gold, stone and dia.
    for (auto [type, into, fallback] :
         {std::tuple{"gold", &t.gold, 30}, std::tuple{"stone", &t.stone, 50}, std::tuple{"dia", &t.dia, 100}}) {
        const Reader node = donate.Group(type);
        *into = {Narrow(node.Whole("exp", fallback)), Narrow(node.Whole("contrib", fallback)),
                 Narrow(node.Whole("coin", fallback))};
    }
    if (const Reader boss = d.Group("boss"); boss.IsMap()) {
        t.bossEnabled = boss.Flag("enabled", true);
        t.entryPerDay = boss.Int("entryPerDay", 3);
        t.closeDow = boss.Int("closeDow", 6);
        t.closeHour = boss.Int("closeHour", 22);
        t.battleSec = boss.Int("battleSec", 60);
        t.rewardMul = boss.Real("rewardMul", 1);
        t.coinPerStage = boss.Int("participateCoinPerStage", 50);
        t.contribHit = boss.Int("contribHit", 20);
        t.coinHit = boss.Int("coinHit", 20);
        t.expHit = boss.Int("expHit", 30);
        // The health's base and growth are held at 1 or more, so neither can be zero or negative
        // or make the boss weaker from stage to stage.
        t.bossHpBase = std::max(1.0, boss.Real("hpBase", 1e7));
        t.bossHpGrowth = std::max(1.0, boss.Real("hpGrowth", 1.6));
        t.maxHit = std::max(0.0, boss.Real("maxHit", 1e15));
        std::vector<Json> rows;
        for (const Reader& row : boss.Rows("rankRewards", rows)) {
            t.rankRewards.emplace_back(row.Whole("to", 0), row.Whole("dia", 0));
        }
        if (const Reader battle = boss.Group("battle"); battle.IsMap()) {
            t.bossBattleTab = battle.Int("tab", -1);
            t.bossBattleLv = battle.Whole("bossLv", 0);
            t.bossBattleAtkLv = battle.Whole("bossAtkLv", 0);
        }
    }
    // Outside the boss block, so the standing five also apply when the group is absent or its list
    // yields no readable row.
    if (t.rankRewards.empty()) t.rankRewards = {{1, 50000}, {3, 30000}, {10, 20000}, {50, 10000}, {1000000000, 5000}};
    std::vector<Json> rows;
    for (const Reader& row : d.Rows("shop", rows)) {
        // The numbers are clamped to int although some fields are wider; qty and price keep their
        // full 64 bits. A row without an id is kept with an empty one.
        t.shop.push_back({row["id"].IsNull() ? std::string() : row["id"].ToText(), Narrow(row.Whole("key", 0)),
                          row.Whole("qty", 0), row.Whole("price", 0), Narrow(row.Whole("weekly", 0)),
                          Narrow(row.Whole("needContrib", 0))});
    }
    return t;
}

}  // namespace vorlane
