#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentType.h"
#include "engine/DrawnChanges.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class Component;

/// Which nodes a search for components visits.
enum class Search { All, ActiveOnly };

/// Which placement a node keeps when it changes parent.
enum class Keep { World, Local };

/// An object of the scene: a name, a placement, ordered children and the components that give it behaviour.
/// The scene owns every node; hold one by Ref.
class Node final : public Tracked {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- Life ----

    /// Makes an active node: the last child of `parent`, at its origin and on its layer, or else a root of the scene.
    static Ref<Node> Create(std::string name, Ref<Node> parent = nullptr);
    Ref<Node> AddChild(std::string childName) { return Create(std::move(childName), this); }
    /// Makes a child that carries a new T, and returns the component.
    template <class T, class... Args>
    Ref<T> AddChild(std::string childName, Args&&... args) {
        return AddChild(std::move(childName))->template Add<T>(std::forward<Args>(args)...);
    }

    /// Copies this subtree, with the same local placement, as the last child of `newParent` or as a root.
    /// The copy's name gains "(Clone)". Refs into the subtree, wherever its components keep them, lead
    /// into the copy. The hooks run once the copy is whole and in place.
    Ref<Node> Clone(Ref<Node> newParent = nullptr) const;
    /// As Clone, with the copy placed in the world before any hook runs.
    Ref<Node> CloneAt(Vec3 position, Quat rotation, Ref<Node> newParent = nullptr) const;

    /// Disables and destroys the subtree. It leaves its parent and its Refs test false at once, so do not
    /// call this while counting upwards through the siblings. The memory is freed at the frame's end.
    void Destroy();
    /// Destroys the subtree after that much game time.
    void DestroyAfter(float seconds);
    /// Destroys the children from index `first` on.
    void DestroyChildren(int first = 0);
    /// Lets this node's whole tree outlive scene changes.
    void KeepAcrossScenes();

    // ---- Name, layer and activity ----

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// The names from the root down to this node, joined by slashes.
    std::string Path() const;

    int Layer() const { return layer; }
    void SetLayer(int value);
    void SetLayerOfTree(int value, Search search = Search::All);

    /// This node's own flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Whether this node and all its ancestors are active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Runs the subtree's hooks before it returns. Deactivating ends the subtree's routines.
    void SetActive(bool active);

    // ---- Hierarchy ----

    /// Empty for a root.
    Ref<Node> Parent() const;
    Ref<Node> Root() const;
    /// Makes this the last child of `newParent`, or a root of the scene.
    void SetParent(Ref<Node> newParent, Keep keep = Keep::World);
    /// Whether this is `ancestor` or lies below it.
    bool IsWithin(Ref<Node> ancestor) const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    /// Throws std::out_of_range.
    Ref<Node> Child(int index) const { return children.at(static_cast<std::size_t>(index)); }
    /// A copy of the list, safe to walk while the children change.
    std::vector<Ref<Node>> Children() const { return {children.begin(), children.end()}; }
    /// The list itself, for loops that run no game code.
    std::span<Node* const> ChildrenInPlace() const { return children; }

    int SiblingIndex() const;
    /// The index is clamped.
    void SetSiblingIndex(int index);
    void MoveToFirst() { SetSiblingIndex(0); }
    void MoveToLast() { SetSiblingIndex(INT32_MAX); }

    /// A direct child by name, or a descendant by "a/b/c". Like all searches by name it sees inactive nodes.
    Ref<Node> Find(std::string_view path) const;
    /// The first node of that name, depth first, starting with this one.
    Ref<Node> FindDeep(std::string_view wanted) const;
    /// This node and everything below it, depth first.
    std::vector<Ref<Node>> Tree() const;

    // ---- Components. T may be a base class or an interface. ----

    /// Adds a component. If this node is active, its OnCreate and OnEnable have run when this returns.
    template <class T, class... Args>
    Ref<T> Add(Args&&... args) {
        T* component = new T(std::forward<Args>(args)...);
        const Ref<T> added = component;
        Attach(component, detail::kComponentType<T>);
        return added;
    }
    template <class T>
    Ref<T> Get() const {
        return Cast<T>(FirstHere(Is<T>));
    }
    template <class T>
    Ref<T> GetOrAdd() {
        const Ref<T> found = Get<T>();
        return found ? found : Add<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Component*>& found = Gathering();
        GatherHere(Is<T>, found);
        return CastAll<T>(found);
    }
    /// The first T on this node or below it, depth first.
    template <class T>
    Ref<T> GetInChildren(Search search = Search::All) const {
        return Cast<T>(FirstBelow(Is<T>, search));
    }
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Search search = Search::All) const {
        std::vector<Component*>& found = Gathering();
        GatherBelow(Is<T>, search, found);
        return CastAll<T>(found);
    }
    /// The nearest T on this node or above it.
    template <class T>
    Ref<T> GetInParents() const {
        return Cast<T>(FirstAbove(Is<T>));
    }
    /// The T of the node at `path`; empty if either is missing.
    template <class T>
    Ref<T> Find(std::string_view path) const {
        const Ref<Node> found = Find(path);
        return found ? found->Get<T>() : nullptr;
    }
    /// The list itself, for loops that run no game code.
    std::span<Component* const> ComponentsInPlace() const { return components; }
    /// Differs from its last value once a component has joined or left the node: for caches.
    std::uint32_t ComponentChanges() const { return componentChanges; }

    /// Calls OnSignal on this node's components, if it is active.
    void Signal(std::string_view signal, int argument = 0);

    // ---- Placement relative to the parent ----

    Vec3 LocalPosition() const { return localPosition; }
    Quat LocalRotation() const { return localRotation; }
    Vec3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3::One * scale); }
    void SetLocalPose(Vec3 position, Quat rotation, Vec3 scale);
    /// Back to the parent's origin, unturned and at scale 1.
    void ResetLocalPose() { SetLocalPose(Vec3::Zero, Quat::Identity, Vec3::One); }

    // ---- Placement in the world ----

    Vec3 Position() const { return WorldMatrix().Translation(); }
    Quat Rotation() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    /// Approximate when a turned node lies under an unevenly scaled one.
    Vec3 WorldScale() const;
    Vec3 Forward() const { return Rotation() * Vec3::Forward; }
    Vec3 Right() const { return Rotation() * Vec3::Right; }
    Vec3 Up() const { return Rotation() * Vec3::Up; }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// Moves by an offset in world space.
    void Move(Vec3 offset) { SetPosition(Position() + offset); }
    /// Turns about the node's own axes.
    void Rotate(Vec3 degrees) { SetLocalRotation((localRotation * Quat::Euler(degrees)).Normalized()); }
    /// Points Forward at a world position; does nothing when the node stands on it.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up);

    /// Takes local points to world space.
    const Mat4& WorldMatrix() const {
        if (worldStale) RefreshWorld();
        return worldMatrix;
    }
    Vec3 PointToWorld(Vec3 point) const { return WorldMatrix().Point(point); }
    /// An axis whose scale is 0 gives 0.
    Vec3 PointToLocal(Vec3 point) const;
    Vec3 DirectionToWorld(Vec3 direction) const { return Rotation() * direction; }
    Vec3 DirectionToLocal(Vec3 direction) const { return Rotation().Inverse() * direction; }
    /// Differs from its last value if the world placement may have changed: for caches. Never 0.
    std::uint32_t PlacementVersion() const {
        if (worldStale) RefreshWorld();
        return placementVersion;
    }

    /// While watched, the node notes in the moves' log each change of its world placement, or its layer, since its
    /// placement was last read: for caches of many nodes, which then need not ask each. Watches are counted, and each
    /// ends with its own `Unwatch`. The slot names the node in the log while it is watched.
    void Watch();
    void Unwatch();
    std::uint32_t WatchSlot() const { return watchSlot; }

    /// Marks the node as read by the widgets' walk under way (`DrawnChanges`).
    void MarkDrawn() { drawnMark = DrawnChanges::walk; }
    /// Counts a change of what the node or a component on it shows, where the walk under way read the node.
    void NoteDrawnChange() {
        if (drawnMark == DrawnChanges::walk) ++DrawnChanges::count;
    }

private:
    friend class Cloner;
    friend class Component;
    friend class Scene;
    friend class World;

    using Filter = bool (*)(const Component*);

    explicit Node(std::string nodeName);
    ~Node();

    template <class T>
    static bool Is(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
    // C only delays the need for Component's definition until the call. The filter has checked the class already,
    // so a class that derives from Component once and plainly needs no second check; an interface beside it does.
    template <class T, class C>
    static Ref<T> Cast(C* component) {
        if (component == nullptr) return nullptr;
        if constexpr (requires { static_cast<T*>(component); }) {
            return {static_cast<T*>(component), *component};
        } else {
            return {dynamic_cast<T*>(component), *component};
        }
    }
    template <class T>
    static std::vector<Ref<T>> CastAll(std::span<Component* const> found) {
        std::vector<Ref<T>> result;
        result.reserve(found.size());
        for (Component* component : found) result.push_back(Cast<T>(component));
        return result;
    }

    Component* FirstHere(Filter filter) const;
    Component* FirstBelow(Filter filter, Search search) const;
    Component* FirstAbove(Filter filter) const;
    std::vector<Component*> AllHere(Filter filter) const;
    std::vector<Component*> AllBelow(Filter filter, Search search) const;
    /// One buffer, emptied, for a search to gather into before it copies out what it found at its size, where each
    /// search's own list grew a step at a time: main thread only, as the nodes are, and read before another search.
    static std::vector<Component*>& Gathering();
    void GatherHere(Filter filter, std::vector<Component*>& into) const;
    void GatherBelow(Filter filter, Search search, std::vector<Component*>& into) const;

    void Attach(Component* component, const ComponentType& type);
    void LinkTo(Node* newParent);
    void Unlink();
    void MarkWorldStale();
    /// As `MarkWorldStale`, where only the node's own place has changed: its world axes stand.
    void MarkMoved();
    void RefreshWorld() const;

    std::string name;
    /// The roots hang from holders, which Parent never shows. Null for a holder or a destroyed subtree's top.
    Node* parent = nullptr;
    std::vector<Node*> children;
    std::vector<Component*> components;
    std::uint32_t componentChanges = 0;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale = Vec3::One;
    mutable Mat4 worldMatrix;
    mutable Quat worldRotation;
    mutable std::uint32_t placementVersion = 0;
    /// When set, it is set on every descendant too.
    mutable bool worldStale = true;
    /// Whether more than the node's own place may have changed since its world placement was worked out: its
    /// rotation or scale, or anything above it. Set with `worldStale`, and where set, set on every descendant too.
    mutable bool axesStale = true;
    std::uint32_t watchers = 0;
    std::uint32_t watchSlot = 0;
    std::uint32_t drawnMark = 0;

    int layer = Layer::Default;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isHolder = false;
    bool destroying = false;
};

}  // namespace vorlane
