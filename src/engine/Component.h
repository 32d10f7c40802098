#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace vorlane {

/// Behaviour attached to a node. Derive, override the hooks you need (privately, if you like) and call
/// `node->Add<T>()`; nothing has to be registered. What a hook throws is reported, and the frame goes on.
///
/// Node::Clone copy-constructs components, and every Ref copied on the way (in a field, a vector, a
/// callback made by `Bind(&T::Method)`) is led to the copy of its target. A captured `this` is not, and
/// maps keyed by Ref must be rebuilt: see OnCloned. A class that cannot be copied is made afresh.
class Component : public Tracked {
public:
    /// Hide this with `false` in a class whose clones should be made afresh, or whose copy constructor
    /// is declared but does not compile (it holds a vector of unique_ptr, say).
    static constexpr bool kCloneCopiesFields = true;
    /// Show this with `true` in a class whose OnFrame and OnLateFrame only place or pose things for the eye: where no
    /// picture is made, they wait for a look (FrameLoop::PrepareSight) instead of running every frame.
    static constexpr bool kWorksForTheEye = false;

    /// The node that carries this component. Set after the constructor and before any hook; do not assign.
    Ref<Node> node;

    Component() = default;
    Component(const Component& other) : Tracked(other) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // A clone's memory is set aside before its class is constructed in it, so the two must match.
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new(std::size_t, void* memory) { return memory; }
    static void operator delete(void* memory) { ::operator delete(memory); }

    // ---- Hooks, in the order of a component's life ----

    /// On a fresh copy, before OnCreate and whether active or not: drop what a copy must not share.
    virtual void OnCloned() {}
    /// Once, as soon as the node is active in the hierarchy, even if this component is disabled.
    virtual void OnCreate() {}
    /// Each time it becomes both enabled and active.
    virtual void OnEnable() {}
    /// Once, before its first step or frame, when everything made together with it has been created.
    virtual void OnStart() {}
    /// Every Time::FixedDelta of game time.
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    /// After every OnFrame, the routines and the clips; lowest LatePriority first.
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    /// Only if OnCreate has run. Refs to the dying subtree still test true.
    virtual void OnDestroy() {}

    /// Read each time the component is enabled.
    virtual int LatePriority() const { return 0; }

    // ---- Hooks for every created component on an active node, enabled or not ----

    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnLowMemory() {}
    /// The node or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}
    /// From Node::Signal. Ignore the names you do not know.
    virtual void OnSignal(std::string_view /*signal*/, int /*argument*/) {}
    /// From the ClipPlayer on the same node.
    virtual void OnClipEvent(std::string_view /*event*/, int /*argument*/) {}

    // ---- State ----

    bool Enabled() const { return life.enabled; }
    /// A disabled component gets no steps or frames; its routines go on.
    void SetEnabled(bool enabled);
    /// True between OnEnable and OnDisable.
    bool IsActiveAndEnabled() const { return life.running; }
    /// Whether the fields were copied from a component whose OnCreate had run. Whatever that built
    /// below the node was copied too, and must not be built again.
    bool IsLiveCopy() const { return life.liveCopy; }
    /// The name of the most derived class, without namespaces.
    std::string ClassName() const;

    /// Destroys this component alone, in the way of Node::Destroy.
    void RemoveFromNode();
    /// Counts a change of what the component shows, for the walk of the widgets (`DrawnChanges`).
    void NoteDrawnChange() const;

    /// Leaves OnFrame uncalled until Time::Unscaled reaches `time`, or the component is enabled again: for a poll whose
    /// frame does nothing before then. It wakes in its place, before the walk of the first frame at or past the time,
    /// so it runs in the frame and the order it would have run in had it been called every frame. Whatever else makes
    /// it due earlier must call `WakeFrames`.
    void RestFramesUntil(double time);
    /// Ends such a rest at once: the frame's walk calls it again where it has not yet passed its place.
    void WakeFrames();
    /// Passes the component by in the walks of OnLateFrame, keeping its place, until `RestLateFrames(false)` or until
    /// it is enabled again: for one whose late frames change nothing until something calls on it.
    void RestLateFrames(bool resting);

    // ---- Routines and delayed calls ----

    /// Runs a routine up to its first wait. It ends when the node is deactivated or this component is
    /// destroyed, and does not begin if the node is inactive now.
    RoutineHandle Start(Routine routine);
    /// The same for a coroutine lambda, which is kept alive with its captures.
    RoutineHandle Start(std::function<Routine()> body);
    /// The same, under a name for StopRoutine.
    RoutineHandle Start(std::string_view routineName, Routine routine);
    /// Stops the routine that `handle` names, if any, and starts another in its place.
    void Restart(RoutineHandle& handle, Routine routine);
    /// Stops every routine of this component that has that name.
    void StopRoutine(std::string_view routineName);
    void StopAllRoutines();

    /// Calls after that much game time. Unlike a routine it survives deactivation, though not destruction.
    RoutineHandle CallAfter(float seconds, std::function<void()> call);
    void CancelDelayedCalls();

    // ---- Callbacks ----

    /// Wraps a lambda so that it does nothing once this component is destroyed.
    template <class Callback>
    auto Bind(Callback callback) {
        return BindTo(Ref<Component>(this), std::move(callback));
    }
    /// The same for one of this component's member functions: `Bind(&UIGift::OnAnswer)`.
    template <class T, class Signature>
    auto Bind(Signature T::* method) {
        return BindTo(Ref<T>(static_cast<T*>(this)), method);
    }

private:
    friend class Cloner;
    friend class HookList;
    friend class Node;
    friend class Scheduler;
    friend class World;

    /// The engine's own records. They sit in one member so as to leave plain names to derived classes.
    struct Life {
        const ComponentType* type = nullptr;
        /// The place in each of the loop's lists, or -1.
        std::array<int, 4> listIndex = {-1, -1, -1, -1};
        /// The first of this component's routines and delayed calls in the scheduler, or -1.
        int firstJob = -1;
        bool enabled = true;
        bool created = false;
        bool running = false;
        bool started = false;
        bool liveCopy = false;
        bool destroying = false;
    };

    Life life;
};

/// Clones the node of `original` and returns the copy of that component.
template <class T>
Ref<T> CloneOf(Ref<T> original, Ref<Node> parent = nullptr) {
    return original->node->Clone(parent)->template Get<T>();
}

/// Destroys a node, if there is one.
void Destroy(Ref<Node> target);
/// Removes a component from its node, if there is one.
void Destroy(Ref<Component> target);

}  // namespace vorlane
