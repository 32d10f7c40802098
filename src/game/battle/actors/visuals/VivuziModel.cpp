/*
 * Adds the orbiting spear to the model's node, then searches its effects for those named after the
 * pillar skill's ActionFx and gives them the field that shows the drop and the scale component.
 */
#include "game/battle/actors/visuals/VivuziModel.h"

#include "art/effects/Effects.h"
#include "engine/Resources.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/visuals/VivuziOrbitSpear.h"
#include "game/battle/actors/visuals/VivuziPillarField.h"
#include "game/battle/actors/visuals/VivuziPillarScale.h"

namespace vorlane {

void VivuziModel::Equip(Ref<AniEventListener> model) {
    model->node->Add<VivuziOrbitSpear>(model->node->Find("Spear"));

    const Tables::Skill* skill = Tables::Skill::Get(MercSkillScale::VIVUZI_PILLAR);
    for (const Ref<Node>& effect : model->EffectList) {
        // Without the skill's row no effect matches, but the spear is already in place.
        if (!skill || !effect || effect->Name() != NameAt(skill->ActionFx)) continue;
        // The template is shared with every other copy of the model.
        effect->GetOrAdd<VivuziPillarField>()->PillarTemplate = Resources::Template(art::Effects::kPillar);
        // GetOrAdd keeps an effect that is listed twice from getting a second component.
        effect->GetOrAdd<VivuziPillarScale>();
    }
}

}  // namespace vorlane
