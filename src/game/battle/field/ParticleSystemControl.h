#pragma once

#include <functional>

#include "engine/Component.h"

namespace vorlane {

/// Calls back when the particle system on its node has run out.
class ParticleSystemControl : public Component {
public:
    std::function<void()> stopAction;

private:
    void OnCreate() override;
    void OnParticleSystemStopped();
};

}  // namespace vorlane
