#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/ScopeGuard.h"
#include "engine/internal/ComponentChanges.h"
#include "engine/internal/Slots.h"
#include "engine/internal/World.h"

namespace vorlane {

/// Copies a subtree. Every copy's address and identity are settled before any component is constructed, so
/// that a Ref can be led to its target's copy at the moment it is itself copied, wherever it is kept.
class Cloner {
public:
    /// Returns the copy, which hangs from `parent` but is not yet active.
    static Node* Clone(const Node& source, Node* parent) {
        Cloner cloner;
        Node* copy = cloner.CopyNodes(source, nullptr);
        copy->name += "(Clone)";
        copy->LinkTo(parent);
        try {
            cloner.ConstructComponents();
        } catch (...) {
            copy->Destroy();
            throw;
        }
        for (const Planned& planned : cloner.plan) World::Call(*planned.copy, "OnCloned", &Component::OnCloned);
        return copy;
    }

    static void* Remap(const void* address, detail::Identity& identity) {
        auto* bytes = static_cast<std::byte*>(const_cast<void*>(address));
        const std::vector<Move>& known = current->moves;
        const auto move = std::ranges::lower_bound(known, identity.id, {}, &Move::sourceId);
        if (move == known.end() || move->sourceId != identity.id) return bytes;
        identity = move->identity;
        return static_cast<std::byte*>(move->copy) + (bytes - static_cast<const std::byte*>(move->source));
    }

private:
    /// Where one object's copy lies.
    struct Move {
        std::uint32_t sourceId;
        const void* source;
        void* copy;
        detail::Identity identity;
    };

    /// A component that has its memory and identity, and is still to be constructed.
    struct Planned {
        const Component* source;
        Node* carrier;
        void* memory;
        detail::Identity identity;
        Component* copy = nullptr;
    };

    Cloner() = default;

    ~Cloner() {
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].copy != nullptr) continue;
            // A constructor that threw has given its identity back already.
            if (i >= attempted) detail::ReleaseIdentity(plan[i].identity);
            Component::operator delete(plan[i].memory);
        }
    }

    Node* CopyNodes(const Node& source, Node* parent) {
        Node* copy = new Node(source.name);
        copy->SetLocalPose(source.localPosition, source.localRotation, source.localScale);
        copy->SetLayer(source.layer);
        copy->activeSelf = source.activeSelf;
        if (parent != nullptr) copy->LinkTo(parent);
        moves.push_back({source.identity.id, &source, copy, copy->identity});
        // The copy gets as many of each as the source has, in one allocation each, where growing by pushes takes
        // several.
        copy->components.reserve(source.components.size());
        copy->children.reserve(source.children.size());

        for (const Component* component : source.components) {
            const ComponentType& type = *component->life.type;
            if (type.clone == nullptr) continue;
            const Planned planned{component, copy, Component::operator new(type.size), detail::AcquireIdentity()};
            plan.push_back(planned);
            moves.push_back(
                {component->identity.id, dynamic_cast<const void*>(component), planned.memory, planned.identity});
        }
        for (const Node* child : source.children) CopyNodes(*child, copy);
        return copy;
    }

    void ConstructComponents() {
        std::ranges::sort(moves, {}, &Move::sourceId);
        const Cloner* outer = std::exchange(current, this);
        detail::remapping = true;
        const ScopeGuard restore([outer] {
            current = outer;
            detail::remapping = outer != nullptr;
        });
        for (Planned& planned : plan) Construct(planned);
    }

    void Construct(Planned& planned) {
        const Component::Life& original = planned.source->life;
        ++attempted;
        detail::ReserveForNextObject(planned.identity);
        Component* copy = original.type->clone(planned.memory, *planned.source);
        copy->node = planned.carrier;
        copy->life.type = original.type;
        copy->life.enabled = original.enabled;
        copy->life.liveCopy = original.type->copiesFields && (original.created || original.liveCopy);
        planned.carrier->components.push_back(copy);
        ++planned.carrier->componentChanges;
        planned.carrier->NoteDrawnChange();
        ++detail::anyComponentChanges;
        planned.copy = copy;
    }

    static inline const Cloner* current = nullptr;

    std::vector<Move> moves;
    std::vector<Planned> plan;
    std::size_t attempted = 0;
};

constinit thread_local bool detail::remapping = false;

void* detail::Remap(const void* address, Identity& identity) {
    return Cloner::Remap(address, identity);
}

Ref<Node> Node::Clone(Ref<Node> newParent) const {
    World& world = World::Get();
    const Ref<Node> copy = Cloner::Clone(*this, world.ParentOrScene(newParent));
    world.RefreshActivity(*copy);
    return copy;
}

Ref<Node> Node::CloneAt(Vec3 position, Quat rotation, Ref<Node> newParent) const {
    World& world = World::Get();
    const Ref<Node> copy = Cloner::Clone(*this, world.ParentOrScene(newParent));
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    world.RefreshActivity(*copy);
    return copy;
}

}  // namespace vorlane
