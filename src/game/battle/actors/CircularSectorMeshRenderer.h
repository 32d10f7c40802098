#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/render/Mesh.h"

namespace vorlane {

/// Keeps the MeshRenderer on its node supplied with a flat fan about the forward axis: the indicator of sector skills.
class CircularSectorMeshRenderer : public Component {
public:
    float degree = 180;        ///< The whole angle. A negative one is swept the other way round.
    float intervalDegree = 5;  ///< The angle of a segment; the last may be narrower.
    float radius = 10;
    MeshPtr mesh;

private:
    void OnCloned() override { mesh = nullptr; }
    void OnFrame() override;
    void Rebuild();
    MeshVertex RimVertex(float degrees) const;

    /// The three settings, as `mesh` was built for them.
    std::array<float, 3> builtFor{};
};

}  // namespace vorlane
