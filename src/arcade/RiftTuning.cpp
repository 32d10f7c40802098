#include "arcade/RiftTuning.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(where + ": " + std::string(what));
}

// Looks a key up in a node that may be no map. The shared null makes the lookup chainable: where
// `raid` is missing, Get(Get(raid, "stageBoss"), "scale") is still a null, and the reader above it
// takes its default. It is static because the result is a reference that must outlive the call.
const Json& Get(const Json& d, std::string_view key) {
    static const Json none;
    return d.IsObject() ? d[key] : none;
}

// Takes the entry at a position from a list, or from a map whose keys are the positions as text,
// so [3, 7] and {"0": 3, "1": 7} read alike. A position past the end of a list gives the null.
const Json& Index(const Json& v, std::size_t i) {
    static const Json none;
    if (v.IsArray()) return i < v.Size() ? v[i] : none;
    if (v.IsObject()) return v[std::to_string(i)];
    return none;
}

/// A number, its text, or a switch as 1 or 0.
std::optional<double> NumberOf(const Json& v) {
    if (v.IsNumber()) return v.AsDouble();
    if (v.IsText()) return ParseDouble(v.AsText());
    if (v.IsBool()) return v.AsBool() ? 1 : 0;
    return std::nullopt;
}

/// The value's number, or the fallback where it is absent; told where it is present and no number.
double Number(const Json& v, double def, const std::string& where, std::vector<std::string>* problems) {
    if (v.IsNull()) return def;
    const std::optional<double> number = NumberOf(v);
    if (!number) Tell(problems, where, "it is a number");
    return number.value_or(def);
}

/// A raid key's number as the raid reads one: a number or its text, rounded half to even for a whole one.
std::optional<double> RaidNumber(const Json& v) {
    if (v.IsNumber()) return v.AsDouble();
    if (v.IsText()) return ParseDouble(v.AsText());
    return std::nullopt;
}

// Tells whether a value may be written for a switch at all, not which way it points. Each number
// passes, but of texts only the four words do, after trimming and in any case.
bool IsSwitchWord(const Json& v) {
    if (v.IsBool() || v.IsNumber()) return true;
    const std::string text = ToLower(Trim(v.ToText()));
    return v.IsText() && (text == "true" || text == "false" || text == "1" || text == "0");
}

/// A switch, told where it is present and no switch.
bool Switch(const Json& v, bool absent, const std::string& where, std::vector<std::string>* problems) {
    if (v.IsNull()) return absent;
    if (!IsSwitchWord(v)) Tell(problems, where, "it is true or false: anything else is off");
    // `absent` stands in for a missing value only. With `absent` true, a missing switch is on,
    // while the text "yes" is told and reads as off.
    return RiftSwitch(v);
}

// Reads a list in which the position has a meaning. An entry that is no number becomes 0 instead
// of being dropped, so those after it keep their places. An empty list gives none, the same as a
// missing one.
std::optional<std::vector<double>> Doubles(const Json& v, const std::string& where,
                                           std::vector<std::string>* problems) {
    if (!v.IsNull() && !v.IsArray()) Tell(problems, where, "it is a list of numbers");
    if (!v.IsArray() || v.Size() == 0) return std::nullopt;
    std::vector<double> values;
    int index = 0;
    for (const Json& item : v.Items()) values.push_back(Number(item, 0, Format("{0}/{1}", where, index++), problems));
    return values;
}

// Takes a key only where it is whole: 2505, 2505.0 and the text "2505" pass, 2505.5 does not.
// Unlike a count, a key is not rounded, since a neighbouring number would name another item.
std::optional<int> WholeKey(const Json& v) {
    if (v.IsInteger()) return v.AsInt();
    if (v.IsDouble() && std::isfinite(v.AsDouble()) && v.AsDouble() == std::trunc(v.AsDouble())) return v.AsInt();
    if (v.IsText()) return ParseInt(v.AsText());
    return std::nullopt;
}

// None means there is no list, while an empty list comes back as a list without items, so the
// caller can tell the two apart. A pair without a usable key is dropped; one with a good key and
// an unreadable count stays, with count 0.
std::optional<RiftTuning::Items> ItemList(const Json& v, const std::string& where, std::vector<std::string>* problems) {
    if (!v.IsNull() && !v.IsArray()) Tell(problems, where, "it is a list of [key, count]");
    if (!v.IsArray()) return std::nullopt;
    RiftTuning::Items items;
    int index = 0;
    for (const Json& pair : v.Items()) {
        const std::string at = Format("{0}/{1}", where, index++);
        const std::optional<int> key = pair.IsArray() && pair.Size() >= 2 ? WholeKey(pair[0]) : std::nullopt;
        if (!key) {
            Tell(problems, at, "an item is [key, count]");
            continue;
        }
        items.push_back({*key, TruncToInt(Number(pair[1], 0, at, problems))});
    }
    return items;
}

// Each part stays none unless its own list is present, and the whole block is none unless it is a
// map. An empty map therefore gives a Rewards with all parts unset, which is not the same as no
// Rewards.
std::optional<RiftTuning::Rewards> ReadRewards(const Json& block, const std::string& where,
                                               std::vector<std::string>* problems) {
    if (!block.IsNull() && !block.IsObject()) Tell(problems, where, "it is a map of rewards");
    if (!block.IsObject()) return std::nullopt;
    RiftTuning::Rewards rewards;
    rewards.inject = ItemList(block["inject"], where + "/inject", problems);
    rewards.participation = ItemList(block["participation"], where + "/participation", problems);
    rewards.killBonus = ItemList(block["killBonus"], where + "/killBonus", problems);
    rewards.killerBonus = ItemList(block["killerBonus"], where + "/killerBonus", problems);
    if (const Json& byStage = block["byStage"]; byStage.IsArray()) {
        rewards.byStage.emplace();
        int index = 0;
        for (const Json& entry : byStage.Items()) {
            // An entry that is no list is stored as none rather than skipped, so the index in
            // byStage stays the index in the document.
            rewards.byStage->push_back(ItemList(entry, Format("{0}/byStage/{1}", where, index++), problems));
        }
    } else if (!byStage.IsNull()) {
        Tell(problems, where + "/byStage", "it is a list by stage");
    }
    if (const Json& tiers = block["rankTiers"]; tiers.IsArray()) {
        rewards.rankTiers.emplace();
        // The highest place covered so far. The document gives only each tier's `max`; `from`
        // follows from the tier before. Maxes of 1, 3 and 10 become places 1 to 1, 2 to 3 and 4 to
        // 10.
        int prev = 0;
        int index = 0;
        for (const Json& entry : tiers.Items()) {
            const std::string at = Format("{0}/rankTiers/{1}", where, index++);
            if (!entry.IsObject()) {
                Tell(problems, at, "a tier is a map of max and items");
                continue;
            }
            const int max = TruncToInt(Number(entry["max"], 0, at + "/max", problems));
            const std::optional<RiftTuning::Items> items = ItemList(entry["items"], at + "/items", problems);
            // This keeps the tiers ascending and free of overlap. A refused tier does not move
            // `prev`, so the next good one closes the gap: maxes of 3, 2 and 10 give 1 to 3 and 4
            // to 10.
            if (max <= prev || !items) {
                Tell(problems, at, "a tier needs items and a max above the tier before");
                continue;
            }
            rewards.rankTiers->push_back({.from = prev + 1, .to = max, .items = *items});
            prev = max;
        }
    } else if (!tiers.IsNull()) {
        Tell(problems, where + "/rankTiers", "it is a list of tiers");
    }
    return rewards;
}

// Needs a map, which ReadRift checks before it calls. Keys left out take the fallbacks given here,
// which equal the defaults of the struct, so an empty map is a plain day with no rewards of its
// own.
RiftTuning::Day ReadDay(const Json& d, const std::string& where, std::vector<std::string>* problems) {
    RiftTuning::Day day;
    day.tab = TruncToInt(Number(d["tab"], -1, where + "/tab", problems));
    day.floor = TruncToInt(Number(d["floor"], 0, where + "/floor", problems));
    day.hpMul = static_cast<float>(Number(d["hpMul"], 1, where + "/hpMul", problems));
    // The level passes through single precision before it becomes an integer, so above 2^24 it can
    // shift: 16777217 becomes 16777216. Removing the cast would change the levels read from such
    // values.
    day.bossLv = TruncToInt64(static_cast<float>(Number(d["bossLv"], 0, where + "/bossLv", problems)));
    day.bossAtkLv = TruncToInt64(static_cast<float>(Number(d["bossAtkLv"], 0, where + "/bossAtkLv", problems)));
    day.scaleMul = static_cast<float>(Number(d["scaleMul"], 1, where + "/scaleMul", problems));
    day.rewardMul = static_cast<float>(Number(d["rewardMul"], 1, where + "/rewardMul", problems));
    day.rewards = ReadRewards(d["rewards"], where + "/rewards", problems);
    return day;
}

/// The raid's keys, each only where present.
RiftTuning::RaidKeys ReadRaidKeys(const Json& raid, std::vector<std::string>* problems) {
    RiftTuning::RaidKeys keys;
    // Three outcomes: a missing key gives none, an unreadable value gives `def`, and a readable
    // one is rounded and then clamped. For battleSec, 100 becomes 60, 2 becomes 3 and "abc"
    // becomes 10, each of them told.
    const auto whole = [&](std::string_view key, int def, int lo, int hi) -> std::optional<int> {
        if (!raid.Has(key)) return std::nullopt;
        const std::optional<double> number = RaidNumber(raid[key]);
        int value = def;
        // The range is tested before the cast, because converting a double outside the range of
        // int is undefined in C++. Infinity and NaN fail the finite test and take the default.
        if (number && std::isfinite(*number) && std::fabs(RoundHalfEven(*number)) <= 2147483647.0) {
            value = static_cast<int>(RoundHalfEven(*number));
        } else {
            Tell(problems, "raid/" + std::string(key), "it is a whole number");
        }
        const int taken = Clamp(value, lo, hi);
        if (taken != value) Tell(problems, "raid/" + std::string(key), Format("{0} is read as {1}", value, taken));
        return taken;
    };
    const auto real = [&](std::string_view key, double def, double lo, double hi) -> std::optional<double> {
        if (!raid.Has(key)) return std::nullopt;
        const std::optional<double> number = RaidNumber(raid[key]);
        // NaN must be caught here: it compares false with both bounds, so clamping could not be
        // relied on to remove it.
        if (!number || std::isnan(static_cast<float>(*number))) {
            Tell(problems, "raid/" + std::string(key), "it is a number");
            return def;
        }
        // The value is narrowed to float before it is clamped, because that is the precision the
        // key is stored in. The message quotes the number as it was written.
        const double single = static_cast<float>(*number);
        const double taken = Clamp(single, lo, hi);
        if (taken != single) Tell(problems, "raid/" + std::string(key), Format("{0} is read as {1}", *number, taken));
        return taken;
    };
    const auto flag = [&](std::string_view key) -> std::optional<bool> {
        if (!raid.Has(key)) return std::nullopt;
        const Json& value = raid[key];
        if (!IsSwitchWord(value)) Tell(problems, "raid/" + std::string(key), "it is true or false");
        return value.IsBool()     ? value.AsBool()
               : value.IsNumber() ? value.AsDouble() != 0
                                  : ToLower(value.ToText()) == "true";
    };
    /// A multiplier that the server takes only above 0.
    const auto positive = [&](std::string_view key) -> std::optional<double> {
        // A number of 0 or below is told but still handed on as written; only a value that is no
        // number leaves the key none.
        if (!raid.Has(key)) return std::nullopt;
        const std::optional<double> number = RaidNumber(raid[key]);
        if (!number || *number <= 0) Tell(problems, "raid/" + std::string(key), "it is a number above 0");
        return number;
    };
    keys.battleSec = whole("battleSec", 10, 3, 60);
    // Narrows a value to the stored type and keeps none as none, so a missing key does not turn
    // into 0.
    const auto single = [](std::optional<double> v) {
        return v ? std::optional(static_cast<float>(*v)) : std::nullopt;
    };
    keys.bossScaleMin = single(real("bossScaleMin", 2, 0.5, 6));
    keys.bossScaleMax = single(real("bossScaleMax", 4, 0.5, 8));
    keys.bossScaleStep = single(real("bossScaleStep", 0.1f, 0, 1));
    keys.atkByStage = flag("atkByStage");
    // Read apart from `whole` because a monster's key has no range to be clamped into. A value
    // that cannot be used gives the default key, and a missing one leaves the field none.
    if (raid.Has("windBossKey")) {
        const std::optional<double> key = RaidNumber(raid["windBossKey"]);
        if (!key || !std::isfinite(*key)) Tell(problems, "raid/windBossKey", "it is a monster's key");
        keys.windBossKey = key && std::isfinite(*key) && std::fabs(RoundHalfEven(*key)) <= 2147483647.0
                               ? static_cast<int>(RoundHalfEven(*key))
                               : 2200005;
    }
    keys.windDodgeBase = single(real("windDodgeBase", 5000, 0, 10'000'000));
    keys.windDodgeStep = single(real("windDodgeStep", 1000, 0, 1'000'000));
    keys.camBehind = flag("camBehind");
    keys.camBehindDist = single(real("camBehindDist", 12, 2, 60));
    keys.camBehindHeight = single(real("camBehindHeight", 6, 0, 40));
    keys.camBehindLookH = single(real("camBehindLookH", 3, 0, 30));
    keys.ghostCount = whole("ghostCount", 3, 0, 10);
    keys.ghostWindowSec = whole("ghostWindowSec", 300, 10, 28800);
    if (raid.Has("ghostAllies")) {
        const std::string text = ToLower(raid["ghostAllies"].ToText());
        // Here the doubtful case goes the other way from the other switches: only "false" and "0"
        // turn it off, so a misspelt word leaves it on.
        keys.ghostAllies = text != "false" && text != "0";
        if (!IsSwitchWord(raid["ghostAllies"]))
            Tell(problems, "raid/ghostAllies", "it is true or false: anything else is on");
    }
    keys.ghostFxMax = whole("ghostFxMax", 12, 0, 40);
    keys.phaseStatStep = single(real("phaseStatStep", 0.1f, 0, 1));
    /// Unread, it keeps what the raid had.
    const auto share = [&](std::string_view key) -> std::optional<float> {
        const std::optional<double> number = positive(key);
        return number ? std::optional(static_cast<float>(*number)) : std::nullopt;
    };
    keys.capHitPct = share("capHitPct");
    keys.capWeekPct = share("capWeekPct");
    keys.coreMul = share("coreMul");
    keys.debuffCap = single(real("debuffCap", 0.5f, 0, 0.95f));
    keys.defFloor = single(real("defFloor", 0.5f, 0.1f, 1));
    // The upper bound is a float literal on purpose of the comparison in `real`: 0.8 in single
    // precision is about 0.800000012, which would exceed a double 0.8 and be reported as changed.
    keys.stunResist = single(real("stunResist", 0.5f, 0, 0.8f));
    if (const Json& phases = raid["feverPhases"]; phases.IsArray()) {
        std::vector<double> marks;
        int index = 0;
        for (const Json& item : phases.Items()) {
            const std::optional<double> number = RaidNumber(item);
            const double mark = number.value_or(0);
            // Both ends are excluded. An entry that is no number counts as 0 and fails here, as
            // does NaN, which compares false.
            if (mark > 0 && mark < 1) {
                marks.push_back(mark);
            } else {
                Tell(problems, Format("raid/feverPhases/{0}", index), "a mark is a share between 0 and 1");
            }
            ++index;
        }
        // The marks may be written in any order: [0.3, 1.2, 0.6] gives 0.6 and 0.3, with the entry
        // at index 1 told.
        std::ranges::stable_sort(marks, std::greater<>());
        // When no mark survives, the key stays none, as if the list had not been written; an empty
        // list is thus no way to ask for no marks.
        if (!marks.empty()) keys.feverPhases = std::move(marks);
    } else if (!phases.IsNull()) {
        Tell(problems, "raid/feverPhases", "it is a list of shares");
    }
    return keys;
}

}  // namespace

// Numbers and texts differ here: the number 2 is on, but the text "2" is off, since only "true"
// and "1" count as words. Lists, maps and null are off.
bool RiftSwitch(const Json& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsDouble() != 0;
    if (value.IsText()) return ToLower(Trim(value.AsText())) == "true" || Trim(value.AsText()) == "1";
    return false;
}

// Builds the result from a RiftTuning that already holds its defaults, so a part that is missing
// or of the wrong kind leaves a usable setting behind. The problems gathered on the way do not
// stop the reading.
RiftTuning ReadRift(const Json& value, std::vector<std::string>* problems) {
    RiftTuning t;
    if (!value.IsObject()) {
        // A bare value, such as true, is only the gate. Everything else keeps its default, and
        // `isMap` stays false so that a caller can tell this form from a map.
        t.open = RiftSwitch(value);
        return t;
    }
    t.isMap = true;
    const Json& cycle = value["cycle"];
    t.weekly = ToLower(cycle.ToText()) == "week";
    if (!cycle.IsNull() && !t.weekly && ToLower(cycle.ToText()) != "day") {
        Tell(problems, "cycle", "it is \"day\" or \"week\": anything else is daily");
    }
    // Both switches are read whatever the cycle is, so a bad value in the unused one is told too.
    // Only the switch of the chosen cycle decides `open`.
    const bool daily = Switch(value["enabled"], false, "enabled", problems);
    const bool week = Switch(value["weekEnabled"], false, "weekEnabled", problems);
    t.open = t.weekly ? week : daily;
    const Json& qa = value["qaUids"];
    if (!qa.IsNull() && !qa.IsArray() && !qa.IsObject()) Tell(problems, "qaUids", "it is a list of accounts");
    for (const auto& [unused, uid] : qa.Children()) {
        // Accounts are kept as text, so an id written as a number and one written as a string land
        // in the same set. Null entries, such as holes in a list, are passed over.
        if (!uid.IsNull()) t.testers.insert(uid.ToText());
    }
    if (value.Has("dailyDonateCap")) {
        const std::optional<double> cap = RaidNumber(value["dailyDonateCap"]);
        if (!cap || *cap < 1) Tell(problems, "dailyDonateCap", "it is a whole number of 1 or more");
        // The size is tested before the cast to int. "abc" or 3e9 gives 30, while 0 or -5 is
        // readable and is raised to 1.
        t.dailyDonateCap = std::max(
            1, cap && std::isfinite(*cap) && std::fabs(*cap) < 2e9 ? static_cast<int>(RoundHalfEven(*cap)) : 30);
    }
    t.openPush = Switch(value["openPush"], true, "openPush", problems);
    // The raid node is read in two ways. Keys gathered here stay none where missing; those read
    // further down through Get always end up with a value, even where `raid` is no map.
    if (const Json& raid = value["raid"]; raid.IsObject()) {
        t.raid = ReadRaidKeys(raid, problems);
    } else if (!raid.IsNull()) {
        Tell(problems, "raid", "it is a map");
    }

    const Json& floors = Get(value, "floorStages");
    // Each bound falls back by itself: a list of just [4] gives 4 and 7.
    t.floorMax1 = TruncToInt(Number(Index(floors, 0), 3, "floorStages/0", problems));
    t.floorMax2 = TruncToInt(Number(Index(floors, 1), 7, "floorStages/1", problems));
    const Json& raid = Get(value, "raid");
    t.hpByStage = Doubles(Get(raid, "hpByStage"), "raid/hpByStage", problems);
    t.entryPerDay = TruncToInt(Number(Get(raid, "entryPerDay"), 5, "raid/entryPerDay", problems));
    const double finalPct = Number(Get(raid, "finalPhasePct"), 0.1, "raid/finalPhasePct", problems);
    // A share outside the range is moved to its nearest end, and the comparison below tells it:
    // 1.2 becomes 0.9.
    t.finalPhasePct = std::clamp(finalPct, 0.0, 0.9);
    if (t.finalPhasePct != finalPct) Tell(problems, "raid/finalPhasePct", "it is 0 to 0.9");
    const Json& hpMode = Get(raid, "hpMode");
    t.hpAuto = hpMode.AsText() != "table";
    if (!hpMode.IsNull() && hpMode.AsText() != "table" && hpMode.AsText() != "auto") {
        Tell(problems, "raid/hpMode", "it is \"auto\" or \"table\"");
    }
    if (const Json& list = Get(raid, "stageHpMul"); list.IsArray() && list.Size() > 0) {
        t.stageHpMul.emplace();
        int index = 0;
        for (const Json& item : list.Items()) {
            // An unreadable entry becomes 1, which leaves a product unchanged, where the lists
            // read by Doubles would put 0. As there, an empty list counts as missing.
            t.stageHpMul->push_back(
                static_cast<float>(Number(item, 1, Format("raid/stageHpMul/{0}", index++), problems)));
        }
    }
    const Json& stageBoss = Get(raid, "stageBoss");
    t.stageAtkMul = Doubles(Get(stageBoss, "atkMul"), "raid/stageBoss/atkMul", problems);
    t.stageLvMul = Doubles(Get(stageBoss, "lvMul"), "raid/stageBoss/lvMul", problems);
    t.stageScale = Doubles(Get(stageBoss, "scale"), "raid/stageBoss/scale", problems);
    t.stageWindDodge = Doubles(Get(stageBoss, "windDodge"), "raid/stageBoss/windDodge", problems);
    const Json& donors = Get(raid, "scaleByDonors");
    // Scaling is on unless it is switched off: a missing `scaleByDonors` leaves it on with the
    // defaults below.
    t.scaleEnabled = Switch(Get(donors, "enabled"), true, "raid/scaleByDonors/enabled", problems);
    t.scaleBaseDonors = Number(Get(donors, "baseDonors"), 300, "raid/scaleByDonors/baseDonors", problems);
    t.scaleHpPow = Number(Get(donors, "hpPow"), 1, "raid/scaleByDonors/hpPow", problems);
    t.scaleLvPow = Number(Get(donors, "lvPow"), 0.5, "raid/scaleByDonors/lvPow", problems);
    t.scaleMinMul = Number(Get(donors, "minMul"), 1, "raid/scaleByDonors/minMul", problems);
    t.scaleMaxMul = Number(Get(donors, "maxMul"), 30, "raid/scaleByDonors/maxMul", problems);
    t.refDamage = Number(Get(raid, "refDamage"), 0, "raid/refDamage", problems);
    t.killBonus = Number(Get(raid, "killBonus"), 0, "raid/killBonus", problems);
    t.killerBonus = Number(Get(raid, "killerBonus"), 0, "raid/killerBonus", problems);

    const Json& days = Get(value, "days");
    for (std::size_t i = 0; i < t.days.size(); ++i) {
        // The days may be a list or a map by position, so {"5": {...}} fills only days[5] and the
        // others stay none.
        const Json& entry = Index(days, i);
        if (entry.IsObject()) {
            t.days[i] = ReadDay(entry, Format("days/{0}", i), problems);
        } else if (!entry.IsNull()) {
            Tell(problems, Format("days/{0}", i), "a day is a map");
        }
    }
    // The global rewards always exist, though all their parts may be unset. The weekly ones below
    // stay none where they are missing, so that a reader can tell whether the week has its own.
    t.global = ReadRewards(Get(value, "rewards"), "rewards", problems).value_or(RiftTuning::Rewards{});
    const Json& weekly = value["weekly"];
    t.weeklyRewards = ReadRewards(Get(weekly, "rewards"), "weekly/rewards", problems);
    if (weekly.IsObject()) {
        // Stricter than Number: true and false are not taken as 1 and 0. A rewardMul of true is
        // told and reads as 5.
        const auto mul = [&](std::string_view key, double def) {
            const Json& v = weekly[key];
            if (v.IsNull()) return def;
            std::optional<double> read;
            if (v.IsNumber()) read = v.AsDouble();
            if (v.IsText()) read = ParseDouble(v.AsText());
            if (!read) Tell(problems, "weekly/" + std::string(key), "it is a number");
            return read.value_or(def);
        };
        t.weeklyRewardMul = mul("rewardMul", 5);
        t.weeklyRankMul = mul("rankMul", 5);
        t.weeklyHpMul = mul("hpMul", 1);
    } else if (!weekly.IsNull()) {
        Tell(problems, "weekly", "it is a map");
    }
    // NaN compares false, so it falls to the floor too.
    t.weeklyRewardMul = t.weeklyRewardMul >= 0 ? t.weeklyRewardMul : 0;
    t.weeklyRankMul = t.weeklyRankMul >= 0 ? t.weeklyRankMul : 0;
    // The floor is above zero, so a multiplier of 0 or below becomes 0.01 and cannot bring a
    // product with it to nothing.
    t.weeklyHpMul = t.weeklyHpMul >= 0.01 ? t.weeklyHpMul : 0.01;

    if (const Json& standIns = value["standIns"]; standIns.IsObject()) {
        const auto number = [&](std::string_view key, double def) {
            return Number(standIns[key], def, "standIns/" + std::string(key), problems);
        };
        t.standIns.count = std::clamp(static_cast<int>(number("count", 0)), 0, RiftTuning::StandIns::MOST);
        t.standIns.shardsAnHour = std::clamp(static_cast<int>(number("shardsAnHour", 2)), 0, 1000);
        t.standIns.raidShare = std::clamp(number("raidShare", 0.9), 0.0, 1.0);
    } else if (!standIns.IsNull()) {
        Tell(problems, "standIns", "it is a map");
    }
    return t;
}

}  // namespace vorlane
