#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"

namespace vorlane {

/// A scene that is being loaded in the background.
struct SceneLoad {
    /// Where the progress waits until activation is allowed.
    static constexpr float kHeldProgress = 0.9F;

    bool allowActivation = true;
    float progress = 0;
    bool done = false;
};

/// The one active scene, the scenes that can replace it, and searches over every live node.
class Scene {
public:
    /// `build` makes the scene's nodes. Components are created in the order it adds them, and none starts
    /// before it returns.
    static void Register(std::string name, std::function<void()> build);
    static bool IsRegistered(std::string_view name);
    /// Adds a routine that runs once, before the first scene is built.
    static void AddBootRoutine(std::function<void()> boot);
    /// Adds a listener that gets the name of each scene once it is built.
    static void OnLoaded(std::function<void(const std::string&)> listener);

    /// Replaces the active scene at the frame's end, even by itself. Throws for an unknown name.
    static void Load(std::string_view name);
    /// The same over a few frames, held back for as long as the caller clears `allowActivation`.
    static std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
    /// Empty before the first scene.
    static const std::string& ActiveName();

    /// The first node of that name anywhere, inactive ones included.
    static Ref<Node> FindNode(std::string_view name);

    /// The first T anywhere. It walks every node: keep the result.
    template <class T>
    static Ref<T> Find(Search search = Search::ActiveOnly) {
        return Node::Cast<T>(First(Node::Is<T>, search));
    }
    template <class T>
    static std::vector<Ref<T>> FindAll(Search search = Search::ActiveOnly) {
        return Node::CastAll<T>(All(Node::Is<T>, search));
    }

    /// Makes a root that outlives scene changes and carries a new T.
    template <class T>
    static Ref<T> AddPersistent(std::string name) {
        const Ref<Node> root = Node::Create(std::move(name));
        root->KeepAcrossScenes();
        return root->Add<T>();
    }

private:
    friend class App;
    friend class FrameLoop;

    static Component* First(Node::Filter filter, Search search);
    /// In the nodes' shared gathering buffer: read it before another search.
    static std::span<Component* const> All(Node::Filter filter, Search search);

    static void RunBootRoutines();
    /// Moves the pending load on, and swaps the scenes when it is ready. True when it swapped them.
    static bool AdvanceLoad();
};

}  // namespace vorlane
