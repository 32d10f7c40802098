#include "game/social/arena/ArenaRemoteConfig.h"

#include <optional>
#include <set>
#include <string>

#include "arcade/Tolerant.h"
#include "base/RunState.h"
#include "game/app/title/AuthHelper.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

/// The multipliers of one kind of attacker.
struct SourceScales {
    float attack = 1;
    float skill = 1;

    float For(bool isSkill) const { return isSkill ? skill : attack; }
};

struct Tuning {
    std::optional<float> scale;
    std::optional<float> scaleV2;
    std::optional<float> qaScale;
    std::set<std::string> qaUids;  ///< The test accounts, which get `qaScale`.
    bool mercSkillDmg = false;
    SourceScales hero;
    SourceScales mercenary;
    SourceScales pet;
};

Tuning& Current() {
    static Tuning tuning;
    [[maybe_unused]] static const bool kept = RunState::Keep(tuning);
    return tuning;
}

std::optional<float> NumOnly(const Json& value) {
    return value.IsNumber() ? std::optional(value.AsFloat()) : std::nullopt;
}

std::optional<float> PositiveUpTo(float most, std::optional<float> value) {
    return value && *value > 0 && *value <= most ? value : std::nullopt;
}

bool ToBool(const Json& value) {
    const std::optional<double> number = Tolerant::Double(value);
    return number ? *number != 0 : Tolerant::Bool(value).value_or(false);
}

float Src(const Json& value) {
    return PositiveUpTo(ArenaRemoteConfig::SRC_MAX, NumOnly(value)).value_or(1);
}

}  // namespace

void ArenaRemoteConfig::Boot() {
    RemoteDocument::Follow(FB_PATH, Apply);
}

void ArenaRemoteConfig::Apply(const Json& document) {
    ArenaFlowRules::Parse(document);

    Tuning& tuning = Current();
    tuning = {.scale = PositiveUpTo(SCALE_MAX, Tolerant::Float(document["damageScale"])),
              .scaleV2 = PositiveUpTo(SCALE_MAX, NumOnly(document["damageScaleV2"])),
              .qaScale = PositiveUpTo(SCALE_MAX, Tolerant::Float(document["qa"]["damageScale"])),
              .mercSkillDmg = ToBool(document["mercSkillDmg"]),
              .hero = {Src(document["zrAutoScale"]), Src(document["zrSkillScale"])},
              .mercenary = {Src(document["mercAutoScale"]), Src(document["mercSkillScale"])},
              .pet = {Src(document["petAutoScale"]), Src(document["petSkillScale"])}};
    for (const auto& [uid, listed] : document["qa"]["uids"].Members()) {
        if (!uid.empty() && ToBool(listed)) tuning.qaUids.insert(uid);
    }
}

bool ArenaRemoteConfig::TryGetDamageScale(float& scale) {
    const Tuning& tuning = Current();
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
