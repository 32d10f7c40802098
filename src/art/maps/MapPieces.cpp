#include "art/maps/MapPieces.h"

#include <algorithm>
#include <ranges>

#include "art/BattleView.h"
#include "art/effects/EffectBuilder.h"
#include "art/kit/Materials.h"
#include "art/kit/ShapeRecipe.h"
#include "art/maps/Ground.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"

namespace vorlane::art {
namespace {

constexpr float kCullingSquare = MapTheme::kPieceSize / 4;
constexpr float kWallThickness = 2;
/// Obstacles reach as far below the ground as above it, so that casts at ground level meet their full width.
constexpr float kObstacleHeight = 8;
/// The share of the ground that a prop takes up which cannot be walked on.
constexpr float kSolidShare = 0.8f;
/// A corridor's pieces are laid a quarter turn from the map's root.
constexpr float kCorridorYaw = -90;
constexpr float kShadowHeight = 0.045f;
constexpr Color kShadow{0.07f, 0.05f, 0.22f, 0.26f};

Vec3 OnGround(Vec2 point) {
    return {point.x, 0, point.y};
}

const MaterialPtr& ShadowMaterial() {
    static const MaterialPtr material = [] {
        auto made = std::make_shared<Material>(Shader::Transparent(), "PropShadow");
        made->renderQueue = RenderQueues::kGroundDecal - 1;
        return made;
    }();
    return material;
}

}  // namespace

MapPieces::MapPieces(MapTheme built)
    : theme(std::move(built)),
      plan(theme),
      groundMaterial(Ground(theme).MakeMaterial()),
      propMaterial(std::make_shared<Material>(*Materials::Scenery())) {
    propMaterial->values.color = groundMaterial->values.color;
}

void MapPieces::Build(Ref<Node> root, Vec2 center) {
    const Rect area = AreaAround(center);
    AddGround(root, area);
    AddProps(root, area);
    AddShadows(root, area);
    AddObstacles(root, area);
    AddAir(root);
}

Rect MapPieces::AreaAround(Vec2 center) const {
    return Rect::FromCenter(center, theme.corridor ? theme.Reach() * 2 : Vec2::One * MapTheme::kPieceSize);
}

const Mesh& MapPieces::MeshOf(const Recipe& shape) {
    MeshPtr& mesh = meshes[&shape];
    if (!mesh) {
        MeshBuilder builder;
        builder.brush.openBelow = true;
        ShapeRecipe(RecipeBook::Open("maps"), theme.palette).AddChildren(builder, shape);
        mesh = builder.Build(shape.Name());
    }
    return *mesh;
}

void MapPieces::AddGround(Ref<Node> root, const Rect& area) const {
    const Ref<Node> ground = root->AddChild("Ground");
    // The box below answers the rays. The strips follow the battle camera's view across the piece.
    const float pieceYaw = MapTheme::kRootYaw + (theme.corridor ? kCorridorYaw : 0);
    const Vec3 ahead = Quat::Euler(0, pieceYaw, 0).Inverse() * (Quat::Euler(BattleView::kCameraAngles) * Vec3::Forward);
    Ground(theme).AddTo(*ground, area.Center(), area.Size(), ahead.XZ().Normalized(), groundMaterial);
    // Its top lies just under the actors' feet, so that it answers rays without pushing anybody.
    ground->Add<BoxCollider>(Vec3(area.width, 1, area.height), Vec3(0, -0.52f, 0));
}

const std::vector<FlatLayer>& MapPieces::LayersOf(const Recipe& shape) {
    std::vector<FlatLayer>& found = layers[&shape];
    if (found.empty()) found = FlatLayers(MeshOf(shape));
    return found;
}

Mat4 MapPieces::PlacementOf(const Prop& prop, const Rect& area) const {
    // Flat things are layered by height, whatever their size.
    const Vec3 scale{prop.size, prop.flat ? 1 : prop.size, prop.size};
    return Mat4::TRS(OnGround(prop.position - area.Center()), Quat::Euler(0, prop.yaw, 0), scale);
}

void MapPieces::AddProps(Ref<Node> root, const Rect& area) {
    const std::vector<Prop>& props = plan.Props();
    const auto outlineOn = [](std::span<const Vec2> outline, const Mat4& placement) {
        std::vector<Vec2> placed;
        for (const Vec2 corner : outline) {
            const Vec3 point = placement.Point({corner.x, 0, corner.y});
            placed.emplace_back(point.x, point.z);
        }
        return placed;
    };

    StaticBatch batch(kCullingSquare);
    for (std::size_t at = 0; at < props.size(); ++at) {
        const Prop& prop = props[at];
        if (!area.Contains(prop.position)) continue;
        const Mat4 placement = PlacementOf(prop, area);
        const Color tint = Color::White.Shaded(prop.shade);
        if (!prop.flat) {
            batch.Add(MeshOf(*prop.shape), propMaterial, placement, tint);
            continue;
        }
        // The discs of a road follow one another closely, and each of its pixels lies under three to six of them: each
        // layer leaves to its neighbours on this piece what they cover of it. The highest layer goes first, so that
        // the depth test spares what it hides of those below.
        for (const FlatLayer& layer : std::views::reverse(LayersOf(*prop.shape))) {
            std::vector<Vec4> keep;
            for (const std::size_t beside : {at - 1, at + 1}) {
                if (layer.outline.empty() || beside >= props.size()) continue;
                const Prop& neighbour = props[beside];
                if (neighbour.shape != prop.shape || !area.Contains(neighbour.position)) continue;
                const auto cut = SharedCut(outlineOn(layer.outline, placement),
                                           outlineOn(layer.outline, PlacementOf(neighbour, area)));
                if (cut) keep.push_back(cut->first);
            }
            batch.Add(*layer.mesh, propMaterial, placement, tint, std::move(keep));
        }
    }
    batch.Build(root, "Props");
}

void MapPieces::AddShadows(Ref<Node> root, const Rect& area) {
    // How far a shadow reaches for each unit of height: shorter than the sun's own, which would darken the field.
    constexpr float kLean = 0.2f;
    const float yaw = BattleView::kSunAngles.y - MapTheme::kRootYaw - (theme.corridor ? kCorridorYaw : 0);
    MeshBuilder builder;
    builder.Paint(kShadow);
    for (const Prop& prop : plan.Props()) {
        const float radius = prop.shape->Number("shadow", 0) * prop.size;
        if (radius <= 0 || !area.Contains(prop.position)) continue;
        const float lean = MeshOf(*prop.shape).LocalBounds().Max().y * prop.size * kLean;
        const Vec3 center =
            OnGround(prop.position - area.Center()) + Quat::Euler(0, yaw, 0) * Vec3(0, kShadowHeight, lean);
        builder.At(center, {0, yaw, 0}, {radius, 1, radius + lean * 0.6f}).Disc(1, 9);
    }
    // Drawn by squares, as the props are, so that those beside or behind the camera cost the device nothing. They all
    // have one colour, so that the order in which they are blended changes no pixel.
    const MeshPtr shadows = builder.Build();
    auto squares = SortIntoSquares(*shadows, kCullingSquare);
    shadows->KeepOnDeviceOnly(true);
    const Ref<BatchRenderer> drawn = root->AddChild<BatchRenderer>("Shadows", shadows, ShadowMaterial());
    drawn->isStatic = true;
    drawn->squares = std::move(squares);
}

void MapPieces::AddObstacles(Ref<Node> root, const Rect& area) const {
    const Ref<Node> holder = root->AddChild("Collision");
    holder->SetLayer(Layer::Obstacle);
    const auto addAt = [&](const std::string& name, Vec2 position) {
        const Ref<Node> child = holder->AddChild(name);
        child->SetLocalPosition(OnGround(position - area.Center()));
        return child;
    };

    for (const Prop& prop : plan.Props()) {
        if (!prop.solid || !area.Contains(prop.position)) continue;
        addAt(prop.shape->Name(), prop.position)->Add<CapsuleCollider>(prop.radius * kSolidShare, kObstacleHeight);
    }

    const float middle = theme.field + kWallThickness / 2;
    const float length = 2 * (theme.corridor ? theme.Reach().x : theme.field + kWallThickness);
    for (const Vec2 side : {Vec2::Up, Vec2::Down, Vec2::Left, Vec2::Right}) {
        if (theme.corridor && side.x != 0) continue;
        const Vec2 size = side.x == 0 ? Vec2(length, kWallThickness) : Vec2(kWallThickness, length);
        const Rect wall = Rect::FromCenter(side * middle, size).Intersection(area);
        if (!wall.IsEmpty())
            addAt("Wall", wall.Center())->Add<BoxCollider>(Vec3(wall.width, kObstacleHeight, wall.height));
    }
}

void MapPieces::AddAir(Ref<Node> root) const {
    for (const Recipe& line : theme.recipe->children) {
        if (line.kind == "air") EffectBuilder(theme.palette).AddLayers(root->AddChild("Air"), line);
    }
}

}  // namespace vorlane::art
