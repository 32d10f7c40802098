/*
 * Reads the tunings for stat rows, immortal settings and rate events from JSON, each with its own
 * answer to bad values. The stat and event readers drop or replace a bad entry and keep the rest,
 * while the immortal reader refuses the whole node if one of its plain fields is invalid. Values
 * pass either through the Tolerant helpers, one at a time, or through a TuningReader, which
 * gathers problems and a verdict until they are asked for. A TuningReader therefore has to be
 * questioned after its last read.
 */
#include "arcade/GearTuning.h"

#include <algorithm>

#include "arcade/Tolerant.h"
#include "arcade/TuningReader.h"
#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(where + ": " + std::string(what));
}

// Copies the sentences that a TuningReader has gathered, with `where` and a slash before each, or
// unchanged where `where` is empty.
void TellAll(std::vector<std::string>* problems, const std::string& where, const TuningReader& reader) {
    for (const std::string& problem : reader.Problems()) {
        if (problems) problems->push_back(where.empty() ? problem : where + "/" + problem);
    }
}

bool IsRow(int key) {
    return key >= 1 && key <= StatExtTuning::ROW_COUNT;
}

bool IsGoldRow(int key) {
    return key == StatExtTuning::ATTACK_ROW || key == StatExtTuning::HEALTH_ROW || key == StatExtTuning::DEFENSE_ROW;
}

void ReadMaxLevels(const Json& levels, const std::string& where, StatExtTuning& tuning,
                   std::vector<std::string>* problems) {
    if (!levels.IsNull() && !levels.IsObject() && !levels.IsArray())
        Tell(problems, where, "it is a map of row to level");
    for (const auto& [key, level] : Tolerant::NumberedEntries(levels)) {
        const std::string at = Format("{0}/{1}", where, key);
        // The row test comes first because || stops there, so `HARD_MAX` is not indexed with a key
        // out of range. A hard maximum of 0 marks a row that cannot be extended.
        if (!IsRow(key) || StatExtTuning::HARD_MAX[key] == 0) {
            Tell(problems, at, "no such row can be extended");
            continue;
        }
        if (!level.IsNumber()) Tell(problems, at, "a level is a number");
        if (level.AsInt() > StatExtTuning::HARD_MAX[key]) {
            Tell(problems, at, Format("it is read as {0}, the most for the row", StatExtTuning::HARD_MAX[key]));
        }
        // Capped first, then kept from falling below the level already there. With a hard maximum
        // of 100 and 50 in place, 30 leaves 50, 80 gives 80 and 150 gives 100. As maxLv and
        // feverMaxLv are both read into this array, the higher of the two wins for a row named in
        // both.
        tuning.maxLv[key] = std::max(tuning.maxLv[key], std::min(StatExtTuning::HARD_MAX[key], level.AsInt()));
    }
}

void ReadBonuses(const Json& percents, StatExtTuning& tuning, std::vector<std::string>* problems) {
    // The defaults go in first, so a row that is missing or refused below still has its bonus.
    for (const int key : {StatExtTuning::ATTACK_ROW, StatExtTuning::HEALTH_ROW, StatExtTuning::DEFENSE_ROW}) {
        tuning.bonusPerLevel[key] = StatExtTuning::DEFAULT_PCT_PER_LV / 100;
    }
    for (const auto& [key, value] : Tolerant::NumberedEntries(percents)) {
        // The fallback of -1 lies outside the range, so a value that yields no number is refused.
        // The percentage is stored as a fraction: 0.05 becomes 0.0005.
        const double percent = value.AsDouble(-1);
        if (IsGoldRow(key) && percent >= 0 && percent <= StatExtTuning::MAX_PCT_PER_LV) {
            tuning.bonusPerLevel[key] = percent / 100;
        } else {
            Tell(problems, Format("pctPerLv/{0}", key), "rows 1, 2 and 6 take a number from 0 to 0.1");
        }
    }
}

/// Leaves `tiers` alone unless the list holds a valid one.
void ReadTiers(const Json& list, const std::string& where, StatExtTuning::Tiers& tiers,
               std::vector<std::string>* problems) {
    if (!list.IsNull() && !list.IsArray()) Tell(problems, where, "it is a list of [from level, multiplier]");
    StatExtTuning::Tiers read;
    int index = 0;
    for (const Json& pair : list.Items()) {
        const std::string at = Format("{0}/{1}", where, index++);
        // A pair that is too short gets -1 and 0, which fail the test below, so a bad shape and a
        // bad number share one refusal.
        const double start = pair.Items().size() >= 2 ? pair.Items()[0].AsDouble(-1) : -1;
        const double multiplier = pair.Items().size() >= 2 ? pair.Items()[1].AsDouble() : 0;
        if (start < 0 || multiplier < 1) {
            Tell(problems, at, "a tier is [from level, multiplier of 1 or more], as numbers");
            continue;
        }
        if (multiplier > static_cast<double>(StatExtTuning::MAX_TIER_MUL)) {
            Tell(problems, at, "a multiplier is read as 1,000,000 at most");
        }
        // Fractions are cut: 2.9 gives 2. Multipliers under 1 were refused above, so the cut one
        // is at least 1.
        read.push_back({TruncToInt64(start), std::min(StatExtTuning::MAX_TIER_MUL, TruncToInt64(multiplier))});
    }
    // Puts the tiers in ascending order of start however they were written; those with equal
    // starts keep the node's order.
    std::ranges::stable_sort(read, {}, &StatExtTuning::Tier::start);
    if (!read.empty()) tiers = std::move(read);
}

std::optional<double> NotNegative(const Json& value) {
    const std::optional<double> number = Tolerant::Double(value);
    return number && *number >= 0 ? number : std::nullopt;
}

/// As NotNegative, told where a present value is not a number of 0 or more.
std::optional<double> NotNegative(const Json& value, const std::string& where, std::vector<std::string>* problems) {
    const std::optional<double> number = NotNegative(value);
    if (!value.IsNull() && !number) Tell(problems, where, "it is a number of 0 or more");
    return number;
}

RateEventTuning::Window ReadWindow(const Json& event, const std::string& where, std::vector<std::string>* problems) {
    TuningReader read(event);
    const RateEventTuning::Window window{read.Bool("on"), read.TimeMs("start"), read.TimeMs("end")};
    TellAll(problems, where, read);
    if (window.on && (window.start < 1 || window.end <= window.start)) {
        Tell(problems, where, "an event that is on needs a start before its end");
    }
    return window;
}

// Missing parts become mul 1 and add 0, and a missing max stays empty. `add` alone may be
// negative.
RateEventTuning::Adj ReadAdj(const Json& adjustment, const std::string& where, std::vector<std::string>* problems) {
    if (!adjustment.IsObject()) Tell(problems, where, "it is a map of mul, add and max");
    const std::optional<double> add = Tolerant::Double(adjustment["add"]);
    if (!adjustment["add"].IsNull() && !add) Tell(problems, where + "/add", "it is a number");
    return {NotNegative(adjustment["mul"], where + "/mul", problems).value_or(1), add.value_or(0),
            NotNegative(adjustment["max"], where + "/max", problems)};
}

}  // namespace

// The keys are rows, and each pair is a start level and a multiplier, in ascending order of start
// like the lists that ReadTiers has sorted. Row 20 has no entry here.
std::map<int, StatExtTuning::Tiers> StatExtTuning::DefaultFeverTiers() {
    const Tiers souls = {{500, 250}, {600, 400}, {700, 650}};
    const Tiers stones = {{500, 1500}, {600, 2500}, {700, 3500}};
    const Tiers feverTime = {{500, 300}, {600, 500}, {700, 700}, {800, 1000}, {900, 1400}};
    const Tiers gains = {{50, 500}, {60, 900}, {70, 1400}, {80, 2000}, {90, 2600}};
    return {{13, souls}, {14, souls}, {15, souls}, {16, stones}, {17, feverTime}, {18, gains}, {19, gains}};
}

StatExtTuning ReadStatExt(const Json& value, std::vector<std::string>* problems) {
    StatExtTuning tuning;
    const Json& enabled = value["enabled"];
    if (!enabled.IsNull() && !enabled.IsBool()) Tell(problems, "enabled", "it is true or false: anything else is off");
    // An extension that is off returns before the other keys are looked at, so their mistakes are
    // told only once it is switched on.
    if (!enabled.AsBool()) return tuning;

    tuning.on = true;
    ReadMaxLevels(value["maxLv"], "maxLv", tuning, problems);
    ReadMaxLevels(value["feverMaxLv"], "feverMaxLv", tuning, problems);
    ReadBonuses(value["pctPerLv"], tuning, problems);
    ReadTiers(value["goldTiers"], "goldTiers", tuning.goldTiers, problems);
    for (const auto& [key, tiers] : Tolerant::NumberedEntries(value["feverTiers"])) {
        if (key >= StatExtTuning::FIRST_FEVER_ROW && IsRow(key)) {
            // operator[] adds an empty list for a row that the map lacks, and ReadTiers then fills
            // it or leaves it empty.
            ReadTiers(tiers, Format("feverTiers/{0}", key), tuning.feverTiers[key], problems);
        } else {
            Tell(problems, Format("feverTiers/{0}", key), "rows 13 to 20 take fever tiers");
        }
    }
    return tuning;
}

std::optional<ImmortalTuning> ReadImmortal(const Json& value, std::vector<std::string>* problems) {
    TuningReader read(value);
    ImmortalTuning tuning;
    tuning.enabled = read.Bool("enabled");
    tuning.promoteDia = read.Int64("promoteDia", tuning.promoteDia, 0);
    tuning.promoteStone = read.Int64("promoteStone", tuning.promoteStone, 0);
    tuning.mercPet = read.Bool("mercPet151");
    tuning.partyShop = read.Bool("partyShop153");
    tuning.partyCraft = read.Bool("partyCraft153");
    tuning.partyReveal = read.Bool("partyReveal");
    tuning.awaken10 = read.Bool("awaken10v154");
    tuning.hiStat = read.Float("awakenHiStat", tuning.hiStat, 0, 2);
    tuning.hiSkill = read.Float("awakenHiSkill", tuning.hiSkill, 0, 0.2F);
    tuning.hiRes = read.Float("awakenHiRes", tuning.hiRes, 0, 0.05F);
    tuning.enhanceCostMul = read.Float("enhanceCostMul", tuning.enhanceCostMul, 1, 100);
    tuning.stoneRate = read.Double("stoneRate", tuning.stoneRate, 0, 1);
    TellAll(problems, "", read);
    // Comes before the overrides and the stone, so mistakes there are told only once the fields
    // above read well.
    if (!read.AllValid()) return std::nullopt;

    const auto overrides = [&](std::string_view key, int most, std::map<int, int>& into) {
        const Json& node = value[key];
        if (!node.IsNull() && !node.IsObject()) Tell(problems, std::string(key), "it is a map of product to number");
        for (const auto& [product, wanted] : node.Members()) {
            const std::string at = std::string(key) + "/" + product;
            // Matching the text against the known numbers, digit for digit, means that std::stoi
            // further down gets a plain int and cannot throw; "0800992" is refused.
            const bool party = std::ranges::any_of(ImmortalTuning::PARTY_PRODUCTS,
                                                   [&](int known) { return std::to_string(known) == product; });
            if (!party) {
                Tell(problems, at, "it is not an immortal companion's product: 800992 or 800993");
                continue;
            }
            // An unreadable number becomes 0, below the least of 1, so it takes the same refusal
            // as one out of range.
            const int number = Tolerant::Int(wanted).value_or(0);
            if (number >= 1 && number <= most) {
                into[std::stoi(product)] = number;
            } else {
                Tell(problems, at, Format("it is 1 to {0}: anything else keeps the table's", most));
            }
        }
    };
    overrides("partyPrice", ImmortalTuning::MAX_PARTY_PRICE, tuning.partyPrice);
    overrides("partyLimit", ImmortalTuning::MAX_PARTY_LIMIT, tuning.partyLimit);

    if (const Json& entry = value["mileageStone"]; entry.IsObject()) {
        using Stone = ImmortalTuning::MileageStone;
        // A second reader keeps the stone's verdict apart: a bad price stops this sale and does
        // not refuse the whole tuning.
        TuningReader stone(entry);
        Stone& sold = tuning.mileageStone;
        sold.enabled = stone.Bool("enabled");
        sold.price = stone.Int("price", sold.price, 1, Stone::MAX_PRICE);
        sold.qty = stone.Int("qty", sold.qty, 1, Stone::MAX_QTY);
        sold.limit = stone.Int("limit", sold.limit, 1, Stone::MAX_LIMIT);
        TellAll(problems, "mileageStone", stone);
        // A value that does not read leaves the stone unsold, at the table's limit.
        if (!stone.AllValid()) {
            sold.enabled = false;
            sold.limit = 0;
        }
    } else if (!entry.IsNull()) {
        Tell(problems, "mileageStone", "it is a map of the stone's sale");
    }
    return tuning;
}

RateEventTuning ReadRateEvent(const Json& value, std::vector<std::string>* problems) {
    RateEventTuning tuning;
    const Json& craft = value["craft"];
    // Replaces the whole craft part, so it has to run before `keys`, `cls` and `all` are filled.
    tuning.craft = {.window = ReadWindow(craft, "craft", problems),
                    .max = NotNegative(craft["max"], "craft/max", problems)};
    for (const auto& [key, chance] : Tolerant::NumberedEntries(craft["keys"])) {
        if (const std::optional<double> number = Tolerant::Double(chance)) {
            tuning.craft.keys[key] = *number;
        } else {
            Tell(problems, Format("craft/keys/{0}", key), "a chance is a number");
        }
    }
    for (const auto& [classification, adjustment] : Tolerant::NumberedEntries(craft["cls"])) {
        // An entry is made even where the adjustment is no map, whereas a chance in `keys` that is
        // no number is left out.
        tuning.craft.cls[classification] = ReadAdj(adjustment, Format("craft/cls/{0}", classification), problems);
    }
    if (craft["all"].IsObject()) {
        tuning.craft.all = ReadAdj(craft["all"], "craft/all", problems);
    } else if (!craft["all"].IsNull()) {
        Tell(problems, "craft/all", "it is a map of mul, add and max");
    }
    const Json& stone = value["stone"];
    tuning.stone = {ReadWindow(stone, "stone", problems), NotNegative(stone["rate"], "stone/rate", problems),
                    NotNegative(stone["mul"], "stone/mul", problems).value_or(1)};
    return tuning;
}

}  // namespace vorlane
