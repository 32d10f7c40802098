/*
 * Reads combat tuning from Json maps into plain structs and works out which version-bound layers
 * apply to a map. TuningLayers::Merge lays the values of matching layers over the base ones;
 * BalanceParams::From, ReadCombatRules and ReadPowerModel then read one flat map and do not look
 * into layers, so a caller that wants layers has to merge first. Most numbers are driven by tables
 * of key, member pointer and bounds. ReadCombat keeps no values: it runs the same readers over the
 * document and its layers just to collect their problems.
 */
#include "arcade/CombatTuning.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "arcade/Tolerant.h"
#include "arcade/TuningReader.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

constexpr std::string_view kMinVersionKey = "minVer";
constexpr std::string_view kSwitchKey = "on";
constexpr std::string_view kPowerModelKey = "powerV2";

/// Each component counts by its leading digits; one without any makes the version unreadable.
std::optional<std::vector<int>> ParseVersion(std::string_view version) {
    std::vector<int> numbers;
    for (const std::string_view component : SplitViews(TrimView(version), '.')) {
        // Cuts the component at its first non-digit: "1.2.3-beta" gives 1, 2, 3, while "v1.2" has
        // nothing left of its first part and is unreadable.
        const std::optional<int> number = ParseInt(component.substr(0, component.find_first_not_of("0123456789")));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.empty()) return std::nullopt;
    return numbers;
}

/// Returns how many values the layer supplied.
int LayOver(Json& merged, const Json& layer) {
    int supplied = 0;
    for (const auto& [key, value] : layer.Members()) {
        // These two steer the layer itself, so they neither reach the merged map nor count as
        // supplied values.
        if (key == kMinVersionKey || key == kSwitchKey) continue;
        // Replaces the value under a key as a whole; a nested map is not merged member by member.
        merged.Set(key, value);
        ++supplied;
    }
    return supplied;
}

/// The values of a layer, without its version and switch.
Json LayerValues(const Json& layer) {
    Json values = Json::Object();
    LayOver(values, layer);
    return values;
}

// Puts the place in front of each problem, so nested calls build a path from the inside out. An
// empty `where` passes them on unchanged, and a null list drops them.
void Prefixed(std::vector<std::string>* problems, std::string_view where, const std::vector<std::string>& found) {
    if (!problems) return;
    for (const std::string& problem : found)
        problems->push_back(where.empty() ? problem : Format("{0}/{1}", where, problem));
}

// The pointer to member lets one loop fill all fields of the table. The default is not repeated
// here: the loop passes the field's present value as the fallback.
struct NumberKey {
    const char* key;
    float BalanceParams::* field;
    float min;
    float max;
};

struct SwitchKey {
    const char* key;
    bool BalanceParams::* field;
};

using P = BalanceParams;

// A key may differ from its field, as `zrSkillMul` does from `skillMul`. Documents depend on the
// key, so renaming a field is free and renaming a key is not.
constexpr NumberKey kNumbers[] = {
    {"resT", &P::resT, 0, 1},
    {"resK", &P::resK, 1, 3},
    {"resAmp", &P::resAmp, 1, 10},
    {"zrSkillMul", &P::skillMul, 0.5f, 5},
    {"convA", &P::convA, 0, 1},
    {"convCap", &P::convCap, 0, 3},
    {"zrEquipW", &P::equipW, 0, 2},
    {"zrEquipCap", &P::equipCap, 1, 20},
    {"resZrW", &P::resZrW, 0, 1},
    {"resKeep", &P::resKeep, 0, 1},
    {"convK2", &P::convK2, 0, 5},
    {"convK2Cdr", &P::convK2Cdr, -1, 5},
    {"convK2As", &P::convK2As, -1, 5},
    {"ocK", &P::ocK, -1, 5},
    {"ocBasicC", &P::ocBasicC, 0, 1000},
    {"ocAllG", &P::ocAllG, 0, 10},
    {"arenaZrMul", &P::arenaZrMul, 0.1f, 10},
    {"convLinCap", &P::convLinCap, 0, 1000},
    {"resTCap", &P::resTCap, 0, 1},
    {"resGCap", &P::resGCap, 1, 10},
    {"resZrCap", &P::resZrCap, 0, 10},
    {"resImmStep", &P::resImmStep, 0, 0.2f},
    {"resMythStep", &P::resMythStep, 0, 0.2f},
    {"convDebuffK", &P::convDebuffK, 0, 5},
    {"defAtkMul", &P::defAtkMul, 0.001f, 100},
    {"defOverK", &P::defOverK, -1, 5},
    {"critDmgK", &P::critDmgK, 0, 5},
    {"critDmgRef", &P::critDmgRef, 1, 1e30f},
};

constexpr SwitchKey kSwitches[] = {
    {"enabled", &P::enabled},         {"convOn", &P::convOn},           {"convOnRes", &P::convOnRes},
    {"resCapHp", &P::resCapHp},       {"resKeepMerc", &P::resKeepMerc}, {"overcapAll", &P::overcapAll},
    {"ocSkillOnly", &P::ocSkillOnly}, {"ocArena", &P::ocArena},
};

}  // namespace

BalanceParams BalanceParams::From(const Json& map, std::vector<std::string>* problems) {
    BalanceParams params;
    TuningReader read(map);
    for (const auto& [key, field, min, max] : kNumbers) params.*field = read.Float(key, params.*field, min, max);
    for (const auto& [key, field] : kSwitches) params.*field = read.BoolOrInt(key, params.*field);
    // Read as a real number and then cut to a whole one, so 1.9 selects mode 1; an absent key
    // selects 2.
    params.convMode = TruncToInt(read.Float("convMode", 2, 0, 2));
    params.cdrLinear = read.Bool("cdrLinear");
    // The reader gathers problems as it goes, so this has to follow the last read.
    Prefixed(problems, "", read.Problems());
    return params;
}

namespace {

// The largest finite double, used as an upper bound that no finite value exceeds.
constexpr double kAny = std::numeric_limits<double>::max();
// The smallest positive double turns the inclusive test `value < min` into "above 0": 0 is refused
// and any positive value passes. ReadAtLeast also compares with it to choose its wording.
constexpr double kAboveZero = std::numeric_limits<double>::denorm_min();
constexpr double kMaxFactor = 1'000'000;
constexpr double kShortestClip = 0.05;
constexpr int kMaxUnitExp = 8;

struct PowerKey {
    const char* key;
    double PowerModelTuning::* field;
    double min;
    double max = kAny;
};

using M = PowerModelTuning;

/// A value outside its bounds is clamped.
constexpr PowerKey kClamped[] = {
    {"kappa", &M::kappa, 0},
    {"rateZr", &M::rateZr, 0},
    {"rateMerc", &M::rateMerc, 0},
    {"ratePet", &M::ratePet, 0},
    {"ehpCap", &M::ehpCap, 1},
    {"aMax", &M::aMax, 1},
    {"mercSkillCal", &M::mercSkillCal, 0},
    {"mercAutoCal", &M::mercAutoCal, 0},
    {"zrHitA", &M::zrHitA, 0},
    {"zrHitB", &M::zrHitB, 0, 1},
    {"atkIdle", &M::atkIdle, 0},
    {"mercOcc", &M::mercOcc, 0, 1.5},
    {"wCommon", &M::wCommon, 0},
    {"wElite", &M::wElite, 0},
    {"wBoss", &M::wBoss, 0},
    {"monDefRef", &M::monDefRef, 0},
    {"dmgW", &M::dmgW, 0, 1},
    {"pPow", &M::pPow, 0.5, 1.5},
    {"recPow", &M::recPow, 0.5, 1.5},
    {"cdFrac", &M::cdFrac, 0, 1},
    {"ehpW", &M::ehpW, 0, 1},
    {"ehpZrPow", &M::ehpZrPow, 0, 4},
    {"ehpZrMin", &M::ehpZrMin, 0, 1},
    {"stunCov", &M::stunCov, 0, 1},
    {"stunCap", &M::stunCap, 0, 0.9},
};

/// A value below its least is left out; one above its most reads as the most.
constexpr PowerKey kRefusing[] = {
    {"clipMerc", &M::clipMerc, kShortestClip},
    {"clipPet", &M::clipPet, kShortestClip},
    {"kappaLin", &M::kappaLin, kAboveZero},
    {"pMul", &M::pMul, kAboveZero, kMaxFactor},
    {"recMul", &M::recMul, kAboveZero, kMaxFactor},
    {"swingK", &M::swingK, kAboveZero},
    {"ehpRef", &M::ehpRef, kAboveZero},
};

// Refuses at the lower end and clamps at the upper. For `pMul`, a 0 is left out and the fallback
// stays, while 2,000,000 is reported and read as 1,000,000.
double ReadAtLeast(TuningReader& read, const char* key, double fallback, double min, double max,
                   std::vector<std::string>& found) {
    const double value = read.Double(key, fallback);
    // An absent key, or a value equal to the fallback, leaves nothing to report, so it returns
    // before the lower bound is tested.
    if (!read.Has(key) || value == fallback) return std::min(max, value);
    if (value < min) {
        found.push_back(min == kAboveZero ? Format("{0} is left out: it must be above 0", key)
                                          : Format("{0} is left out: it must be at least {1}", key, min));
        return std::min(max, fallback);
    }
    if (value > max) found.push_back(Format("{0} is {1}, beyond its most {2}", key, value, max));
    return std::min(max, value);
}

/// Judges a document with layers: itself, and each layer's own values as the reader would take them.
template <class Read>
void JudgeLayered(const Json& document, std::string_view where, std::vector<std::string>* problems, Read read) {
    // Collected locally even when the caller passes no list; Prefixed then drops them.
    std::vector<std::string> found;
    TuningLayers::Check(document, &found);
    read(document, &found);
    for (const std::string_view layer : TuningLayers::LAYERS) {
        const Json& values = document[layer];
        // A layer of another type was already reported by TuningLayers::Check above, so it is only
        // skipped here.
        if (!values.IsObject()) continue;
        std::vector<std::string> inLayer;
        // Each layer is judged alone and whatever its version or switch, so a bad value shows up
        // before the layer ever applies. Version and switch are removed first, so that the reader
        // sees only tuning values.
        read(LayerValues(values), &inLayer);
        Prefixed(&found, layer, inLayer);
    }
    Prefixed(problems, where, found);
}

}  // namespace

bool TuningLayers::VersionAtLeast(std::string_view a, std::string_view b) {
    auto version = ParseVersion(a);
    auto required = ParseVersion(b);
    if (!version || !required) return false;

    // The shorter version is filled up with zeros. Without that, the vector comparison would put
    // 1.2 below 1.2.0, though they are meant as equal. Parts compare as numbers, so 1.10 is above
    // 1.9.
    const std::size_t length = std::max(version->size(), required->size());
    version->resize(length);
    required->resize(length);
    return *version >= *required;
}

const Json* TuningLayers::Peek(const Json& map, std::string_view layer, std::string_view version, bool& on) {
    // Set before the early return, so the caller never reads a stale value next to a null result.
    on = false;
    const Json& values = map[layer];
    if (!VersionAtLeast(version, values[kMinVersionKey].ToText())) return nullptr;

    // A layer without a switch is on; one whose switch cannot be read is off. The layer is
    // returned in both cases, which lets Merge force one that is off.
    on = values[kSwitchKey].IsNull() || Tolerant::BoolOrInt(values[kSwitchKey]).value_or(false);
    return &values;
}

Json TuningLayers::Merge(const Json& map, std::string_view version, std::string_view forceLayer,
                         std::vector<Applied>* applied) {
    Json merged = map;
    bool any = false;
    for (const std::string_view name : LAYERS) {
        bool on = false;
        const Json* layer = Peek(map, name, version, on);
        // Forcing overrides the switch but not the version: a layer that asks for a newer version,
        // or has no readable one, stays out even when named.
        if (!layer || (!on && name != forceLayer)) continue;

        // The layers' own keys are erased once, just before the first layer is laid over. Layers
        // are read from `map`, not from `merged`, so this loses none that are still to come. If no
        // layer applies, the copy keeps those keys.
        if (!std::exchange(any, true)) {
            for (const std::string_view layerKey : LAYERS) merged.Erase(layerKey);
        }
        // Layers go on in the order of LAYERS, so where two supply the same key, the later one
        // wins.
        const int supplied = LayOver(merged, *layer);
        if (applied) applied->push_back({name, (*layer)[kMinVersionKey].ToText(), supplied, on});
    }
    return merged;
}

void TuningLayers::Check(const Json& map, std::vector<std::string>* problems) {
    if (!problems) return;
    for (const std::string_view name : LAYERS) {
        const Json& layer = map[name];
        if (layer.IsNull()) continue;
        if (!layer.IsObject()) {
            problems->push_back(Format("{0}: a layer is a map of values with its \"minVer\"", name));
            continue;
        }
        // Reported because Peek refuses such a layer for every version, whatever its switch says.
        if (!ParseVersion(layer[kMinVersionKey].ToText())) {
            problems->push_back(
                Format("{0}/minVer: it is a version such as \"1.2.3\"; without one the layer is "
                       "never laid over",
                       name));
        }
        const Json& on = layer[kSwitchKey];
        if (!on.IsNull() && !Tolerant::BoolOrInt(on)) {
            problems->push_back(
                Format("{0}/on: it is true or false, or a number; {1} leaves the layer off", name, on.Dump()));
        }
    }
}

PowerModelDocument ReadPowerModel(const Json& document, std::vector<std::string>* problems, bool* dropped) {
    PowerModelDocument read;
    const Json& enabled = document["enabled"];
    // Absent is fine; present but unreadable means that the operator's intent is unknown, so no
    // other number of the document is used either.
    const bool drop = !enabled.IsNull() && !Tolerant::Bool(enabled);
    // Written on both paths, so a caller can tell a dropped document from one that merely holds
    // defaults.
    if (dropped) *dropped = drop;
    if (drop) {
        if (problems) {
            problems->push_back(
                Format("enabled cannot be read from {0}, and the whole model is left out", enabled.Dump()));
        }
        return read;
    }

    PowerModelTuning& model = read.model;
    TuningReader reader(document);
    // Separate from the reader's own list, because ReadAtLeast makes its reports itself; both are
    // passed on at the end, the reader's first.
    std::vector<std::string> found;
    for (const auto& [key, field, min, max] : kClamped) model.*field = reader.Double(key, model.*field, min, max);
    for (const auto& [key, field, min, max] : kRefusing) {
        model.*field = ReadAtLeast(reader, key, model.*field, min, max, found);
    }
    model.enabled = reader.Bool("enabled", model.enabled);
    model.dmgLinear = reader.Bool("dmgLinear", model.dmgLinear);
    model.modelV3 = reader.Bool("modelV3", model.modelV3);
    model.dotOn = reader.Bool("dotOn", model.dotOn);
    model.stunOn = reader.Bool("stunOn", model.stunOn);
    // Rounded, not cut: 2.6 becomes 3, and the bounds keep the result within 0 to 8.
    model.unitExp = RoundToInt(reader.Double("unitExp", 0, 0, kMaxUnitExp));

    read.showDps = reader.Bool("showDps");
    read.healOn = reader.Bool("healOn");
    read.healHits = ReadAtLeast(reader, "healHits", PowerModelDocument::kDefaultHealHits, kAboveZero, kAny, found);
    read.healCap = reader.Double("healCap", PowerModelDocument::kDefaultHealCap, 0, PowerModelDocument::kMaxHealCap);
    Prefixed(problems, "", reader.Problems());
    Prefixed(problems, "", found);
    return read;
}

CombatRulesTuning ReadCombatRules(const Json& value, bool dmgDouble, std::vector<std::string>* problems) {
    CombatRulesTuning rules;
    TuningReader read(value);
    // The caller supplies the default for this one rule; the others take theirs from the struct or
    // from the call.
    rules.dmgDouble = read.BoolOrInt("dmgDouble", dmgDouble);
    rules.statusResistBoss = read.Float("statusResistBoss", rules.statusResistBoss, 0, CombatRulesTuning::kResistCap);
    rules.statusResistElite =
        read.Float("statusResistElite", rules.statusResistElite, 0, CombatRulesTuning::kResistCap);
    // Assigned only when the key is present, so otherwise the struct's own default stands. The 1
    // is just the fallback for a key that is there.
    if (read.Has("dupEquipCoef")) rules.dupEquipCoef = read.Float("dupEquipCoef", 1, 0, 1);
    rules.slotMods = read.BoolOrInt("slotMods", true);
    rules.dupEquip = read.BoolOrInt("dupEquip");
    Prefixed(problems, "", read.Problems());
    return rules;
}

void ReadCombat(const Json& value, std::vector<std::string>* problems) {
    JudgeLayered(value, "", problems,
                 [](const Json& document, std::vector<std::string>* found) { BalanceParams::From(document, found); });
    // The result is dropped, so the false passed as a default affects nothing here. The rules are
    // judged on the base document only, not layer by layer.
    ReadCombatRules(value, false, problems);

    const Json& procs = value["enchantProcEnabled"];
    if (!procs.IsNull() && !Tolerant::Bool(procs) && problems) {
        problems->push_back(Format("enchantProcEnabled: it is true or false; {0} leaves the procs off", procs.Dump()));
    }

    const Json& model = value[kPowerModelKey];
    // A document without a power model is complete, so this ends without a report.
    if (model.IsNull()) return;
    if (!model.IsObject()) {
        if (problems) problems->push_back(Format("{0}: the power model is a map of its numbers", kPowerModelKey));
        return;
    }
    // The model can have layers of its own, so it goes through the same judging, and its problems
    // read "powerV2/" and then the layer and key.
    JudgeLayered(model, kPowerModelKey, problems,
                 [](const Json& document, std::vector<std::string>* found) { ReadPowerModel(document, found); });
}

}  // namespace vorlane
