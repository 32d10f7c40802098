/*
 * Holds the arena's damage tuning read from a remote document and answers what damage code asks of
 * it. Boot starts following the document, and each delivery goes through Apply, which replaces the
 * shared tuning whole. The getters read that tuning anew at each call, so no caller has to be told
 * of a change.
 */
#include "game/social/arena/ArenaRemoteConfig.h"

#include <optional>

#include "arcade/ArenaTuning.h"
#include "base/RunState.h"
#include "game/app/title/AuthHelper.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

ArenaTuning& Current() {
    static ArenaTuning tuning;
    [[maybe_unused]] static const bool kept = RunState::Keep(tuning);
    return tuning;
}

}  // namespace

void ArenaRemoteConfig::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply);
}

void ArenaRemoteConfig::Apply(const Json& document) {
    Current() = ReadArena(document);
    ArenaFlowRules::Apply(Current().flow);
}

bool ArenaRemoteConfig::TryGetDamageScale(float& scale) {
    const ArenaTuning& tuning = Current();
    // Later choices outrank earlier ones: with `scale` 0.5, `scaleV2` 0.3 and no flow rule the
    // result is 0.3, and the `qaScale` of a listed account replaces even a flow rule's scale.
    std::optional<float> chosen = tuning.scaleV2 ? tuning.scaleV2 : tuning.scale;
    if (ArenaFlowRules::HasScale()) chosen = ArenaFlowRules::Scale();
    if (tuning.qaScale && tuning.qaUids.contains(AuthHelper::CurrentUserId())) chosen = tuning.qaScale;

    scale = chosen.value_or(0);
    return chosen.has_value();
}

float ArenaRemoteConfig::SourceScale(OBJ_TYPE objectType, bool isSkill) {
    switch (objectType) {
        case OBJ_TYPE::PLAYER:
        case OBJ_TYPE::ARENA_ENEMY: return Current().hero.For(isSkill);
        case OBJ_TYPE::MERCENARY:
        case OBJ_TYPE::ARENA_MERCENARY: return Current().mercenary.For(isSkill);
        case OBJ_TYPE::PET:
        case OBJ_TYPE::ARENA_PET: return Current().pet.For(isSkill);
        default: return 1;
    }
}

bool ArenaRemoteConfig::MercSkillDamageOn() {
    return Current().mercSkillDmg;
}

float ArenaRemoteConfig::MercSkillScale() {
    return Current().mercenary.skill;
}

}  // namespace vorlane
