#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// `config/crystal`: the rift's gate, cycle, raid, stages and rewards, as the game reads them and as the server's
/// season and raid functions read its gate, cycle and raid. Numbers may come as their text; `problems`, where given,
/// gets a sentence for each value that is left out or read as other than written, which the console refuses.
struct RiftTuning {
    struct Item {
        int key = 0;
        int count = 0;
        bool operator==(const Item&) const = default;
    };
    using Items = std::vector<Item>;
    /// Places `from` to `to`, and what they get.
    struct RankTier {
        int from = 0;
        int to = 0;
        Items items;
    };
    struct Rewards {
        std::optional<Items> inject;
        std::optional<Items> participation;
        std::optional<std::vector<std::optional<Items>>> byStage;
        std::optional<Items> killBonus;
        std::optional<Items> killerBonus;
        std::optional<std::vector<RankTier>> rankTiers;
    };
    struct Day {
        std::optional<Rewards> rewards;
        int tab = -1;
        int floor = 0;
        float hpMul = 1;
        std::int64_t bossLv = 0;
        std::int64_t bossAtkLv = 0;
        float scaleMul = 1;
        float rewardMul = 1;
    };
    /// The raid's keys that the game keeps as they were where the node leaves them out: none for each absent one.
    struct RaidKeys {
        std::optional<int> battleSec;  ///< 3 to 60.
        std::optional<float> bossScaleMin, bossScaleMax, bossScaleStep;
        std::optional<bool> atkByStage;
        std::optional<int> windBossKey;
        std::optional<float> windDodgeBase, windDodgeStep;
        std::optional<bool> camBehind;
        std::optional<float> camBehindDist, camBehindHeight, camBehindLookH;
        std::optional<int> ghostCount, ghostWindowSec;
        std::optional<bool> ghostAllies;
        std::optional<int> ghostFxMax;
        std::optional<float> phaseStatStep;
        std::optional<float> capHitPct, capWeekPct, coreMul;  ///< Above 0 for the server.
        std::optional<float> debuffCap, defFloor, stunResist;
        std::optional<std::vector<double>> feverPhases;  ///< Marks between 0 and 1, highest first.
    };
    /// The server's stand-in raiders.
    struct StandIns {
        static constexpr int MOST = 50;
        int count = 0;
        int shardsAnHour = 2;
        double raidShare = 0.9;
    };

    bool isMap = false;
    /// Open for everybody: the week's switch in the weekly cycle, the day's otherwise; for anything but a map, the
    /// value itself as a switch (true, a number other than 0, or "true" or "1").
    bool open = false;
    bool weekly = false;            ///< `cycle` "week".
    std::set<std::string> testers;  ///< `qaUids`, who enter while it is shut.
    int dailyDonateCap = 30;        ///< At least 1.
    bool openPush = true;
    std::optional<RaidKeys> raid;  ///< None where `raid` is no map.

    int floorMax1 = 3, floorMax2 = 7;
    std::optional<std::vector<double>> hpByStage;
    int entryPerDay = 5;
    double finalPhasePct = 0.1;  ///< 0 to 0.9.
    bool hpAuto = true;          ///< Unless `hpMode` is "table".
    std::optional<std::vector<float>> stageHpMul;
    std::optional<std::vector<double>> stageAtkMul, stageLvMul, stageScale, stageWindDodge;
    bool scaleEnabled = true;
    double scaleBaseDonors = 300;
    double scaleHpPow = 1, scaleLvPow = 0.5, scaleMinMul = 1, scaleMaxMul = 30;
    double refDamage = 0, killBonus = 0, killerBonus = 0;
    std::array<std::optional<Day>, 7> days;
    Rewards global;
    std::optional<Rewards> weeklyRewards;
    double weeklyRewardMul = 5, weeklyRankMul = 5;  ///< 0 or more.
    double weeklyHpMul = 1;                         ///< At least 0.01.
    StandIns standIns;
};
RiftTuning ReadRift(const Json& value, std::vector<std::string>* problems = nullptr);

/// The rift's switches: true, a number other than 0, or "true" or "1" in any case.
bool RiftSwitch(const Json& value);

}  // namespace vorlane
