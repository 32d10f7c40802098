/*
 * Switches the pillar markers on and off so that their row reaches as far as the skill's range,
 * checked when the component is enabled and then about once a second. The markers are looked up by
 * name while none are held, and kept from then on. An unforced check changes nothing while a
 * particle system under the node is alive, so the row keeps its length through an effect.
 */
#include "game/battle/actors/visuals/VivuziPillarScale.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/battle/actors/EffectSystems.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {
namespace {

constexpr float kCheckSeconds = 1;
/// So that a range which ends exactly on a marker includes it.
constexpr float kRoundingSlack = 0.001f;

float RangeFor(Ref<ObjectControl> actor, const Tables::Skill* skill) {
    if (actor) return MercSkillScale::RangeF(actor, skill);
    const Ref<AccountManager> account = AccountManager::Existing();
    return MercSkillScale::RangeAt(skill, 0,
                                   account ? account->GetSkillAwakeOffsetInfo(MercSkillScale::VIVUZI_KEY) : 0);
}

}  // namespace

void VivuziPillarScale::OnFrame() {
    if (Time::Unscaled() >= _nextCheck) Refresh(false);
}

// Stops at the first number that is missing, so the markers must be numbered without a gap.
void VivuziPillarScale::FindMarkers() {
    while (const Ref<Node> marker = node->Find("Pillar" + std::to_string(_pillars.size()))) _pillars.push_back(marker);
}

void VivuziPillarScale::Refresh(bool force) {
    _nextCheck = Time::Unscaled() + kCheckSeconds;
    if (_pillars.empty()) FindMarkers();
    const Tables::Skill* skill = Tables::Skill::Get(MercSkillScale::VIVUZI_PILLAR);
    if (_pillars.empty() || !skill || (!force && Busy())) return;

    const float range = RangeFor(node->GetInParents<ObjectControl>(), skill);
    // With the default distances a range of 8.8 gives 3 + 1 = 4 markers, and one of 8.7 gives 2 +
    // 1 = 3.
    const int fitting = FloorToInt((range - First) / Spacing + kRoundingSlack) + 1;
    const int shown = std::min(std::max(fitting, MinPillars), static_cast<int>(_pillars.size()));
    if (std::exchange(_shown, shown) == shown) return;
    for (int i = 0; i < std::ssize(_pillars); ++i) _pillars[i]->SetActive(i < shown);
}

bool VivuziPillarScale::Busy() const {
    bool busy = false;
    ForEachParticleSystem(*node, [&busy](const ParticleSystem& system) {
        busy |= system.node->ActiveInHierarchy() && system.IsAlive(ParticleSystem::Scope::Alone);
    });
    return busy;
}

}  // namespace vorlane
