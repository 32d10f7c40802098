/*
 * Checks how the Halloween decoration reads its settings, when it is active, and where its props
 * stand. Settings go straight into OnChanged as JSON text, which updates the static settings and
 * redecorates the shown map at once. The tests then look at the single instance: its root node,
 * its spots and the props alive on them. A spot is a fixed place worked out for the map, while its
 * prop comes and goes with the hero's distance, so the two are checked apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Json.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MapPrefabs.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

using Decor = HalloweenDecor;

class HalloweenDecorTest : public BattleTest {
protected:
    static void Apply(const std::string& text) { Decor::OnChanged(*Json::Parse(text)); }
    /// A window that runs now, with the rest of the document.
    static void Running(const std::string& rest = "") {
        // The window opened a minute ago and ends in an hour, so it stays open while a test runs.
        // The rest is spliced in as bare members, without braces of its own.
        const std::int64_t now = SpendRewardRemote::NowMs();
        Apply(R"({"enabled": "true", "start": )" + std::to_string(now - 60'000) + R"(, "end": )" +
              std::to_string(now + 3'600'000) + (rest.empty() ? "" : ", " + rest) + "}");
    }
    static Decor& Inst() { return *Decor::_inst; }
    static Map& CurrentMap() { return *MapManager::Instance->currentMapData; }

    // A copy of the values that make up a layout, which stays comparable after the spots are
    // rebuilt. The live prop is left out because it depends on where the hero stands.
    struct Arrangement {
        std::vector<Vec3> at;
        std::vector<float> yaw;
        std::vector<float> scale;
        std::vector<std::string> prop;
        bool operator==(const Arrangement&) const = default;
    };
    static Arrangement Arranged() {
        Arrangement out;
        for (const Decor::Spot& spot : Inst().Spots()) {
            out.at.push_back(spot.pos);
            out.yaw.push_back(spot.yaw);
            out.scale.push_back(spot.scale);
            out.prop.push_back(spot.prop);
        }
        return out;
    }
};

// The hash starts at 23 and takes each unit as hash * 31 + unit, so "A" gives 778. Hashing the
// UTF-8 bytes instead would give another value for any text beyond ASCII.
TEST(HalloweenDecorHash, CountsUtf16UnitsAndWrapsIn32Bits) {
    EXPECT_EQ(Decor::StableHash(""), 23);
    EXPECT_EQ(Decor::StableHash("A"), 23 * 31 + 65);
    // U+1F383 is two units, 0xD83C and 0xDF83.
    EXPECT_EQ(Decor::StableHash("\xF0\x9F\x8E\x83"), static_cast<std::int32_t>((23u * 31 + 0xD83C) * 31 + 0xDF83));
    // Worked out unsigned, where wrapping is defined, and turned into a signed value at the end.
    std::uint32_t wrapped = 23;
    for (const char c : std::string("RH_BG_003_c1_halloween")) wrapped = wrapped * 31 + static_cast<std::uint8_t>(c);
    EXPECT_EQ(Decor::StableHash("RH_BG_003_c1_halloween"), static_cast<std::int32_t>(wrapped));
}

TEST_F(HalloweenDecorTest, EachKeyHasItsOwnReadingRule) {
    struct Case {
        const char* document;
        bool enabled;
        int perMap;
        float scale;
    };
    // The text "TRUE" and a real true both enable, the number 1 does not. perMap falls back to 24
    // at 0, is held to 40 and drops its fraction, while a scale of 0.2 or 5 is replaced by 1.4
    // rather than clamped. Each document replaces all settings, so nothing carries over from the
    // case before.
    for (const Case& c : {Case{R"({"enabled": "TRUE"})", true, 24, 1.4f}, Case{R"({"enabled": true})", true, 24, 1.4f},
                          Case{R"({"enabled": 1})", false, 24, 1.4f}, Case{R"({"perMap": 0})", false, 24, 1.4f},
                          Case{R"({"perMap": 100})", false, 40, 1.4f}, Case{R"({"perMap": "12.9"})", false, 12, 1.4f},
                          Case{R"({"scale": 0.2})", false, 24, 1.4f}, Case{R"({"scale": "4.9"})", false, 24, 4.9f},
                          Case{R"({"scale": 5})", false, 24, 1.4f}, Case{R"({"scale": "abc"})", false, 24, 1.4f}}) {
        Apply(c.document);
        EXPECT_EQ(Decor::settings._enabled, c.enabled) << c.document;
        EXPECT_EQ(Decor::settings._perMap, c.perMap) << c.document;
        EXPECT_FLOAT_EQ(Decor::settings._scale, c.scale) << c.document;
    }
    // Times may be numbers or text and lose their fraction; empty prop names are left out.
    Apply(R"({"start": 1700000000123.9, "end": "1700000999999.5", "props": ["hw_candles", "", "hw_tombstone"]})");
    EXPECT_EQ(Decor::settings._start, 1700000000123);
    EXPECT_EQ(Decor::settings._end, 1700000999999);
    EXPECT_EQ(Decor::settings._props, (std::vector<std::string>{"hw_candles", "hw_tombstone"}));
    // A start of the wrong type reads as 0, the same as no start.
    Apply(R"({"start": [1], "props": []})");
    EXPECT_EQ(Decor::settings._start, 0);
    EXPECT_EQ(Decor::settings._props.size(), Decor::DEFAULT_PROPS.size()) << "an empty list takes the default props";
    Decor::OnChanged(Json());
    EXPECT_FALSE(Decor::Active()) << "a removed node switches it off";
}

TEST_F(HalloweenDecorTest, TheWindowIncludesItsEnd) {
    ASSERT_TRUE(Decor::_inst) << "the decoration is made at application load";
    const std::int64_t now = SpendRewardRemote::NowMs();
    // The end equals the current time, so this holds because the test's clock stands still between
    // reading it and asking.
    Apply(R"({"enabled": "true", "end": )" + std::to_string(now) + "}");
    EXPECT_TRUE(Decor::Active());
    EXPECT_TRUE(Inst().DecorRoot()) << "a change of the node decorates the map at once";
    Apply(R"({"enabled": "true", "end": )" + std::to_string(now - 1) + "}");
    EXPECT_FALSE(Decor::Active());
    EXPECT_FALSE(Inst().DecorRoot());
    Apply(R"({"enabled": "true", "start": )" + std::to_string(now + 60'000) + "}");
    EXPECT_FALSE(Decor::Active()) << "not before the start";
    // The start belongs to the window as well, as the end does.
    Apply(R"({"enabled": "true", "start": )" + std::to_string(now) + "}");
    EXPECT_TRUE(Decor::Active());
}

TEST_F(HalloweenDecorTest, SpotsLineTheEdgeOfTheWalkableGroundTheSameWayEachTime) {
    Running();
    const Arrangement first = Arranged();
    ASSERT_FALSE(first.at.empty());
    const NodeGrid& grid = *CurrentMap().MapNode;
    for (const Decor::Spot& spot : Inst().Spots()) {
        bool onEdge = false;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                const GridNode* cell = grid.At(x, y);
                // Exact comparison works because a spot takes its position from a cell; the grid's
                // second axis is the world's z.
                if (!cell || cell->Moveable || cell->Position != Vec2(spot.pos.x, spot.pos.z)) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        // Border cells make this ask for neighbours outside the grid, so the null
                        // check is needed.
                        const GridNode* next = grid.At(x + dx, y + dy);
                        onEdge = onEdge || (next && next->Moveable);
                    }
                }
            }
        }
        EXPECT_TRUE(onEdge) << spot.pos.x << "," << spot.pos.z << " is a blocked cell beside a walkable one";
        // Each prop varies by 15 percent around the default scale of 1.4, from 1.19 to 1.61.
        EXPECT_GE(spot.scale, 1.4f * 0.85f);
        EXPECT_LE(spot.scale, 1.4f * 1.15f);
    }
    for (std::size_t i = 0; i < first.at.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Vec3 gap = first.at[i] - first.at[j];
            // Squared distance on the ground, so 9 stands for three units; height plays no part.
            EXPECT_GE(gap.x * gap.x + gap.z * gap.z, 9.0f) << "spots keep three units apart";
        }
    }

    // Shown again, the map gets the same props; under another name, other ones.
    Decor::OnMapShown(CurrentMap());
    EXPECT_EQ(Arranged(), first);
    Inst().Clear();
    // The copy shares the grid and the nodes, so the name is the one thing that can change the
    // layout.
    Map renamed;
    renamed.name = CurrentMap().name + "_other";
    renamed.MapNode = CurrentMap().MapNode;
    renamed.MapList = CurrentMap().MapList;
    Decor::OnMapShown(renamed);
    EXPECT_NE(Arranged(), first);
    Decor::OnMapShown(CurrentMap());
    EXPECT_EQ(Arranged(), first);
}

TEST_F(HalloweenDecorTest, OnlyPropsNearTheHeroLiveAndNoneBlocksIt) {
    // The unknown prop name takes up spots but can never produce a prop, which shows that it does
    // not use up the limit of 3.
    Running(R"("perMap": 3, "props": ["hw_pumpkin_lantern", "no_such_prop"])");
    ASSERT_TRUE(Inst().DecorRoot());
    EXPECT_EQ(Inst().DecorRoot()->Parent(), CurrentMap().MapList.front()) << "the props hide with their map";
    // Long enough for two of the updates that create and remove props.
    RunFrames(31);
    // The hero moves between the updates, which come every 15th frame: allow it a unit.
    const Vec3 hero = Hero().node->Position();
    int near = 0;
    for (const Decor::Spot& spot : Inst().Spots()) {
        const float dx = spot.pos.x - hero.x;
        const float dz = spot.pos.z - hero.z;
        const float d2 = dx * dx + dz * dz;
        // Distances are compared squared. Between 17 and 25 units neither distance check applies,
        // so a prop there may be present or not.
        if (d2 > 25 * 25) EXPECT_FALSE(spot.go) << "a far spot has no prop";
        if (d2 < 17 * 17 && spot.prop == "hw_pumpkin_lantern") ++near;
        if (spot.prop == "no_such_prop") EXPECT_FALSE(spot.go) << "a prop without a template is skipped";
        // A collider anywhere below the prop could stop the hero, so the children are searched
        // too.
        if (spot.go) EXPECT_TRUE(spot.go->GetAllInChildren<Collider>().empty());
    }
    // Without a near spot the count below would compare 0 with 0 and prove nothing.
    ASSERT_GT(near, 0);
    EXPECT_EQ(Inst().AliveCount(), std::min(near, 3)) << "missing templates do not count to the limit";

    Apply(R"({"enabled": "false"})");
    EXPECT_FALSE(Inst().DecorRoot()) << "switched off, the map is cleared without a restart";
    EXPECT_TRUE(Inst().Spots().empty());
}

TEST_F(HalloweenDecorTest, ANewBattleSceneIsDecoratedAfreshAndTheOldMapsAreForgotten) {
    Running();
    ASSERT_TRUE(Inst().DecorRoot());
    LoadBattleScene();
    ASSERT_TRUE(Decor::_inst) << "the decoration outlives the scene";
    // Decorates the new scene's map now instead of waiting for the periodic tick.
    Inst().Refresh(false);
    ASSERT_TRUE(Inst().DecorRoot());
    EXPECT_EQ(Inst().DecorRoot()->Parent(), CurrentMap().MapList.front()) << "it stands on the new scene's map";
    // Leaves time for a tick, which must keep the root on the same map.
    RunSeconds(31);
    EXPECT_EQ(Inst().DecorRoot()->Parent(), CurrentMap().MapList.front());

    // Back at the title the battle's maps are gone: the next tick finds no map and leaves nothing behind.
    Scene::Load(kTitleScene);
    RunSeconds(31);
    EXPECT_FALSE(Inst().DecorRoot());
    EXPECT_TRUE(Inst().Spots().empty());
}

}  // namespace
}  // namespace vorlane
