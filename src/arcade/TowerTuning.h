#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/OrderedMap.h"

namespace vorlane {

/// `config/tower`: the tower's limits, floors, rewards and the tuning of its curve, balance and enrage, as the game and
/// the console's check both read them. A number may come as its text, and a whole number has no fraction; `problems`,
/// where given, gets a sentence for each value that is left out or read as other than written, which the console
/// refuses.
struct TowerTuning {
    static constexpr int MAX_FLOOR = 1000;

    /// Item key to count, in the order the node gives them.
    using RewardMap = OrderedMap<int, std::int64_t>;
    struct RewardRules {
        RewardMap floor, boss, every50, every100;
        std::map<int, RewardMap> overrides;  ///< By floor, in place of the rest.

        bool Any() const {
            return !floor.empty() || !boss.empty() || !every50.empty() || !every100.empty() || !overrides.empty();
        }
        /// Adds the rewards of one floor into acc.
        void AddFloor(int floorNo, RewardMap& acc) const;
        static void Add(RewardMap& acc, const RewardMap& src);
    };

    bool open = false;
    int dailyCount = 0;  ///< 0 to 20; 0 for no limit.
    int runCap = 0;      ///< 0 to 1000.
    int dailyRise = 50;  ///< `dailyMax`, 0 to 1000.
    bool party = true;
    int mobCount = 16;    ///< 1 to 40.
    int bossAdds = 5;     ///< 0 to 20.
    float meetSec = 5;    ///< 3 to 15.
    float floorSec = 60;  ///< 0 or below for none, else 10 to 3600.
    float bossSec = 180;
    /// Read when applied, against the built-in values: see TowerKnots, TowerInRange, TowerAnchors and TowerOnSwitch.
    Json curve, balance, enrage;
    bool rewardOn = false;
    RewardRules rewards;
};
/// Anything but a map is all defaults.
TowerTuning ReadTower(const Json& value, std::vector<std::string>* problems = nullptr);

/// A number, or its text; no switch.
std::optional<double> TowerNumber(const Json& value);
/// A curve's knots: pairs of floor and level, at least two, floors rising and levels 0 to 16; none where any is not.
std::optional<std::vector<double>> TowerKnots(const Json& value);
/// The balance's anchors: [floor, chapter] pairs, at least two, floors 1 to 1000 rising and chapters 1 to 99 not
/// falling; false where any is not.
bool TowerAnchors(const Json& value, std::vector<int>& floors, std::vector<int>& chapters);
/// A value within low..high, else the built-in one: one beyond is not clamped.
double TowerInRange(const Json& map, std::string_view key, double builtIn, double low, double high);
/// `on`: only false, or the text "false", switches off.
bool TowerOnSwitch(const Json& map);

}  // namespace vorlane
