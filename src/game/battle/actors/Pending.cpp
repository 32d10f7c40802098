// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/actors/MercenaryControl.h"

namespace vorlane {

// Answers 0 whatever state the mercenary is in, so adding it to a total leaves that total
// unchanged.
std::int64_t MercenaryControl::GetPower() {
    return 0;
}

}  // namespace vorlane

#include "game/battle/actors/PetControl.h"

namespace vorlane {

std::int64_t PetControl::GetPower() {
    return 0;
}

}  // namespace vorlane

#include "game/battle/actors/MercSkillScale.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

// The row's SkillRange passes through unscaled, and owner is not read, so the result is the same
// for every owner. A null skill gives 0.
float MercSkillScale::RangeF(Ref<ObjectControl> owner, const Tables::Skill* skill) {
    return skill ? static_cast<float>(skill->SkillRange) : 0;
}

float MercSkillScale::WidthF(Ref<ObjectControl> owner, const Tables::Skill* skill) {
    return skill ? static_cast<float>(skill->SkillWidth) : 0;
}

}  // namespace vorlane

#include "game/battle/actors/MercSpearAoe.h"

namespace vorlane {

void MercSpearAoe::OnImpact(Ref<ObjectControl> caster, Ref<ObjectControl> primary, Vec3 at) {}

}  // namespace vorlane

#include "game/battle/actors/ProjectileOrigin.h"

namespace vorlane {

void ProjectileOrigin::Apply(Ref<AniEventListener> listener, Ref<Node> projectile) {}

}  // namespace vorlane

#include "game/battle/actors/ResonanceFx.h"

namespace vorlane {

void ResonanceFx::Play(Ref<ObjectControl> victim) {}

}  // namespace vorlane

#include "game/battle/actors/VivuziPillarField.h"

namespace vorlane {

void VivuziPillarField::PlayVisual(Ref<ObjectControl> owner, const std::vector<Vec3>& points, float radius) {}

}  // namespace vorlane

#include "game/battle/actors/VivuziPillarSkill.h"

namespace vorlane {

// The result does not depend on awaken: 0 and 5 both give a radius of 0.
float VivuziPillarSkill::Radius(float awaken) {
    return 0;
}

// The list is empty for every owner and direction, so a caller may loop over it but must not index
// its first element.
std::vector<Vec3> VivuziPillarSkill::Points(Ref<ObjectControl> owner, Vec3 forward) {
    return {};
}

// Neither points nor radius is read, so a change to Radius or Points alone still yields no targets
// here.
std::vector<Ref<ObjectControl>> VivuziPillarSkill::HitsAt(Ref<ObjectControl> owner, const std::vector<Vec3>& points,
                                                          float radius) {
    return {};
}

}  // namespace vorlane

#include "game/battle/actors/MercenaryControl.h"

namespace vorlane {

void MercenaryControl::InitForGameMode() {}

void MercenaryControl::ResetTag() {}

}  // namespace vorlane

#include "game/battle/actors/PetControl.h"

namespace vorlane {

// As an override, this empty body runs in place of the inherited one, which a pet therefore skips.
void PetControl::InitForGameMode() {}

void PetControl::ResetTag() {}

// Unlike RangeF and WidthF, this reads the row without a null check, so skill must not be null.
float MercSkillScale::Cool(const Tables::Skill* skill) {
    return static_cast<float>(skill->CoolTime);
}

}  // namespace vorlane
