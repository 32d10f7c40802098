#pragma once

#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane {

class RenderQueue;

/// Something that cameras draw while it is enabled.
class Renderer : public Component {
public:
    /// One for each part of the mesh. They are shared with clones.
    std::vector<MaterialPtr> materials;
    MaterialOverrides overrides;
    /// Orders blended things within a queue, before their distance does.
    int sortingOrder = 0;

    /// The first material, or null.
    MaterialPtr SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
    void SetSharedMaterial(MaterialPtr material) { materials.assign(1, std::move(material)); }

    /// Right whether or not the renderer is active, on screen or ever drawn.
    virtual Bounds WorldBounds() const = 0;
    /// Adds what is to be drawn. Called only for a camera that can see the bounds.
    virtual void Submit(RenderQueue& queue) const = 0;
    /// How many times its bounds the renderer may really fill.
    virtual float BoundsSlack() const { return 1; }
    /// A quick test that spares a renderer with nothing to show its bounds.
    virtual bool HasContent() const { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Traces the silhouette of the meshes on and below its node while enabled.
class Outline : public Component {
public:
    Color color;
    /// In pixels of a picture 720 high.
    float width = 2;
};

/// Draws a mesh at its node.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr shape, MaterialPtr material);

    MeshPtr mesh;
    /// Never has an outline, and so does not look for one.
    bool isStatic = false;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override { return mesh != nullptr; }
};

/// Draws a mesh that is bent by bones, on the graphics device.
class SkinnedMeshRenderer : public Renderer {
public:
    MeshPtr mesh;
    /// In the order of the mesh's `bindPoses`.
    std::vector<Ref<Node>> bones;

    /// Takes the bones' present pose as the one the mesh was modelled in, and writes its `bindPoses`.
    void BindToCurrentPose();

    /// Those of the modelled pose, so that rules which read them do not change with the clip.
    Bounds WorldBounds() const override;
    /// Clips swing limbs and weapons out of that pose.
    float BoundsSlack() const override { return 1.5f; }
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override { return mesh != nullptr; }
};

/// A tinted picture in its node's x-y plane, centred on it. Sprites of one texture share a draw call.
class SpriteRenderer : public Renderer {
public:
    Color color;
    float pixelsPerUnit = 100;

    void SetTexture(const TexturePtr& texture);

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
    bool HasContent() const override { return !materials.empty(); }

private:
    Vec2 HalfSize() const;
};

/// A soft dark disc on the ground below its node. All of them share one draw call.
class BlobShadow : public Renderer {
public:
    explicit BlobShadow(float size = 0.5f);

    /// Scales with the node.
    float radius;
    float opacity = 0.38f;
    /// Lies on the plane y = 0 however high the node is; otherwise at the node's own height.
    bool onGroundPlane = false;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) const override;
};

/// The box around every mesh and skinned mesh on or below `root`, inactive ones included; a point when there is none.
Bounds MeshBoundsOf(Ref<Node> root);

}  // namespace vorlane
