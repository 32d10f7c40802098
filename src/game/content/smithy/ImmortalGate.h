#pragma once

#include <cstdint>

#include "arcade/GearTuning.h"
#include "base/Event.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// The remote switches and prices of the immortal content. Everything is closed until the first value arrives.
class ImmortalGate {
public:
    static constexpr std::int64_t DEFAULT_PROMOTE_DIA = ImmortalTuning::DEFAULT_PROMOTE_DIA;
    static constexpr std::int64_t DEFAULT_PROMOTE_STONE = ImmortalTuning::DEFAULT_PROMOTE_STONE;
    static constexpr float DEFAULT_HI_STAT = ImmortalTuning::DEFAULT_HI_STAT;
    static constexpr float DEFAULT_HI_SKILL = ImmortalTuning::DEFAULT_HI_SKILL;
    static constexpr float DEFAULT_HI_RES = ImmortalTuning::DEFAULT_HI_RES;
    static constexpr float DEFAULT_ENHANCE_COST_MUL = ImmortalTuning::DEFAULT_ENHANCE_COST_MUL;
    static constexpr double DEFAULT_STONE_RATE = ImmortalTuning::DEFAULT_STONE_RATE;
    /// The summon level from which draws can yield awakening fossils.
    static constexpr int STONE_SUMMON_LEVEL = 50;

    static constinit inline bool Enabled = false;
    /// What a promotion costs.
    static constinit inline std::int64_t PromoteDia = DEFAULT_PROMOTE_DIA;
    static constinit inline std::int64_t PromoteStone = DEFAULT_PROMOTE_STONE;
    /// Mercenary and pet items can be promoted too.
    static constinit inline bool MercPet = false;
    /// The two immortal companions are sold, can be crafted, and are shown before they are owned.
    static constinit inline bool PartyShop = false;
    static constinit inline bool PartyCraft = false;
    static constinit inline bool PartyReveal = false;
    static inline const bool kKept = RunState::Keep(PartyReveal);
    /// Immortal mercenary and pet items awaken to step 10.
    static constinit inline bool Awaken10 = false;
    /// What each awakening step above 5 adds to the ability factor, the skill damage and the resonance.
    static constinit inline float HiStat = DEFAULT_HI_STAT;
    static constinit inline float HiSkill = DEFAULT_HI_SKILL;
    static constinit inline float HiRes = DEFAULT_HI_RES;
    /// The factor on every enhancement cost of an immortal item.
    static constinit inline float EnhanceCostMul = DEFAULT_ENHANCE_COST_MUL;
    /// The chance of a fossil per summon draw.
    static constinit inline double StoneRate = DEFAULT_STONE_RATE;
    static inline const bool kValuesKept =
        RunState::Keep(Enabled, PromoteDia, PromoteStone, MercPet, PartyShop, PartyCraft, Awaken10, HiStat, HiSkill,
                       HiRes, EnhanceCostMul, StoneRate);

    /// Follows "config/immortal".
    static void Boot();
    /// An absent node closes the content and keeps its prices; a malformed one changes nothing.
    static void Apply(const Json& node);
    /// Raised after each applied value.
    static Event<>& Changed();

    static bool Open() { return Enabled; }

    /// Whether items of this ITEM_JOB can be promoted.
    static bool JobOpen(int job);

    /// How many fossils `count` draws at this summon level win.
    static int RollSummonStones(int summonLevel, int count);

    /// Sets the three high-awakening values. After a change, what depends on them is rebuilt in the next frame.
    static void SetHi(float stat, float skill, float resonance);
};

}  // namespace vorlane
