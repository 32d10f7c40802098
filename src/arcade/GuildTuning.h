#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// `config/guild`: the guilds' rules, as the game and the server's guild functions both read them. A number may come
/// as its text (a real rounds half to even), a switch as a number or "true"/"false" in any case; what is absent or
/// cannot be read takes its default. `problems`, where given, gets a sentence for each value that is read as other than
/// written, which the console refuses.
struct GuildTuning {
    struct Tier {
        std::int64_t n = 0, dia = 0, minutes = 0;
    };
    struct Donation {
        std::int64_t exp = 0, contrib = 0, coin = 0;
    };
    struct ShopRow {
        std::string id;
        std::int64_t key = 0, qty = 0, price = 0;
        std::int64_t weekly = 0, needContrib = 0;
    };

    bool enabled = false;
    std::vector<std::string> qa;  ///< `qaUids`: accounts that may use guilds while they are off.
    std::string minVersion;
    int maxMembers = 10, memberLvStep = 1, memberLvAdd = 1, memberMaxAdd = 10, maxLevel = 50, maxSubMasters = 2;
    std::int64_t joinStage = 0;  ///< The server's gate on joining.
    int joinMinStage = 1030101;  ///< The game's.
    std::int64_t createCost = 10000;
    std::int64_t renameCost = 100000;
    bool prohibitedEnabled = true;
    double buffPerLv = 0.01, buffCap = 0;
    int buffAtkMaxLv = 20, buffExpMaxLv = 20;
    double expBase = 1000, expPow = 1.5, expSteepMul = 1.1;
    int expSteepFrom = 30;
    bool giftEnabled = true;
    std::int64_t giftDia = 10000;
    int checkInCoin = 50, checkInExp = 20;
    double tierMul = 1, stoneMul = 1, stonePerMinMax = 1e12;
    bool stoneOn = true;
    std::vector<Tier> tiers;
    std::vector<std::pair<std::int64_t, std::int64_t>> diaPerMin;  ///< Stage and diamonds a minute.
    Donation gold{30, 30, 30}, stone{50, 50, 50}, dia{100, 100, 100};
    std::int64_t donateDiaCost = 500;
    double donateGoldMinutes = 30, donateStoneMinutes = 30;  ///< At least 0.1.
    bool bossEnabled = true;
    int entryPerDay = 3, closeDow = 6, closeHour = 22, battleSec = 60;
    double rewardMul = 1;
    std::int64_t coinPerStage = 50, contribHit = 20, coinHit = 20, expHit = 30;
    /// Places up to `first` and their diamonds; the standing five where the node gives none.
    std::vector<std::pair<std::int64_t, std::int64_t>> rankRewards;
    double bossHpBase = 1e7, bossHpGrowth = 1.6;  ///< Each at least 1.
    /// The most that one battle can count, whatever the device reports.
    double maxHit = 1e15;
    int bossBattleTab = -1;
    std::int64_t bossBattleLv = 0, bossBattleAtkLv = 0;
    std::vector<ShopRow> shop;
};
/// Anything but a map: the guilds are off, with every default.
GuildTuning ReadGuild(const Json& value, std::vector<std::string>* problems = nullptr);

/// The conversions of the guilds' numbers and switches, which their other documents use too.
std::int64_t GuildWhole(const Json& value, std::int64_t fallback);
double GuildReal(const Json& value, double fallback);
/// True, false, a number, or "true"/"false" in any case; the fallback for anything else.
bool GuildFlag(const Json& value, bool fallback);
/// The items of a list, or the values of a map.
std::vector<Json> GuildList(const Json& value);

}  // namespace vorlane
