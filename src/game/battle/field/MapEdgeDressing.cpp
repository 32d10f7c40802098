/*
 * Hides the hard edge of a map by continuing its ground outwards and fading it into fog. Apply
 * finds or makes the one component under the map manager and gives it the map's pieces. The first
 * piece's ground material selects a Look, whose colour becomes the camera's background and the
 * fog's colour, and whose texture scale shapes a square frame, the skirt, laid around the map.
 * After that, OnLateFrame keeps the skirt's visibility in step with the first piece and refreshes
 * the fog twice a second.
 */
#include "game/battle/field/MapEdgeDressing.h"

#include <algorithm>

#include "base/Strings.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/MapManager.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {
namespace {

constexpr double kFogInterval = 0.5;
constexpr float kLeastCameraHeight = 3;

/// How a theme's ground goes on beyond its map.
struct Look {
    // Looked for anywhere in the names of the ground's material and its texture.
    std::string_view key;
    // Darkened by DARK before use.
    Color32 col;
    float upu;  ///< World units for each repeat of the ground's texture.
};

constexpr Look PALETTE[] = {
    {"RH_BG_002", {107, 82, 50}, 25},   {"RH_BG_003", {31, 53, 39}, 5}, {"RH_BG_004", {46, 46, 38}, 5},
    {"RH_BG_005", {78, 74, 98}, 5.82F}, {"RH_BG_006", {28, 44, 30}, 5}, {"RH_BG_007", {195, 218, 218}, 5},
    {"RH_BG_008", {41, 45, 52}, 4.76F}, {"RH_BG_009", {50, 50, 48}, 5}, {"RH_BG_011", {76, 70, 43}, 5},
    {"RH_BG_012", {226, 226, 226}, 5},  {"RH_BG_013", {77, 75, 78}, 5}, {"RH_BG_014", {77, 75, 78}, 5},
    {"DGN_BG_A", {34, 18, 11}, 2.92F},
};
constexpr Look FALLBACK{"", {48, 44, 40}, 5};

/// The material of the piece's widest opaque mesh, much preferring one that is named as ground.
MaterialPtr GroundMaterialOf(Ref<Node> piece) {
    constexpr float kUnnamedShare = 0.1F;
    if (!piece) return nullptr;

    MaterialPtr best;
    float bestScore = 0;
    for (const Ref<MeshRenderer>& renderer : piece->GetAllInChildren<MeshRenderer>()) {
        const MaterialPtr material = renderer->SharedMaterial();
        if (!material || material->renderQueue > RenderQueues::kLastOpaque) continue;

        const Vec3 size = renderer->WorldBounds().Size();
        // Scores by area on the ground plane. An unnamed 20 by 20 mesh gets 40, so a 7 by 7 one
        // named as ground beats it with 49.
        const float score =
            size.x * size.z * (ContainsIgnoreCase(renderer->node->Name(), "ground") ? 1 : kUnnamedShare);
        if (score > bestScore) {
            best = material;
            bestScore = score;
        }
    }
    return best;
}

Look LookOf(const MaterialPtr& ground) {
    if (!ground) return FALLBACK;
    // The separator keeps the end of one name and the start of the other from forming a key
    // together.
    const std::string names = ground->baseMap ? ground->name + '|' + ground->baseMap->name : ground->name;
    const auto found = std::ranges::find_if(PALETTE, [&](const Look& look) { return Contains(names, look.key); });
    return found != std::end(PALETTE) ? *found : FALLBACK;
}

float HalfSizeOf(std::span<const Ref<Node>> pieces) {
    float half = 0;
    for (const Ref<Node>& piece : pieces) {
        if (!piece) continue;
        const Vec3 offset = piece->LocalPosition().Abs();
        // The frame is a square around the origin of the pieces' parent, so the farthest reach on
        // either axis sets its size. Unscaled pieces at x = 0 and x = TILE give 1.5 times TILE.
        half = std::max(half, piece->LocalScale().Abs().x * MapEdgeDressing::TILE / 2 + std::max(offset.x, offset.z));
    }
    return half;
}

/// A flat frame between two squares.
void BuildFrame(Mesh& mesh, float innerHalf, float outerHalf, float upu) {
    std::vector<MeshVertex> vertices;
    for (const float half : {innerHalf, outerHalf}) {
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            MeshVertex& vertex = vertices.emplace_back();
            vertex.position = {corner.x * half, 0, corner.y * half};
            // Texture coordinates follow position, so the pattern keeps its size however large the
            // frame is: a corner at 50 with an upu of 5 gets 10.
            vertex.uv = corner * half / upu;
        }
    }
    // Vertices 0 to 3 are the inner corners, and 4 to 7 the outer ones in the same order. Each
    // side is two triangles, the first being 4-0-1 and 4-1-5, and the middle stays open for the
    // map.
    mesh.Set(std::move(vertices), {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4});
}

}  // namespace

void MapEdgeDressing::Apply(std::span<const Ref<Node>> mapList) {
    if (!_inst && MapManager::Instance)
        _inst = MapManager::Instance->node->AddChild<MapEdgeDressing>("MapEdgeDressing");
    if (!_inst) return;
    // Only looks are at stake: a map left undressed must not stop the field from being set up.
    try {
        _inst->ApplyMap(mapList);
    } catch (const std::exception& error) {
        VORLANE_LOG_WARNING("[MapEdge] {0}", error.what());
    }
}

void MapEdgeDressing::ApplyMap(std::span<const Ref<Node>> mapList) {
    _firstPiece = mapList.empty() ? nullptr : mapList.front();
    const MaterialPtr ground = GroundMaterialOf(_firstPiece);
    const Look look = LookOf(ground);

    _bg = look.col.ToColor().Shaded(DARK);
    if (CameraControl::Instance && CameraControl::Instance->MainCamera) {
        CameraControl::Instance->MainCamera->clearsColor = true;
        CameraControl::Instance->MainCamera->backgroundColor = _bg;
    }

    const bool scrolling = BattleState::Mode() == GAME_MODE::PIECE;
    const float half = HalfSizeOf(mapList);
    // A skirt that is not wanted on this map is kept, and merely hidden by SyncSkirt.
    _skirtWanted = _firstPiece && _firstPiece->Parent() && !scrolling && half > 1;
    if (_skirtWanted) LaySkirt(half, look.upu, ground);

    SyncSkirt();
    // Lets the next late frame set the fog at once instead of waiting out the interval of the
    // previous map.
    _nextFogAt = 0;
}

void MapEdgeDressing::LaySkirt(float half, float upu, const MaterialPtr& ground) {
    // The skirt goes with a map that is destroyed under it.
    if (!_skirt) {
        _skirt = Node::Create("MapEdgeSkirt")->Add<MeshRenderer>(std::make_shared<Mesh>(), nullptr);
        _skirt->node->SetLayer(_firstPiece->Layer());
        _skirt->mesh->name = "MapEdgeSkirt";
        _skirt->isStatic = true;
        // Matches no real size, so the new, still empty mesh is sure to be built below.
        _meshHalf = -1;
    }
    if (!Math::Approximately(half, _meshHalf) || !Math::Approximately(upu, _meshUpu)) {
        // The inner edge lies INSET within the map's edge, so that the two overlap.
        BuildFrame(*_skirt->mesh, half - INSET, half + MARGIN, upu);
        _meshHalf = half;
        _meshUpu = upu;
    }
    // Repeated for each map, since a new one may hang under another parent.
    _skirt->node->SetParent(_firstPiece->Parent());
    _skirt->node->SetLocalPose({0, SKIRT_Y, 0}, Quat::Identity, Vec3::One);

    // Without a ground material the skirt takes the plain background colour, refreshed here
    // because it changes with the map.
    if (!ground) {
        if (!_plainMat) _plainMat = std::make_shared<Material>(Shader::Unlit(), "MapEdgePlain");
        _plainMat->values.color = _bg;
    }
    _skirt->SetSharedMaterial(ground ? ground : _plainMat);
}

void MapEdgeDressing::OnLateFrame() {
    SyncSkirt();
    if (Time::Unscaled() < _nextFogAt) return;
    _nextFogAt = Time::Unscaled() + kFogInterval;
    UpdateFog();
}

void MapEdgeDressing::SyncSkirt() {
    // The skirt is a sibling of the first piece, so hiding that piece does not hide it by itself.
    if (_skirt) _skirt->node->SetActive(_skirtWanted && _firstPiece && _firstPiece->ActiveSelf());
}

void MapEdgeDressing::UpdateFog() {
    const Ref<CameraControl> rig = CameraControl::Instance;
    Fog& fog = Environment::Current().fog;
    // Fog is tied to a visible skirt, and low-spec mode does without it.
    _fogOn = !FxBudget::LowSpec && rig && rig->MainCamera && _skirt && _skirt->node->ActiveSelf();
    fog.enabled = _fogOn;
    if (!_fogOn) return;

    const float targetHeight = rig->m_Target ? rig->m_Target->Position().y : 0;
    // Fog distances grow with the camera's height above its target, so zooming out does not drown
    // the field. The floor of 3 keeps the range from shrinking to nothing, or turning negative,
    // when the camera is level with or below the target.
    const float height = std::max(rig->node->Position().y - targetHeight, kLeastCameraHeight);
    fog.color = _bg;
    fog.start = FOG_START * height;
    fog.end = FOG_END * height;
}

void MapEdgeDressing::OnDestroy() {
    // Switches off only fog that this component had switched on.
    if (_fogOn) Environment::Current().fog.enabled = false;
    // The skirt hangs under the map's parent and not under this node, so it has to be destroyed
    // separately.
    if (_skirt) _skirt->node->Destroy();
}

}  // namespace vorlane
