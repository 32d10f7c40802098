/*
 * Turns enabled scene components into draws for a camera's queue. Enabling enters a renderer in a
 * shared roster and disabling takes it out. Meshes hand over geometry with matrices or bones,
 * while sprites and ground shadows open a run of shapes and write their corners into it. Bounds
 * can be asked for without a queue, even where no mesh is set, but submitting a mesh renderer
 * needs its mesh, which `HasContent` tells beforehand.
 */
#include "engine/render/Renderer.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/internal/Roster.h"
#include "engine/render/RenderQueue.h"

namespace vorlane {
namespace {

// Only the outline that the search returns counts: if it is disabled or has no width, the result
// is null and no other is looked for.
const Outline* OutlineOver(const Node& node) {
    const Outline* outline = node.GetInParents<Outline>().Get();
    return outline && outline->Enabled() && outline->width > 0 ? outline : nullptr;
}

Bounds BoundsAt(const MeshPtr& mesh, const Node& node) {
    return mesh ? mesh->LocalBounds().Transformed(node.WorldMatrix()) : Bounds{node.Position(), {}};
}

MaterialPtr SpriteMaterial(const TexturePtr& texture) {
    // A living material keeps its texture alive, so a key cannot come to mean another texture.
    static std::map<const Texture*, std::weak_ptr<Material>> known;
    // The lookup itself leaves an empty entry for a new texture. The sweep below drops it with the
    // other expired ones, and the new material is then entered afresh. Holding weak pointers, the
    // map keeps no material alive.
    if (const MaterialPtr material = known[texture.get()].lock()) return material;

    std::erase_if(known, [](const auto& entry) { return entry.second.expired(); });
    auto material = std::make_shared<Material>(Shader::Transparent(), "Sprite");
    material->baseMap = texture;
    known[texture.get()] = material;
    return material;
}

const MaterialPtr& ShadowMaterial() {
    static const MaterialPtr material = [] {
        auto made = std::make_shared<Material>(Shader::Transparent(), "BlobShadow");
        made->renderQueue = RenderQueues::kGroundDecal;
        return made;
    }();
    return material;
}

}  // namespace

void Renderer::OnEnable() {
    Roster<Renderer>::Get().Add(this);
}

void Renderer::OnDisable() {
    Roster<Renderer>::Get().Remove(this);
}

MeshRenderer::MeshRenderer(MeshPtr shape, MaterialPtr material) : mesh(std::move(shape)) {
    SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::WorldBounds() const {
    return BoundsAt(mesh, *node);
}

void MeshRenderer::Submit(RenderQueue& queue) const {
    // The world bounds of a large mesh that is turned are much wider than the mesh.
    if (!queue.Sees(mesh->LocalBounds(), node->WorldMatrix())) return;
    queue.AddMesh(*this, *mesh, {}, isStatic ? nullptr : OutlineOver(*node));
}

void SkinnedMeshRenderer::BindToCurrentPose() {
    mesh->bindPoses.clear();
    // Takes a vertex from the mesh's space to the bone's. While the bones stay in this pose, a
    // bone's world matrix times its entry gives the node's own matrix, so the mesh appears unbent.
    for (const Ref<Node>& bone : bones) mesh->bindPoses.push_back(bone->WorldMatrix().Inverse() * node->WorldMatrix());
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    return BoundsAt(mesh, *node);
}

void SkinnedMeshRenderer::Submit(RenderQueue& queue) const {
    // The mesh's own box is not tested here as `MeshRenderer` does, since bones can carry vertices
    // out of it.
    queue.AddMesh(*this, *mesh, bones, OutlineOver(*node));
}

void SpriteRenderer::SetTexture(const TexturePtr& texture) {
    materials.clear();
    if (texture) materials.push_back(SpriteMaterial(texture));
}

Vec2 SpriteRenderer::HalfSize() const {
    const Texture* texture = materials.empty() || !materials.front() ? nullptr : materials.front()->baseMap.get();
    if (!texture) return {};
    // A texture of 200 by 100 pixels at 100 pixels per unit gives 1 by 0.5, half of its 2 by 1
    // units.
    return Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) / (2 * pixelsPerUnit);
}

Bounds SpriteRenderer::WorldBounds() const {
    return Bounds{{}, HalfSize()}.Transformed(node->WorldMatrix());
}

void SpriteRenderer::Submit(RenderQueue& queue) const {
    if (!queue.BeginShapes(*this)) return;
    const Mat4& world = node->WorldMatrix();
    const Vec2 half = HalfSize();
    // The matrix's columns carry the node's turn and scale into the quad's sides.
    queue.AddQuad(world.Translation(), world.Column(0) * half.x, world.Column(1) * half.y, {0, 0, 1, 1}, color);
}

BlobShadow::BlobShadow(float size) : radius(size) {
    SetSharedMaterial(ShadowMaterial());
}

Bounds BlobShadow::WorldBounds() const {
    // Clear of the ground and of the flat decoration on it.
    constexpr float kLift = 0.05f;
    const Vec3 position = onGroundPlane ? node->Position().Flat() : node->Position();
    // Only the x axis scales the disc, so it stays round under uneven scaling: radius 0.5 at x
    // scale 2 reaches 1.
    const float reach = radius * node->WorldMatrix().Column(0).Length();
    return {position + Vec3::Up * kLift, {reach, 0, reach}};
}

void BlobShadow::Submit(RenderQueue& queue) const {
    constexpr int kSides = 10;
    constexpr float kCore = 0.65f;
    constexpr Color kShade{0.05f, 0.04f, 0.14f};
    if (!queue.BeginShapes(*this)) return;

    // An even core and a rim that fades out, in vertex colours: cheaper to fill than a texture.
    const Bounds disc = WorldBounds();
    std::uint32_t first = 0;
    for (int side = 0; side < kSides; ++side) {
        const float angle = 2 * Math::kPi * static_cast<float>(side) / kSides;
        const Vec3 outward = Vec3(std::sin(angle), 0, std::cos(angle)) * disc.extents.x;
        const std::uint32_t inner = queue.AddVertex(disc.center + outward * kCore, {}, kShade.WithAlpha(opacity));
        queue.AddVertex(disc.center + outward, {}, kShade.WithAlpha(0));
        if (side == 0) first = inner;
    }
    // Corners were added in pairs, core then rim, so side 3 starts at `first` + 6. The remainder
    // joins side 9 back to side 0.
    for (std::uint32_t side = 0; side < kSides; ++side) {
        const std::uint32_t inner = first + 2 * side;
        const std::uint32_t next = first + 2 * ((side + 1) % kSides);
        queue.AddTriangle(inner, inner + 1, next + 1);
        queue.AddTriangle(inner, next + 1, next);
        // Fans the core from its first corner. Sides 0 and 9 already touch that corner and would
        // give triangles without area, so 8 triangles fill the ten-sided core.
        if (side > 0 && side + 1 < kSides) queue.AddTriangle(first, inner, next);
    }
}

Bounds MeshBoundsOf(Ref<Node> root) {
    // Starts without a box, so that the origin is not drawn into the total.
    std::optional<Bounds> total;
    for (const Ref<Renderer>& renderer : root->GetAllInChildren<Renderer>()) {
        if (!renderer.As<MeshRenderer>() && !renderer.As<SkinnedMeshRenderer>()) continue;
        if (total) {
            total->Include(renderer->WorldBounds());
        } else {
            total = renderer->WorldBounds();
        }
    }
    return total.value_or(Bounds{root->Position(), {}});
}

}  // namespace vorlane
