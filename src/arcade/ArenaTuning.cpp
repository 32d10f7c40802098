/*
 * Turns the arena's config nodes into tuning structs and holds the built-in rewards that stand in
 * where a node supplies none. A reader starts from defaults, takes the values that pass its checks
 * and goes on after a bad one, so a caller gets a usable struct whatever the node holds. The
 * problem list is passed down through the helpers and may be null, which changes no result.
 * ArenaTierItems and ArenaFirstWinItems then answer from what was read. Nothing is kept between
 * calls, so the readers can run in any order.
 */
#include "arcade/ArenaTuning.h"

#include <algorithm>
#include <limits>

#include "arcade/EventTuning.h"
#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// The item key that the built-in tiers and the default first win pay.
constexpr int kDiamond = 2;
constexpr std::int64_t kFirstWinDiamonds = 1000;

// Does nothing without a list, so callers report without testing for one. The path comes first, as
// in "ranks/0/from: it is a place, as a number".
void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(where + ": " + std::string(what));
}

/// A number of a tier's bound: the arena takes only a number, and a text or anything else counts as 0.
std::int64_t Place(const Json& value, const std::string& where, std::vector<std::string>* problems) {
    if (value.IsNumber()) return value.AsInt64();
    Tell(problems, where, "it is a place, as a number");
    return 0;
}

/// The lines of a reward: item keys and counts as whole numbers or their text; a line with either below 1 is left out.
std::vector<ArenaRewardLine> Lines(const Json& items, const std::string& where, std::vector<std::string>* problems) {
    std::vector<ArenaRewardLine> lines;
    if (!items.IsNull() && !items.IsArray()) Tell(problems, where, "it is a list of rewards");
    int index = 0;
    for (const Json& item : items.Items()) {
        const std::string at = Format("{0}/{1}", where, index++);
        // One flag serves both reads, and the line is kept only if it is still true after the
        // second.
        bool written = true;
        const std::int64_t key = EventWhole(item["key"], &written);
        const std::int64_t count = EventWhole(item["count"], &written);
        // The upper bound guards the cast below: the key is held as an int, so 2147483648 is
        // reported and left out rather than narrowed to another item.
        if (written && key >= 1 && key <= std::numeric_limits<int>::max() && count >= 1) {
            lines.push_back({static_cast<int>(key), count});
        } else {
            Tell(problems, at, "a reward is an item key and a count, both 1 or more");
        }
    }
    return lines;
}

std::vector<ArenaRankTier> Tiers(const Json& ranks, const std::string& where, std::vector<std::string>* problems) {
    std::vector<ArenaRankTier> tiers;
    int index = 0;
    for (const Json& tier : ranks.Items()) {
        const std::string at = Format("{0}/{1}", where, index++);
        // Members of a braced list are evaluated in order, so the problems come out as from, to,
        // then items.
        ArenaRankTier read{.from = Place(tier["from"], at + "/from", problems),
                           .to = Place(tier["to"], at + "/to", problems),
                           .items = Lines(tier["items"], at + "/items", problems)};
        // A faulty tier is reported but stays in the list. With from 5 and to 3 it matches no
        // place in ArenaTierItems, while from 0 to 3 still covers places 1 to 3.
        if (read.from < 1 || read.to < read.from) Tell(problems, at, "its places run from 1 or more to no fewer");
        // An empty tier still claims its places: a later tier that overlaps it is not reached for
        // them.
        if (read.items.empty()) Tell(problems, at, "it pays nothing");
        tiers.push_back(std::move(read));
    }
    return tiers;
}

ArenaRankTier DiamondTier(std::int64_t from, std::int64_t to, std::int64_t diamonds) {
    return {.from = from, .to = to, .items = {{kDiamond, diamonds}}};
}

/// A switch that the arena takes as a boolean or a number, also as text; anything else leaves it as it was.
void Flag(const Json& flow, std::string_view key, bool& field, std::vector<std::string>* problems) {
    const Json& value = flow[key];
    // An absent switch is no problem and keeps the default that the caller's field already holds.
    if (value.IsNull()) return;
    if (const auto number = Tolerant::Double(value)) {
        field = *number != 0;
    } else {
        Tell(problems, "flow/" + std::string(key), "it is true or false, or a number");
    }
}

/// A number of the flow rules, taken only as a number within its bounds.
void Bounded(const Json& flow, std::string_view key, float& field, float least, float most,
             std::vector<std::string>* problems) {
    const Json& value = flow[key];
    if (value.IsNull()) return;
    // Both ends are allowed, and a value outside them is refused, not clamped: with bounds 0 to
    // 10, a 12 leaves the field as it was and is reported.
    if (value.IsNumber() && value.AsFloat() >= least && value.AsFloat() <= most) {
        field = value.AsFloat();
    } else {
        Tell(problems, "flow/" + std::string(key), Format("it is a number from {0} to {1}", least, most));
    }
}

/// A scale above 0 up to `most`; `textToo` where the arena takes its text as well.
std::optional<float> Scale(const Json& value, std::string_view name, float most, bool textToo,
                           std::vector<std::string>* problems) {
    if (value.IsNull()) return std::nullopt;
    const std::optional<float> number =
        textToo ? Tolerant::Float(value) : (value.IsNumber() ? std::optional(value.AsFloat()) : std::nullopt);
    // 0 is refused and `most` itself is accepted. None is returned both for an absent value and
    // for a refused one; only the second is reported.
    if (number && *number > 0 && *number <= most) return number;
    Tell(problems, std::string(name), Format("it is a number above 0 up to {0}", most));
    return std::nullopt;
}

ArenaSourceScales Sources(const Json& value, std::string_view prefix, std::vector<std::string>* problems) {
    // The prefix gives both keys: "zr" reads `zrAutoScale` and `zrSkillScale`. One that is absent
    // or refused becomes 1, which leaves a product unchanged.
    const std::string autoKey = std::string(prefix) + "AutoScale";
    const std::string skillKey = std::string(prefix) + "SkillScale";
    return {.attack = Scale(value[autoKey], autoKey, ArenaTuning::SRC_MAX, false, problems).value_or(1),
            .skill = Scale(value[skillKey], skillKey, ArenaTuning::SRC_MAX, false, problems).value_or(1)};
}

}  // namespace

// The pointer leads into `tiers`, so it holds only while that vector lives unchanged. A tier
// without items gives a pointer to an empty list, which is not the same answer as null for a place
// outside every tier.
const std::vector<ArenaRewardLine>* ArenaTierItems(const std::vector<ArenaRankTier>& tiers, std::int64_t place) {
    for (const ArenaRankTier& tier : tiers) {
        if (place >= tier.from && place <= tier.to) return &tier.items;
    }
    return nullptr;
}

ArenaTuning ReadArena(const Json& value, std::vector<std::string>* problems) {
    ArenaTuning tuning;
    // Returns without a report, so a caller that wants a node of the wrong type refused must test
    // for that itself.
    if (!value.IsObject()) return tuning;
    tuning.scale = Scale(value["damageScale"], "damageScale", ArenaTuning::SCALE_MAX, true, problems);
    tuning.scaleV2 = Scale(value["damageScaleV2"], "damageScaleV2", ArenaTuning::SCALE_MAX, false, problems);
    const Json& qa = value["qa"];
    tuning.qaScale = Scale(qa["damageScale"], "qa/damageScale", ArenaTuning::SCALE_MAX, true, problems);
    if (const Json& merc = value["mercSkillDmg"]; !merc.IsNull()) {
        const std::optional<double> number = Tolerant::Double(merc);
        // The number reading goes first: 0 is off and any other number on. Only a value that is no
        // number is tried as a boolean, and one that fails both is off and reported.
        const std::optional<bool> on = number ? std::optional(*number != 0) : Tolerant::Bool(merc);
        tuning.mercSkillDmg = on.value_or(false);
        if (!on) Tell(problems, "mercSkillDmg", "it is true or false, or a number");
    }
    tuning.hero = Sources(value, "zr", problems);
    tuning.mercenary = Sources(value, "merc", problems);
    tuning.pet = Sources(value, "pet", problems);
    for (const auto& [uid, listed] : qa["uids"].Members()) {
        const std::optional<double> number = Tolerant::Double(listed);
        // An entry has to be switched on to count; one that cannot be read is treated as off,
        // without a report.
        const bool on = number ? *number != 0 : Tolerant::Bool(listed).value_or(false);
        if (!uid.empty() && on) tuning.qaUids.insert(uid);
    }

    const Json& flow = value["flow"];
    ArenaFlowTuning& rules = tuning.flow;
    if (!flow.IsNull() && !flow.IsObject()) Tell(problems, "flow", "it is a map of the arena's rules");
    Flag(flow, "regen", rules.regen, problems);
    Flag(flow, "roundOnce", rules.roundOnce, problems);
    Flag(flow, "oneShotBoth", rules.oneShotBoth, problems);
    Flag(flow, "convPerm", rules.convPerm, problems);
    Flag(flow, "debuffMul", rules.debuffMul, problems);
    Flag(flow, "convLive", rules.convLive, problems);
    Flag(flow, "guildBuff", rules.guildBuff, problems);
    Flag(flow, "petMercCcImmune", rules.petMercCcImmune, problems);
    Bounded(flow, "defFloorAuto", rules.defFloorAuto, ArenaFlowTuning::LEAST_DEF_FLOOR, 1, problems);
    Bounded(flow, "defFloorSkill", rules.defFloorSkill, ArenaFlowTuning::LEAST_DEF_FLOOR, 1, problems);
    Bounded(flow, "resistCap", rules.resistCap, 0, ArenaFlowTuning::MOST_RESIST_CAP, problems);
    // Unlike the scales read above, this one may be 0, which stands for no scale.
    Bounded(flow, "damageScale", rules.damageScale, 0, ArenaTuning::SCALE_MAX, problems);

    if (value.Has("challengeLimit")) {
        bool written = true;
        const std::int64_t limit = EventWhole(value["challengeLimit"], &written);
        // A limit below 1 or unreadable keeps the default of 3, whereas one above the most is
        // lowered: 250 is reported and read as 100.
        if (!written || limit < 1) {
            Tell(problems, "challengeLimit", "it is a whole number of 1 or more");
        } else {
            if (limit > ArenaTuning::MOST_CHALLENGE_LIMIT) {
                Tell(problems, "challengeLimit",
                     Format("{0} is read as {1}", limit, ArenaTuning::MOST_CHALLENGE_LIMIT));
            }
            // The minimum is taken in 64 bits before the cast, so a huge limit cannot wrap to a
            // small or negative int.
            tuning.challengeLimit = static_cast<int>(std::min<std::int64_t>(limit, ArenaTuning::MOST_CHALLENGE_LIMIT));
        }
    }
    return tuning;
}

ArenaRewardsTuning StandingArenaRewards() {
    // The tiers follow on without gaps up to place 1,000,000: place 7 falls in 4 to 10 and is paid
    // 500, and place 1,000,001 is paid nothing.
    return {.daily = false,
            .ranks = {DiamondTier(1, 1, 1000), DiamondTier(2, 3, 700), DiamondTier(4, 10, 500),
                      DiamondTier(11, 50, 300), DiamondTier(51, 100, 200), DiamondTier(101, 1'000'000, 100)}};
}

ArenaRewardsTuning ReadArenaRewards(const Json& value, std::vector<std::string>* problems) {
    if (!value.IsObject()) return StandingArenaRewards();
    const Json& mode = value["mode"];
    const std::string modeText = ToLower(mode.ToText());
    // An unknown mode is reported and then read as weekly, since only "daily" is compared for
    // below.
    if (!mode.IsNull() && modeText != "daily" && modeText != "weekly") {
        Tell(problems, "mode", "it is \"weekly\" or \"daily\"");
    }
    if (!value["ranks"].IsArray()) {
        Tell(problems, "ranks", "it is a list of tiers: without one the standing table pays");
        // The whole standing result is returned, so without a list of ranks a written "daily" has
        // no effect either.
        return StandingArenaRewards();
    }
    // An empty list is still a list: it is taken as written and pays no place.
    return {.daily = modeText == "daily", .ranks = Tiers(value["ranks"], "ranks", problems)};
}

ArenaDailyTuning ReadArenaDaily(const Json& value, std::vector<std::string>* problems) {
    ArenaDailyTuning tuning;
    const bool map = value.IsObject();
    const Json& enabled = value["enabled"];
    // Only the boolean itself switches this on; the text "true" or the number 1 leaves it off and
    // is reported.
    tuning.enabled = map && enabled.IsBool() && enabled.AsBool();
    if (map && !enabled.IsNull() && !enabled.IsBool()) {
        Tell(problems, "enabled", "it is true or false: anything else leaves it off");
    }
    const Json& weekly = value["weeklySeasonPayout"];
    // The opposite default: only a written false stops the week's payout, so a missing or
    // malformed value keeps it.
    tuning.weeklyOff = map && weekly.IsBool() && !weekly.AsBool();
    if (map && !weekly.IsNull() && !weekly.IsBool()) {
        Tell(problems, "weeklySeasonPayout", "it is true or false: anything else keeps the week's payout");
    }
    const Json& minRanked = value["minRanked"];
    if (minRanked.IsNumber()) {
        tuning.minRanked = minRanked.AsInt();
        // A number with a fraction is still taken, as the whole number that AsInt makes of it, and
        // the report names that result.
        if (!minRanked.IsInteger()) Tell(problems, "minRanked", Format("it is read as {0}", tuning.minRanked));
    } else if (!minRanked.IsNull()) {
        Tell(problems, "minRanked", "it is a number of players");
    }
    if (value["ranks"].IsArray()) {
        tuning.ranks = Tiers(value["ranks"], "ranks", problems);
    } else {
        // Absent ranks are normal and get the built-in tiers silently; a value of another type
        // gets them too, with a report.
        if (!value["ranks"].IsNull()) Tell(problems, "ranks", "it is a list of tiers");
        tuning.ranks = {DiamondTier(1, 1, 100), DiamondTier(2, 3, 70), DiamondTier(4, 10, 50), DiamondTier(11, 100, 30),
                        DiamondTier(101, 1'000'000, 10)};
    }
    return tuning;
}

ArenaFirstWinTuning ReadArenaFirstWin(const Json& value, std::vector<std::string>* problems) {
    ArenaFirstWinTuning tuning;
    if (!value.IsObject()) return tuning;
    if (value.Has("enabled")) {
        // Three outcomes stay apart here: true, false, and none for a value that is absent or
        // unreadable, which the caller has to decide on.
        tuning.enabled = Tolerant::Bool(value["enabled"]);
        if (!tuning.enabled) Tell(problems, "enabled", "it is true or false");
    }
    const Json& items = value["items"];
    if (!items.IsNull() && !items.IsObject()) Tell(problems, "items", "it is a map of item key to count");
    for (const auto& [key, count] : items.Members()) {
        bool written = true;
        // Map keys are text, so the key is wrapped as a Json text to pass through the same reader
        // as the count: {"2": 500} becomes item 2, count 500.
        const std::int64_t item = EventWhole(Json(key), &written);
        const std::int64_t amount = EventWhole(count, &written);
        if (written && item >= 1 && item <= std::numeric_limits<int>::max() && amount >= 1) {
            tuning.items.push_back({static_cast<int>(item), amount});
        } else {
            Tell(problems, "items/" + key, "a reward is an item key and a count, both 1 or more");
        }
    }
    return tuning;
}

std::vector<ArenaRewardLine> ArenaFirstWinItems(const ArenaFirstWinTuning& tuning) {
    // The list is also empty when each written item was refused: {"2": 0} drops its only line, and
    // the win pays the built-in 1,000.
    if (!tuning.items.empty()) return tuning.items;
    return {{kDiamond, kFirstWinDiamonds}};
}

}  // namespace vorlane
