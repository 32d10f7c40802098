/*
 * Holds one process-wide reading and an on/off switch, from which the queries derive whether an
 * attitude is reported.
 */
#include "platform/Gyroscope.h"

#include "base/RunState.h"

namespace vorlane {
namespace {

struct GyroscopeState {
    std::optional<Gyroscope::Stand> stand;
    bool enabled = false;
};

GyroscopeState& State() {
    static GyroscopeState state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state.stand, state.enabled);
    return state;
}

}  // namespace

std::optional<Gyroscope::Stand>& Gyroscope::Override() {
    return State().stand;
}

bool Gyroscope::Available() {
    return State().stand && State().stand->present;
}

bool Gyroscope::Enabled() {
    // The switch is stored even with no gyroscope present, so an earlier SetEnabled(true) takes
    // effect once a present one is put in.
    return Available() && State().enabled;
}

void Gyroscope::SetEnabled(bool on) {
    State().enabled = on;
}

Quat Gyroscope::Attitude() {
    return Enabled() ? State().stand->attitude : Quat::Identity;
}

}  // namespace vorlane
