#pragma once

namespace vorlane {

class Json;

/// The tuned numbers of the hero's combat. A default record is the "off" record.
struct BalanceParams {
    /// Reads a document whose override layers are already merged. Absent and bad values keep their defaults.
    static BalanceParams From(const Json& map);

    bool enabled = false;
    float skillMul = 1;    ///< On hero skill damage outside the arena.
    float arenaZrMul = 1;  ///< On both heroes' damage in the arena.
    float equipW = 0;      ///< Weight of the worn attack percent in the equipment multiplier.
    float equipCap = 5;
    float defAtkMul = 3;  ///< How much an attacker's attack counts against a hero's defence.

    // Resonance: companions' hits fill a pool that the hero's next hits pay out.
    float resT = 0;  ///< Base share of a companion's hit that goes to the pool.
    float resTCap = 1;
    float resK = 1;
    float resAmp = 1;
    float resZrW = 0;  ///< Weight of the hero's own damage multiplier in the amplification.
    float resZrCap = 0.5f;
    float resGCap = 3;         ///< Cap of the whole amplification.
    bool resCapHp = false;     ///< A payout never exceeds the victim's health.
    bool resKeepMerc = true;   ///< Companions keep their whole hit.
    float resKeep = 0;         ///< Base share of a payout's excess that stays in the pool.
    float resImmStep = 0.05f;  ///< Rate for each awakening of an immortal weapon.
    float resMythStep = 0.02f;

    // Conversion: each stat beyond its cap becomes a damage multiplier.
    bool convOn = false;
    bool convOnRes = false;  ///< Part of the document; no rule reads it.
    int convMode = 2;        ///< The curve: 1 linear, 2 log2, else log10.
    float convA = 0.15f;     ///< Weight and cap of a log10 term.
    float convCap = 0.6f;
    float convK2 = 0.5f;  ///< The log2 weight. The two below take it while they are negative.
    float convK2Cdr = -1;
    float convK2As = -1;
    float convLinCap = 0;  ///< Above 0, caps a term at 1 plus this.
    float convDebuffK = 1;
    bool cdrLinear = false;

    // The over-cap bonus: one sum over all axes, in place of the conversion.
    bool overcapAll = false;
    bool ocSkillOnly = false;
    bool ocArena = true;
    float ocK = -1;      ///< One weight for every axis, unless negative.
    float ocBasicC = 1;  ///< Factor on normal attacks.
    float ocAllG = 1;    ///< Factor on every hit.
    float defOverK = -1;
    float critDmgK = 0;
    float critDmgRef = 1e8f;
};

}  // namespace vorlane
