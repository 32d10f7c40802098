#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace vorlane {

/// Queues are drawn in rising order; those above `kLastOpaque` are blended, from far to near.
struct RenderQueues {
    static constexpr int kBackground = 1000;
    static constexpr int kGeometry = 2000;
    static constexpr int kLastOpaque = 2499;
    static constexpr int kGroundDecal = 2900;
    static constexpr int kTransparent = 3000;
};

/// The numbers of a material, each with the name that scripts know it by.
struct SurfaceValues {
    /// "_BaseColor" or "_Color": multiplies the vertex colour and the texture.
    Color color;
    /// "_EmissionColor": added to the lit colour.
    Color emission = Color::Black;
    /// "_Flash": 0..1, whitens the surface.
    float flash = 0;
    /// "_Rim": strength of the light along the silhouette.
    float rim = 0;
    /// "_Additive": of a blended surface, from 0 (covers what is behind) to 1 (only adds light).
    float additive = 0;
    /// "_DissolveValue": from 0 (whole) to 1 (gone).
    float dissolve = 0;
    /// "_DissolveScale": holes per unit.
    float dissolveScale = 1.7f;
    /// "_EdgeWidth" and "_EdgeColor": the burning border of the holes.
    float edgeWidth = 0.1f;
    Color edgeColor{1, 0.55f, 0.15f};

    /// The field of that name, or null.
    float* FindFloat(std::string_view name);
    Color* FindColor(std::string_view name);
};

/// A way of drawing a surface. All are variants of one program; the built-in ones live as long as the process.
struct Shader {
    std::string name;
    bool lit = false;
    bool blended = false;
    bool twoSided = false;
    bool dissolves = false;
    /// A blended surface that feeds the bloom.
    bool glows = false;

    /// Two-tone light with a rim, and fog.
    static const Shader& Lit();
    /// Opaque, in its own colours, with fog.
    static const Shader& Unlit();
    /// Unlit, blended and two-sided.
    static const Shader& Transparent();
    /// As `Transparent`, and feeds the bloom.
    static const Shader& Glow();
    /// As `Lit`, and burns away by "_DissolveValue".
    static const Shader& Dissolve();

    /// Makes `base` known under another name. Defining a name again changes nothing.
    static const Shader& Define(std::string name, const Shader& base);
    /// Null when no shader has that name.
    static const Shader* Find(std::string_view name);
};

/// A shader with its values. Shared between renderers; copy one with `std::make_shared<Material>(*source)`.
class Material {
public:
    explicit Material(const Shader& shader, std::string name = {});

    const Shader& GetShader() const { return *shader; }

    bool HasProperty(std::string_view property) const;
    /// Setting an unknown property does nothing; reading one gives zero, clear or null.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, TexturePtr value);
    TexturePtr GetTexture(std::string_view property) const;

    std::string name;
    int renderQueue;
    SurfaceValues values;
    /// "_BaseMap" or "_MainTex"; none is white.
    TexturePtr baseMap;

private:
    const Shader* shader;
};

using MaterialPtr = std::shared_ptr<Material>;

/// Values that one renderer uses in place of its shared materials' own.
class MaterialOverrides {
public:
    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, Color value);
    void Clear();
    bool IsEmpty() const { return floats.empty() && colors.empty(); }

    void ApplyTo(SurfaceValues& values) const;

private:
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Color>> colors;
};

}  // namespace vorlane
