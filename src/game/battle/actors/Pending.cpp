// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

std::int64_t PlayerControl::GetPower() {
    return 0;
}

void PlayerControl::SetBeforeTeamPower(std::int64_t power) {
    beforeTeamPower = power;
}

}  // namespace vorlane

#include "game/battle/actors/MercenaryControl.h"

namespace vorlane {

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

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

std::string PlayerControl::GemEnemyStackNote(const Tables::BuffData* buff) {
    return {};
}

}  // namespace vorlane

#include "game/battle/actors/MercSkillScale.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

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

float VivuziPillarSkill::Radius(float awaken) {
    return 0;
}

std::vector<Vec3> VivuziPillarSkill::Points(Ref<ObjectControl> owner, Vec3 forward) {
    return {};
}

std::vector<Ref<ObjectControl>> VivuziPillarSkill::HitsAt(Ref<ObjectControl> owner, const std::vector<Vec3>& points,
                                                          float radius) {
    return {};
}

}  // namespace vorlane

#include "game/battle/actors/CostumeControl.h"

namespace vorlane {

void CostumeControl::ChangeCostume(std::string costumeKey, OBJ_STATE state) {}

}  // namespace vorlane

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

void PlayerControl::Init() {
    ObjectControl::Init();
}

void PlayerControl::SetDamage(Ref<ObjectControl> attacker) {
    ObjectControl::SetDamage(attacker);
}

void PlayerControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {
    ObjectControl::SetSkillDamage(attacker, skillNum);
}

ObjectControl::GemDebuffRates PlayerControl::CurrentGemDebuffRates() {
    return {};
}

void PlayerControl::RecalcGemDebuffGrade() {}

void PlayerControl::CheckDead() {}

float PlayerControl::GetStat(STAT stat) const {
    return 0;
}

void PlayerControl::OnCreate() {}

void PlayerControl::OnStart() {}

void PlayerControl::OnFixedStep() {}

void PlayerControl::OnFrame() {}

void PlayerControl::OnSignal(std::string_view signal, int argument) {}

}  // namespace vorlane

#include "game/battle/actors/MonsterControl.h"

namespace vorlane {

Ref<Node> MonsterControl::ShellTemplate() {
    return nullptr;
}

void MonsterControl::Init() {}

void MonsterControl::SetDamage(Ref<ObjectControl> attacker) {}

void MonsterControl::SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) {}

void MonsterControl::OnFixedStep() {}

void MonsterControl::CheckDead(Ref<ObjectControl> attacker) {}

void MonsterControl::StopGenEffectCoroutine() {}

void MonsterControl::SetMonster(Ref<ObjectControl> target, Vec3 genPos, OBJ_TYPE type) {}

void MonsterControl::DestroyMonster() {}

void MonsterControl::WakeByPack() {}

void MonsterControl::ActivateBossObj() {}

void MonsterControl::SetBossMonster(Vec3 genPos) {}

float MonsterControl::GetStat(STAT stat) {
    return 0;
}

}  // namespace vorlane

#include "game/battle/actors/DestroyObjectControl.h"

namespace vorlane {

Ref<DestroyObjectControl> DestroyObjectControl::Make(Ref<Node> parent) {
    return nullptr;
}

void DestroyObjectControl::SetDestroyObject() {}

}  // namespace vorlane

#include "game/battle/actors/PlayerControl.h"

namespace vorlane {

void PlayerControl::ShowSkillIndicatorByType() {}

void PlayerControl::Dead() {}

}  // namespace vorlane
