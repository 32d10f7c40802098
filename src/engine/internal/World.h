#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Errors.h"
#include "engine/internal/HookList.h"

namespace vorlane {

/// Owns every node, and takes components through their lives.
class World {
public:
    static World& Get();
    World();

    // The holders: invisible parents of the three kinds of root.
    Node* const sceneRoots;
    Node* const persistentRoots;
    Node* const templates;

    /// The node that `parent` names, or the scene's holder for an empty Ref.
    Node* ParentOrScene(Ref<Node> parent) const { return parent.Id() != 0 ? &*parent : sceneRoots; }
    /// Makes an empty node outside the scene, where no hook runs.
    Ref<Node> CreateTemplate(std::string name);

    /// Brings the active flags of a subtree up to date, then runs the hooks that follow from them.
    void RefreshActivity(Node& top);
    /// Runs whichever of OnCreate, OnEnable and OnDisable the component is owed. Safe to repeat.
    void Settle(Component& component);

    void Destroy(Node& top);
    void Destroy(Component& component);
    void DestroyRoots(Node& holder);
    /// Frees what was destroyed. No hook or routine may be on the stack.
    void FreeDestroyed();

    /// Runs OnStart of those enabled since the last call: asked several times a frame, and most often there are none.
    void RunStarts() {
        if (startsPending) RunPendingStarts();
    }
    void RunFixedSteps();
    /// Whether a frame's walk of the hooks visits the components whose classes work for the eye alone
    /// (`Component::kWorksForTheEye`).
    enum class EyeWork { With, Without };
    void RunFrames(EyeWork eyeWork = EyeWork::With);
    void RunLateFrames(EyeWork eyeWork = EyeWork::With);
    /// Runs OnFrame and then OnLateFrame of those components alone, for a look. It may be called from any hook or
    /// routine, and the frame's own walk goes on as it would have. With `tree`, only those on its nodes and on the
    /// nodes it hangs from, which are all that place it: for a look at that tree alone.
    void RunEyeWork(const Node* tree = nullptr);
    /// Passes a running component by in the walks of OnLateFrame, keeping its place, until it wakes or is enabled
    /// again: for one whose late frames would change nothing until something calls it.
    void RestLateFrames(Component& component, bool resting) { lateFrames.SetResting(component, resting); }
    /// The same for OnFrame, until Time::Unscaled reaches `time` (Component::RestFramesUntil).
    void RestFramesUntil(Component& component, double time) { frames.RestUntil(component, time); }
    void WakeFrames(Component& component) { frames.SetResting(component, false); }

    /// Calls `hook` on each created component of the subtree's active nodes.
    template <class Hook>
    void Broadcast(const Node& top, const char* hookName, Hook hook) {
        const Batch batch(gathered);
        GatherActive(top);
        batch.ForEach([&](Component& component) {
            if (IsListening(component)) Call(component, hookName, hook);
        });
    }
    template <class Hook>
    void BroadcastEverywhere(const char* hookName, Hook hook) {
        Broadcast(*sceneRoots, hookName, hook);
        Broadcast(*persistentRoots, hookName, hook);
    }
    /// The same for one node alone.
    template <class Hook>
    void Send(const Node& node, const char* hookName, Hook hook) {
        const Batch batch(gathered);
        Gather(node.components);
        batch.ForEach([&](Component& component) {
            if (IsListening(component)) Call(component, hookName, hook);
        });
    }

    /// Calls one hook and reports what it throws.
    template <class Hook>
    static void Call(Component& component, const char* hookName, Hook hook) {
        try {
            std::invoke(hook, component);
        } catch (...) {
            Errors::ReportCurrent(component.ClassName() + "::" + hookName);
        }
    }

private:
    /// Hooks may rearrange the nodes, so components are gathered before any is called. All batches share
    /// one stack, which makes them free of allocation and lets a hook begin another.
    class Batch {
    public:
        explicit Batch(std::vector<Component*>& sharedStack) : stack(sharedStack), first(sharedStack.size()) {}
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch() { stack.resize(first); }

        template <class Visit>
        void ForEach(Visit visit) const {
            for (std::size_t i = first; i < stack.size(); ++i) visit(*stack[i]);
        }

    private:
        std::vector<Component*>& stack;
        std::size_t first;
    };

    static Node* MakeHolder(bool active);
    static bool IsListening(const Component& component);
    /// The members of the hook lists that a frame's walk visits.
    static HookList::Members MembersOf(EyeWork eyeWork);

    /// Puts a node's components on the shared stack of the batches, one at a time and in the walk's own code: a node
    /// has a few or none, where a range's insertion costs a call and several times as much to set out.
    [[gnu::always_inline]] void Gather(const std::vector<Component*>& components) {
        for (Component* component : components) gathered.push_back(component);
    }
    void RunPendingStarts();
    void GatherActive(const Node& top);
    void GatherActivityChanges(Node& node);
    void GatherDying(Node& node);
    static void CreateIfDue(Component& component);
    void Enable(Component& component);
    void RunOnDestroy(Component& component);
    void MarkDestroyed(Node& node);
    void MarkDestroyed(Component& component);
    void Free(Node* node);

    HookList starts{0, false};
    HookList fixedSteps{1};
    HookList frames{2};
    // Most late members wait for the eye: where no picture is made, the walk follows the chain of the others.
    HookList lateFrames{3, true, HookList::Chain::NotForTheEye};
    bool startsPending = false;

    std::vector<Component*> gathered;
    std::vector<Node*> destroyedTrees;
    std::vector<Component*> destroyedComponents;
};

}  // namespace vorlane
