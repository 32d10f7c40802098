// Neutral bodies of classes that are declared but not built yet.

#include "game/battle/field/CameraControl.h"

namespace vorlane {

void CameraControl::SetEnable(bool on) {}

}  // namespace vorlane

#include "game/battle/field/PoolManager.h"

namespace vorlane {

void PoolManager::ResetBossGenEffect() {}

}  // namespace vorlane

#include "game/battle/field/CameraControl.h"

namespace vorlane {

void CameraControl::PlayQuake() {}

}  // namespace vorlane

#include "game/battle/field/FxBudget.h"

namespace vorlane {

bool FxBudget::TryPlay(Ref<Node> effect) {
    return true;
}

void FxBudget::ApplyLod(Ref<Node> effect) {}

}  // namespace vorlane

#include "game/battle/field/FxPool.h"

namespace vorlane {

Ref<Node> FxPool::Get(Ref<Node> prefab, float ttl) {
    return nullptr;
}

}  // namespace vorlane

#include "game/battle/field/Navigation.h"

namespace vorlane {

Vec3 Navigation::NearNodePos(Vec3 pos) const {
    return pos;
}

std::vector<GridNode> Navigation::FindPath(Vec2 from, Vec2 to) {
    return {};
}

}  // namespace vorlane

#include "game/battle/field/SkillProjectile.h"

namespace vorlane {

void SkillProjectile::Set(Ref<ObjectControl> caster, Ref<ObjectControl> victim, Ref<Node> trail, Ref<Node> impact,
                          const Tables::Skill* row) {}

void SkillProjectile::OnFrame() {}

}  // namespace vorlane

#include "game/battle/field/SnowFootprint.h"

namespace vorlane {

void SnowFootprint::OnUnitMoved(Ref<Node> unit, Vec3 moveDir, bool hoof) {}

}  // namespace vorlane
