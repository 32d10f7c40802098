// The tower's look: its mesh, materials and generated pictures, the night sky, and the torches, whose few flames and
// lights follow the camera.

#include <algorithm>
#include <cmath>
#include <exception>

#include "art/effects/EffectAtlas.h"
#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/battle/field/MapManager.h"
#include "game/modes/tower/InfiniteTowerStage.h"

namespace vorlane {
namespace {

// Degrees to radians. Angles in this code are in degrees until they reach a sine or cosine.
constexpr float kRad = 0.017453292F;
constexpr std::size_t kReserveVertices = 24000;
constexpr std::size_t kReserveIndices = 12000;
// Seconds between two choices of the torches that get a flame or a light. The flicker itself runs
// on each tick.
constexpr double kRepickEvery = 0.25;
/// The pooled point lights' brightness on this renderer, whose point lights fall off with the square of distance.
constexpr float kTorchLightScale = 20;
/// How far the glow patches feed the bloom: a wash on the wall a little, the flame's own sprite more.
constexpr std::uint8_t kWashGlow = 40;
constexpr std::uint8_t kSpriteGlow = 110;

// Turns cylinder coordinates into a point: 0 degrees lies on +X, 90 degrees on +Z, and y passes
// through unchanged.
Vec3 P(float r, float deg, float y) {
    return {r * std::cos(deg * kRad), y, r * std::sin(deg * kRad)};
}

// The static local defines the shader on the first call and hands back the same one afterwards. It
// is two-sided because the sky is seen from inside its cylinder, so the winding of its triangles
// does not matter.
const Shader& SkyShader() {
    static const Shader& shader = []() -> const Shader& {
        Shader twoSided = Shader::Unlit();
        twoSided.twoSided = true;
        return Shader::Define("Tower/Sky", twoSided);
    }();
    return shader;
}

}  // namespace

// ---- Mesh assembly ----

InfiniteTowerStage::MeshBuilder::MeshBuilder(int subs) : _t(static_cast<std::size_t>(subs)) {
    // Only a head start for the vectors, which still grow past it. Positions, normals and texture
    // coordinates stay the same length, while each submesh has its own index list.
    _v.reserve(kReserveVertices);
    _n.reserve(kReserveVertices);
    _uv.reserve(kReserveVertices);
    for (auto& list : _t) list.reserve(kReserveIndices);
}

// Adds four unshared vertices and two triangles to submesh `sub`. The corners must run around the
// edge of the quad, in either direction, and `sub` must be below the count given to the
// constructor, or `at` throws.
void InfiniteTowerStage::MeshBuilder::Quad(int sub, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud,
                                           Vec3 na, Vec3 nb, Vec3 nc, Vec3 nd) {
    const auto s = static_cast<std::uint32_t>(_v.size());
    _v.insert(_v.end(), {a, b, c, d});
    _uv.insert(_uv.end(), {ua, ub, uc, ud});
    _n.insert(_n.end(), {na, nb, nc, nd});
    std::vector<std::uint32_t>& list = _t.at(static_cast<std::size_t>(sub));
    // Picks the winding from the normals, so callers need not care about corner direction. For a =
    // (0,0,0), b = (1,0,0), c = (1,0,1) the cross product is (0,-1,0); with normals pointing up
    // the dot product is -2, so the triangles are flipped. Summing two opposite corners gives a
    // middle direction on curved faces.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), na + nc) < 0) {
        list.insert(list.end(), {s, s + 2, s + 1, s, s + 3, s + 2});
    } else {
        list.insert(list.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }
}

MeshPtr InfiniteTowerStage::MeshBuilder::ToMesh(std::string name) const {
    std::vector<MeshVertex> vertices(_v.size());
    for (std::size_t i = 0; i < _v.size(); ++i) {
        vertices[i].position = _v[i];
        vertices[i].normal = _n[i];
        vertices[i].uv = _uv[i];
    }
    std::vector<std::uint32_t> indices;
    std::vector<Mesh::Part> parts;
    for (const auto& list : _t) {
        // Each part is a start and a length in the joined index list. An empty list still gets a
        // part, so part numbers keep matching submesh numbers and the material order set in
        // BuildMesh.
        parts.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(list.size())});
        indices.insert(indices.end(), list.begin(), list.end());
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->SetParts(std::move(parts));
    mesh->name = std::move(name);
    return mesh;
}

// Builds a curved slab between two angles and two radii, cut into `segs` straight pieces. Submesh
// 0 is wall, 1 is step and 2 is trim. It expects a0 below a1, because the end caps take their
// outward normals from that order.
void InfiniteTowerStage::Block(MeshBuilder& b, float a0, float a1, float rIn, float rOut, float yTop, float yBot,
                               int segs, bool floorTop) {
    // The trim band covers the top 0.6 of the outer face, or all of it on a thinner block. A rim
    // 0.38 high gets yBand equal to yBot, so the wall-textured part below is left out.
    const float yBand = yTop - std::min(0.6F, yTop - yBot);
    for (int i = 0; i < segs; ++i) {
        const float t0 = a0 + (a1 - a0) * Clamp01(static_cast<float>(i) / static_cast<float>(segs));
        const float t1 = a0 + (a1 - a0) * Clamp01(static_cast<float>(i + 1) / static_cast<float>(segs));
        // Arc length along R_PATH drives the horizontal texture coordinate, so the pattern keeps
        // its scale whatever the segment count and runs on from one block to the next.
        const float s0 = t0 * kRad * R_PATH;
        const float s1 = t1 * kRad * R_PATH;
        const Vec3 r0 = Radial(t0);
        const Vec3 r1 = Radial(t1);
        b.Quad(floorTop ? 1 : 2, P(rIn, t0, yTop), P(rOut, t0, yTop), P(rOut, t1, yTop), P(rIn, t1, yTop),
               {s0 / 3, rIn / 3}, {s0 / 3, rOut / 3}, {s1 / 3, rOut / 3}, {s1 / 3, rIn / 3}, Vec3::Up, Vec3::Up,
               Vec3::Up, Vec3::Up);
        b.Quad(0, P(rIn, t0, yBot), P(rOut, t0, yBot), P(rOut, t1, yBot), P(rIn, t1, yBot), {s0 / 6, rIn / 5},
               {s0 / 6, rOut / 5}, {s1 / 6, rOut / 5}, {s1 / 6, rIn / 5}, Vec3::Down, Vec3::Down, Vec3::Down,
               Vec3::Down);
        b.Quad(2, P(rOut, t0, yBand), P(rOut, t1, yBand), P(rOut, t1, yTop), P(rOut, t0, yTop), {s0 / 2.4F, 0},
               {s1 / 2.4F, 0}, {s1 / 2.4F, 1}, {s0 / 2.4F, 1}, r0, r1, r1, r0);
        // Skips a quad of no height when the band already reaches the bottom.
        if (yBand - yBot > 0.01F) {
            b.Quad(0, P(rOut, t0, yBot), P(rOut, t1, yBot), P(rOut, t1, yBand), P(rOut, t0, yBand),
                   {s0 / 6, yBot / WALL_TILE_V}, {s1 / 6, yBot / WALL_TILE_V}, {s1 / 6, yBand / WALL_TILE_V},
                   {s0 / 6, yBand / WALL_TILE_V}, r0, r1, r1, r0);
        }
        // A block that starts close to the central wall has its inner side hidden, so no face is
        // spent on it. The outer rims, which start at 12.1, do get one.
        if (rIn > 8.05F) {
            b.Quad(2, P(rIn, t0, yBot), P(rIn, t1, yBot), P(rIn, t1, yTop), P(rIn, t0, yTop), {s0 / 2.4F, 0},
                   {s1 / 2.4F, 0}, {s1 / 2.4F, 1}, {s0 / 2.4F, 1}, -r0, -r1, -r1, -r0);
        }
    }
    // Closes both ends, with normals pointing away from the block. On the stairs, the part of an
    // end that rises above the step before it is the visible riser.
    for (const auto& [angle, normal] : {std::pair{a0, -Tangent(a0)}, std::pair{a1, Tangent(a1)}}) {
        b.Quad(0, P(rIn, angle, yBot), P(rOut, angle, yBot), P(rOut, angle, yTop), P(rIn, angle, yTop),
               {rIn / 6, yBot / WALL_TILE_V}, {rOut / 6, yBot / WALL_TILE_V}, {rOut / 6, yTop / WALL_TILE_V},
               {rIn / 6, yTop / WALL_TILE_V}, normal, normal, normal, normal);
    }
}

// A door panel bent around the wall in four strips, 3.3 high. Twice kHalf is 18.48 degrees, which
// at radius 8.06 makes an arc 2.6 wide.
void InfiniteTowerStage::Door(MeshBuilder& b, float deg, float floorY) {
    constexpr float kHalf = 9.241254F;
    constexpr float kR = 8.06F;
    for (int i = 0; i < 4; ++i) {
        const float t0 = deg - kHalf + 2 * kHalf * static_cast<float>(i) / 4;
        const float t1 = deg - kHalf + 2 * kHalf * static_cast<float>(i + 1) / 4;
        // The panel takes half the picture's width and v from 0.02 to 0.1, about 10 of the 128
        // rows of the generated trim, so the gold band in rows 43 to 84 does not show.
        const float u0 = static_cast<float>(i) / 8;
        const float u1 = static_cast<float>(i + 1) / 8;
        b.Quad(2, P(kR, t0, floorY), P(kR, t1, floorY), P(kR, t1, floorY + 3.3F), P(kR, t0, floorY + 3.3F), {u0, 0.02F},
               {u1, 0.02F}, {u1, 0.1F}, {u0, 0.1F}, Radial(t0), Radial(t1), Radial(t1), Radial(t0));
    }
}

// A box around centre `c` with half sizes hx along `t`, hy upwards and hz along `n`. It has five
// faces: the one towards -n is left out, so that side must be turned to the wall. `t` and `n`
// should have unit length, since the half sizes scale them directly.
void InfiniteTowerStage::Box(MeshBuilder& b, Vec3 c, Vec3 t, Vec3 n, float hx, float hy, float hz) {
    const Vec3 u = Vec3::Up;
    const Vec2 q0{0.05F, 0.02F}, q1{0.3F, 0.02F}, q2{0.3F, 0.12F}, q3{0.05F, 0.12F};
    const auto face = [&](Vec3 a, Vec3 bb, Vec3 _cc, Vec3 d, Vec3 normal) {
        b.Quad(2, a, bb, _cc, d, q0, q1, q2, q3, normal, normal, normal, normal);
    };
    const Vec3 x = t * hx, y = u * hy, z = n * hz;
    face(c - x - y + z, c + x - y + z, c + x + y + z, c - x + y + z, n);
    face(c - x - y - z, c - x - y + z, c - x + y + z, c - x + y - z, -t);
    face(c + x - y - z, c + x - y + z, c + x + y + z, c + x + y - z, t);
    face(c - x + y - z, c + x + y - z, c + x + y + z, c - x + y + z, u);
    face(c - x - y - z, c + x - y - z, c + x - y + z, c - x - y + z, Vec3::Down);
}

void InfiniteTowerStage::Torch(MeshBuilder& b, float deg, float y) {
    const Vec3 r = Radial(deg);
    const Vec3 t = Tangent(deg);
    Box(b, r * 8.06F + Vec3(0, y - 0.35F, 0), t, r, 0.26F, 0.55F, 0.06F);
    Box(b, r * 8.34F + Vec3(0, y - 0.42F, 0), t, r, 0.08F, 0.08F, 0.3F);
    Box(b, r * TORCH_R + Vec3(0, y - 0.2F, 0), t, r, 0.19F, 0.2F, 0.19F);
    _torchPos.push_back(r * TORCH_R + Vec3(0, y, 0));
}

// Builds the whole tower as one mesh and fills _torchPos on the way. BuildMaterials has to run
// before it, because the renderer takes the three materials here, and BuildTorches after it,
// because that needs the positions.
void InfiniteTowerStage::BuildMesh(MeshBuilder& b) {
    constexpr int kWallSegments = 64;
    const float bottom = -RISE * 18;
    const float top = RISE * 20;
    for (int i = 0; i < kWallSegments; ++i) {
        const float t0 = 360.0F * static_cast<float>(i) / kWallSegments;
        const float t1 = 360.0F * static_cast<float>(i + 1) / kWallSegments;
        const float u0 = WALL_TILE_U * static_cast<float>(i) / kWallSegments;
        const float u1 = WALL_TILE_U * static_cast<float>(i + 1) / kWallSegments;
        // The wall spans 38 RISE, from -18 to 20, while v runs from -9 to 10, so the picture
        // repeats once every 2 RISE. A whole WALL_TILE_U lets the pattern close at 360 degrees.
        b.Quad(0, P(R_WALL, t0, bottom), P(R_WALL, t1, bottom), P(R_WALL, t1, top), P(R_WALL, t0, top), {u0, -9},
               {u1, -9}, {u1, 10}, {u0, 10}, Radial(t0), Radial(t1), Radial(t1), Radial(t0));
    }
    for (int turn = -TURNS_DOWN; turn <= TURNS_UP; ++turn) {
        for (int j = 0; j < FLOORS_PER_TURN; ++j) {
            // Floors count up along the spiral, with floor 0 at height 0 and negative ones below
            // it. The angle depends on `j` alone, so floors one turn apart stand exactly above
            // each other.
            const int f = FLOORS_PER_TURN * turn + j;
            const float y = RISE * static_cast<float>(f);
            const float a0 = FLOOR_DEG * static_cast<float>(j);
            const float a1 = a0 + LAND_DEG;
            Block(b, a0, a1, WALK_IN, WALK_OUT, y, y - SLAB, 11, true);
            Block(b, a0, a1, 12.1F, WALK_OUT, y + 0.38F, y, 11, false);
            for (int k = 0; k < STEPS; ++k) {
                const float start = a1 + 3.0F * static_cast<float>(k);
                // The steps and the next landing share RISE in STEPS + 1 equal risers, so the last
                // step ends one riser below that landing. Each step is 3 degrees wide; the stair
                // meets the next landing when LAND_DEG + 3 * STEPS equals FLOOR_DEG.
                const float yk = y + static_cast<float>(k + 1) * RISE / (STEPS + 1);
                // Each step reaches down to the underside of the landing slab, which leaves no gap
                // beneath the stair.
                Block(b, start, start + 3, WALK_IN, WALK_OUT, yk, y - SLAB, 1, true);
                Block(b, start, start + 3, 12.1F, WALK_OUT, yk + 0.38F, yk, 1, false);
            }
            Door(b, a0 + 33, y);
            Torch(b, a0 + 13, y + TORCH_H);
            Torch(b, a1 - 13, y + TORCH_H);
            // The third torch hangs over the stair, so it is raised by 1.3 to follow the climb.
            Torch(b, a1 + 12, y + 1.3F + TORCH_H);
        }
    }
    _towerMesh = b.ToMesh("InfiniteTower");
    const Ref<MeshRenderer> renderer = _helix->Add<MeshRenderer>(_towerMesh, _wallMat);
    // The order must match the submesh numbers passed to Quad: 0 wall, 1 step, 2 trim.
    renderer->materials = {_wallMat, _stepMat, _trimMat};
    renderer->isStatic = true;
}

// ---- Pictures and materials ----

TexturePtr InfiniteTowerStage::BrickTexture(std::string name, int kind) {
    // Paints a brick pattern that tiles in both directions. Kind 0 is wall, 1 is step with courses
    // twice as tall, and 2 is trim with a gold band; other values are clamped to this range.
    constexpr int kSize = 128;
    static constexpr Color kBase[] = {{0.26F, 0.28F, 0.36F}, {0.5F, 0.49F, 0.47F}, {0.22F, 0.2F, 0.18F}};
    constexpr Color kGold{0.62F, 0.5F, 0.22F};
    auto texture = std::make_shared<Texture>(kSize, kSize);
    texture->name = std::move(name);
    texture->filter = Texture::Filter::Mipmapped;
    // Repeat is needed because the mesh uses coordinates far outside 0 to 1.
    texture->wrap = Texture::Wrap::Repeat;
    const Color base = kBase[std::clamp(kind, 0, 2)];
    for (int i = 0; i < kSize; ++i) {
        const int course = kind == 1 ? i / 64 : i / 32;
        for (int j = 0; j < kSize; ++j) {
            // Shifts odd courses by half a brick and wraps at the edge. In course 1, column 100
            // gives e = 4 and column 0 gives e = 32: both belong to brick 0, which therefore runs
            // on across the seam.
            const int e = (32 * (course % 2) + j) % kSize;
            // The inputs depend on the brick and its course alone, so one brick has one tone. The
            // grain below varies by pixel.
            const float brick =
                Math::Noise(3.7F * static_cast<float>(7 * course + e / 64) + 0.3F, 1.9F * static_cast<float>(course));
            const float grain = Math::Noise(0.21F * static_cast<float>(j), 0.21F * static_cast<float>(i));
            // The masks ignore the lowest bit, which makes joints two pixels thick: with 30, rows
            // 32 and 33 give 0 and are mortar, while row 34 gives 2 and is brick.
            const bool mortar = (kind == 1 ? (i & 62) == 0 : (i & 30) == 0) || e % 64 <= 1;
            const float v = mortar ? 0.45F : 0.88F + 0.12F * brick + 0.06F * grain;
            Color color{base.r * v, base.g * v, base.b * v, 1};
            // Gold dashes, eight pixels on and eight off, painted over brick and mortar alike.
            if (kind == 2 && i >= 43 && i <= 84 && (j & 8) == 0) color = kGold;
            texture->SetPixel(j, i, Color32(color));
        }
    }
    return texture;
}

TexturePtr InfiniteTowerStage::LoadTex(std::string name, int kind) {
    // A picture supplied with the game wins. The generated one is the fallback, and its name is
    // marked so that the two can be told apart.
    if (TexturePtr loaded = Texture::Load("Tower/" + name)) return loaded;
    return BrickTexture(name + "(temp)", kind);
}

// Works on a copy, so the map's own material keeps its picture and tint. Settings not overwritten
// here carry over from `src`; a null `src` gives a plain lit material.
MaterialPtr InfiniteTowerStage::MakeMat(const Material* src, std::string name, TexturePtr tex, Color tint) {
    auto material = src ? std::make_shared<Material>(*src) : std::make_shared<Material>(Shader::Lit());
    material->name = std::move(name);
    material->baseMap = std::move(tex);
    material->values.color = tint;
    material->values.emission = Color::Black;
    return material;
}

// Looks through the current map for a lit, opaque material to use as a pattern, so that the tower
// takes over its settings. `src` does not own the material and is used no later than the three
// MakeMat calls below.
void InfiniteTowerStage::BuildMaterials() {
    const Material* src = nullptr;
    try {
        if (const Ref<MapManager> map = MapManager::Instance) {
            for (const Ref<Node>& piece : map->MapList()) {
                // The inner `break` leaves one renderer loop only, so this test skips the
                // remaining pieces once a material is found.
                if (!piece || src) continue;
                for (const Ref<MeshRenderer>& renderer : piece->GetAllInChildren<MeshRenderer>()) {
                    const MaterialPtr material = renderer->SharedMaterial();
                    if (material && &material->GetShader() == &Shader::Lit() &&
                        material->renderQueue <= RenderQueues::kLastOpaque) {
                        src = material.get();
                        break;
                    }
                }
            }
        }
    } catch (const std::exception&) {
        // A failed search must not stop the tower from being built. Clearing `src` also drops a
        // match found before the exception, and the materials then start from the plain lit
        // shader.
        src = nullptr;
    }
    _wallMat = MakeMat(src, "TowerWall", LoadTex("tower_wall", 0), {0.8F, 0.82F, 0.95F, 1});
    _stepMat = MakeMat(src, "TowerStep", LoadTex("tower_step", 1), {0.95F, 0.93F, 0.9F, 1});
    _trimMat = MakeMat(src, "TowerTrim", LoadTex("tower_trim", 2), {1, 1, 1, 1});
}

// ---- Sky ----

void InfiniteTowerStage::BuildSky() {
    // Each ring has 32 sides plus a repeated first vertex, which closes the seam.
    constexpr int kRing = 33;
    constexpr float kSkyRadius = 140;
    // One colour belongs to each height, and blending between the rings makes the gradient: almost
    // black at the bottom, purple around height 8, dark blue at the top.
    static constexpr float kHeights[] = {-120, -30, 8, 60, 160};
    static constexpr Color kColors[] = {{0.02F, 0.02F, 0.05F},
                                        {0.07F, 0.06F, 0.16F},
                                        {0.24F, 0.13F, 0.3F},
                                        {0.07F, 0.08F, 0.22F},
                                        {0.01F, 0.02F, 0.07F}};
    // Hung on the root and not on the helix, so the sky does not follow the helix when that moves.
    _sky = _root->AddChild("TowerSky");
    auto material = std::make_shared<Material>(SkyShader(), "TowerSky");
    material->renderQueue = RenderQueues::kBackground;

    std::vector<MeshVertex> vertices;
    for (int k = 0; k < 5; ++k) {
        for (int j = 0; j < kRing; ++j) {
            MeshVertex vertex;
            vertex.position = P(kSkyRadius, 360.0F * static_cast<float>(j % 32) / 32, kHeights[k]);
            vertex.color = Color32(kColors[k]);
            vertices.push_back(vertex);
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t k = 0; k < 4; ++k) {
        for (std::uint32_t j = 0; j < 32; ++j) {
            const std::uint32_t a = kRing * k + j;
            // With 33 vertices per ring, a + 33 lies straight above a. The first cell uses 0, 1,
            // 34 and 0, 34, 33.
            indices.insert(indices.end(), {a, a + 1, a + 34, a, a + 34, a + 33});
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    mesh->name = "TowerSky";
    // Oversized bounds keep the sky from being culled as out of view.
    mesh->SetBounds(Bounds::FromSize(Vec3::Zero, Vec3::One * 2000));
    _sky->Add<MeshRenderer>(mesh, material);
}

// ---- Torches ----

void InfiniteTowerStage::BuildTorches() {
    // -1 marks a free slot; any other value is an index into _torchPos.
    _flameTorch.fill(-1);
    _lightTorch.fill(-1);
    if (_torchPos.empty()) return;

    constexpr int kGlowSize = 64;
    auto glowTexture = std::make_shared<Texture>(kGlowSize, kGlowSize);
    glowTexture->name = "TowerTorchGlow";
    for (int i = 0; i < kGlowSize; ++i) {
        for (int j = 0; j < kGlowSize; ++j) {
            const float x = (static_cast<float>(j) + 0.5F) / 32 - 1;
            const float y = (static_cast<float>(i) + 0.5F) / 32 - 1;
            const float e = Clamp01(1 - std::sqrt(x * x + y * y));
            // A soft round falloff. Halfway out e is 0.5, s is 0.5 and the alpha is 255 * 0.25,
            // cut to 63. The corners clamp to 0, so the square's edge never shows.
            const float s = e * e * (3 - 2 * e);
            glowTexture->SetPixel(j, i, Color32(255, 255, 255, static_cast<std::uint8_t>(TruncToInt(255 * s * s))));
        }
    }
    _glowMat = std::make_shared<Material>(Shader::Glow(), "TowerTorchGlow");
    _glowMat->baseMap = glowTexture;
    _glowMat->renderQueue = 2990;

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Unlike MeshBuilder::Quad, this keeps the winding as given, so corners must be passed in the
    // order used below. It also stores a colour and a glow strength in each vertex.
    const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Color color,
                          std::uint8_t glow) {
        const auto s = static_cast<std::uint32_t>(vertices.size());
        for (const auto& [p, uv] : {std::pair{a, ua}, {b, ub}, {c, uc}, {d, ud}}) {
            MeshVertex vertex;
            vertex.position = p;
            vertex.uv = uv;
            vertex.color = Color32(color);
            vertex.glow = glow;
            vertices.push_back(vertex);
        }
        indices.insert(indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    };
    for (const Vec3& p : _torchPos) {
        const float theta = AngleOf(p);
        const float y = p.y;
        constexpr Color kWash{1, 0.5F, 0.16F, 0.6F};
        // The wash on the wall is four strips of 8 degrees, 16 to each side of the torch, so that
        // it bends with the wall. It reaches from 2.4 below to 3.2 above, which puts its bright
        // centre 0.4 above the flame point. Radius 8.035 keeps it behind the door panels at 8.06.
        for (int i = 0; i < 4; ++i) {
            const float t0 = theta - 16 + 8 * static_cast<float>(i);
            const float t1 = t0 + 8;
            const float u0 = static_cast<float>(i) / 4;
            const float u1 = static_cast<float>(i + 1) / 4;
            quad(P(8.035F, t0, y - 2.4F), P(8.035F, t1, y - 2.4F), P(8.035F, t1, y + 3.2F), P(8.035F, t0, y + 3.2F),
                 {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}, kWash, kWashGlow);
        }
        const Vec3 q = p + Radial(theta) * 0.22F + Vec3(0, 0.28F, 0);
        const Vec3 t = Tangent(theta);
        // The flame's halo is a fixed upright quad facing outwards, not one that turns to the
        // camera.
        quad(q - t * 0.62F - Vec3::Up * 0.62F, q + t * 0.62F - Vec3::Up * 0.62F, q + t * 0.62F + Vec3::Up * 0.93F,
             q - t * 0.62F + Vec3::Up * 0.93F, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {1, 0.8F, 0.42F, 0.95F}, kSpriteGlow);
    }
    auto glowMesh = std::make_shared<Mesh>(std::move(vertices), std::move(indices));
    glowMesh->name = "TowerTorchGlow";
    // All torches share this one mesh and material, so every torch glows even without a flame or
    // light of its own. As a child of the helix it moves with the tower.
    _helix->AddChild("TowerTorchGlow")->Add<MeshRenderer>(glowMesh, _glowMat);

    // The flames are the effect atlas's flame, on the flame shader where the build has one, else on the glowing one.
    if (const std::optional<Rect> flame = art::EffectAtlas::Find("flame")) {
        const Shader* flameShader = Shader::Find("ZR/FlameReal");
        _flameMat = std::make_shared<Material>(flameShader ? *flameShader : Shader::Glow(), "TowerTorchFlame");
        _flameMat->baseMap = art::EffectAtlas::Picture();
        for (int i = 0; i < FLAME_MAX; ++i) {
            const Ref<Node> node = _helix->AddChild("TowerTorchFlame" + std::to_string(i));
            const Ref<ParticleSystem> ps = node->Add<ParticleSystem>();
            ps->playOnEnable = false;
            ps->loop = true;
            ps->duration = 1;
            // At 9 particles a second living at most 0.9 seconds, about 8 are alive at once, so
            // the cap of 16 does not thin the flame.
            ps->maxParticles = 16;
            ps->startLifetime = {0.55F, 0.9F};
            ps->startSpeed = 0;
            ps->startSize = {1, 1.45F};
            ps->startRotation = {-0.2F, 0.2F};
            ps->startColor = ColorSource(Color(1, 0.78F, 0.4F, 0.95F), Color(1, 0.5F, 0.16F, 0.9F));
            ps->colorOverLife = Gradient{
                {0, Color(1, 0.95F, 0.75F, 1)}, {0.5F, Color(1, 0.6F, 0.2F, 0.9F)}, {1, Color(0.8F, 0.2F, 0.05F, 0)}};
            ps->rateOverTime = 9;
            ps->shape.kind = ParticleShape::Kind::Circle;
            ps->shape.radius = 0.09F;
            ps->startVelocity = {0, 0.4F, 0};
            ps->noise = 0.04F;
            ps->sizeOverLife = ScaleRamp{{0, 0.7F}, {0.3F, 1.05F}, {1, 0.9F}};
            const Ref<ParticleRenderer> renderer = ps->GetRenderer();
            renderer->SetSharedMaterial(_flameMat);
            renderer->uv = *flame;
            renderer->pivot = {0, 0.42F};
            // Each flame starts empty and switched off; TickTorches places it and turns it on.
            // Without a flame picture the slots stay empty, and TickTorches then asks for no
            // flames.
            ps->StopAndClear();
            node->SetActive(false);
            _flames[static_cast<std::size_t>(i)] = ps;
        }
    }
    for (int i = 0; i < LIGHT_MAX; ++i) {
        const Ref<Light> light = _helix->AddChild<Light>("TowerTorchLight" + std::to_string(i), Light::Type::Point);
        light->color = {1, 0.56F, 0.22F, 1};
        light->range = 7.5F;
        light->intensity = 0;
        light->node->SetActive(false);
        _lights[static_cast<std::size_t>(i)] = light;
        // A different noise row for each light, so that they do not flicker in step.
        _lightSeed[static_cast<std::size_t>(i)] = 37.3F * static_cast<float>(i);
    }
}

// Flickers the glow and the lit lights on every call, then, four times a second at most, moves the
// few flames and lights to the torches nearest the camera's side. Unscaled time keeps the fire
// moving when game time is slowed or stopped.
void InfiniteTowerStage::TickTorches(float camDeg) {
    if (_torchPos.empty() || !_helix) return;
    const auto t = static_cast<float>(Time::Unscaled());
    if (_glowMat) _glowMat->values.color = {1, 1, 1, 0.86F + 0.14F * Math::Noise(3.1F * t, 0.37F)};
    for (std::size_t i = 0; i < _lights.size(); ++i) {
        if (_lights[i] && _lights[i]->node->ActiveSelf()) {
            // The base is 20 * 5.5 = 110. Noise of 0 gives 90.2 and noise of 1 gives 129.8.
            _lights[i]->intensity = kTorchLightScale * 5.5F * (0.82F + 0.36F * Math::Noise(4.3F * t, _lightSeed[i]));
        }
    }
    if (Time::Unscaled() < _torchAt) return;
    _torchAt = Time::Unscaled() + kRepickEvery;

    // How many flames (n) and lights (m) are allowed now. When both are 0 the code still runs on,
    // because the release loops below are what put out those already burning.
    int n = 0;
    int m = 0;
    if (!FxBudget::IsIdle() && !LowSpecMode::UltraOn()) {
        const bool effectsOff = UISetting::Instance && !UISetting::canPlayEffect;
        const bool hasFlames = static_cast<bool>(_flames[0]);
        n = effectsOff || !hasFlames ? 0 : (FxBudget::LowSpec ? 3 : FLAME_MAX);
        m = effectsOff || FxBudget::LowSpec ? 0 : LIGHT_MAX;
    }

    const Vec3 reference{R_PATH * std::cos(camDeg * kRad), RISE, R_PATH * std::sin(camDeg * kRad)};
    // Torch positions are relative to the helix, so its height is added before measuring. Only its
    // vertical shift is taken into account.
    const float lift = _helix->LocalPosition().y;
    _pick.clear();
    std::vector<bool> taken(_torchPos.size(), false);
    // Each pass takes the nearest torch not yet taken, so _pick is ordered by distance and the
    // flames and lights can both use its front part. On a tie the lower index wins.
    for (int count = 0; count < std::max(n, m); ++count) {
        int best = -1;
        float bestDistance = 0;
        for (std::size_t i = 0; i < _torchPos.size(); ++i) {
            const Vec3& p = _torchPos[i];
            // Leaves out torches on the far side of the tower. With the camera at 0 degrees, a
            // torch at x = -5 is skipped and one at x = 0 still counts.
            if (taken[i] || std::cos(camDeg * kRad) * p.x + std::sin(camDeg * kRad) * p.z < 0) continue;
            const Vec3 d = Vec3(p.x, p.y + lift, p.z) - reference;
            const float distance = Vec3::Dot(d, d);
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        if (best < 0) break;
        taken[static_cast<std::size_t>(best)] = true;
        _pick.push_back(best);
    }

    const auto firstOf = [this](int count) {
        // There may be fewer picks than asked for, hence the limit.
        return std::vector<int>(_pick.begin(), _pick.begin() + std::min<std::ptrdiff_t>(count, std::ssize(_pick)));
    };
    const std::vector<int> flamePicks = firstOf(n);
    // Releasing comes before assigning, so that freed slots can be used again at once. If slots
    // hold torches 4, 7 and 9 and the picks are 7, 9 and 12, only the flame of 4 stops and moves
    // to 12; the others burn on without a restart.
    for (std::size_t i = 0; i < _flames.size(); ++i) {
        if (!_flames[i] || _flameTorch[i] < 0 || std::ranges::find(flamePicks, _flameTorch[i]) != flamePicks.end()) {
            continue;
        }
        _flames[i]->StopAndClear();
        _flames[i]->node->SetActive(false);
        _flameTorch[i] = -1;
    }
    for (const int torch : flamePicks) {
        if (std::ranges::find(_flameTorch, torch) != _flameTorch.end()) continue;
        const auto free = std::ranges::find(_flameTorch, -1);
        if (free == _flameTorch.end()) break;
        const auto slot = static_cast<std::size_t>(free - _flameTorch.begin());
        if (!_flames[slot]) break;
        *free = torch;
        // Moved before it is switched on, so that no particle appears at the old torch.
        _flames[slot]->node->SetLocalPosition(_torchPos[static_cast<std::size_t>(torch)] + Vec3(0, 0.02F, 0));
        _flames[slot]->node->SetActive(true);
        _flames[slot]->Play();
    }

    const std::vector<int> lightPicks = firstOf(m);
    // The same release and assign steps as for the flames, with separate slots, since the number
    // of lights can differ.
    for (std::size_t i = 0; i < _lights.size(); ++i) {
        if (!_lights[i] || _lightTorch[i] < 0 || std::ranges::find(lightPicks, _lightTorch[i]) != lightPicks.end()) {
            continue;
        }
        _lights[i]->node->SetActive(false);
        _lightTorch[i] = -1;
    }
    for (const int torch : lightPicks) {
        if (std::ranges::find(_lightTorch, torch) != _lightTorch.end()) continue;
        const auto free = std::ranges::find(_lightTorch, -1);
        if (free == _lightTorch.end()) break;
        const auto slot = static_cast<std::size_t>(free - _lightTorch.begin());
        if (!_lights[slot]) break;
        *free = torch;
        const Vec3& p = _torchPos[static_cast<std::size_t>(torch)];
        // Set 0.9 out from the wall and 0.5 above the flame point, so that the light falls on the
        // wall and steps around the torch.
        _lights[slot]->node->SetLocalPosition(p + Radial(AngleOf(p)) * 0.9F + Vec3(0, 0.5F, 0));
        _lights[slot]->node->SetActive(true);
    }
}

}  // namespace vorlane
