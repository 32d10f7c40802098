#pragma once

#include <map>

#include "art/maps/FlatCuts.h"
#include "art/maps/MapPlan.h"
#include "engine/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vorlane::art {

/// Cuts one theme's map into pieces, which share its plan, its materials and the meshes of its props.
class MapPieces {
public:
    explicit MapPieces(MapTheme theme);

    const std::string& ThemeName() const { return theme.name; }
    /// Fills `root` with the piece whose middle is at `center`.
    void Build(Ref<Node> root, Vec2 center);

private:
    Rect AreaAround(Vec2 center) const;
    const Mesh& MeshOf(const Recipe& shape);
    const std::vector<FlatLayer>& LayersOf(const Recipe& shape);
    Mat4 PlacementOf(const Prop& prop, const Rect& area) const;
    void AddGround(Ref<Node> root, const Rect& area) const;
    void AddProps(Ref<Node> root, const Rect& area);
    void AddShadows(Ref<Node> root, const Rect& area);
    void AddObstacles(Ref<Node> root, const Rect& area) const;
    void AddAir(Ref<Node> root) const;

    MapTheme theme;
    MapPlan plan;
    MaterialPtr groundMaterial;
    MaterialPtr propMaterial;
    std::map<const Recipe*, MeshPtr> meshes;
    std::map<const Recipe*, std::vector<FlatLayer>> layers;
};

}  // namespace vorlane::art
