#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace vorlane {

class Outline;
class Renderer;

/// Burns a dying body away. It puts the body's own materials back, and removes itself, when it is done;
/// it also puts them back when it is disabled, as it is on the way to the pool.
class MonsterDissolveEffect : public Component {
public:
    static constexpr const char* kShaderName = "Custom/MonsterDissolve";

    /// Both times are in seconds. Does nothing without the shader.
    void StartDissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration);
    void RestoreOriginalMaterials();

private:
    struct Swapped {
        Ref<Renderer> renderer;
        std::vector<MaterialPtr> originalMaterials;
    };

    void OnCreate() override { dissolveShader = Shader::Find(kShaderName); }
    void OnDisable() override;

    Routine Dissolve(std::vector<Ref<Renderer>> renderers, float delay, float duration);
    void SwapMaterials(Ref<Renderer> renderer);
    void HideOutlines();

    const Shader* dissolveShader = nullptr;
    std::vector<Swapped> savedRenderers;
    std::vector<MaterialPtr> dissolveMaterials;
    std::vector<Ref<Outline>> hiddenOutlines;
};

}  // namespace vorlane
