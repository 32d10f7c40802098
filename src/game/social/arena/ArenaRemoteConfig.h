#pragma once

#include "arcade/ArenaTuning.h"
#include "game/battle/actors/ActorEnums.h"

namespace vorlane {

class Json;

/// Remote tuning of damage in the arena, where unscaled numbers would end a fight in a blink.
class ArenaRemoteConfig {
public:
    static constexpr const char* FB_PATH = "config/arena";
    static constexpr float SCALE_MAX = ArenaTuning::SCALE_MAX;
    static constexpr float SRC_MAX = ArenaTuning::SRC_MAX;

    static void Boot();
    /// Replaces all of the tuning, that of ArenaFlowRules included. A bad value counts as an absent one.
    static void Apply(const Json& document);

    /// The scale of all damage and heals: a test account's, else the flow rules', `damageScaleV2` or `damageScale`.
    /// False when there is none.
    static bool TryGetDamageScale(float& scale);
    /// The further multiplier of one kind of attacker, the same for both sides.
    static float SourceScale(OBJ_TYPE objectType, bool isSkill);
    /// Whether mercenaries' skills deal damage in the arena.
    static bool MercSkillDamageOn();
    static float MercSkillScale();
};

}  // namespace vorlane
