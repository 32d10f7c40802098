/*
 * Builds the maps as scene nodes and checks them both as a field to walk on and as a picture to
 * draw. BuiltMap turns a layout into placed pieces and finds the walkable cells through the
 * physics; BattleCamera sets up the view, and a RenderQueue collects what that view would draw,
 * whose items, indices and texture levels the tests then measure. Screen size, fog and the picture
 * switch are shared state: the size is set before each collection, and fog and switch are put back
 * after use. A BuiltMap destroys its nodes when it goes out of scope, so that one map is not
 * measured along with the next.
 */
#include "art/maps/Maps.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "art/Art.h"
#include "art/BattleView.h"
#include "art/maps/Ground.h"
#include "art/maps/MapTheme.h"
#include "base/Json.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StaticBatch.h"
#include "support/EngineTest.h"

namespace vorlane::art {
namespace {

using namespace std::string_literals;

using Cell = std::pair<int, int>;

// The groups asked of each layout. The stages found are compared in order with a sorted set, so
// these must stay in rising order.
constexpr int kGroups[] = {11, 12, 13};
/// The map's share of a frame.
constexpr int kMaxTriangles = 16000;
// Each item of the render queue counts as one draw call.
constexpr int kMaxDrawCalls = 30;
/// The battle's, as it keeps the field in an upright window.
constexpr float kNarrowestView = 0.7f;
// A wide screen and an upright one. 720 by 1600 has an aspect of 0.45, below kNarrowestView, so it
// brings the camera's limit for narrow windows into play as well.
constexpr Vec2 kScreens[] = {{1280, 720}, {720, 1600}};

/// A map name for each theme and variant that has a layout.
std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    for (const MapTheme& theme : MapTheme::All()) {
        if (theme.corridor) continue;
        // A theme without a variant takes the suffix _c01. With one, the first entry of the
        // variant's map list stands for the rest.
        names.push_back(theme.recipe->Name() + std::string(theme.variant ? theme.variant->List("maps").at(0) : "_c01"));
    }
    return names;
}

/// A map as the battle builds it, with the cells that a walk from its start can reach.
class BuiltMap {
public:
    // A name without a layout, or a layout that does not parse, throws from value() and so fails
    // the test before any node is placed.
    explicit BuiltMap(const std::string& name)
        : layout(Json::Parse(Maps::Layout(name, kGroups).value()).value()), size(layout["width"].AsInt()) {
        // The turn goes on the root and the pieces are placed in its local axes, so the layout's
        // coordinates stay square to the grid.
        root->SetLocalEulerAngles({0, MapTheme::kRootYaw, 0});
        for (const Json& piece : layout["map"].Items()) {
            Resources::Spawn(piece["path"].AsText(), root)
                ->SetLocalPosition({piece["x"].AsFloat(), 0, piece["z"].AsFloat()});
        }
    }
    ~BuiltMap() { root->Destroy(); }

    static Cell CellOf(const Json& entry) { return {entry["x"].AsInt(), entry["y"].AsInt()}; }

    // Cells are one unit wide and the grid is centred on the root. With a size of 4, cells 0 to 3
    // lie at -1.5, -0.5, 0.5 and 1.5 before the root's turn is applied.
    Vec3 CenterOf(Cell cell) const {
        return root->PointToWorld(Vec3(2.0f * cell.first + 1 - size, 0, 2.0f * cell.second + 1 - size) / 2);
    }
    // The box stands square to the world, not to the turned map, and only colliders on the
    // obstacle layer count.
    static bool IsFree(Vec3 point) {
        return Physics::OverlapBox(point, Vec3::One / 2, Quat::Identity, MaskOf(Layer::Obstacle)).empty();
    }
    // A flood fill over the four direct neighbours, so two walls that touch at a corner close the
    // way between them. The start counts as reached without a test. A cell enters the set as it is
    // queued, which keeps it from being queued twice and brings the loop to an end.
    std::set<Cell> Reachable(Cell start) const {
        std::set<Cell> reached{start};
        for (std::vector<Cell> open{start}; !open.empty();) {
            // This has to be a copy: a reference into the vector would dangle after pop_back.
            const auto [x, y] = open.back();
            open.pop_back();
            for (const Cell& next : {Cell{x + 1, y}, Cell{x - 1, y}, Cell{x, y + 1}, Cell{x, y - 1}}) {
                const bool onGrid = std::min(next.first, next.second) >= 0 && std::max(next.first, next.second) < size;
                if (onGrid && !reached.contains(next) && IsFree(CenterOf(next)))
                    open.push_back(*reached.insert(next).first);
            }
        }
        return reached;
    }

    // The order of these members counts. They are initialised as declared, so size can read the
    // layout, and root exists by the time the constructor's body adds the pieces.
    const Json layout;
    const int size;
    const Ref<Node> root = Node::Create("Map");
};

class MapsTest : public EngineTest {
protected:
    MapsTest() { InstallArt(); }
};

TEST_F(MapsTest, EveryMapIsWalledInAndItsSpawnCellsCanBeWalkedTo) {
    for (const std::string& name : MapNames()) {
        SCOPED_TRACE(name);
        const BuiltMap map(name);
        const auto cells = map.layout["grid"].Items();
        ASSERT_EQ(std::ssize(cells), map.size * map.size);
        const auto isStart = [](const Json& cell) { return cell["start"].AsBool(); };
        ASSERT_EQ(std::ranges::count_if(cells, isStart), 1);
        // The count above makes sure that the search finds a cell, so its result can be
        // dereferenced.
        const Cell start = BuiltMap::CellOf(*std::ranges::find_if(cells, isStart));

        const std::set<Cell> reachable = map.Reachable(start);
        std::set<int> groups;
        for (const Json& cell : cells) {
            const bool reached = reachable.contains(BuiltMap::CellOf(cell));
            // A cell marked as blocked must also be closed off by colliders. The reverse is
            // allowed: an unmarked cell may be out of reach as long as no monster spawns there.
            EXPECT_FALSE(reached && cell["block"].AsBool());
            // Only cells that can be walked to add their stage, so a group whose spawn cells are
            // all walled off would be missing below.
            if (cell["monster"].AsBool() && reached) groups.insert(cell["stage"].AsInt());
            EXPECT_TRUE(reached || !cell["monster"].AsBool());
        }
        EXPECT_THAT(groups, testing::ElementsAreArray(kGroups));
        // Where a boss, the arena's opponent and the hero come in.
        for (const Vec3 entry : {Vec3(-10, 0, 0), Vec3(5, 0, 0), Vec3(0, 0, -1)}) {
            // The offsets are added after the root's turn, so they run along the world's axes and
            // not along the grid's.
            EXPECT_TRUE(BuiltMap::IsFree(map.CenterOf(start) + entry));
        }
    }
}

/// The battle's camera, `distance` times as far from the hero at the map's middle as it starts.
Ref<Camera> BattleCamera(float distance) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->fieldOfView = BattleView::kFieldOfView;
    camera->narrowestAspect = kNarrowestView;
    camera->nearClip = BattleView::kNearClip;
    camera->farClip = BattleView::kFarClip;
    // The node has no parent, so this is its pose in the world, with the hero at the origin.
    // Scaling the whole offset moves the camera along its line to the hero and leaves the angles
    // as they are.
    camera->node->SetLocalPose(BattleView::kFollowOffset * distance, Quat::Euler(BattleView::kCameraAngles), Vec3::One);
    return camera;
}

/// The level of its texture that a device which chooses a level for each pixel reads at a point of a triangle whose
/// corners lie at `world` and `texels`, from the texels that a pixel's step across and up the screen passes.
int DeviceLevelAt(const Camera& camera, Vec3 point, std::span<const Vec3, 3> world, std::span<const Vec2, 3> texels) {
    // The edges s and t are in texels, and area is their cross product. Solving for a step of one
    // texel gives its vector in the world: with s = 2,0 and t = 0,4 the area is 8, and alongS is
    // the first edge times 4 / 8, half of it, as two texels span that edge. A triangle whose
    // texels have no area cannot be measured.
    const Vec2 s = texels[1] - texels[0], t = texels[2] - texels[0];
    const float area = s.x * t.y - s.y * t.x;
    const Vec3 alongS = ((world[1] - world[0]) * t.y - (world[2] - world[0]) * s.y) / area;
    const Vec3 alongT = ((world[2] - world[0]) * s.x - (world[1] - world[0]) * t.x) / area;
    const auto moved = [&](Vec3 along) {
        // Half the way from one texel behind to one ahead gives the pixels per texel at the point
        // itself, which a step to one side would skew in perspective.
        return (camera.WorldToScreen(point + along).XY() - camera.WorldToScreen(point - along).XY()) / 2;
    };
    const Vec2 a = moved(alongS), b = moved(alongT);
    const float determinant = a.x * b.y - a.y * b.x;
    // With a and b as the columns of a matrix from texels to pixels, these two vectors over the
    // determinant are the columns of its inverse: the texels passed by a pixel's step across and
    // up. The longer one decides.
    const float texelsAPixel = std::max(Vec2(b.y, -a.y).Length(), Vec2(-b.x, a.x).Length()) / std::abs(determinant);
    // Adding a half before rounding down picks the nearest level. 3 texels a pixel give a log2 of
    // 1.58 and level 2, while 1.4 give 0.49 and level 0. A magnified texture would come out
    // negative and is held at 0.
    return std::max(FloorToInt(std::log2(texelsAPixel) + 0.5f), 0);
}

TEST_F(MapsTest, EveryMapKeepsToItsShareOfAFrame) {
    // A quarter farther off than at the start, the camera takes in more of the map.
    const Ref<Camera> camera = BattleCamera(1.25f);
    RenderQueue queue;
    for (const Vec2 screen : kScreens) {
        Screen::SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        for (const std::string& name : MapNames()) {
            const BuiltMap map(name);
            // One queue serves all maps, so the counts below rely on each collection replacing the
            // one before.
            queue.Collect(*camera, screen);
            int triangles = 0;
            for (const RenderQueue::Item& item : queue.Items()) triangles += static_cast<int>(item.indexCount / 3);
            EXPECT_LE(triangles, kMaxTriangles) << name;
            EXPECT_LE(std::ssize(queue.Items()), kMaxDrawCalls) << name;
        }
    }
}

TEST_F(MapsTest, TheGroundReadsOneLevelADrawAtLeastAsSharpAsEachOfItsPixelsWouldChoose) {
    RenderQueue queue;
    std::set<int> read;
    for (const float distance : {1.0f, 1.25f}) {
        const Ref<Camera> camera = BattleCamera(distance);
        for (const Vec2 screen : kScreens) {
            // The size goes both to Screen and to the queue, and points from WorldToScreen are
            // held against it below, so all of them must agree.
            Screen::SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
            for (const std::string& name : MapNames()) {
                SCOPED_TRACE(name + " at " + std::to_string(RoundToInt(screen.x)));
                const BuiltMap map(name);
                queue.Collect(*camera, screen);
                int points = 0, sharper = 0;
                std::set<int> levels;
                for (const RenderQueue::Item& item : queue.Items()) {
                    const TexturePtr& texture = item.material->baseMap;
                    if (!texture || texture->filter != Texture::Filter::Mipmapped) continue;
                    // A level of -1 would leave the choice to the pixels; here each such draw must
                    // have one fixed level.
                    ASSERT_GE(item.textureLevel, 0);
                    levels.insert(item.textureLevel);
                    // Each row holds turn and scale in xyz and the shift in w. The result is
                    // relative to the camera, so the camera's position is added to get back to the
                    // world.
                    const RenderQueue::Affine& rows = queue.Matrices()[item.firstMatrix];
                    const auto placed = [&](Vec3 local) {
                        return Vec3(Vec3::Dot(rows[0].XYZ(), local) + rows[0].w,
                                    Vec3::Dot(rows[1].XYZ(), local) + rows[1].w,
                                    Vec3::Dot(rows[2].XYZ(), local) + rows[2].w) +
                               queue.CameraPosition();
                    };
                    const auto indices = queue.IndicesOf(item);
                    for (std::size_t at = 0; at < indices.size(); at += 3) {
                        std::array<Vec3, 3> world;
                        std::array<Vec2, 3> texels;
                        for (std::size_t corner = 0; corner < 3; ++corner) {
                            const MeshVertex& vertex = item.mesh->Vertices()[indices[at + corner]];
                            world[corner] = placed(vertex.position);
                            // Texture coordinates times the full size give texels of level 0, the
                            // unit that DeviceLevelAt counts in.
                            texels[corner] = vertex.uv * Vec2(static_cast<float>(texture->Width()),
                                                              static_cast<float>(texture->Height()));
                        }
                        // The corners and the middle are sampled, as the level needed changes with
                        // the distance within one triangle. Points outside the screen or before
                        // the near plane are left out, as no pixel shows them.
                        for (const Vec3 point : {world[0], world[1], world[2], (world[0] + world[1] + world[2]) / 3}) {
                            const Vec3 seen = camera->WorldToScreen(point);
                            if (seen.z <= camera->nearClip || seen.x < 0 || seen.y < 0 || seen.x > screen.x ||
                                seen.y > screen.y) {
                                continue;
                            }
                            const int device = DeviceLevelAt(*camera, point, world, texels);
                            ++points;
                            // A lower level is a sharper one. Where a pixel would choose 2, the
                            // draw may read 2 or 1: 3 would blur the ground, and 0 would be finer
                            // than the limit below allows.
                            EXPECT_LE(item.textureLevel, device);
                            EXPECT_GE(item.textureLevel, device - 1);
                            sharper += item.textureLevel < device ? 1 : 0;
                        }
                    }
                }
                // Without enough points in view the checks above would pass by not running.
                EXPECT_GT(points, 100);
                // Few of the view's points read a sharper level than they need.
                EXPECT_LT(sharper, points / 4);
                read.insert(levels.begin(), levels.end());
            }
        }
    }
    // Far off, most grounds read a smaller level.
    EXPECT_THAT(read, testing::IsSupersetOf({0, 1, 2}));
}

TEST_F(MapsTest, TheGroundsStripsHoldEachOfItsCellsOnceInTheirOrderAcrossTheView) {
    for (const std::string piece : {"RH_BG_007_4", "RH_BG_004_0", "RH_BG_014A"}) {
        SCOPED_TRACE(piece);
        const Ref<Node> root = Resources::Template("Prefabs/Map/" + piece);
        const Ref<GroundRenderer> ground = root->Find("Ground")->Get<GroundRenderer>();
        ASSERT_TRUE(ground);
        ASSERT_FALSE(ground->strips.empty());
        const Mesh& mesh = *ground->mesh;
        // Where the next strip's indices must begin. The strips have to follow one another without
        // a gap, and after the last one this must equal the mesh's index count.
        std::uint32_t next = 0;
        float last = -std::numeric_limits<float>::max();
        std::set<std::array<std::uint32_t, 3>> triangles;
        for (const GroundRenderer::Strip& strip : ground->strips) {
            EXPECT_EQ(strip.indices.firstIndex, next);
            next += strip.indices.indexCount;
            // The middles, measured along the ground's across direction, must rise from strip to
            // strip. The lowest float as the starting value lets the first one pass.
            const float middle = Vec2::Dot(strip.bounds.center.XZ(), ground->across);
            EXPECT_GT(middle, last);
            last = middle;
            // By now next has moved on to this strip's end, so it bounds the loop.
            for (std::uint32_t at = strip.indices.firstIndex; at < next; at += 3) {
                std::array<std::uint32_t, 3> triangle{};
                for (std::uint32_t corner = 0; corner < 3; ++corner) {
                    triangle[corner] = mesh.Indices()[at + corner];
                    const Vec3 position = mesh.Vertices()[triangle[corner]].position;
                    EXPECT_TRUE(
                        Bounds(strip.bounds.center, strip.bounds.extents + Vec3::One * 1e-3f).Contains(position));
                    const float along = Vec2::Dot(position.XZ(), ground->across);
                    // The first and third edge points mark the strip's two sides in that
                    // direction, and the thousandth allows for rounding.
                    EXPECT_GE(along, Vec2::Dot(strip.edges[0], ground->across) - 1e-3f);
                    EXPECT_LE(along, Vec2::Dot(strip.edges[2], ground->across) + 1e-3f);
                }
                // The insertion fails for a triple already met, so a triangle held by two strips
                // is caught.
                EXPECT_TRUE(triangles.insert(triangle).second);
            }
        }
        EXPECT_EQ(next, mesh.Indices().size());
        // Every cell of the grid, two triangles each.
        const Vec3 size = mesh.LocalBounds().Size();
        // Cells are 1.5625 units wide. A ground of 25 by 25 units would have 16 by 16 of them and
        // so 512 triangles.
        EXPECT_EQ(triangles.size(),
                  2 * static_cast<std::size_t>(RoundToInt(size.x / 1.5625f) * RoundToInt(size.z / 1.5625f)));
    }
}

TEST_F(MapsTest, TheGroundCoversTheViewOnlyWhereItReachesPastEveryEdgeOfIt) {
    RenderQueue queue;
    for (const Vec2 screen : kScreens) {
        Screen::SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        SCOPED_TRACE(RoundToInt(screen.x));
        const BuiltMap map(MapNames().front());
        const Ref<Camera> camera = BattleCamera(1);
        // The map stays and the camera moves with the hero. CoversView speaks of the last
        // collection, so the queue has to collect again after each move.
        const auto covered = [&](Vec3 hero) {
            camera->node->SetPosition(hero + BattleView::kFollowOffset);
            queue.Collect(*camera, screen);
            return queue.CoversView();
        };
        EXPECT_TRUE(covered({}));
        EXPECT_TRUE(covered({5, 0, -5}));
        // The map is 75 units wide, turned by 45 degrees: its corner lies 53 units out along x.
        EXPECT_FALSE(covered({45, 0, 0}));
        // This leaves about 13 units to the corner ahead, and the view reaches past it.
        EXPECT_FALSE(covered({0, 0, 40}));
        // Here the hero stands on the corner itself.
        EXPECT_FALSE(covered({0, 0, -53}));
        // Step by step towards the corner, the view is covered until it is not, and then never again.
        bool left = false;
        for (float x = 0; x < 50; x += 0.25f) {
            const bool now = covered({x, 0, 0});
            EXPECT_FALSE(left && now) << x;
            left = left || !now;
            if (now) {
                // The view's corners in the plane all lie within the map's square.
                for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
                    const Ray ray = camera->ViewportRay(corner);
                    // Follows the ray to height 0. From a height of 10 with a direction.y of -0.5,
                    // the factor is 20.
                    const Vec3 hit = ray.origin + ray.direction * ((-ray.origin.y) / ray.direction.y);
                    const Vec3 local = map.root->PointToLocal(hit);
                    // In the root's own axes the map is a square that reaches 37.5, half of 75,
                    // each way, so the larger coordinate decides.
                    EXPECT_LE(std::max(std::abs(local.x), std::abs(local.z)), 37.5f) << x;
                }
            }
        }
        EXPECT_TRUE(left);

        // Looking up to the sky, from below the ground, and with a piece in view gone.
        camera->node->SetPosition(BattleView::kFollowOffset);
        camera->node->SetLocalEulerAngles({10, 0, 0});
        queue.Collect(*camera, screen);
        EXPECT_FALSE(queue.CoversView());
        // Offset and angles are both negated, so the view from below still points towards the
        // ground's plane.
        camera->node->SetPosition(BattleView::kFollowOffset * -1);
        camera->node->SetLocalEulerAngles(BattleView::kCameraAngles * -1);
        queue.Collect(*camera, screen);
        EXPECT_FALSE(queue.CoversView());
        camera->node->SetLocalEulerAngles(BattleView::kCameraAngles);
        int seenPieces = 0;
        for (const Ref<Node>& piece : map.root->Children()) {
            const Ref<Node> ground = piece->Find("Ground");
            if (!ground) continue;
            // One ground is hidden at a time. It comes back right after the collection, so the
            // next round lacks only its own piece, while the queue keeps what it collected.
            ground->SetActive(false);
            queue.Collect(*camera, screen);
            ground->SetActive(true);
            // Whether a ray through a point of the view on a fine grid meets the piece.
            bool seen = false;
            for (float x = 0; x <= 1; x += 0.02f) {
                for (float y = 0; y <= 1; y += 0.02f) {
                    const Ray ray = camera->ViewportRay({x, y});
                    const Vec3 local = piece->PointToLocal(ray.At(-ray.origin.y / ray.direction.y));
                    seen = seen || std::max(std::abs(local.x), std::abs(local.z)) < MapTheme::kPieceSize / 2;
                }
            }
            seenPieces += seen ? 1 : 0;
            EXPECT_FALSE(seen && queue.CoversView()) << piece->Name();
        }
        EXPECT_GE(seenPieces, 2);
    }
}

// The ground's strips and the props' squares pick what they draw from their meshes' indices: each triangle that the
// picture shows is drawn, and what the culling leaves out lies outside it. The cells at a strip's ends beside the
// view and the props beside it on a square seen were sent whole before.
TEST_F(MapsTest, TheGroundAndThePropsLeaveOutWhatLiesBesideTheViewAndNothingInIt) {
    RenderQueue queue;
    const Ref<Camera> camera = BattleCamera(1);
    for (const Vec2 screen : kScreens) {
        Screen::SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        for (const std::string& name : MapNames()) {
            SCOPED_TRACE(name + " at " + std::to_string(RoundToInt(screen.x)));
            const BuiltMap map(name);
            queue.Collect(*camera, screen);
            // Triangles are gathered by mesh and not by item, so several draws of one mesh add to
            // the same set.
            std::map<const Mesh*, std::set<std::array<std::uint32_t, 3>>> drawn;
            int picked = 0;
            for (const RenderQueue::Item& item : queue.Items()) {
                // Only draws whose indices were picked one by one can show what the culling leaves
                // out.
                if (!item.picked) continue;
                const auto indices = queue.IndicesOf(item);
                for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
                    drawn[item.mesh].insert({indices[at], indices[at + 1], indices[at + 2]});
                }
                picked += static_cast<int>(indices.size() / 3);
            }
            int shown = 0, total = 0;
            for (const Ref<MeshRenderer>& renderer : map.root->GetAllInChildren<MeshRenderer>()) {
                if (!dynamic_cast<const GroundRenderer*>(renderer.Get()) &&
                    !dynamic_cast<const BatchRenderer*>(renderer.Get()))
                    continue;
                const Mesh& mesh = *renderer->mesh;
                const Mat4& world = renderer->node->WorldMatrix();
                const auto indices = mesh.Indices();
                for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
                    ++total;
                    Vec3 middle;
                    // A triangle counts as seen when a corner or its middle lies on the screen.
                    // One that merely crosses the screen between those points is not counted, so
                    // shown is a lower bound of what the view touches.
                    bool seen = false;
                    for (std::size_t corner = 0; corner < 3; ++corner) {
                        const Vec3 point = world.Point(mesh.Vertices()[indices[at + corner]].position);
                        middle += point / 3;
                        const Vec3 on = camera->WorldToScreen(point);
                        seen = seen || (on.z > camera->nearClip && on.x >= 0 && on.y >= 0 && on.x <= screen.x &&
                                        on.y <= screen.y);
                    }
                    const Vec3 on = camera->WorldToScreen(middle);
                    seen = seen ||
                           (on.z > camera->nearClip && on.x >= 0 && on.y >= 0 && on.x <= screen.x && on.y <= screen.y);
                    if (!seen) continue;
                    ++shown;
                    // For a mesh that was not drawn, the lookup makes an empty set, and the check
                    // fails as it should.
                    EXPECT_TRUE(drawn[&mesh].contains({indices[at], indices[at + 1], indices[at + 2]}))
                        << renderer->node->Name() << " " << at;
                }
            }
            EXPECT_GT(shown, 0);
            // The culling may keep more than is seen, since it need not be exact, but it must keep
            // all of that and still drop something.
            EXPECT_GE(picked, shown);
            EXPECT_LT(picked, total);
        }
    }
}

TEST_F(MapsTest, OnlyTheGroundThatLiesWhollyNearerThanTheFogLeavesItOut) {
    const Ref<Camera> camera = BattleCamera(1);
    // As the battle sets it for this camera.
    Environment::Current().fog = {.enabled = true, .start = 2 * BattleView::kFollowOffset.y, .end = 300};
    // The fog is held against the depth along this direction, not against the straight distance
    // from the camera.
    const Vec3 forward = camera->node->Forward();
    RenderQueue queue;
    for (const Vec2 screen : kScreens) {
        Screen::SetSize(RoundToInt(screen.x), RoundToInt(screen.y));
        const BuiltMap map(MapNames().front());
        queue.Collect(*camera, screen);
        int unfogged = 0, fogged = 0;
        for (const RenderQueue::Item& item : queue.Items()) {
            if (!item.material->baseMap) continue;
            (item.unfogged ? unfogged : fogged) += 1;
            // The rule runs one way: a draw without fog must lie nearer than the fog's start as a
            // whole, while a fogged one may lie anywhere.
            if (!item.unfogged) continue;
            const RenderQueue::Affine& rows = queue.Matrices()[item.firstMatrix];
            for (const std::uint32_t index : queue.IndicesOf(item)) {
                const Vec3 local = item.mesh->Vertices()[index].position;
                // The camera's position is not added here, because the vector from the camera is
                // just what the depth is taken from.
                const Vec3 ahead(Vec3::Dot(rows[0].XYZ(), local) + rows[0].w,
                                 Vec3::Dot(rows[1].XYZ(), local) + rows[1].w,
                                 Vec3::Dot(rows[2].XYZ(), local) + rows[2].w);
                EXPECT_LE(Vec3::Dot(ahead, forward), Environment::Current().fog.start);
            }
        }
        // Both kinds have to occur, or a queue that treated all ground alike could pass.
        EXPECT_GT(unfogged, 0);
        EXPECT_GT(fogged, 0);
    }
    // The environment is shared, so the fog is cleared for whatever is collected next.
    Environment::Current().fog = {};
}

TEST_F(MapsTest, TheGroundLetsItsPixelsChooseTheirLevelWhereTheStripsDoNotRunAcrossTheView) {
    const Ref<Camera> camera = BattleCamera(1);
    RenderQueue queue;
    Screen::SetSize(1280, 720);
    const BuiltMap map(MapNames().front());
    // Collects for a picture of the given size and returns the level of each mipmapped draw, -1
    // where none was fixed.
    const auto groundItems = [&](Vec2 picture) {
        queue.Collect(*camera, picture);
        std::vector<int> levels;
        for (const RenderQueue::Item& item : queue.Items()) {
            if (item.material->baseMap && item.material->baseMap->filter == Texture::Filter::Mipmapped)
                levels.push_back(item.textureLevel);
        }
        return levels;
    };
    EXPECT_THAT(groundItems({1280, 720}), testing::Each(testing::Ge(0)));
    // Turned, a strip would reach from near to far; and without the picture's size, no level can be chosen.
    EXPECT_THAT(groundItems({}), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(-1)));
    camera->node->SetLocalEulerAngles(BattleView::kCameraAngles + Vec3(0, 30, 0));
    EXPECT_THAT(groundItems({1280, 720}), testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(-1)));
}

TEST_F(MapsTest, PiecesCarryTheNamesThatTheBattleLooksFor) {
    for (const std::string piece : {"RH_BG_007_4", "RH_BG_007B_0", "RH_BG_014A", "RH_BG_014B"}) {
        const Ref<Node> root = Resources::Template("Prefabs/Map/" + piece);
        // The first nine characters are the theme's part of the name: RH_BG_007B_0 gives
        // RH_BG_007, so a variant's material need only carry the number it shares with its base.
        EXPECT_THAT(root->Find<Renderer>("Ground")->SharedMaterial()->name, testing::HasSubstr(piece.substr(0, 9)));
        // This is the layer that BuiltMap::IsFree asks the physics about, so a piece whose
        // collision lay on another one would not block the walk.
        EXPECT_EQ(root->Find("Collision")->Child(0)->Layer(), Layer::Obstacle);
    }
    // An unknown piece, a theme name without its variant's letter and a name that fits nothing all
    // come back empty instead of throwing.
    EXPECT_FALSE(Resources::Template("Prefabs/Map/RH_BG_007_9"));
    EXPECT_FALSE(Maps::Layout("RH_BG_014", kGroups));
    EXPECT_FALSE(Maps::Layout("Nowhere", kGroups));
}

// A theme is found by its name, or its name and its variant's, as the first of every theme and variant that has it.
TEST_F(MapsTest, EachThemeIsFoundByItsNameAsTheFirstOfAllThatHaveIt) {
    const std::vector<MapTheme> all = MapTheme::All();
    ASSERT_GT(all.size(), 1u);
    for (const MapTheme& theme : all) {
        // Several entries may share a name, so the result is compared with the first of them and
        // not with the theme at hand.
        const auto first = std::ranges::find(all, theme.name, &MapTheme::name);
        const std::optional<MapTheme> found = MapTheme::Named(theme.name);
        ASSERT_TRUE(found) << theme.name;
        EXPECT_EQ(found->recipe, first->recipe) << theme.name;
        EXPECT_EQ(found->variant, first->variant) << theme.name;
        EXPECT_EQ(found->palette.size(), first->palette.size()) << theme.name;
        EXPECT_EQ(found->field, first->field) << theme.name;
        EXPECT_EQ(found->corridor, first->corridor) << theme.name;
    }
    const std::string variantless = all.front().recipe->Name();
    // Near misses of a real name: nothing at all, a suffix too many and a first letter too few.
    // The lookup has to match the whole name.
    for (const std::string& name : {std::string(), variantless + "_nowhere", variantless.substr(1), "Nowhere"s}) {
        EXPECT_FALSE(MapTheme::Named(name)) << name;
    }
}

// Where no picture is made, a ground's texture is painted only once its pixels are read, and then as where one is.
TEST_F(MapsTest, WhereNoPictureIsMadeTheGroundIsPaintedWhenReadAndTheSame) {
    for (const MapTheme& theme : MapTheme::All()) {
        const Ground ground(theme);
        const TexturePtr painted = ground.MakeMaterial()->baseMap;
        // The switch is off for this one call only. The material made meanwhile must still wait
        // after it is on again, so what counts is the moment of making.
        FrameLoop::SetPicturesMade(false);
        const MaterialPtr unpainted = ground.MakeMaterial();
        FrameLoop::SetPicturesMade(true);
        const TexturePtr& waiting = unpainted->baseMap;

        ASSERT_TRUE(painted->HoldsBytes());
        // This has to come before the pixel checks, as reading a pixel is what gets the texture
        // painted.
        EXPECT_FALSE(waiting->HoldsBytes()) << theme.name;
        EXPECT_EQ(waiting->name, painted->name);
        EXPECT_EQ(waiting->filter, painted->filter);
        EXPECT_EQ(waiting->wrap, painted->wrap);
        EXPECT_EQ(unpainted->renderQueue, ground.MakeMaterial()->renderQueue);
        // The first read paints the waiting texture. The bytes are compared after it, so the whole
        // image is held against the one painted at once.
        EXPECT_EQ(waiting->GetPixel(0, 0), painted->GetPixel(0, 0)) << theme.name;
        EXPECT_TRUE(std::ranges::equal(waiting->Bytes(), painted->Bytes())) << theme.name;
    }
}

}  // namespace
}  // namespace vorlane::art
