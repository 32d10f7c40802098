#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/content/events/GrowthBoost.h"

namespace vorlane::growth_detail {

/// Everything the growth boost keeps while the game runs. Real times are seconds since the start.
struct State {
    // Server 2's event.
    bool enabled = false;
    float mul = 1;
    std::int64_t startAt = 0, endAt = 0;
    int rev = 0;
    double readAt = -999;
    bool reading = false;

    // Personal tuning.
    bool pEnabled = true, pDrops = true, pDia = true, pLoaded = false;
    float pMul = 2;
    double pNewDays = 7, pAwayDays = 7, pReturnDays = 3;
    std::int64_t pRetroSince = GrowthBoost::RETRO_SINCE_DEFAULT;
    double pRetroDays = 7;
    std::vector<std::int64_t> pTierSince{GrowthBoost::RETRO_TIER_SINCE_DEFAULT.begin(),
                                         GrowthBoost::RETRO_TIER_SINCE_DEFAULT.end()};
    std::vector<double> pTierDays{GrowthBoost::RETRO_TIER_DAYS_DEFAULT.begin(),
                                  GrowthBoost::RETRO_TIER_DAYS_DEFAULT.end()};
    std::string pTierSig = "default";
    double pExtMaxDays = 30;
    double pReadAt = -999;
    bool pReading = false;

    // Personal windows, computed on demand.
    GrowthBoost::Interval pNew, pRet, pRetro;
    std::vector<GrowthBoost::Interval> pExtIv;
    std::string pCacheUid;
    double pCacheAt = -999;
    /// Server 2 was active when the windows were last computed; kept with them so that a kill asks nothing more.
    bool cachedS2 = false;

    // Login facts.
    double awaySec = -1;
    std::int64_t awayLoginMs = 0;
    double loginAwaySec = -1;
    std::int64_t loginMs = 0;
    std::string loginUid;
    std::int64_t devReturnMs = 0;
    std::string devReturnUid;

    // Fraction carry.
    std::map<std::string, float, std::less<>> carry;
    bool carryLoaded = false;
    int carryGeneration = -1;
    std::string carryCid;
    /// The preference that holds the carry of `carryCid`, and the text last written to it; both are kept so that
    /// a write on a kill makes no allocation of its own.
    std::string carryPrefKey;
    std::string carryText;

    // The server record's mirror.
    std::string sUid;
    int sGen = 0;
    bool sReading = false;
    bool sLoaded = false;
    double sReadAt = -999;
    double sFastUntil = -1;
    int sDenyCount = 0;
    int sFailStreak = 0;
    std::int64_t sRetro = 0, sReturn = 0;
    std::vector<std::int64_t> sReturns;
    std::vector<GrowthBoost::Ext> sExt;
    std::map<std::string, double> sPushAt;
    std::map<std::string, int> sPushFail;
};

State& S();
/// Real seconds since the start.
double RealNow();
/// The signed-in user, or empty, without making a copy.
const std::string& Uid();

}  // namespace vorlane::growth_detail
