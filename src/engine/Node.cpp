#include "engine/Node.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "engine/ActivityChanges.h"
#include "engine/Component.h"
#include "engine/internal/ComponentChanges.h"
#include "engine/internal/PlacementMoves.h"
#include "engine/internal/Scheduler.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

/// The last element of the last column of a local matrix, as `Mat4::TRS` makes it.
constexpr float kLocalW = 1;

/// Visits a subtree depth first until `visit` returns true, and returns the node at which it did.
template <class Visit>
Node* Walk(const Node& top, Search search, const Visit& visit) {
    if (visit(top)) return const_cast<Node*>(&top);
    for (const Node* child : top.ChildrenInPlace()) {
        if (search == Search::ActiveOnly && !child->ActiveSelf()) continue;
        if (Node* found = Walk(*child, search, visit)) return found;
    }
    return nullptr;
}

float DivideOrZero(float value, float divisor) {
    return divisor != 0 ? value / divisor : 0;
}

Vec3 DivideOrZero(Vec3 value, Vec3 divisor) {
    return {DivideOrZero(value.x, divisor.x), DivideOrZero(value.y, divisor.y), DivideOrZero(value.z, divisor.z)};
}

/// The local scale that gives `wanted` under `parentScale`. Under a flattened parent none does, and the old one stays.
Vec3 ScaleUnder(Vec3 parentScale, Vec3 wanted, Vec3 old) {
    for (int axis = 0; axis < 3; ++axis) {
        if (parentScale[axis] != 0) old[axis] = wanted[axis] / parentScale[axis];
    }
    return old;
}

/// Whether a class of component passes a search's filter. Every filter is a `Node::Is<T>`, a dynamic_cast, whose
/// answer depends on the component's class alone; one that fails walks every base of the class and compares their
/// names, and the searches pass thousands of components a frame. So each pair is asked once and remembered, in a table
/// where a pair that lands on another's place is asked again. A class's answers are the same in every run.
class FilterAnswers {
public:
    using Filter = bool (*)(const Component*);

    bool Passes(Filter filter, const Component* component) {
        const std::type_info* type = &typeid(*component);
        Answer& answer = answers[PlaceOf(type, filter)];
        if (answer.type != type || answer.filter != filter) answer = {type, filter, filter(component)};
        return answer.passes;
    }

private:
    struct Answer {
        const std::type_info* type = nullptr;
        Filter filter = nullptr;
        bool passes = false;
    };
    static constexpr int kPlaceBits = 11;

    static std::size_t PlaceOf(const std::type_info* type, Filter filter) {
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;
        const std::uint64_t key =
            reinterpret_cast<std::uintptr_t>(type) ^ (reinterpret_cast<std::uintptr_t>(filter) * kSpread);
        return static_cast<std::size_t>((key * kSpread) >> (64 - kPlaceBits));
    }

    std::array<Answer, std::size_t{1} << kPlaceBits> answers{};
};

/// Main thread only, as the nodes are.
constinit FilterAnswers filterAnswers;

/// The filter as the searches apply it.
auto Passing(FilterAnswers::Filter filter) {
    return [filter](const Component* component) { return filterAnswers.Passes(filter, component); };
}

}  // namespace

// ---- Life ----

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
    // A watch outliving its node would keep the slot from being given again.
    if (watchers != 0) detail::placementMoves.GiveBack(watchSlot);
}

Ref<Node> Node::Create(std::string name, Ref<Node> parent) {
    Node* owner = World::Get().ParentOrScene(parent);
    Node* node = new Node(std::move(name));
    node->SetLayer(owner->layer);
    node->activeInHierarchy = owner->activeInHierarchy;
    node->LinkTo(owner);
    return node;
}

void Node::Destroy() {
    World::Get().Destroy(*this);
}

void Node::DestroyAfter(float seconds) {
    Scheduler::Get().CallAfter(nullptr, seconds, BindTo(Ref<Node>(this), &Node::Destroy));
}

void Node::DestroyChildren(int first) {
    const std::vector<Ref<Node>> doomed = Children();
    for (auto i = static_cast<std::size_t>(std::max(first, 0)); i < doomed.size(); ++i) doomed[i]->Destroy();
}

void Node::KeepAcrossScenes() {
    const World& world = World::Get();
    const Ref<Node> root = Root();
    if (root->parent != world.sceneRoots) return;
    root->Unlink();
    root->LinkTo(world.persistentRoots);
}

// ---- Name, layer and activity ----

std::string Node::Path() const {
    const Ref<Node> above = Parent();
    return above ? above->Path() + '/' + name : name;
}

void Node::SetLayerOfTree(int value, Search search) {
    SetLayer(value);
    for (Node* child : children) {
        if (search == Search::All || child->activeSelf) child->SetLayerOfTree(value, search);
    }
}

void Node::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    ++ActivityChanges::count;
    NoteDrawnChange();
    World::Get().RefreshActivity(*this);
}

// ---- Hierarchy ----

Ref<Node> Node::Parent() const {
    return parent != nullptr && !parent->isHolder ? parent : nullptr;
}

Ref<Node> Node::Root() const {
    const Node* root = this;
    while (root->parent != nullptr && !root->parent->isHolder) root = root->parent;
    return const_cast<Node*>(root);
}

void Node::SetParent(Ref<Node> newParent, Keep keep) {
    if (destroying) return;
    World& world = World::Get();
    // A node that outlives scenes goes on doing so as a root.
    const bool staysPersistent = newParent.Id() == 0 && Root()->parent == world.persistentRoots;
    Node* target = staysPersistent ? world.persistentRoots : world.ParentOrScene(newParent);
    if (target == parent) return;
    if (target->IsWithin(this)) throw std::invalid_argument("Cannot put " + Path() + " inside itself");

    if (keep == Keep::World) {
        SetLocalPose(target->PointToLocal(Position()), target->Rotation().Inverse() * Rotation(),
                     ScaleUnder(target->WorldScale(), WorldScale(), localScale));
    }
    Unlink();
    LinkTo(target);
    if (target->IsDestroyed()) {
        Destroy();
        return;
    }
    world.RefreshActivity(*this);
    world.Broadcast(*this, "OnParentChanged", &Component::OnParentChanged);
}

bool Node::IsWithin(Ref<Node> ancestor) const {
    for (const Node* node = this; node != nullptr; node = node->parent) {
        if (node->InstanceId() == ancestor.Id()) return true;
    }
    return false;
}

void Node::LinkTo(Node* newParent) {
    parent = newParent;
    parent->children.push_back(this);
    parent->NoteDrawnChange();
    MarkWorldStale();
}

void Node::Unlink() {
    parent->children.erase(parent->children.begin() + SiblingIndex());
    parent->NoteDrawnChange();
    parent = nullptr;
    MarkWorldStale();
}

int Node::SiblingIndex() const {
    if (parent == nullptr) return 0;
    return static_cast<int>(std::ranges::find(parent->children, this) - parent->children.begin());
}

void Node::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    std::vector<Node*>& siblings = parent->children;
    siblings.erase(siblings.begin() + SiblingIndex());
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
    parent->NoteDrawnChange();
}

Ref<Node> Node::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    for (Node* child : children) {
        if (child->name != step) continue;
        if (slash == std::string_view::npos) return child;
        if (Ref<Node> found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Ref<Node> Node::FindDeep(std::string_view wanted) const {
    return Walk(*this, Search::All, [&](const Node& node) { return !node.isHolder && node.name == wanted; });
}

std::vector<Ref<Node>> Node::Tree() const {
    std::vector<Ref<Node>> nodes;
    Walk(*this, Search::All, [&](const Node& node) {
        nodes.emplace_back(const_cast<Node*>(&node));
        return false;
    });
    return nodes;
}

// ---- Components ----

void Node::Attach(Component* component, const ComponentType& type) {
    component->node = this;
    component->life.type = &type;
    components.push_back(component);
    ++componentChanges;
    NoteDrawnChange();
    ++detail::anyComponentChanges;
    World::Get().Settle(*component);
}

Component* Node::FirstHere(Filter filter) const {
    const auto found = std::ranges::find_if(components, Passing(filter));
    return found != components.end() ? *found : nullptr;
}

Component* Node::FirstBelow(Filter filter, Search search) const {
    const Node* carrier = Walk(*this, search, [&](const Node& node) { return node.FirstHere(filter) != nullptr; });
    return carrier != nullptr ? carrier->FirstHere(filter) : nullptr;
}

Component* Node::FirstAbove(Filter filter) const {
    for (const Node* node = this; node != nullptr; node = node->parent) {
        if (Component* found = node->FirstHere(filter)) return found;
    }
    return nullptr;
}

std::vector<Component*> Node::AllHere(Filter filter) const {
    std::vector<Component*>& found = Gathering();
    GatherHere(filter, found);
    return found;
}

std::vector<Component*> Node::AllBelow(Filter filter, Search search) const {
    std::vector<Component*>& found = Gathering();
    GatherBelow(filter, search, found);
    return found;
}

std::vector<Component*>& Node::Gathering() {
    static std::vector<Component*> buffer;
    buffer.clear();
    return buffer;
}

void Node::GatherHere(Filter filter, std::vector<Component*>& into) const {
    std::ranges::copy_if(components, std::back_inserter(into), Passing(filter));
}

void Node::GatherBelow(Filter filter, Search search, std::vector<Component*>& into) const {
    Walk(*this, search, [&](const Node& node) {
        node.GatherHere(filter, into);
        return false;
    });
}

void Node::Signal(std::string_view signal, int argument) {
    World::Get().Send(*this, "OnSignal", [&](Component& component) { component.OnSignal(signal, argument); });
}

// ---- Placement ----

void Node::SetLocalPosition(Vec3 position) {
    if (position == localPosition) return;
    localPosition = position;
    MarkMoved();
}

void Node::SetLocalRotation(Quat rotation) {
    if (rotation == localRotation) return;
    localRotation = rotation;
    MarkWorldStale();
}

void Node::SetLocalScale(Vec3 scale) {
    if (scale == localScale) return;
    localScale = scale;
    MarkWorldStale();
}

void Node::SetLocalPose(Vec3 position, Quat rotation, Vec3 scale) {
    SetLocalPosition(position);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
}

Quat Node::Rotation() const {
    if (worldStale) RefreshWorld();
    return worldRotation;
}

Vec3 Node::WorldScale() const {
    const Mat4& matrix = WorldMatrix();
    const Mat4 axes = Mat4::Rotate(worldRotation);
    return {Vec3::Dot(matrix.Column(0), axes.Column(0)), Vec3::Dot(matrix.Column(1), axes.Column(1)),
            Vec3::Dot(matrix.Column(2), axes.Column(2))};
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(parent != nullptr ? parent->PointToLocal(position) : position);
}

void Node::SetRotation(Quat rotation) {
    SetLocalRotation((parent != nullptr ? parent->Rotation().Inverse() * rotation : rotation).Normalized());
}

void Node::LookAt(Vec3 target, Vec3 up) {
    const Vec3 direction = (target - Position()).Normalized();
    if (direction != Vec3::Zero) SetRotation(Quat::Look(direction, up));
}

Vec3 Node::PointToLocal(Vec3 point) const {
    // A holder is never placed: at the origin, unturned and unscaled, it would give the point back to the bit, and its
    // world placement leaves it out likewise.
    if (parent != nullptr && !parent->isHolder) point = parent->PointToLocal(point);
    // A node at the origin, unturned and unscaled, gives the point back to the bit: less a zero of the positive sign,
    // and over one, each number stays as it is. A zero of the other sign would turn a negative zero over.
    if (std::bit_cast<std::array<std::uint32_t, 3>>(localPosition) == std::array<std::uint32_t, 3>{} &&
        localRotation == Quat::Identity && localScale == Vec3::One) {
        return point;
    }
    point = point - localPosition;
    // Most nodes, all of the HUD's among them, are unturned, and turning by nothing gives the same point.
    if (localRotation != Quat::Identity) point = localRotation.Inverse() * point;
    return DivideOrZero(point, localScale);
}

void Node::MarkWorldStale() {
    NoteDrawnChange();
    // A stale node's descendants are stale, and those of one whose axes are stale have stale axes.
    axesStale = true;
    if (std::exchange(worldStale, true)) return;
    if (watchers != 0) detail::placementMoves.Note(watchSlot);
    for (Node* child : children) child->MarkWorldStale();
}

void Node::MarkMoved() {
    NoteDrawnChange();
    // A node that is fresh has fresh axes, and one that is stale already keeps what it had.
    if (std::exchange(worldStale, true)) return;
    if (watchers != 0) detail::placementMoves.Note(watchSlot);
    // The place reaches the descendants' axes too, by the signs of the zeros it adds to them.
    for (Node* child : children) child->MarkWorldStale();
}

void Node::SetLayer(int value) {
    if (value == layer) return;
    layer = value;
    NoteDrawnChange();
    if (watchers != 0) detail::placementMoves.Note(watchSlot);
}

void Node::Watch() {
    if (watchers++ == 0) watchSlot = detail::placementMoves.TakeSlot();
}

void Node::Unwatch() {
    if (watchers == 0) return;
    if (--watchers == 0) detail::placementMoves.GiveBack(watchSlot);
}

void Node::RefreshWorld() const {
    if (!axesStale) {
        // Only the node's own place has moved since the last time: the world's first three columns, which only the
        // local rotation and scale and the parent's whole matrix make, and the world rotation stand. The last is
        // worked out as the whole product works it out, from the local matrix's last column.
        const Vec3 t = localPosition;
        if (parent != nullptr && !parent->isHolder) {
            const Mat4& above = parent->WorldMatrix();
            for (int row = 0; row < 4; ++row) {
                worldMatrix.At(row, 3) = above.At(row, 0) * t.x + above.At(row, 1) * t.y + above.At(row, 2) * t.z +
                                         above.At(row, 3) * kLocalW;
            }
        } else {
            worldMatrix.At(0, 3) = t.x;
            worldMatrix.At(1, 3) = t.y;
            worldMatrix.At(2, 3) = t.z;
        }
        if (++placementVersion == 0) placementVersion = 1;
        worldStale = false;
        return;
    }
    worldMatrix = Mat4::TRS(localPosition, localRotation, localScale);
    worldRotation = localRotation;
    if (parent != nullptr && !parent->isHolder) {
        worldMatrix = parent->WorldMatrix() * worldMatrix;
        worldRotation = localRotation == Quat::Identity ? parent->worldRotation : parent->worldRotation * localRotation;
    }
    if (++placementVersion == 0) placementVersion = 1;
    worldStale = false;
    axesStale = false;
}

}  // namespace vorlane
