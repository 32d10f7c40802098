/*
 * Hands most of a component's requests to two shared objects: World for enabling, resting and
 * removal, Scheduler for routines and delayed calls. The component passes itself along, so that
 * both know whose request it is. Drawn changes go through the node instead.
 */
#include "engine/Component.h"

#include "engine/internal/Scheduler.h"
#include "engine/internal/Slots.h"
#include "engine/internal/World.h"

namespace vorlane {

void Component::SetEnabled(bool enabled) {
    // Setting the value it already has counts no drawn change and does not reach World.
    if (life.enabled == enabled) return;
    life.enabled = enabled;
    NoteDrawnChange();
    // A constructor may disable its component before there is a node.
    if (life.type != nullptr) World::Get().Settle(*this);
}

void Component::NoteDrawnChange() const {
    // In a constructor the node is not set yet, so a change made there goes uncounted.
    if (node) node->NoteDrawnChange();
}

std::string Component::ClassName() const {
    const std::string name = detail::ReadableName(typeid(*this));
    // The search runs backwards from the first '<', so scopes inside template arguments are left
    // alone: "vorlane::Pool<vorlane::Node>" gives "Pool<vorlane::Node>".
    const std::size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void Component::RestFramesUntil(double time) {
    World::Get().RestFramesUntil(*this, time);
}

void Component::WakeFrames() {
    World::Get().WakeFrames(*this);
}

void Component::RestLateFrames(bool resting) {
    World::Get().RestLateFrames(*this, resting);
}

void Component::RemoveFromNode() {
    World::Get().Destroy(*this);
}

RoutineHandle Component::Start(Routine routine) {
    return Scheduler::Get().Start(this, {}, std::move(routine));
}

RoutineHandle Component::Start(std::function<Routine()> body) {
    return Scheduler::Get().Start(this, std::move(body));
}

RoutineHandle Component::Start(std::string_view routineName, Routine routine) {
    return Scheduler::Get().Start(this, routineName, std::move(routine));
}

void Component::Restart(RoutineHandle& handle, Routine routine) {
    // Stopped first, since the assignment below overwrites the handle to the old routine.
    handle.Stop();
    handle = Start(std::move(routine));
}

void Component::StopRoutine(std::string_view routineName) {
    Scheduler::Get().StopNamed(*this, routineName);
}

void Component::StopAllRoutines() {
    Scheduler::Get().StopRoutines(*this);
}

RoutineHandle Component::CallAfter(float seconds, std::function<void()> call) {
    return Scheduler::Get().CallAfter(this, seconds, std::move(call));
}

void Component::CancelDelayedCalls() {
    Scheduler::Get().CancelDelayedCalls(*this);
}

void Destroy(Ref<Node> target) {
    if (target) target->Destroy();
}

void Destroy(Ref<Component> target) {
    if (target) target->RemoveFromNode();
}

}  // namespace vorlane
