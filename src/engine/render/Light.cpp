/*
 * Enters each light in a shared roster while it is enabled, and hands out the one Environment,
 * registered with RunState on first use.
 */
#include "engine/render/Light.h"

#include "base/RunState.h"
#include "engine/internal/Roster.h"

namespace vorlane {

void Light::OnEnable() {
    Roster<Light>::Get().Add(this);
}

void Light::OnDisable() {
    Roster<Light>::Get().Remove(this);
}

Environment& Environment::Current() {
    static Environment environment;
    [[maybe_unused]] static const bool kept = RunState::Keep(environment);
    return environment;
}

}  // namespace vorlane
