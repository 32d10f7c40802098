/*
 * Fills the combat tuning record from a document by walking two tables that tie a key to a field
 * of BalanceParams. The record starts with its declared defaults, and a field's current value is
 * handed to the reader as the fallback, so the tables hold bounds but no defaults. Two fields need
 * other handling and are read after the loops.
 */
#include "game/stats/balance/BalanceParams.h"

#include "arcade/TuningReader.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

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

// A key may differ from its field, as zrSkillMul does from skillMul, so a field can be renamed
// without touching documents. The lower bound of -1 lets a document name the negative "not set"
// value of convK2Cdr, convK2As and ocK.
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

BalanceParams BalanceParams::From(const Json& map) {
    BalanceParams params;
    TuningReader read(map);
    for (const auto& [key, field, min, max] : kNumbers) params.*field = read.Float(key, params.*field, min, max);
    for (const auto& [key, field] : kSwitches) params.*field = read.BoolOrInt(key, params.*field);
    // Read as a float and cut to a whole mode, so 1.9 gives 1. The fallback 2 repeats the default
    // in the header; change both together.
    params.convMode = TruncToInt(read.Float("convMode", 2, 0, 2));
    params.cdrLinear = read.Bool("cdrLinear");
    return params;
}

}  // namespace vorlane
