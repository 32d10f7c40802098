#include "art/maps/Maps.h"

#include <set>

#include "art/Art.h"
#include "art/BattleView.h"
#include "art/maps/MapTheme.h"
#include "base/Json.h"
#include "engine/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "support/EngineTest.h"

namespace vorlane::art {
namespace {

using Cell = std::pair<int, int>;

constexpr int kGroups[] = {11, 12, 13};
/// The map's share of a frame.
constexpr int kMaxTriangles = 16000;
constexpr int kMaxDrawCalls = 30;

/// A map name for each theme and variant that has a layout.
std::vector<std::string> MapNames() {
    std::vector<std::string> names;
    for (const MapTheme& theme : MapTheme::All()) {
        if (theme.corridor) continue;
        names.push_back(theme.recipe->Name() + std::string(theme.variant ? theme.variant->List("maps").at(0) : "_c01"));
    }
    return names;
}

/// A map as the battle builds it, with the cells that a walk from its start can reach.
class BuiltMap {
public:
    explicit BuiltMap(const std::string& name)
        : layout(Json::Parse(Maps::Layout(name, kGroups).value()).value()), size(layout["width"].AsInt()) {
        root->SetLocalEulerAngles({0, MapTheme::kRootYaw, 0});
        for (const Json& piece : layout["map"].Items()) {
            Resources::Spawn(piece["path"].AsText(), root)
                ->SetLocalPosition({piece["x"].AsFloat(), 0, piece["z"].AsFloat()});
        }
    }
    ~BuiltMap() { root->Destroy(); }

    static Cell CellOf(const Json& entry) { return {entry["x"].AsInt(), entry["y"].AsInt()}; }

    Vec3 CenterOf(Cell cell) const {
        return root->PointToWorld(Vec3(2.0f * cell.first + 1 - size, 0, 2.0f * cell.second + 1 - size) / 2);
    }
    static bool IsFree(Vec3 point) {
        return Physics::OverlapBox(point, Vec3::One / 2, Quat::Identity, MaskOf(Layer::Obstacle)).empty();
    }
    std::set<Cell> Reachable(Cell start) const {
        std::set<Cell> reached{start};
        for (std::vector<Cell> open{start}; !open.empty();) {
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
        const Cell start = BuiltMap::CellOf(*std::ranges::find_if(cells, isStart));

        const std::set<Cell> reachable = map.Reachable(start);
        std::set<int> groups;
        for (const Json& cell : cells) {
            const bool reached = reachable.contains(BuiltMap::CellOf(cell));
            EXPECT_FALSE(reached && cell["block"].AsBool());
            if (cell["monster"].AsBool() && reached) groups.insert(cell["stage"].AsInt());
            EXPECT_TRUE(reached || !cell["monster"].AsBool());
        }
        EXPECT_THAT(groups, testing::ElementsAreArray(kGroups));
        // Where a boss, the arena's opponent and the hero come in.
        for (const Vec3 entry : {Vec3(-10, 0, 0), Vec3(5, 0, 0), Vec3(0, 0, -1)}) {
            EXPECT_TRUE(BuiltMap::IsFree(map.CenterOf(start) + entry));
        }
    }
}

TEST_F(MapsTest, EveryMapKeepsToItsShareOfAFrame) {
    const Ref<Camera> camera = Spawn<Camera>();
    camera->fieldOfView = BattleView::kFieldOfView;
    camera->node->SetLocalPose(BattleView::kFollowOffset * 1.25f, Quat::Euler(BattleView::kCameraAngles), Vec3::One);
    RenderQueue queue;
    for (const std::string& name : MapNames()) {
        const BuiltMap map(name);
        queue.Collect(*camera);
        int triangles = 0;
        for (const RenderQueue::Item& item : queue.Items()) triangles += static_cast<int>(item.indexCount / 3);
        EXPECT_LE(triangles, kMaxTriangles) << name;
        EXPECT_LE(std::ssize(queue.Items()), kMaxDrawCalls) << name;
    }
}

TEST_F(MapsTest, PiecesCarryTheNamesThatTheBattleLooksFor) {
    for (const std::string piece : {"RH_BG_007_4", "RH_BG_007B_0", "RH_BG_014A", "RH_BG_014B"}) {
        const Ref<Node> root = Resources::Template("Prefabs/Map/" + piece);
        EXPECT_THAT(root->Find<Renderer>("Ground")->SharedMaterial()->name, testing::HasSubstr(piece.substr(0, 9)));
        EXPECT_EQ(root->Find("Collision")->Child(0)->Layer(), Layer::Obstacle);
    }
    EXPECT_FALSE(Resources::Template("Prefabs/Map/RH_BG_007_9"));
    EXPECT_FALSE(Maps::Layout("RH_BG_014", kGroups));
    EXPECT_FALSE(Maps::Layout("Nowhere", kGroups));
}

}  // namespace
}  // namespace vorlane::art
