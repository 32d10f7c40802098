/*
 * Turns a cast's hit points and radius into a drop for its runner, which is made at the first cast
 * and reused. Without a template, an owner or points, nothing is shown.
 */
#include "game/battle/actors/visuals/VivuziPillarField.h"

#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/visuals/VivuziPillarRunner.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/LowSpecMode.h"

namespace vorlane {

void VivuziPillarField::PlayVisual(Ref<ObjectControl> owner, const std::vector<Vec3>& points, float radius) {
    if (!PillarTemplate || !owner || points.empty() || BattleState::IsAsleep()) return;

    std::span<const Vec3> shown = points;
    if ((FxBudget::LowSpec || LowSpecMode::UltraOn()) && shown.size() > CAP_LOWSPEC) shown = shown.first(CAP_LOWSPEC);
    // Makes the visible part of the sigil as wide as the hit circle: a radius of 1.44 gives 2.88 /
    // 2.88, a scale of 1.
    const float scale = 2 * radius / (SIGIL_SIZE * SIGIL_VIS);
    EnsureRunner()->PlayFall(shown, scale, SkyHeight, PillarPeak, PillarHold, PillarFade);
}

Ref<VivuziPillarRunner> VivuziPillarField::EnsureRunner() {
    if (!_runner) {
        const Ref<Node> effects = GameManager::Instance ? GameManager::Instance->EffectTrans : nullptr;
        _runner = Node::Create("VivuziPillarField_Pool", effects)->Add<VivuziPillarRunner>();
        _runner->Template = PillarTemplate;
    }
    return _runner;
}

void VivuziPillarField::OnDestroy() {
    // The runner is not a child of this effect, so it has to be destroyed separately.
    if (_runner) _runner->node->Destroy();
}

}  // namespace vorlane
