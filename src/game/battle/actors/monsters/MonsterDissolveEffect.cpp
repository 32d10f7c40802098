/*
 * Swaps a body's materials for burning copies, raises their dissolve value over time and then puts
 * the originals back. StartDissolve launches the Dissolve routine, which waits out the delay,
 * hides the outlines, swaps and animates. The saved renderers and hidden outlines are the record
 * of what must be undone, and RestoreOriginalMaterials works from them whether the routine
 * finishes, starts over or is cut short by a disable.
 */
#include "game/battle/actors/monsters/MonsterDissolveEffect.h"

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/monsters/ClassAnswers.h"

namespace vorlane {
namespace {

bool IsOutline(const Component& component) {
    return dynamic_cast<const Outline*>(&component) != nullptr;
}

/// Whether a class of component is an outline: a dissolve's start reads every component of the monster's tree.
constinit ClassAnswers<bool, IsOutline> outlineClasses;

/// Every outline of the tree, inactive ones too, depth first: what `GetAllInChildren<Outline>` finds.
template <class Visit>
void ForEachOutline(const Node& top, const Visit& visit) {
    for (Component* component : top.ComponentsInPlace()) {
        // The static cast is sound because the answer for the class comes from a dynamic cast in
        // IsOutline.
        if (outlineClasses.Of(*component)) visit(static_cast<Outline*>(component));
    }
    for (const Node* child : top.ChildrenInPlace()) ForEachOutline(*child, visit);
}

}  // namespace

void MonsterDissolveEffect::StartDissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration) {
    if (!dissolveShader) return;
    StopAllRoutines();
    // Must come before a new run, or that run would save the burning materials as the originals.
    RestoreOriginalMaterials();
    Start(Dissolve(std::move(renderers), delay, duration));
}

Routine MonsterDissolveEffect::Dissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration) {
    if (delay > 0) co_await Seconds(delay);
    HideOutlines();
    for (const Ref<Renderer>& renderer : renderers) {
        // A renderer may have gone during the delay.
        if (renderer) SwapMaterials(renderer);
    }

    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::Delta();
        // With a duration of 2, half a second in gives 0.25. A duration of zero skips the loop and
        // goes straight to the restore.
        for (const MaterialPtr& material : dissolveMaterials) material->values.dissolve = Clamp01(elapsed / duration);
        co_await NextFrame();
    }
    RestoreOriginalMaterials();
    RemoveFromNode();
}

void MonsterDissolveEffect::SwapMaterials(Ref<Renderer> renderer) {
    savedRenderers.push_back({renderer, renderer->materials});
    for (MaterialPtr& material : renderer->materials) {
        // Each slot gets its own copy. An empty slot gets one too, with the shader's defaults.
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
        // Outlines that were already off are not recorded, so the restore will not switch them on.
        if (!outline->Enabled()) continue;
        outline->SetEnabled(false);
        hiddenOutlines.push_back(outline);
    }
}

void MonsterDissolveEffect::RestoreOriginalMaterials() {
    // The lists are emptied as they are taken, which makes a repeated call harmless.
    for (Swapped& swapped : std::exchange(savedRenderers, {})) {
        if (swapped.renderer) swapped.renderer->materials = std::move(swapped.originalMaterials);
    }
    for (const Ref<Outline>& outline : std::exchange(hiddenOutlines, {})) {
        if (outline) outline->SetEnabled(true);
    }
    dissolveMaterials.clear();
}

void MonsterDissolveEffect::OnDisable() {
    // The routine is stopped first, so it cannot swap materials again after the restore.
    StopAllRoutines();
    RestoreOriginalMaterials();
}

}  // namespace vorlane
