/*
 * Switches off the renderers under the loading object late in each frame and restores their
 * recorded state on disable. Rescans every half second find new renderers; known ones are checked
 * each frame in case something turned them on again.
 */
#include "game/modes/arcade/MiniGameLoadingOcclusion.h"

#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

void MiniGameLoadingOcclusion::OnLateFrame() {
    Suppress();
}

void MiniGameLoadingOcclusion::Suppress() {
    const float now = static_cast<float>(Time::Unscaled());
    if (now >= nextScan) {
        nextScan = now + ScanSeconds;
        const Ref<UISystem> system = UISystem::Instance;
        renderers.clear();
        if (system && system->LoadingObj) renderers = system->LoadingObj->GetAllInChildren<Renderer>(Search::All);
        // Keeps the first recorded state: at the next scan the renderer is already off, and
        // storing that would leave it off afterwards.
        for (const Ref<Renderer>& renderer : renderers) previous.try_emplace(renderer, renderer->Enabled());
    }
    Apply();
}

void MiniGameLoadingOcclusion::Apply() {
    for (const auto& [renderer, enabled] : previous) {
        if (renderer && renderer->Enabled()) renderer->SetEnabled(false);
    }
}

void MiniGameLoadingOcclusion::OnDisable() {
    for (const auto& [renderer, enabled] : previous) {
        if (renderer) renderer->SetEnabled(enabled);
    }
    previous.clear();
    renderers.clear();
}

}  // namespace vorlane
