/*
 * Builds effects into an actor as hidden children; `AddStatusMarks` keeps two in the actor's
 * fields, through which `ShowStunMarker` switches the stun one.
 */
#include "game/battle/actors/ActorMarks.h"

#include "art/effects/Effects.h"
#include "engine/Resources.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

Ref<Node> ActorMarks::AddHidden(Ref<Node> parent, std::string_view effectPath, Vec3 position) {
    const Ref<Node> spawned = Resources::Spawn(effectPath, parent);
    const Ref<Node> effect = spawned ? spawned : parent->AddChild({});
    // The bare node gets the same name, place and hidden flag, so callers treat both alike.
    effect->SetName(std::string(Resources::NameOf(effectPath)));
    effect->SetLocalPosition(position);
    effect->SetActive(false);
    return effect;
}

void ActorMarks::AddStatusMarks(ObjectControl& actor, float height) {
    actor.StunObject = AddHidden(actor.node, art::Effects::kStun, Vec3::Up * height);
    actor.CritObject = AddHidden(actor.node, art::Effects::kCritical);
}

}  // namespace vorlane
