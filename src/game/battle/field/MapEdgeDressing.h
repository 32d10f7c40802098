#pragma once

#include <span>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace vorlane {

class MeshRenderer;

/// Hides the end of the world: a skirt carries the map's ground outwards, into fog of the map's own tone.
class MapEdgeDressing : public Component {
public:
    static constexpr float TILE = 25;     ///< The width of a piece.
    static constexpr float MARGIN = 100;  ///< How far the skirt reaches beyond the map,
    static constexpr float INSET = 0.3F;  ///< and how far under it.
    static constexpr float SKIRT_Y = -0.06F;
    static constexpr float DARK = 0.6F;  ///< Dims the map's tone for the background.
    // In heights of the camera above its target.
    static constexpr float FOG_START = 2;
    static constexpr float FOG_END = 5;

    /// Dresses the map with those pieces, through the one component under the map manager.
    static void Apply(std::span<const Ref<Node>> mapList);
    void ApplyMap(std::span<const Ref<Node>> mapList);

private:
    void OnLateFrame() override;
    void OnDestroy() override;

    void LaySkirt(float half, float upu, const MaterialPtr& ground);
    void SyncSkirt();
    void UpdateFog();

    static inline Ref<MapEdgeDressing> _inst;

    Ref<Node> _firstPiece;
    Ref<MeshRenderer> _skirt;
    float _meshHalf = -1;
    float _meshUpu = -1;
    MaterialPtr _plainMat;  ///< For a map without a ground material.
    Color _bg = Color::Black;
    bool _skirtWanted = false;
    bool _fogOn = false;
    double _nextFogAt = 0;
};

}  // namespace vorlane
