#include "game/battle/actors/monsters/MonsterDissolveEffect.h"

#include <array>
#include <cstdint>
#include <typeinfo>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"

namespace vorlane {
namespace {

/// Whether a class of component is an outline, asked once a class and remembered: a dissolve's start reads every
/// component of the monster's tree, bones and effects alike, and most are of a few classes.
class OutlineClasses {
public:
    bool Holds(const Component& component) {
        const std::type_info* type = &typeid(component);
        Answer& answer = answers[PlaceOf(type)];
        if (answer.type != type) answer = {type, dynamic_cast<const Outline*>(&component) != nullptr};
        return answer.outline;
    }

private:
    struct Answer {
        const std::type_info* type = nullptr;
        bool outline = false;
    };
    static constexpr int kPlaceBits = 8;

    static std::size_t PlaceOf(const std::type_info* type) {
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * kSpread) >> (64 - kPlaceBits));
    }

    std::array<Answer, std::size_t{1} << kPlaceBits> answers{};
};

/// Main thread only, as the nodes are.
constinit OutlineClasses outlineClasses;

/// Every outline of the tree, inactive ones too, depth first: what `GetAllInChildren<Outline>` finds.
template <class Visit>
void ForEachOutline(const Node& top, const Visit& visit) {
    for (Component* component : top.ComponentsInPlace()) {
        if (outlineClasses.Holds(*component)) visit(static_cast<Outline*>(component));
    }
    for (const Node* child : top.ChildrenInPlace()) ForEachOutline(*child, visit);
}

}  // namespace

void MonsterDissolveEffect::StartDissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration) {
    if (!dissolveShader) return;
    StopAllRoutines();
    RestoreOriginalMaterials();
    Start(Dissolve(std::move(renderers), delay, duration));
}

Routine MonsterDissolveEffect::Dissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration) {
    if (delay > 0) co_await Seconds(delay);
    HideOutlines();
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) SwapMaterials(renderer);
    }

    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::Delta();
        for (const MaterialPtr& material : dissolveMaterials) material->values.dissolve = Clamp01(elapsed / duration);
        co_await NextFrame();
    }
    RestoreOriginalMaterials();
    RemoveFromNode();
}

void MonsterDissolveEffect::SwapMaterials(Ref<Renderer> renderer) {
    savedRenderers.push_back({renderer, renderer->materials});
    for (MaterialPtr& material : renderer->materials) {
        const auto burning = std::make_shared<Material>(*dissolveShader);
        if (material) {
            burning->baseMap = material->baseMap;
            burning->values.color = material->values.color;
            burning->values.rim = material->values.rim;
        }
        material = burning;
        dissolveMaterials.push_back(burning);
    }
}

/// An outline would go on tracing the whole body.
void MonsterDissolveEffect::HideOutlines() {
    // Gathered before any is disabled, whose hooks may change the tree.
    std::vector<Ref<Outline>> outlines;
    ForEachOutline(*node, [&](Outline* outline) { outlines.emplace_back(outline); });
    for (const Ref<Outline>& outline : outlines) {
        if (!outline->Enabled()) continue;
        outline->SetEnabled(false);
        hiddenOutlines.push_back(outline);
    }
}

void MonsterDissolveEffect::RestoreOriginalMaterials() {
    for (Swapped& swapped : std::exchange(savedRenderers, {})) {
        if (swapped.renderer) swapped.renderer->materials = std::move(swapped.originalMaterials);
    }
    for (const Ref<Outline>& outline : std::exchange(hiddenOutlines, {})) {
        if (outline) outline->SetEnabled(true);
    }
    dissolveMaterials.clear();
}

void MonsterDissolveEffect::OnDisable() {
    StopAllRoutines();
    RestoreOriginalMaterials();
}

}  // namespace vorlane
