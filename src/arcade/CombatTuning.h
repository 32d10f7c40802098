#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Layers of values for a coming version inside a remote document, with which the operators ship them ahead.
///
/// A layer is a map of replacement values with a "minVer" that the build must have reached, and an optional "on".
struct TuningLayers {
    /// The layers' keys. A later one wins.
    static constexpr std::array<std::string_view, 2> LAYERS = {"next", "next2"};

    /// One layer that a merge laid over the document.
    struct Applied {
        std::string_view layer;
        std::string minVersion;
        int supplied = 0;  ///< How many values it gave.
        bool on = false;   ///< False for a layer laid over only for a preview.
    };

    /// Compares dotted versions by number. False when either cannot be read.
    static bool VersionAtLeast(std::string_view a, std::string_view b);
    /// The layer, if `map` has it and `version` has reached its own; else null.
    /// @param on receives whether that layer is switched on.
    static const Json* Peek(const Json& map, std::string_view layer, std::string_view version, bool& on);
    /// `map` with the layers that apply to `version` laid over it, key by key; unchanged when none applies.
    /// @param forceLayer a layer to apply even though it is switched off, for a preview.
    static Json Merge(const Json& map, std::string_view version, std::string_view forceLayer = {},
                      std::vector<Applied>* applied = nullptr);
    /// What keeps a layer of `map` from being laid over as written: a version that cannot be read, a switch that
    /// is neither true nor false. Each named by the layer ("next/minVer: ...").
    static void Check(const Json& map, std::vector<std::string>* problems);
};

/// The tuned numbers of the hero's combat. A default record is the "off" record.
struct BalanceParams {
    /// Reads a document whose override layers are already merged. Absent and bad values keep their defaults.
    /// `problems`, where given, gets what it reads other than written.
    static BalanceParams From(const Json& map, std::vector<std::string>* problems = nullptr);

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

/// The coefficients of the combat power model (the "powerV2" child of `config/combat`, or its own node). A default
/// record holds the built-in values.
struct PowerModelTuning {
    bool enabled = true;
    bool modelV3 = true;  ///< Simulate the skill rotation, and count each skill's hits.
    bool dotOn = true;

    // From damage and health to one number.
    bool dmgLinear = true;  ///< Else a weighted geometric mean of the two.
    double kappa = 1;
    double kappaLin = 0.0122;
    double dmgW = 0.85;
    double ehpW = 0.1;
    double ehpRef = 1;    ///< The effective health around which its weight pivots.
    double ehpZrPow = 0;  ///< Above 0, health weighs less in a team whose hero deals little of the damage.
    double ehpZrMin = 0.1;
    double pPow = 0.93;
    double pMul = 12.17;
    double recPow = 1;  ///< This and the next rescale the tables' recommended powers.
    double recMul = 1;
    int unitExp = 0;  ///< Stored powers are divided by ten to this power.

    // The weights of the monster ranks, and the defence assumed of them.
    double wCommon = 1.0 / 3;
    double wElite = 1.0 / 3;
    double wBoss = 1.0 / 3;
    double monDefRef = 50'000;

    // Attack rates.
    double aMax = 60;  ///< Hits a second.
    double rateZr = 0.12;
    double zrHitA = 1.97;
    double zrHitB = 0.2;
    double swingK = 1.3;
    double cdFrac = 0.5;       ///< How far into a cast its cooldown starts.
    double rateMerc = 0.0434;  ///< This and the next serve without a clip length.
    double ratePet = 0.0607;
    double clipMerc = 1.5;  ///< This and the next serve without a clip.
    double clipPet = 0.583;
    double atkIdle = 0.37777777777777777;  ///< Seconds between a companion's swings.
    double mercOcc = 0.89;                 ///< The share of its time that a mercenary attacks.
    double mercSkillCal = 1;
    double mercAutoCal = 1;

    // Survival.
    double ehpCap = 100;  ///< As a multiple of health.
    bool stunOn = false;
    double stunCov = 0.5;
    double stunCap = 0.5;
};

/// The power model's document as its reader takes it: the model, and its two neighbours (the shown damage a second
/// and the healing that the model counts).
struct PowerModelDocument {
    static constexpr double kDefaultHealHits = 1;
    static constexpr double kDefaultHealCap = 0.75;
    static constexpr double kMaxHealCap = 0.95;

    PowerModelTuning model;
    bool showDps = false;
    bool healOn = false;
    double healHits = kDefaultHealHits;  ///< A factor on the damage taken.
    double healCap = kDefaultHealCap;    ///< The largest share of it that healing may cover.
};

/// Reads a power model's document, its own layers already merged, over the built-in values. A value beyond its
/// bounds reads as the bound; one below its least is left out, and so is the whole document where its master switch
/// cannot be read (`dropped`, where given, says so).
PowerModelDocument ReadPowerModel(const Json& document, std::vector<std::string>* problems = nullptr,
                                  bool* dropped = nullptr);

/// The rules of `config/combat` read from the document as stored, its layers not laid over.
struct CombatRulesTuning {
    static constexpr float kResistCap = 0.8f;

    float statusResistBoss = 0.5f;
    float statusResistElite = 0.25f;
    float dupEquipCoef = -1;  ///< The duplicate gear's coefficient, from 0 to 1; negative where the node has none.
    bool slotMods = true;
    bool dupEquip = false;
    bool dmgDouble = false;
};
/// @param dmgDouble what the doubled damage is where the node does not say.
CombatRulesTuning ReadCombatRules(const Json& value, bool dmgDouble, std::vector<std::string>* problems = nullptr);

/// Judges `config/combat` as the game takes it: the document as stored, and with each of its layers laid over as a
/// build that has reached the layer's version would have it. What it would read other than written is named by
/// where it is ("next/convK2: ...", "powerV2/pMul: ...").
void ReadCombat(const Json& value, std::vector<std::string>* problems);

}  // namespace vorlane
