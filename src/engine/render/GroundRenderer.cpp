#include "engine/render/GroundRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"

namespace vorlane {
namespace {

/// How far from the strips' order the camera may look, as the cosine of the angle between them on the ground: beyond
/// it a strip's far end would want another level than its near end.
constexpr float kAlignment = 0.985f;

/// The point of the segment from `a` to `b` nearest to `point`.
Vec2 NearestOn(Vec2 a, Vec2 b, Vec2 point) {
    const Vec2 along = b - a;
    const float length = Vec2::Dot(along, along);
    if (length <= 0) return a;
    return a + along * std::clamp(Vec2::Dot(point - a, along) / length, 0.0f, 1.0f);
}

}  // namespace

std::optional<float> TexelsPerPixelLog2(const Mat4& viewProjection, Vec2 pixels, Vec3 point, Vec3 alongS, Vec3 alongT) {
    const Vec4 clip = viewProjection * Vec4(point, 1);
    if (!(clip.w > 1e-4f)) return std::nullopt;
    // The pixels that one texel's step moves the point by, along each of the texture's axes.
    const auto step = [&](Vec3 along) {
        const Vec4 change = viewProjection * Vec4(along, 0);
        return Vec2((change.x * clip.w - clip.x * change.w) * pixels.x / 2,
                    (change.y * clip.w - clip.y * change.w) * pixels.y / 2) /
               (clip.w * clip.w);
    };
    const Vec2 s = step(alongS);
    const Vec2 t = step(alongT);
    const float determinant = s.x * t.y - s.y * t.x;
    if (!(std::abs(determinant) > 1e-12f)) return std::nullopt;
    // The inverse: the texels that one pixel's step across and up moves by.
    const Vec2 acrossScreen = Vec2(t.y, -s.y) / determinant;
    const Vec2 upScreen = Vec2(-t.x, s.x) / determinant;
    return std::log2(std::max(acrossScreen.Length(), upScreen.Length()));
}

int LevelFor(float texelsPerPixelLog2) {
    // Each level is taken from half a level below it to half a level above it, and the full size where the texture
    // is magnified.
    return std::max(static_cast<int>(std::floor(texelsPerPixelLog2 + 0.5f)), 0);
}

std::optional<std::span<const int>> GroundRenderer::LevelsFor(const RenderQueue& queue) const {
    const Vec2 pixels = queue.PictureSize();
    const TexturePtr& texture = materials.empty() || !materials.front() ? nullptr : materials.front()->baseMap;
    if (!texture || texture->filter != Texture::Filter::Mipmapped || pixels.x <= 0 || pixels.y <= 0) {
        return std::nullopt;
    }
    const Mat4& world = node->WorldMatrix();
    const Mat4 toLocal = world.Inverse();
    const Vec3 forward = toLocal.Vector(queue.CameraRotation() * Vec3::Forward);
    const Vec2 flat = forward.XZ();
    if (flat.Length() <= 1e-4f || std::abs(Vec2::Dot(flat.Normalized(), across)) < kAlignment) return std::nullopt;

    const Vec3 camera = toLocal.Point(queue.CameraPosition());
    const Vec3 alongS = world.Vector({repeat / static_cast<float>(texture->Width()), 0, 0});
    const Vec3 alongT = world.Vector({0, 0, repeat / static_cast<float>(texture->Height())});
    levels.clear();
    for (const Strip& strip : strips) {
        // Along a line that keeps its distance ahead of the camera, the texels a pixel spans grow with the line's
        // turn away from the middle of the view, so each edge is sharpest at its point nearest the camera.
        std::optional<float> sharpest;
        for (int edge = 0; edge < 2; ++edge) {
            const Vec2 at = NearestOn(strip.edges[2 * edge], strip.edges[2 * edge + 1], camera.XZ());
            const Vec3 point = world.Point({at.x, 0, at.y}) - queue.CameraPosition();
            const auto measure = TexelsPerPixelLog2(queue.ViewProjection(), pixels, point, alongS, alongT);
            if (measure && (!sharpest || *measure < *sharpest)) sharpest = measure;
        }
        levels.push_back(sharpest ? LevelFor(*sharpest) : 0);
    }
    return std::span<const int>(levels);
}

void GroundRenderer::Submit(RenderQueue& queue) const {
    const Material* material = materials.empty() ? nullptr : materials.front().get();
    if (material && !material->GetShader().blended && !material->GetShader().dissolves) {
        // Each of its pixels in view is drawn opaquely, whether by it or by what stands nearer.
        const Bounds& box = mesh->LocalBounds();
        const Mat4& world = node->WorldMatrix();
        const Vec3 low = box.Min(), high = box.Max();
        queue.AddCover({world.Point({low.x, 0, low.z}), world.Point({low.x, 0, high.z}),
                        world.Point({high.x, 0, high.z}), world.Point({high.x, 0, low.z})});
    }
    const auto chosen = strips.empty() ? std::nullopt : LevelsFor(queue);
    if (!chosen) return MeshRenderer::Submit(queue);

    // A strip whose farthest corner lies nearer than the fog's start mixes none of it in.
    const Fog& fog = Environment::Current().fog;
    const Vec3 forward = queue.CameraRotation() * Vec3::Forward;
    const Mat4& world = node->WorldMatrix();
    const auto unfogged = [&](const Strip& strip) {
        if (!fog.enabled) return true;
        return std::ranges::all_of(strip.edges, [&](Vec2 corner) {
            return Vec3::Dot(world.Point({corner.x, 0, corner.y}) - queue.CameraPosition(), forward) <= fog.start;
        });
    };
    struct Run {
        Mesh::Part indices;
        int level = 0;
        bool unfogged = false;
    };
    // Picked from the mesh's indices, the cells left out at a strip's ends cost no draw call; from the device's own,
    // the strips must follow one another unbroken.
    const bool picks = !mesh->Indices().empty();
    const auto add = [&](const Run& run) {
        if (run.indices.indexCount == 0) return;
        if (picks) return queue.PickMeshRange(*this, *mesh, run.indices, run.level, run.unfogged);
        queue.AddMeshRange(*this, *mesh, run.indices, run.level, run.unfogged);
    };
    const RenderQueue::Placing placed = queue.PlacedBy(world);
    const auto seenOf = [&](const Strip& strip) {
        if (!picks || strip.cells.empty()) return strip.indices;
        const std::uint32_t each = strip.indices.indexCount / static_cast<std::uint32_t>(strip.cells.size());
        std::size_t first = 0, end = strip.cells.size();
        while (first < end && !placed.Sees(strip.cells[first])) ++first;
        while (end > first && !placed.Sees(strip.cells[end - 1])) --end;
        return Mesh::Part{strip.indices.firstIndex + static_cast<std::uint32_t>(first) * each,
                          static_cast<std::uint32_t>(end - first) * each};
    };
    Run run;
    for (std::size_t at = 0; at < strips.size(); ++at) {
        const Strip& strip = strips[at];
        if (!placed.Sees(strip.bounds)) continue;
        const Run here{seenOf(strip), (*chosen)[at], unfogged(strip)};
        if (here.indices.indexCount == 0) continue;
        if (run.indices.indexCount > 0 &&
            (here.level != run.level || here.unfogged != run.unfogged ||
             (picks && here.indices.firstIndex != run.indices.firstIndex + run.indices.indexCount))) {
            add(run);
            run.indices = {};
        }
        if (run.indices.indexCount == 0) {
            run = here;
        } else {
            run.indices.indexCount = here.indices.firstIndex + here.indices.indexCount - run.indices.firstIndex;
        }
    }
    add(run);
}

}  // namespace vorlane
