/*
 * Checks the maps of a battle field, the pool of monster models and the camera above them, on a
 * field where game speed is zero or the monsters are removed. Setting a map by name builds its
 * pieces and gives Navigation the grid, start and spawn points, which the tests then read from the
 * shared instances. The model tests first empty the pool, so that their counts start from a known
 * state. The camera tests choose the view through a stored preference and let the rig settle
 * before they measure it.
 */
#include <algorithm>

#include "FrozenFieldTest.h"
#include "base/RunState.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/CameraViewMode.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/field/SnowFootprint.h"
#include "game/content/events/FirstDays.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;

class MapManagerTest : public FrozenFieldTest {
protected:
    static MapManager& Maps() { return *MapManager::Instance; }

    /// Lists a map of one piece and two cells, whose first cell is named twice.
    static Map& AddSmallMap(const std::string& name) {
        // The tests keep references and pointers to listed maps while adding more, so the
        // container must leave its elements in place as it grows.
        Map& map = PoolManager::Instance()->MapPrefabs().Maps.emplace_back();
        map.name = name;
        map.Text = [] {
            return R"({"width": 2, "height": 1, "map": [{"path": "Prefabs/Map/RH_BG_003_4"}], "grid": [
                {"x": 0, "stage": 11, "monster": true}, {"x": 0, "stage": 12, "monster" : true},
                {"x": 1, "monster": true, "stage": 13, "start": true}, {"x": 9, "stage": 14, "monster": false}]})";
        };
        return map;
    }
};

TEST_F(MapManagerTest, ALayoutGivesTheGridSpawnPointsAndSkirt) {
    const Map& map = AddSmallMap("Small");
    Maps().SetMapByName("Small");

    // Two points come from the cell at x 0, as groups 11 and 12. The cell at x 1 is the start and
    // gives none although it is marked for monsters; x 9 lies outside the width of 2 and is not
    // marked.
    ASSERT_EQ(map.MonsterSpawnPoints.size(), 2U);
    EXPECT_EQ(map.MonsterSpawnPoints[0].group, 11);
    // The first cell's centre lies half a cell from the middle of the map, and the grid is turned
    // by 45 degrees: 0.5 * 0.7071 = 0.3536 on both axes.
    EXPECT_THAT(map.MonsterSpawnPoints[0].position, IsNear({-0.3536F, 0, 0.3536F}));
    EXPECT_EQ(Navigation::Instance->start->X, 1);

    Tables::Stage stage;
    stage.StagePrefabs = "Small";
    EXPECT_THAT(MapManager::GetStageSpawnGroups(&stage), ElementsAre(11, 12));
    // No map has this name, so the groups come from the stage's own list.
    stage.StagePrefabs = "Nowhere";
    stage.SpawnGroup = {5};
    EXPECT_THAT(MapManager::GetStageSpawnGroups(&stage), ElementsAre(5));

    const Ref<MeshRenderer> skirt = map.MapList.at(0)->Parent()->Find<MeshRenderer>("MapEdgeSkirt");
    EXPECT_EQ(skirt->mesh->LocalBounds().extents.x, 112.5F);
}

TEST_F(MapManagerTest, TheEleventhMapEvictsTheFirstOfTheLeastUsed) {
    const Map& first = *Maps().currentMapData;
    std::vector<const Map*> others;
    for (int i = 0; i < 10; ++i) {
        others.push_back(&AddSmallMap("Small" + std::to_string(i)));
        Maps().SetMapByName(others.back()->name);
        // Shows the opening map once more, so that it has more uses than the small ones. The tenth
        // small map is the eleventh in all and pushes out Small0, the earliest of those used once;
        // the opening map is merely hidden and keeps its pieces.
        if (i == 0) Maps().SetMapByName(first.name);
    }
    EXPECT_EQ(Maps().loadedMapDic.size(), 10U);
    EXPECT_FALSE(first.MapList.at(0)->ActiveSelf());
    EXPECT_TRUE(others[0]->MapList.empty());
}

TEST_F(MapManagerTest, AReloadedSceneLeavesNoOldMapBehind) {
    const Ref<Node> oldPiece = Maps().MapList().front();
    EnterBattle();
    // The reference empties when its node is destroyed, so this tells a destroyed piece from one
    // that is only hidden.
    EXPECT_FALSE(oldPiece);
    EXPECT_TRUE(Maps().MapList().front()->ActiveInHierarchy());
}

TEST_F(MapManagerTest, AThemeSetsTheLightsAndFogFollowsTheEffectSetting) {
    // The theme is chosen by the name, which is why this small map carries the prefix of a themed
    // one.
    AddSmallMap("RH_BG_007_small");
    Maps().SetMapByName("RH_BG_007_small");
    EXPECT_FALSE(Maps().MapLight->IsActiveAndEnabled() || Maps().CharacterLight->IsActiveAndEnabled());
    EXPECT_TRUE(SnowFootprint::SnowActive);

    for (const bool lowSpec : {false, true}) {
        FxBudget::LowSpec = lowSpec;
        // Fog does not change at the moment the setting does; it is given 0.6 s to follow.
        RunSeconds(0.6);
        EXPECT_EQ(Environment::Current().fog.enabled, !lowSpec);
    }
}

TEST_F(MapManagerTest, TheCorridorHasAStartAndMovesItsPiecesAheadInTurn) {
    Enter(4001);
    ASSERT_TRUE(Navigation::Instance->start);
    // The corridor has no grid map, so the start has to be supplied without one.
    EXPECT_FALSE(Navigation::Instance->m_Map);

    Maps().SetMapPiece();
    // Each call moves the next piece to the front end of the row. The third and fourth stay at 25
    // and 50, while the first goes on to 75 and the second to 100.
    Maps().ResetMapPiece();
    Maps().ResetMapPiece();
    std::vector<float> places;
    for (const Ref<Node>& piece : Maps().MapList()) places.push_back(piece->LocalPosition().z);
    EXPECT_THAT(places, ElementsAre(75, 100, 25, 50));
}

TEST_F(MapManagerTest, EverySpawnPointOfTheFirstMapCanBeReached) {
    Navigation& navigation = *Navigation::Instance;
    // Keeps the loop below from passing on an empty list. An empty path means that the point
    // cannot be reached.
    ASSERT_GE(navigation.MonsterSpawnPoints.size(), 2U);
    for (const SpawnPoint& point : navigation.MonsterSpawnPoints) {
        EXPECT_FALSE(navigation.FindPath(navigation.start->Position, point.position.XZ()).empty());
    }
}

using ModelPoolTest = FrozenFieldTest;

TEST_F(ModelPoolTest, ModelsQueueUpWithTheirEffectsUntilTheyAreReleased) {
    PoolManager& pool = *PoolManager::Instance();
    const Tables::Monster& row = *std::ranges::find(Tables::Monster::data(), true, &Tables::Monster::RangeType);
    Field().DestroyAll();
    // Empties the pool of models, so the counts below come from this test alone.
    pool.ReleaseUnused(POOL_TYPE::MONSTER);

    const Ref<Node> model = pool.GetObj(row.Prefabs, POOL_TYPE::MONSTER);
    const Ref<AniEventListener> listener = model->Get<AniEventListener>();
    EXPECT_TRUE(listener->isRangeAttacker);
    EXPECT_TRUE(listener->EffectList.at(1) && listener->EffectList.at(2) && listener->EffectList.at(8));

    pool.PushObj(row.Prefabs, POOL_TYPE::MONSTER, model);
    // Two are free though one was given back: asking an empty pool for a model also left a spare
    // in it.
    EXPECT_EQ(pool.FreeCount(row.Prefabs), 2);
    // Names in the list are kept, so nothing goes. Without the list both models go, but the
    // controller shells stay, as they are not released with the models.
    EXPECT_EQ(pool.ReleaseUnused(POOL_TYPE::MONSTER, {row.Prefabs}), 0);
    EXPECT_EQ(pool.ReleaseUnused(POOL_TYPE::MONSTER), 2);
    EXPECT_GT(pool.FreeCount(PoolManager::MonsterController), 0);

    EXPECT_FALSE(pool.GetObj("Nobody", POOL_TYPE::MONSTER));
    EXPECT_THAT(TakeLoggedErrors(), ElementsAre("Nobody in null in CreateObj"));
}

TEST_F(ModelPoolTest, ASparringPartnerGivenBackToAnEmptyPoolKeepsItsOwnEffects) {
    constexpr int kPartyTraining = 3001;
    PoolManager& pool = *PoolManager::Instance();
    Enter(kPartyTraining);
    const std::string model = Field().MonsterPoolList.at(0)->listener->node->Name();
    // The partners go back first, because only unused models can be released; the next request
    // then has to build a new one.
    Field().DestroyAll();
    pool.ReleaseUnused(POOL_TYPE::MERCENARY);

    // A fallen monster gives its model back as a monster's, whichever pool lent it.
    const Ref<Node> lent = pool.GetObj(model, POOL_TYPE::MERCENARY);
    const std::vector<Ref<Node>> effects = lent->Get<AniEventListener>()->EffectList;
    ASSERT_TRUE(effects.at(0));
    pool.PushObj(model, POOL_TYPE::MONSTER, lent);

    // The first model now waits among the monsters, so the mercenary pool is empty and builds
    // another. Its effect list must equal the one noted before, and the detour may not log an
    // error.
    const Ref<Node> made = pool.GetObj(model, POOL_TYPE::MERCENARY);
    ASSERT_NE(made, lent);
    EXPECT_EQ(made->Get<AniEventListener>()->EffectList, effects);
    EXPECT_THAT(TakeLoggedErrors(), ::testing::IsEmpty());
}

using BattleCameraTest = BareBattleTest;

TEST_F(BattleCameraTest, TheViewDistanceMovesTheRigButNotWhatCountsAsOnScreen) {
    // A stored value outside the known views is read as the near one.
    Preferences::SetInt(CameraViewMode::PREF_KEY, 7);
    EnterBattle();
    MonsterManager::Instance->DestroyAll();
    const Ref<CameraViewMode> button = Spawn<CameraViewMode>();
    EXPECT_EQ(CameraViewMode::Index(), CameraViewMode::NEAR);

    std::vector<float> heights;
    std::vector<Vec3> edges;
    for (int view = 0; view < 2; ++view) {
        // Gives the rig time to reach its distance before its height is taken.
        RunSeconds(3);
        heights.push_back(CameraControl::Instance->node->Position().y);
        edges.push_back(MonsterManager::GetOffScreenSpawnPos(Hero().node->Position() + Vec3::Right));
        button->Cycle();
    }
    EXPECT_NEAR(heights[1] / heights[0], 1.6F / 0.75F, 0.01F);
    // Spawn points just off screen ignore the chosen view. Otherwise a wider view would push
    // monsters further out.
    EXPECT_THAT(edges[1], IsNear(edges[0]));
    // From near, the second press arrives at the middle view; the first gave the higher one
    // measured above.
    EXPECT_EQ(Preferences::GetInt(CameraViewMode::PREF_KEY), CameraViewMode::MID);
}

TEST(CameraViewModeTest, ANewRunReadsTheViewDistanceAfresh) {
    Preferences::SetInt(CameraViewMode::PREF_KEY, CameraViewMode::FAR);
    ASSERT_EQ(CameraViewMode::Index(), CameraViewMode::FAR);
    // The value read before must not outlive the run, so the index is looked up again from the
    // preference.
    RunState::StartNewRun();
    Preferences::SetInt(CameraViewMode::PREF_KEY, CameraViewMode::NEAR);
    EXPECT_EQ(CameraViewMode::Index(), CameraViewMode::NEAR);
}

TEST(CameraViewModeTest, TheViewDistanceFollowsAChangedOrRemovedPreference) {
    // An account without a first day yet is seen from the middle distance, and that is not stored.
    ASSERT_LT(FirstDays::DayIndex(), 1);
    Preferences::SetInt(CameraViewMode::PREF_KEY, CameraViewMode::FAR);
    ASSERT_EQ(CameraViewMode::Index(), CameraViewMode::FAR);
    Preferences::SetInt(CameraViewMode::PREF_KEY, CameraViewMode::NEAR);
    EXPECT_EQ(CameraViewMode::Index(), CameraViewMode::NEAR);
    // With the key gone, the view goes back to the default instead of the last value read. Reading
    // it must not write the key, and a later value is picked up again.
    Preferences::DeleteKey(CameraViewMode::PREF_KEY);
    EXPECT_EQ(CameraViewMode::Index(), CameraViewMode::MID);
    EXPECT_FALSE(Preferences::HasKey(CameraViewMode::PREF_KEY));
    Preferences::SetInt(CameraViewMode::PREF_KEY, CameraViewMode::FAR);
    EXPECT_EQ(CameraViewMode::Index(), CameraViewMode::FAR);
}

TEST_F(BattleCameraTest, AShakeDiesAwayAndAWinClosesIn) {
    EnterBattle();
    MonsterManager::Instance->DestroyAll();
    // Lets the rig come to rest, so that any offset measured next is due to the shake.
    RunSeconds(3);
    CameraControl& rig = *CameraControl::Instance;
    // Measures against the hero's current position, so a moving hero does not count as a camera
    // error.
    const auto offBy = [&](Vec3 offset) {
        return Vec3::Distance(rig.node->Position(), Hero().node->Position() + offset);
    };

    rig.PlayQuake();
    // The shake has to carry the rig more than 0.25 away within 0.3 s and then let it return to
    // its base offset. The win afterwards swaps that offset for WinPos.
    EXPECT_TRUE(RunUntil([&] { return offBy(rig.m_BasePos) > 0.25F; }, 0.3));
    EXPECT_TRUE(RunUntil([&] { return offBy(rig.m_BasePos) < 0.01F; }, 3));
    Session().isWin = true;
    EXPECT_TRUE(RunUntil([&] { return offBy(rig.WinPos) < 0.1F; }, 3));
}

}  // namespace
}  // namespace vorlane
