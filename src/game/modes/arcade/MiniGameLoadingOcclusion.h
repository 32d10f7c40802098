#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Renderer;

/// Keeps the loading overlay's models and particles from drawing over the hub while the hub is shown, and gives each
/// back its own switch when the hub goes away. The hub carries it, so it is enabled exactly while the hub is active.
class MiniGameLoadingOcclusion : public Component {
public:
    static constexpr float ScanSeconds = 0.5f;

protected:
    void OnEnable() override { nextScan = 0; }
    void OnLateFrame() override;
    void OnDisable() override;

private:
    void Suppress();
    void Apply();

    /// Each renderer's own switch, as it was when first seen.
    std::map<Ref<Renderer>, bool> previous;
    std::vector<Ref<Renderer>> renderers;
    float nextScan = 0;
};

}  // namespace vorlane
