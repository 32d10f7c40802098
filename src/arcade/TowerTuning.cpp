/*
 * Reads the tower's tuning from JSON into a TowerTuning, and works out what a floor pays from its
 * reward rules. ReadTower takes the single settings at once, clamped or replaced by a fallback,
 * and turns the rewards into maps. The curve, balance and enrage sections are instead stored as
 * written; the checks on them only add sentences to the problems list, and TowerKnots,
 * TowerAnchors, TowerInRange and TowerOnSwitch interpret such values when asked. Passing no list
 * changes what is reported, not what is read.
 */
#include "arcade/TowerTuning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Just under 2^53, so a double within this limit holds a whole number exactly and converts to
// int64 without overflow.
constexpr double kMostWhole = 9e15;
constexpr double kStepsSum = 0.001;

void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(where + ": " + std::string(what));
}

// Stricter than Tolerant::Bool: a number is not true here, not even 1.
bool IsTrue(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    return value.IsText() && EqualsIgnoreCase(Trim(value.AsText()), "true");
}

/// A switch of the tower, told where it is present and neither true nor false.
bool Switch(const Json& map, std::string_view key, bool absent, std::vector<std::string>* problems) {
    const Json& value = map[key];
    // The default is for a null value only. One that is present but unreadable is off even where
    // the default is on, so "party": 1 turns party off.
    if (value.IsNull()) return absent;
    const bool word = value.IsText() && (EqualsIgnoreCase(Trim(value.AsText()), "true") ||
                                         EqualsIgnoreCase(Trim(value.AsText()), "false"));
    if (!value.IsBool() && !word) Tell(problems, std::string(key), "it is true or false: anything else is off");
    return IsTrue(value);
}

/// A whole number only: a value with a fraction does not parse.
std::optional<std::int64_t> WholeOf(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    const std::optional<double> number = TowerNumber(value);
    // 12.0 gives 12 and 12.5 gives nothing. NaN fails the floor comparison and infinity the limit,
    // so neither reaches the cast.
    if (!number || std::floor(*number) != *number || std::fabs(*number) > kMostWhole) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// Two kinds of bad input end differently: what is not a whole number gives the fallback, and a
// whole number out of range gives the nearer bound. With mobCount (fallback 16, range 1 to 40),
// "many" gives 16 and 90 gives 40.
int ClampedInt(const Json& map, std::string_view key, int fallback, int low, int high,
               std::vector<std::string>* problems) {
    const Json& value = map[key];
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole) {
        if (!value.IsNull()) Tell(problems, std::string(key), "it is a whole number");
        return fallback;
    }
    // The clamp runs in 64 bits before the narrowing, so a huge value ends at the bound instead of
    // wrapping into the range.
    const int taken = static_cast<int>(std::clamp<std::int64_t>(*whole, low, high));
    if (taken != *whole)
        Tell(problems, std::string(key), Format("{0} is read as {1}: it is {2} to {3}", *whole, taken, low, high));
    return taken;
}

float ClampedFloat(const Json& map, std::string_view key, float fallback, float low, float high,
                   std::vector<std::string>* problems) {
    const Json& value = map[key];
    const std::optional<double> number = TowerNumber(value);
    if (!number) {
        if (!value.IsNull()) Tell(problems, std::string(key), "it is a number");
        return fallback;
    }
    const double taken = std::clamp(*number, static_cast<double>(low), static_cast<double>(high));
    // Compared as doubles, before the cast to float, so a value such as 3.1 is not told merely
    // because float rounds it.
    if (taken != *number)
        Tell(problems, std::string(key), Format("{0} is read as {1}: it is {2} to {3}", *number, taken, low, high));
    return static_cast<float>(taken);
}

/// 0 or below is no limit, else 10..3600 seconds.
float TimeLimitOf(const Json& map, std::string_view key, float fallback, std::vector<std::string>* problems) {
    const Json& value = map[key];
    const std::optional<double> number = TowerNumber(value);
    if (!number) {
        if (!value.IsNull()) Tell(problems, std::string(key), "it is a number of seconds");
        return fallback;
    }
    // This has to come before the clamp, which would raise 0 to 10 and turn "no limit" into a
    // ten-second one. So -3 gives 0, while 5 gives 10 and is told.
    if (*number <= 0) return 0;
    const double taken = std::clamp(*number, 10.0, 3600.0);
    if (taken != *number)
        Tell(problems, std::string(key), Format("{0} is read as {1}: it is 10 to 3600 s, or 0", *number, taken));
    return static_cast<float>(taken);
}

/// A list, or a map keyed "0", "1", ... without a gap.
std::optional<std::vector<Json>> ListOf(const Json& value) {
    if (value.IsArray()) return std::vector<Json>(value.Items().begin(), value.Items().end());
    if (!value.IsObject()) return std::nullopt;
    std::vector<Json> items;
    // Looks up as many positions as there are members, so the order of the keys does not matter
    // but a gap does: with "0" and "2", the search for "1" fails. An empty map gives an empty
    // list, which the callers refuse by its size.
    for (std::size_t i = 0; i < value.Members().size(); ++i) {
        const Json* item = value.Find(std::to_string(i));
        if (!item) return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

// The whole text must be the number: "5x", " 5", "+5", an empty key and one too large for int give
// nothing. Leading zeros and a minus sign do parse, so a caller that needs a range checks it
// itself.
std::optional<int> KeyOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

TowerTuning::RewardMap RewardMapOf(const Json& object, const std::string& where, std::vector<std::string>* problems) {
    TowerTuning::RewardMap map;
    if (!object.IsNull() && !object.IsObject()) Tell(problems, where, "it is a map of item key to count");
    if (!object.IsObject()) return map;
    for (const JsonMember& member : object.Members()) {
        const std::optional<int> key = KeyOf(member.key);
        const std::optional<std::int64_t> count = WholeOf(member.value);
        // A bad reward is dropped alone and the others in the map stay. The upper limit keeps a
        // single count within int, although sums are kept in 64 bits.
        if (!key || !count || *count < 1 || *count > std::numeric_limits<int>::max()) {
            Tell(problems, where + "/" + member.key, "a reward is an item key and a whole count of 1 or more");
            continue;
        }
        // Keys such as "7" and "07" are the same item; the later one replaces the earlier, and the
        // counts are not added.
        map.insert_or_assign(*key, *count);
    }
    return map;
}

TowerTuning::RewardRules RewardRulesOf(const Json& rewards, std::vector<std::string>* problems) {
    TowerTuning::RewardRules rules;
    if (!rewards.IsNull() && !rewards.IsObject()) Tell(problems, "rewards", "it is a map");
    if (!rewards.IsObject()) return rules;
    rules.floor = RewardMapOf(rewards["floor"], "rewards/floor", problems);
    rules.boss = RewardMapOf(rewards["boss"], "rewards/boss", problems);
    rules.every50 = RewardMapOf(rewards["every50"], "rewards/every50", problems);
    rules.every100 = RewardMapOf(rewards["every100"], "rewards/every100", problems);
    // Takes the entries of a holder that are keyed by a floor number. The flag says whether other
    // entries are told: under "overrides" they are mistakes, but at the top level they include
    // "floor" or "boss", which the last loop sorts out.
    const auto addOverrides = [&](const Json& holder, const std::string& where, bool all) {
        if (!holder.IsObject()) return;
        for (const JsonMember& member : holder.Members()) {
            const std::optional<int> floor = KeyOf(member.key);
            if (!floor || *floor < 1 || *floor > TowerTuning::MAX_FLOOR || !member.value.IsObject()) {
                if (all) Tell(problems, where + member.key, "an override is a floor 1 to 1000 and its rewards");
                continue;
            }
            rules.overrides.insert_or_assign(*floor, RewardMapOf(member.value, where + member.key, problems));
        }
    };
    addOverrides(rewards["overrides"], "rewards/overrides/", true);
    // Floors written directly under rewards come second, so one replaces an entry for the same
    // floor under "overrides".
    addOverrides(rewards, "rewards/", false);
    for (const JsonMember& member : rewards.Members()) {
        const bool named = member.key == "floor" || member.key == "boss" || member.key == "every50" ||
                           member.key == "every100" || member.key == "overrides";
        const std::optional<int> floor = KeyOf(member.key);
        // Only tells, as the values are already taken by now. A key "12" holding a map passes;
        // "1001", or "12" holding a number, is told.
        if (!named && !(floor && *floor >= 1 && *floor <= TowerTuning::MAX_FLOOR && member.value.IsObject())) {
            Tell(problems, "rewards/" + member.key,
                 "it is floor, boss, every50, every100, overrides or a floor's rewards");
        }
    }
    return rules;
}

/// What the curve, the balance and the enrage would not take as written.
void CheckRange(const Json& map, std::string_view key, double low, double high, const std::string& where,
                std::vector<std::string>* problems) {
    // The value stays in the map as written. TowerInRange makes the same inclusive comparison when
    // it reads one, so a range given here should match the one used there.
    const Json& value = map[key];
    if (value.IsNull()) return;
    const std::optional<double> number = TowerNumber(value);
    if (!number || *number < low || *number > high) {
        Tell(problems, where + std::string(key),
             Format("it is {0} to {1}: anything else is the built-in value", low, high));
    }
}

void CheckCurve(const Json& curve, std::vector<std::string>* problems) {
    for (const char* key : {"hp", "atk", "div"}) {
        if (!curve[key].IsNull() && !TowerKnots(curve[key])) {
            Tell(problems, std::string("curve/") + key,
                 "it is pairs of floor and level, at least two, floors rising and levels 0 to 16: else the built-in "
                 "curve");
        }
    }
    for (const char* key : {"stepFloor", "step10", "step50"}) CheckRange(curve, key, 0, 1, "curve/", problems);
    // Without this, a curve that gives no steps at all would be told for a sum of -30.
    const bool anyStep = !curve["stepFloor"].IsNull() || !curve["step10"].IsNull() || !curve["step50"].IsNull();
    const double steps = TowerInRange(curve, "stepFloor", -10, 0, 1) + TowerInRange(curve, "step10", -10, 0, 1) +
                         TowerInRange(curve, "step50", -10, 0, 1);
    if (anyStep && std::fabs(steps - 1) > kStepsSum) {
        Tell(problems, "curve",
             "stepFloor, step10 and step50 are given together and sum to 1: else the built-in steps");
    }
    CheckRange(curve, "bossHp", 0.1, 100, "curve/", problems);
    CheckRange(curve, "bossAtk", 0.1, 100, "curve/", problems);
}

void CheckBalance(const Json& balance, std::vector<std::string>* problems) {
    const Json& hurdle = balance["hurdle"];
    for (const char* key : {"r10", "r50", "r100"}) CheckRange(hurdle, key, 0.1, 1000, "balance/hurdle/", problems);
    for (const char* key : {"t10", "t50", "t100", "a10", "a50", "a100"}) {
        CheckRange(hurdle, key, 0.01, 1000, "balance/hurdle/", problems);
    }
    for (const char* key : {"k10", "k50", "k100"}) CheckRange(hurdle, key, 0.001, 1000, "balance/hurdle/", problems);
    CheckRange(balance, "beyondHp", 1, 1e6, "balance/", problems);
    CheckRange(balance, "beyondAtk", 1, 1e6, "balance/", problems);
    // Scratch lists that TowerAnchors needs; only its verdict is used here.
    std::vector<int> floors, chapters;
    if (!balance["anchors"].IsNull() && !TowerAnchors(balance["anchors"], floors, chapters)) {
        Tell(problems, "balance/anchors",
             "it is [floor, chapter] pairs, at least two, floors 1 to 1000 rising and chapters 1 to 99 not falling");
    }
}

void CheckEnrage(const Json& enrage, std::vector<std::string>* problems) {
    CheckRange(enrage, "period", 1, 600, "enrage/", problems);
    CheckRange(enrage, "mul", 1, 100, "enrage/", problems);
    CheckRange(enrage, "maxStack", 0, 50, "enrage/", problems);
}

void CheckOn(const Json& map, const std::string& where, std::vector<std::string>* problems) {
    const Json& on = map["on"];
    if (!on.IsNull() && !on.IsBool() && !on.IsText()) Tell(problems, where + "/on", "it is true or false");
}

}  // namespace

void TowerTuning::RewardRules::Add(RewardMap& acc, const RewardMap& src) {
    for (const auto& [key, count] : src) {
        // A key not yet in the total starts at 0. The sum stops at the int64 limit instead of
        // overflowing, which matters when a caller gathers many floors into one map.
        std::int64_t& sum = acc[key];
        sum = SaturatingAdd(sum, count);
    }
}

// Adds to what the map already holds and does not clear it, so calls for successive floors build
// up one total.
void TowerTuning::RewardRules::AddFloor(int floorNo, RewardMap& acc) const {
    // An override replaces the floor's usual rewards, milestones included, and an empty one makes
    // the floor pay nothing.
    if (const auto found = overrides.find(floorNo); found != overrides.end()) {
        Add(acc, found->second);
        return;
    }
    Add(acc, floor);
    // The milestones stack: floor 30 pays floor and boss, floor 50 adds every50, and floor 100
    // pays all four.
    if (floorNo % 10 == 0) Add(acc, boss);
    if (floorNo % 50 == 0) Add(acc, every50);
    if (floorNo % 100 == 0) Add(acc, every100);
}

std::optional<double> TowerNumber(const Json& value) {
    // Tolerant::Double would read true as 1, so a boolean is turned away first and a numeric
    // setting holding one counts as unreadable.
    if (value.IsBool()) return std::nullopt;
    return Tolerant::Double(value);
}

// The list is flat, with floors at even positions and levels at odd ones: [1, 0, 100, 2.5] is
// level 0 at floor 1 and 2.5 at floor 100. One bad number refuses the whole list.
std::optional<std::vector<double>> TowerKnots(const Json& value) {
    const std::optional<std::vector<Json>> items = ListOf(value);
    if (!items || items->size() < 4 || items->size() % 2 != 0) return std::nullopt;
    std::vector<double> knots;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const std::optional<double> number = TowerNumber((*items)[i]);
        // NaN has to be stopped here, since both comparisons below would be false for it and let
        // it in.
        if (!number || !std::isfinite(*number)) return std::nullopt;
        if (i % 2 == 1 && (*number < 0 || *number > 16)) return std::nullopt;
        // Two places back is the previous floor. Equal floors are refused too, so [5, 1, 5, 2]
        // fails at its third number.
        if (i % 2 == 0 && i >= 2 && *number <= knots[i - 2]) return std::nullopt;
        knots.push_back(*number);
    }
    return knots;
}

// Both lists must be empty on entry, because new pairs are compared with their last elements. They
// fill as the pairs are read, so after false they may hold the pairs before the bad one and are
// not to be used.
bool TowerAnchors(const Json& value, std::vector<int>& floors, std::vector<int>& chapters) {
    const std::optional<std::vector<Json>> pairs = ListOf(value);
    if (!pairs || pairs->size() < 2) return false;
    for (const Json& pairValue : *pairs) {
        const std::optional<std::vector<Json>> pair = ListOf(pairValue);
        if (!pair || pair->size() != 2) return false;
        const std::optional<std::int64_t> floor = WholeOf((*pair)[0]);
        const std::optional<std::int64_t> chapter = WholeOf((*pair)[1]);
        if (!floor || !chapter || *floor < 1 || *floor > TowerTuning::MAX_FLOOR || *chapter < 1 || *chapter > 99) {
            return false;
        }
        // Floors must rise strictly but a chapter may repeat: (1, 1), (50, 3), (100, 3) passes,
        // and a further (100, 4) fails. The lists grow together, so one test for empty covers
        // both.
        if (!floors.empty() && (*floor <= floors.back() || *chapter < chapters.back())) return false;
        floors.push_back(static_cast<int>(*floor));
        chapters.push_back(static_cast<int>(*chapter));
    }
    return true;
}

// Replaces rather than clamps: with a range of 1 to 600, 700 gives the built-in value, not 600.
// The built-in value is not held to the range, which CheckCurve relies on for its -10.
double TowerInRange(const Json& map, std::string_view key, double builtIn, double low, double high) {
    const std::optional<double> number = TowerNumber(map[key]);
    return number && *number >= low && *number <= high ? *number : builtIn;
}

// On unless told otherwise, the reverse of Switch: only false or the word "false" turns it off, so
// a missing value or the number 0 leaves it on.
bool TowerOnSwitch(const Json& map) {
    const Json& on = map["on"];
    if (on.IsBool()) return on.AsBool();
    return !(on.IsText() && EqualsIgnoreCase(Trim(on.AsText()), "false"));
}

TowerTuning ReadTower(const Json& value, std::vector<std::string>* problems) {
    TowerTuning config;
    // Anything but a map leaves the defaults of TowerTuning, with nothing told.
    if (!value.IsObject()) return config;
    config.open = Switch(value, "open", false, problems);
    config.dailyCount = ClampedInt(value, "dailyCount", 0, 0, 20, problems);
    config.runCap = ClampedInt(value, "runCap", 0, 0, 1000, problems);
    // The key and the field differ in name here: "dailyMax" in the document fills dailyRise.
    config.dailyRise = ClampedInt(value, "dailyMax", 50, 0, 1000, problems);
    config.rewardOn = Switch(value, "rewardOn", false, problems);
    config.party = Switch(value, "party", true, problems);
    config.mobCount = ClampedInt(value, "mobCount", 16, 1, 40, problems);
    config.bossAdds = ClampedInt(value, "bossAdds", 5, 0, 20, problems);
    config.meetSec = ClampedFloat(value, "meetSec", 5, 3, 15, problems);
    config.floorSec = TimeLimitOf(value, "floorSec", 60, problems);
    config.bossSec = TimeLimitOf(value, "bossSec", 180, problems);
    for (const auto& [key, into] : {std::pair{"curve", &config.curve}, std::pair{"balance", &config.balance},
                                    std::pair{"enrage", &config.enrage}}) {
        // The section is stored whole, bad values included, so code that uses it must read through
        // the range-checking helpers and not take numbers straight from the map.
        if (value[key].IsObject()) {
            *into = value[key];
        } else if (!value[key].IsNull()) {
            Tell(problems, key, "it is a map: anything else is the built-in tuning");
        }
    }
    // These checks look at the stored sections, not at the input, so a section that was not a map
    // has been told once above and its contents are not examined.
    CheckCurve(config.curve, problems);
    CheckBalance(config.balance, problems);
    CheckOn(config.balance, "balance", problems);
    CheckEnrage(config.enrage, problems);
    CheckOn(config.enrage, "enrage", problems);
    config.rewards = RewardRulesOf(value["rewards"], problems);
    return config;
}

}  // namespace vorlane
