/*
 * Keeps the registered scene builders and swaps the active scene in two stages. Load and LoadAsync
 * only note a pending name; AdvanceLoad moves its progress on and, once activation is allowed, has
 * Activate destroy the old scene's roots, run the builder and tell the listeners. The swap leaves
 * persistent roots alone. Searches look through the scene first and the persistent roots second.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "engine/Errors.h"
#include "engine/internal/Clocks.h"
#include "engine/internal/Lasting.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

/// A scene is built in one go when it is activated; this only lets a progress bar be seen to move.
constexpr float kProgressPerFrame = 0.3F;

struct Scenes {
    std::map<std::string, std::function<void()>, std::less<>> builders;
    std::deque<std::function<void()>> bootRoutines;
    std::deque<std::function<void(const std::string&)>> listeners;
    std::string active;
    std::string pending;
    std::shared_ptr<SceneLoad> load;
};

void Activate(const std::string& name) {
    Scenes& scenes = Lasting<Scenes>();
    World& world = World::Get();
    world.DestroyRoots(*world.sceneRoots);
    // Whatever the dying scene made on its way out.
    world.DestroyRoots(*world.sceneRoots);
    world.FreeDestroyed();

    // Set before the builder runs, so ActiveName already gives the new scene inside it.
    scenes.active = name;
    Clocks::Get().sceneLoadedAt = Clocks::Get().now;
    Errors::Guard("Building the scene " + name, scenes.builders.at(name));
    // The size is read again each turn, so a listener added by another one is called for this
    // scene too.
    for (std::size_t i = 0; i < scenes.listeners.size(); ++i) {
        Errors::Guard("A scene listener", [&] { scenes.listeners[i](name); });
    }
}

}  // namespace

void Scene::Register(std::string name, std::function<void()> build) {
    Lasting<Scenes>().builders[std::move(name)] = std::move(build);
}

bool Scene::IsRegistered(std::string_view name) {
    return Lasting<Scenes>().builders.contains(name);
}

void Scene::AddBootRoutine(std::function<void()> boot) {
    Lasting<Scenes>().bootRoutines.push_back(std::move(boot));
}

void Scene::OnLoaded(std::function<void(const std::string&)> listener) {
    Lasting<Scenes>().listeners.push_back(std::move(listener));
}

void Scene::Load(std::string_view name) {
    // Skips the steps of progress, so the next AdvanceLoad can swap at once.
    LoadAsync(name)->progress = SceneLoad::kHeldProgress;
}

std::shared_ptr<SceneLoad> Scene::LoadAsync(std::string_view name) {
    // Checked before anything changes, so an unknown name leaves a pending load as it was. A valid
    // one replaces it, and the earlier SceneLoad never becomes done.
    if (!IsRegistered(name)) throw std::invalid_argument("There is no scene named " + std::string(name));
    Scenes& scenes = Lasting<Scenes>();
    scenes.pending = name;
    scenes.load = std::make_shared<SceneLoad>();
    return scenes.load;
}

const std::string& Scene::ActiveName() {
    return Lasting<Scenes>().active;
}

void Scene::RunBootRoutines() {
    auto& routines = Lasting<Scenes>().bootRoutines;
    // A boot routine that adds another gets it run in the same loop.
    while (!routines.empty()) {
        Errors::Guard("A boot routine", routines.front());
        routines.pop_front();
    }
}

bool Scene::AdvanceLoad() {
    Scenes& scenes = Lasting<Scenes>();
    if (!scenes.load) return false;
    if (scenes.load->progress < SceneLoad::kHeldProgress) {
        // From 0 this gives 0.3, 0.6 and 0.9 in three calls; the fourth can swap.
        scenes.load->progress = std::min(scenes.load->progress + kProgressPerFrame, SceneLoad::kHeldProgress);
        return false;
    }
    if (!scenes.load->allowActivation) return false;

    // Taken out first, so that a Load called by the builder or a listener stays pending for a
    // later call instead of being cleared.
    const std::shared_ptr<SceneLoad> load = std::exchange(scenes.load, nullptr);
    Activate(std::exchange(scenes.pending, {}));
    load->progress = 1;
    load->done = true;
    return true;
}

Ref<Node> Scene::FindNode(std::string_view name) {
    const Ref<Node> found = World::Get().sceneRoots->FindDeep(name);
    return found ? found : World::Get().persistentRoots->FindDeep(name);
}

Component* Scene::First(Node::Filter filter, Search search) {
    Component* found = World::Get().sceneRoots->FirstBelow(filter, search);
    return found != nullptr ? found : World::Get().persistentRoots->FirstBelow(filter, search);
}

std::span<Component* const> Scene::All(Node::Filter filter, Search search) {
    std::vector<Component*>& found = Node::Gathering();
    World::Get().sceneRoots->GatherBelow(filter, search, found);
    World::Get().persistentRoots->GatherBelow(filter, search, found);
    return found;
}

}  // namespace vorlane
