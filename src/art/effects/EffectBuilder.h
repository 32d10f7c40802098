#pragma once

#include "art/kit/Recipe.h"
#include "engine/Node.h"
#include "engine/render/Mesh.h"

namespace vorlane {
class ParticleSystem;
}

namespace vorlane::art {

/// Turns the lines of an effect recipe (emit, trail, model, use; see data/art/README.md) into child nodes.
class EffectBuilder {
public:
    explicit EffectBuilder(Palette colors) : palette(std::move(colors)) {}

    /// The colours of the `element` that a line names, over `base`.
    static Palette PaletteFor(const Recipe& line, Palette base = {});

    /// Adds the children of `recipe` under `parent`.
    void AddLayers(Ref<Node> parent, const Recipe& recipe);
    /// The same, and puts a system without particles on `root` that lasts as long as the whole effect, for those who
    /// play it and time it by its root.
    void Build(Ref<Node> root, const Recipe& recipe);

private:
    void AddLine(Ref<Node> parent, const Recipe& line);
    void Fill(Ref<Node> node, const Recipe& line);
    void AddEmitter(Ref<Node> node, const Recipe& line);
    void SetEmission(ParticleSystem& system, const Recipe& line) const;
    void SetColors(ParticleSystem& system, const Recipe& line) const;
    void SetLook(ParticleSystem& system, const Recipe& line);
    void AddTrail(Ref<Node> node, const Recipe& line);
    MeshPtr MeshNamed(std::string_view name, const Recipe& user) const;

    Palette palette;
    /// The sum of the delays of the lines that are open.
    float delay = 0;
    /// When the last particle so far is gone.
    float length = 0;
    /// Later layers are drawn over earlier ones.
    int layers = 0;
    int depth = 0;
};

}  // namespace vorlane::art
