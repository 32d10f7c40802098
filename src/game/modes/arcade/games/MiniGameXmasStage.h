#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class Camera;
class ClipPlayer;
class Material;
class Node;
class ParticleSystem;
class Renderer;
class Texture;
class TextureWidget;
struct Clip;

/// The small 3D scene that the arcade games draw into when the device can afford it: a group of objects far from the
/// world's origin, its own camera drawing only the stage layer into a picture, and the widget in the play area that
/// shows the picture. It also makes what the games build their scenes of, and frees all of it in `Dispose`.
class MiniGameXmasStage {
public:
    enum class Shape { Sphere, Cylinder, Cube };

    static constexpr int StageLayer = 5;
    static constexpr std::string_view ShaderName = "MiniGame/xmas/xmas_stage";
    static constexpr std::string_view FallbackHero = "Model/Characters/Costume/RH_CH_COS_Pumpkin/RH_CH_COS_Pumpkin";

    /// Makes the stage's shader known; calling it again changes nothing.
    static void Install();

    /// Throws when the shader is missing or the first picture cannot be made, having freed what it made.
    MiniGameXmasStage(Ref<Node> panel, Vec3 origin, float width, float height, int depth);
    ~MiniGameXmasStage();
    MiniGameXmasStage(const MiniGameXmasStage&) = delete;
    MiniGameXmasStage& operator=(const MiniGameXmasStage&) = delete;

    /// Sizes the picture to the widget as it shows on the screen; unless forced, at most every 0.5 s.
    void Fit(bool force);
    /// The cached material of the key; a later call with other arguments gets the first one.
    std::shared_ptr<vorlane::Material> Material(const std::string& key, Color color, std::shared_ptr<Texture> texture,
                                                float shade, float rim, bool transparent, bool vertexColor);
    std::shared_ptr<vorlane::Material> Clone(const vorlane::Material& source, const std::string& key);
    Ref<Node> Primitive(Shape shape, std::string name, Ref<Node> parent, std::shared_ptr<vorlane::Material> material);
    /// None when the resource is missing.
    Ref<Node> Model(std::string_view path, Ref<Node> parent = {});
    Ref<Node> Instance(Ref<Node> source, Ref<Node> parent = {});
    /// The player's hero in his current costume, or the fallback costume; none when neither can be made.
    Ref<Node> Vorlane(Ref<ClipPlayer>& animation);
    void Restyle(Ref<Node> target, const std::string& keyPrefix, float shade, float rim,
                 std::shared_ptr<Texture> overrideTexture = nullptr);
    static bool TryBounds(Ref<Node> target, Bounds& bounds);
    Ref<ParticleSystem> Snow(std::string name, std::shared_ptr<Texture> flake, Color color);
    static void Burst(Ref<ParticleSystem> system, Vec3 localPosition, int count);
    static void Quiet(Renderer& renderer);
    void Dispose();

    Ref<Node> Root() const { return root; }
    Ref<Camera> StageCamera() const { return camera; }
    Ref<TextureWidget> Screen() const { return screen; }
    const std::shared_ptr<Texture>& Picture() const { return texture; }
    std::size_t MaterialCount() const { return materials.size(); }

private:
    void Strip(Ref<Node> copy);

    Ref<Node> root;
    Ref<Camera> camera;
    Ref<TextureWidget> screen;
    std::vector<std::shared_ptr<void>> owned;
    std::map<std::string, std::shared_ptr<vorlane::Material>, std::less<>> materials;
    const struct Shader* shader = nullptr;
    std::shared_ptr<Texture> texture;
    float nextFit = 0;
};

}  // namespace vorlane
