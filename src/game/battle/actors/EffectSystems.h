#pragma once

#include "engine/render/ParticleSystem.h"

namespace vorlane {

/// Calls `visit` with every particle system on or below `effect`, inactive ones included. Allocates nothing;
/// `visit` must not add or remove nodes.
template <class Visit>
void ForEachParticleSystem(const Node& effect, const Visit& visit) {
    for (Component* component : effect.ComponentsInPlace()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component)) {
            visit(*system);
            break;
        }
    }
    for (const Node* child : effect.ChildrenInPlace()) ForEachParticleSystem(*child, visit);
}

/// Sets the simulation speed of a whole effect and applies the player's effect setting to it.
/// Gives the longest duration among its systems.
float PaceEffect(const Node& effect, float speed);

}  // namespace vorlane
