/*
 * Passes the stop event of the particle system on its node to stopAction, which is read only at
 * that moment and may be empty.
 */
#include "game/battle/field/ParticleSystemControl.h"

#include "engine/render/ParticleSystem.h"

namespace vorlane {

void ParticleSystemControl::OnCreate() {
    if (const Ref<ParticleSystem> system = node->Get<ParticleSystem>()) {
        system->onStopped = Bind(&ParticleSystemControl::OnParticleSystemStopped);
    }
}

void ParticleSystemControl::OnParticleSystemStopped() {
    if (stopAction) stopAction();
}

}  // namespace vorlane
