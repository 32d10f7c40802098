#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/Renderer.h"

namespace vorlane {

class Camera;
class Material;
class Mesh;
class Node;
class Texture;

/// The fans of one colour: one mesh drawn at many placements in a single draw call, lit once per vertex.
class HomerunCrowdDraw : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    /// World placements, rewritten every frame by the stadium that owns them.
    const std::array<Mat4, 42>* matrices = nullptr;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override { return mesh != nullptr && matrices != nullptr; }
};

/// A stadium model file or a stadium asset that cannot be used as it stands.
class StadiumDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A stadium model file that ends before its counts say it should.
class StadiumEndOfData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The derby's night stadium, built in memory for each run under the stage root and drawn only by the stage camera:
/// merged scenery meshes, the crowd, the placards, the LED board and the fireworks, with the hit tests that the
/// ball's flight asks of it. Everything it makes it destroys again in `Dispose`.
class HomerunStadium {
public:
    static constexpr float FieldScale = 1.5f;
    static constexpr float Metre = 1.05f;
    static constexpr float BaseAxis = 20.37f;
    static constexpr float MoundDistance = 19.2f;
    static constexpr float FenceX = 103.95f;
    static constexpr float FenceZ = 105;
    static constexpr float FenceHeight = 2.94f;
    static constexpr float FenceHalfDeg = 1.1f;
    static constexpr float FenceBandBottom = 2.94f;
    static constexpr float FenceBandTop = 8.94f;
    static constexpr std::array<float, 3> FenceAngles{-56, 0, 56};
    static constexpr float OutfieldRadius = 73;
    static constexpr float OutfieldHalfDeg = 3.25f;
    static constexpr float OutfieldBottom = 1;
    static constexpr float OutfieldTop = 12;
    static constexpr std::array<float, 3> OutfieldAngles{-40, 0, 40};
    static constexpr float FenceMultiplier = 2;
    static constexpr float OutfieldMultiplier = 1.5f;
    static constexpr int FireworkCount = 8;
    static constexpr int SparksPerBurst = 28;
    static constexpr int SparkCount = 224;
    static constexpr float FireworkInterval = 0.19f;
    static constexpr int CrowdCount = 126;
    static constexpr int FansPerColor = 42;
    static constexpr int TerraceCount = 49;
    static constexpr int StageLayer = 5;
    static constexpr std::string_view Path = "MiniGame/homerun/";
    /// A model file begins with the bytes "1SRH": this number, read as a little-endian 32-bit integer.
    static constexpr std::uint32_t Magic = 1213354801;
    static constexpr std::string_view MagicText = "1SRH";
    static_assert((std::uint32_t{'1'} | std::uint32_t{'S'} << 8 | std::uint32_t{'R'} << 16 |
                   std::uint32_t{'H'} << 24) == Magic);
    static constexpr std::array<std::string_view, 4> ModelNames{"fence", "bleacher", "tower", "scoreboard"};

    /// A growable vertex buffer of five parallel lists; its indices always name its own vertices.
    struct Geometry {
        std::vector<Vec3> positions;
        std::vector<Vec3> normals;
        std::vector<Vec2> uvs;
        std::vector<Color> colors;
        std::vector<std::uint32_t> indices;

        std::size_t VertexCount() const { return positions.size(); }
        void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 tile = {1, 1});
        void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
        void Billboard(Vec3 center, Vec2 size, Quat rotation, Color color);
        void GroundQuad(Vec3 center, Vec2 size, float yawDegrees, Vec2 tiles, Color color);
        void GroundLine(Vec3 from, Vec3 to, float width, Color color);
        void Box(Vec3 center, Vec3 size, Quat rotation, Color color);
        void Disc(int segments, Vec3 center, float radius, Color color, float rise);
        void Annulus(int segments, float inner, float outer, float y, float fromDegrees, float toDegrees, Color color);
        void Append(const Geometry& source, const Mat4& matrix);
        /// A new mesh "Homerun Stage / " + label holding this geometry.
        std::shared_ptr<Mesh> ToMesh(std::string_view label) const;
        void Fill(Mesh& mesh) const;

        void AddVertex(Vec3 position, Vec3 normal, Vec2 uv, Color color);
    };

    /// The grandstand's collision terraces: boxes in frames of their own, in scenery space.
    struct Terraces {
        /// From scenery space into each terrace's own frame, and the terrace's box there.
        std::vector<Mat4> seatFrames;
        std::vector<Bounds> seatBounds;

        /// Whether the stage-space segment meets a terrace, and where first; `point` is `to` without a hit.
        bool Hit(Vec3 from, Vec3 to, Vec3& point) const;
    };

    HomerunStadium(Ref<Node> parent, Ref<Camera> camera);
    ~HomerunStadium();
    HomerunStadium(const HomerunStadium&) = delete;
    HomerunStadium& operator=(const HomerunStadium&) = delete;

    void Dispose();
    bool Disposed() const { return disposed; }

    /// Reads the stadium model file of that name from the resources.
    static Geometry LoadModel(std::string_view name);
    /// The same from the file's bytes; `name` names the model in errors.
    static Geometry ReadModel(std::string_view bytes, std::string_view name);
    /// The bytes of a model file: what the build writes from the recipes.
    static std::string WriteModel(const Geometry& geometry);

    static bool InWindow(float bx, float bz, float height, std::span<const float> angles, float halfDeg, float bottom,
                         float top);
    static bool FencePlacardHit(float bx, float bz, float height);
    static bool OutfieldPlacardHit(float bx, float bz, float height);
    bool HitSeats(Vec3 from, Vec3 to, Vec3& point) const { return terraces.Hit(from, to, point); }
    static Terraces MakeTerraces(Geometry* drawn = nullptr);

    void SetDistance(int metres);
    /// The three digits that the board shows for a distance.
    static std::array<int, 3> BoardDigits(int metres);
    int ShownDistance() const { return shownDistance; }

    static Vec3 ToScenery(Vec3 stage) { return {stage.x / FieldScale, stage.y, stage.z / FieldScale}; }
    static Vec3 Arc(float degrees, float radius, float y);

    // ---- Presentation, driven by the run's clock ----
    void PlacardPassed(bool fenceZone, float clock);
    void Celebrate(float clock, Vec3 contact);
    void ReactToBigHit(float clock, Vec3 contact);
    void ResetPresentation();
    void Tick(float clock);

    bool FireworksShown() const;
    Color PlacardColor(bool fenceZone) const;
    /// Where fan i stands this frame, in world space.
    Vec3 FanPosition(int fan) const;
    int SceneryTriangles = 0;
    int SceneryDraws = 0;

private:
    std::shared_ptr<Material> MakeMaterial(std::string_view name, std::string_view texture, Color color, float shade,
                                           bool transparent, float cutoff);
    Ref<MeshRenderer> Renderer(std::string name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                               bool outfield);
    void Commit(std::string name, const Geometry& geometry, std::shared_ptr<Material> material, bool outfield);
    void BuildGround();
    void BuildArchitecture();
    void BuildPlacards();
    void BuildSky(Ref<Camera> stageCamera);
    void BuildCrowd();
    void BuildBeams();
    void BuildFireworks();
    void DrawCrowd(float clock);
    void PulsePlacards(float clock);
    void DrawFireworks(float clock);

    Ref<Node> root;
    Ref<Camera> camera;
    std::vector<Ref<Node>> owned;
    std::vector<std::shared_ptr<Texture>> loadedTextures;
    Terraces terraces;
    std::shared_ptr<Material> placardX2;
    std::shared_ptr<Material> placardX15;
    float flashX2At = -100;
    float flashX15At = -100;

    std::shared_ptr<Mesh> fanMesh;
    Mat4 fanModel;
    std::array<std::shared_ptr<Material>, 3> fanMaterials;
    std::array<Ref<HomerunCrowdDraw>, 3> fanDraws;
    /// Fan i wears material i mod 3 and stands at index i div 3 of that material's placements.
    std::array<std::array<Mat4, FansPerColor>, 3> fanMatrices{};
    std::array<Vec3, CrowdCount> fanSeats{};
    std::array<float, CrowdCount> fanScale{};
    std::array<float, CrowdCount> fanPhase{};
    std::array<float, CrowdCount> fanYaw{};

    float celebrateAt = -100;
    Vec3 celebrationPoint;
    float bigHitAt = -100;
    Vec3 bigHitPoint;

    std::shared_ptr<Mesh> sparks;
    std::array<Vec3, SparkCount * 4> sparkVertices{};
    std::array<Color, SparkCount * 4> sparkColors{};
    std::shared_ptr<Material> sparkMaterial;
    Ref<MeshRenderer> sparkRenderer;

    std::shared_ptr<Mesh> digits;
    int shownDistance = -1;
    bool disposed = false;
};

}  // namespace vorlane
