/*
 * Answers ad requests from the script and the device's network state.
 */
#include "platform/ads/AdService.h"

#include <utility>

#include "base/RunState.h"
#include "engine/Tasks.h"
#include "platform/Device.h"

namespace vorlane {

AdService::Script& AdService::Scripted() {
    static Script script;
    [[maybe_unused]] static const bool kept = RunState::Keep(script);
    return script;
}

void AdService::Initialize(std::function<void()> done) {
    if (done) MainThread::Post(std::move(done));
}

std::string AdService::LoadError(const std::string& unitId) {
    // The first reason found wins: an empty unit gives "no ad unit" even when offline or scripted
    // to fail.
    if (unitId.empty()) return "no ad unit";
    if (!Device::IsOnline()) return "no network";
    return Scripted().failLoads ? "no ad to show" : "";
}

}  // namespace vorlane
