#include "engine/internal/World.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/internal/ComponentChanges.h"
#include "engine/internal/Lasting.h"
#include "engine/internal/Scheduler.h"

namespace vorlane {
namespace {

/// One hook of a walk or of a component's life, called through the component's table and reported as `World::Call`
/// reports it: the walks make most of the calls of a frame, and a member pointer passed at run time costs a test and a
/// jump more for each, and a call of its own.
template <void (Component::*Hook)()>
[[gnu::always_inline]] inline void CallHook(Component& component, const char* hookName) {
    try {
        (component.*Hook)();
    } catch (...) {
        Errors::ReportCurrent(component.ClassName() + "::" + hookName);
    }
}

}  // namespace

World& World::Get() {
    return Lasting<World>();
}

World::World() : sceneRoots(MakeHolder(true)), persistentRoots(MakeHolder(true)), templates(MakeHolder(false)) {}

Node* World::MakeHolder(bool active) {
    Node* holder = new Node("");
    holder->isHolder = true;
    holder->activeSelf = active;
    holder->activeInHierarchy = active;
    return holder;
}

Ref<Node> World::CreateTemplate(std::string name) {
    return Node::Create(std::move(name), templates);
}

bool World::IsListening(const Component& component) {
    return component.life.created && !component.life.destroying && component.node->activeInHierarchy;
}

void World::GatherActive(const Node& top) {
    if (!top.activeInHierarchy) return;
    Gather(top.components);
    for (const Node* child : top.children) GatherActive(*child);
}

// ---- Activity ----

void World::RefreshActivity(Node& top) {
    const Batch batch(gathered);
    GatherActivityChanges(top);
    batch.ForEach(CreateIfDue);
    batch.ForEach([this](Component& component) { Settle(component); });
}

void World::GatherActivityChanges(Node& node) {
    const bool active = node.activeSelf && !node.destroying && node.parent != nullptr && node.parent->activeInHierarchy;
    if (active == node.activeInHierarchy) return;
    node.activeInHierarchy = active;
    Gather(node.components);
    for (Node* child : node.children) GatherActivityChanges(*child);
}

void World::CreateIfDue(Component& component) {
    Component::Life& life = component.life;
    if (life.created || life.destroying || !component.node->activeInHierarchy) return;
    life.created = true;
    Call(component, "OnCreate", &Component::OnCreate);
}

void World::Settle(Component& component) {
    CreateIfDue(component);
    // A component with no job has no routine to stop, which most that settle are.
    if (!component.node->activeInHierarchy && component.life.firstJob >= 0) Scheduler::Get().StopRoutines(component);

    Component::Life& life = component.life;
    const bool shouldRun = life.enabled && !life.destroying && component.node->activeInHierarchy;
    if (shouldRun == life.running) return;
    life.running = shouldRun;
    for (HookList* list : {&starts, &fixedSteps, &frames, &lateFrames}) list->SetRunning(component, shouldRun);
    if (shouldRun) {
        Enable(component);
    } else {
        CallHook<&Component::OnDisable>(component, "OnDisable");
    }
}

void World::Enable(Component& component) {
    const ComponentType& type = *component.life.type;
    if (!type.hasStart) component.life.started = true;
    if (!component.life.started) {
        starts.Add(component);
        startsPending = true;
    }
    if (type.hasFixedStep) fixedSteps.Add(component);
    if (type.hasFrame) frames.Add(component);
    if (type.hasLateFrame) lateFrames.Add(component, component.LatePriority());
    CallHook<&Component::OnEnable>(component, "OnEnable");
}

// ---- The loop's hooks ----

void World::RunPendingStarts() {
    while (std::exchange(startsPending, false)) {
        starts.ForEach([this](Component& component) {
            starts.Remove(component);
            component.life.started = true;
            for (HookList* list : {&fixedSteps, &frames, &lateFrames}) list->SetStarted(component);
            CallHook<&Component::OnStart>(component, "OnStart");
        });
    }
}

void World::RunFixedSteps() {
    RunStarts();
    fixedSteps.ForEach([](Component& component) { CallHook<&Component::OnFixedStep>(component, "OnFixedStep"); });
}

HookList::Members World::MembersOf(EyeWork eyeWork) {
    return eyeWork == EyeWork::With ? HookList::Members::All : HookList::Members::NotForTheEye;
}

void World::RunFrames(EyeWork eyeWork) {
    RunStarts();
    frames.WakeDue(Time::Unscaled());
    frames.ForEach([](Component& component) { CallHook<&Component::OnFrame>(component, "OnFrame"); },
                   MembersOf(eyeWork));
}

void World::RunLateFrames(EyeWork eyeWork) {
    RunStarts();
    constexpr auto visit = [](Component& component) __attribute__((always_inline)) {
        CallHook<&Component::OnLateFrame>(component, "OnLateFrame");
    };
    if (eyeWork == EyeWork::With) {
        lateFrames.ForEach(visit);
    } else {
        lateFrames.ForEachNotForTheEye(visit);
    }
}

namespace {

/// Whether the component lies on the tree or on a node that the tree hangs from.
bool Places(const Component& component, const Node* tree) {
    if (tree == nullptr) return true;
    const Node* const at = component.node.Get();
    for (const Node* up = at; up != nullptr; up = up->Parent().Get()) {
        if (up == tree) return true;
    }
    for (const Node* up = tree->Parent().Get(); up != nullptr; up = up->Parent().Get()) {
        if (up == at) return true;
    }
    return false;
}

}  // namespace

void World::RunEyeWork(const Node* tree) {
    // Starts wait for the frame: this may run within any walk, that of the starts included, and only walks that
    // keep every entry in its place are safe there.
    frames.WakeDue(Time::Unscaled());
    frames.ForEachInPlace(
        [tree](Component& component) {
            if (Places(component, tree)) CallHook<&Component::OnFrame>(component, "OnFrame");
        },
        HookList::Members::ForTheEye);
    lateFrames.ForEachInPlace(
        [tree](Component& component) {
            if (Places(component, tree)) CallHook<&Component::OnLateFrame>(component, "OnLateFrame");
        },
        HookList::Members::ForTheEye);
}

// ---- Destruction ----

void World::Destroy(Node& top) {
    if (top.destroying) return;
    top.destroying = true;
    // OnDisable may still move children out, as a pool does; what is left afterwards dies.
    RefreshActivity(top);
    {
        const Batch batch(gathered);
        GatherDying(top);
        batch.ForEach([this](Component& component) { RunOnDestroy(component); });
    }
    // A hook has destroyed an ancestor, which took this subtree with it.
    if (top.IsDestroyed()) return;

    const Vec3 position = top.Position();
    const Quat rotation = top.Rotation();
    const Vec3 scale = top.WorldScale();
    top.Unlink();
    top.SetLocalPose(position, rotation, scale);
    MarkDestroyed(top);
    destroyedTrees.push_back(&top);
}

void World::GatherDying(Node& node) {
    node.destroying = true;
    Gather(node.components);
    for (Node* child : node.children) GatherDying(*child);
}

void World::RunOnDestroy(Component& component) {
    if (std::exchange(component.life.destroying, true)) return;
    Settle(component);
    Scheduler::Get().StopEverything(component);
    if (component.life.created) CallHook<&Component::OnDestroy>(component, "OnDestroy");
}

void World::Destroy(Component& component) {
    if (component.life.destroying) return;
    RunOnDestroy(component);
    if (component.IsDestroyed()) return;

    std::erase(component.node->components, &component);
    ++component.node->componentChanges;
    component.node->NoteDrawnChange();
    ++detail::anyComponentChanges;
    MarkDestroyed(component);
    destroyedComponents.push_back(&component);
}

void World::DestroyRoots(Node& holder) {
    for (const Ref<Node>& root : holder.Children()) {
        if (root && root->parent == &holder) Destroy(*root);
    }
}

void World::MarkDestroyed(Node& node) {
    node.destroying = true;
    node.MarkDestroyed();
    for (Component* component : node.components) MarkDestroyed(*component);
    for (Node* child : node.children) MarkDestroyed(*child);
}

void World::MarkDestroyed(Component& component) {
    component.life.destroying = true;
    component.MarkDestroyed();
    for (HookList* list : {&starts, &fixedSteps, &frames, &lateFrames}) list->Remove(component);
}

void World::FreeDestroyed() {
    // Destructors may destroy more, so the lists are read afresh each time round.
    while (!destroyedComponents.empty() || !destroyedTrees.empty()) {
        if (!destroyedComponents.empty()) {
            const Component* component = destroyedComponents.back();
            destroyedComponents.pop_back();
            delete component;
        } else {
            Node* tree = destroyedTrees.back();
            destroyedTrees.pop_back();
            // Catches whatever was put into the tree after its destruction.
            MarkDestroyed(*tree);
            Free(tree);
        }
    }
}

void World::Free(Node* node) {
    for (Node* child : std::exchange(node->children, {})) Free(child);
    for (Component* component : std::exchange(node->components, {})) {
        Scheduler::Get().StopEverything(*component);
        delete component;
    }
    delete node;
}

}  // namespace vorlane
