#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "arcade/RiftTuning.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/foundation/records/RankerInfo.h"

namespace vorlane {

/// The tuning of `config/crystal` that the rift reads beside its gate: stage floors, raid health by stage, weekday and
/// raiders, the weekday table of bosses, and the reward lists scaled by the day's or the week's multiplier.
class CrystalRemoteConfig {
public:
    using Item = RiftTuning::Item;
    using Items = RiftTuning::Items;

    using Rewards = RiftTuning::Rewards;
    using Day = RiftTuning::Day;

    /// Takes the node as read.
    static void Apply(const RiftTuning& read);
    static int TodayDow();
    static const Day& DayOf(int dow);
    /// NaN when the list is missing or empty.
    static double StageVal(const std::optional<std::vector<double>>& values, int stage);
    static float StageHpMulOf(int stage);
    static double RaidHpOf(int stage, int dow, int donors);
    static float DonorHpMul(int donors);
    static float DonorLvMul(int donors);
    static float ClampMul(int donors, float pow);
    static const Rewards* DayRewards(int dow);
    static float DayMulFor(int dow);
    static Items Scale(const Items* list, double mul);
    static Items InjectRewardOf(int dow);
    static Items RewardOf(int stage, int dow);
    static Items KillBonusOf(int dow);
    static Items KillerBonusOf(int dow);
    static std::vector<ArenaRewardTier> RankTiersOf(int dow);

    static inline int FloorMax1 = 3;
    static inline int FloorMax2 = 7;
    static inline std::optional<std::vector<double>> HpByStage;
    static inline bool ScaleEnabled = true;
    static inline int ScaleBaseDonors = 300;
    static inline float ScaleHpPow = 1;
    static inline float ScaleLvPow = 0.5f;
    static inline float ScaleMinMul = 1;
    static inline float ScaleMaxMul = 30;
    static inline int EntryPerDay = 5;
    static inline float FinalPhasePct = 0.1f;
    static inline std::optional<std::vector<double>> StageAtkMul, StageLvMul, StageScale, StageWindDodge;
    static inline bool HpAuto = true;
    static inline std::optional<std::vector<float>> StageHpMul;
    /// `raid.refDamage`, `raid.killBonus` and `raid.killerBonus` (0 when missing): the reference damage and the kill
    /// and final-blow bonuses that the operators tune beside the rest. They are kept for whoever reads the tuning;
    /// nothing on the device computes with them.
    static inline double RefDamage = 0;
    static inline double KillBonus = 0;
    static inline double KillerBonus = 0;
    static inline const bool kKept =
        RunState::Keep(FloorMax1, FloorMax2, HpByStage, ScaleEnabled, ScaleBaseDonors, ScaleHpPow, ScaleLvPow,
                       ScaleMinMul, ScaleMaxMul, EntryPerDay, FinalPhasePct, StageAtkMul, StageLvMul, StageScale,
                       StageWindDodge, HpAuto, StageHpMul, RefDamage, KillBonus, KillerBonus);

private:
    static inline std::array<std::optional<Day>, 7> _days;
    /// What a weekday without settings answers.
    static const Day& DefaultDay();
    static inline Rewards _global;
    static inline std::optional<std::vector<std::optional<Items>>> _rewardByStage;
    static inline std::optional<Rewards> _weekly;
    static inline const bool kKeptPrivate = RunState::Keep(_days, _global, _rewardByStage, _weekly);
};

}  // namespace vorlane
