#pragma once

namespace vorlane {

class Json;

/// The coefficients of the combat power model. A default record holds the built-in values.
struct PowerTuning {
    static constexpr const char* CFG_PATH = "config/combat/powerV2";
    static constexpr const char* OFFICIAL_KEY = "PowerV2Official_v1";
    static constexpr const char* CACHE_KEY = "PowerV2CfgCache_v1";

    /// The record in force. It starts from the stored copy of the last document.
    static const PowerTuning& Cur();
    /// Whether the model's numbers are the ones that the game shows and submits.
    static bool IsOfficial();
    /// Starts, or retries, the reads of the document and of the official switch. Cheap.
    static void EnsureConfig();
    /// Takes the "powerV2" child of the balance document. Once one has come, no other source counts.
    static void ApplyFromCombat(const Json& combat);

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

}  // namespace vorlane
