// The wave driver: what waves a stage or floor has, and when each comes in.

#include <algorithm>
#include <set>

#include "base/Format.h"
#include "base/Random.h"
#include "engine/render/Camera.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/field/MonsterManager.h"
#include "game/battle/field/Navigation.h"
#include "game/battle/field/PoolManager.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// How far past the screen's edges a point must lie to count as out of view, as a share of the screen.
constexpr float kOffScreenMargin = 0.1F;

/// The row of the account's stage, which is moved to the best or the first stage if it has none.
const Tables::Stage* CurrentStageRow() {
    // The account itself is changed, not just the answer. With an empty table nothing is moved,
    // and CheckStageStep reports the missing row.
    const Ref<AccountManager> account = AccountManager::Instance();
    auto& stages = Tables::Stage::data();
    if (!stages.contains(account->GameStage) && !stages.empty()) {
        account->GameStage = stages.contains(account->BestStage()) ? account->BestStage() : stages.at(0).key;
    }
    return Tables::Stage::Get(account->GameStage);
}

/// The last stage, and one beyond the next to be cleared, begin their waves again instead of calling the boss.
bool StageRepeats() {
    const Ref<AccountManager> account = AccountManager::Instance();
    auto& stages = Tables::Stage::data();
    const int next = account->GetNextStage();
    // With 12 next to be cleared, stage 13 repeats, while 12 calls its boss unless it is the last.
    // A next stage of 0 switches this comparison off.
    return (next != 0 && account->GameStage > next) || account->GameStage == stages.at(stages.size() - 1).key;
}

// A view of the map's own list, empty without a map; not to be kept once the map may change.
std::span<const SpawnPoint> MapSpawnPoints() {
    const Map* map = MapManager::Instance->currentMapData;
    if (map == nullptr) return {};
    return map->MonsterSpawnPoints;
}

Vec3 StartPoint() {
    const std::optional<GridNode>& start = Navigation::Instance->start;
    return start ? start->GroundPoint() : Vec3::Zero;
}

/// Draws a spawn point for each wave: out of view if there is such a one, and never the same twice running.
class SpawnPointPicker {
public:
    explicit SpawnPointPicker(std::span<const SpawnPoint> points) {
        for (const SpawnPoint& point : points) {
            if (MonsterManager::IsOutsideCamera(point.position)) candidates.push_back(point);
        }
        if (candidates.empty()) candidates.assign(points.begin(), points.end());
    }

    bool IsEmpty() const { return candidates.empty(); }

    const SpawnPoint& Next() {
        const int count = static_cast<int>(candidates.size());
        const int drawn = Random::Range(0, count);
        // With four points, a second 3 in a row becomes (3 + 1) % 4 = 0. A single point is given
        // every time.
        previous = drawn == previous ? (drawn + 1) % count : drawn;
        return candidates.at(static_cast<std::size_t>(previous));
    }

private:
    std::vector<SpawnPoint> candidates;
    int previous = -1;
};

/// The first of the group's thresholds that a roll stays under; none leaves the place in the wave empty.
std::optional<int> RollThreshold(const Tables::StageSpawn& group) {
    const float roll = Random::Range(0.0F, 100.0F);
    const std::vector<int>& rates = group.MonsterSpawnRate;
    // The rates are upper bounds, not shares: with 50, 80 and 95 a roll of 60 gives 1, and one of
    // 97 gives none, so a place stays empty in 5 of 100 cases. An entry no higher than one before
    // it can never be drawn.
    const auto found = std::ranges::find_if(rates, [roll](int rate) { return roll < static_cast<float>(rate); });
    if (found == rates.end()) return std::nullopt;
    return static_cast<int>(found - rates.begin());
}

/// The early waves of a stage leave the player a breath.
float PauseBeforeWave(int wave, int waveCount) {
    if (waveCount <= 0) return 0;
    // With 10 waves, 1 and 2 wait two seconds, 3 to 5 wait one, and from 6 on there is no pause.
    const float progress = static_cast<float>(wave) / static_cast<float>(waveCount);
    if (progress < 0.3F) return 2;
    return progress < 0.6F ? 1 : 0;
}

}  // namespace

void MonsterManager::OnCreate() {
    if (!Instance) Instance = this;
    PoolManager::Instance()->ResetBossGenEffect();
}

void MonsterManager::OnStart() {
    LoadPerf::Step("MonsterManager.Start 진입");
    CheckStageStep();
    FillSoulPools();
}

void MonsterManager::CheckStageStep() {
    // The tower takes its own steps, and nothing below applies to it. A boss entrance is stopped
    // only on the way in, not at each of these calls.
    if (InfiniteTower::Active()) {
        if (InfiniteTower::EnteringNow()) StopCoroutineBossSpawn();
        InfiniteTower::OnCheckStageStep();
        return;
    }
    // Has to come before EndWaves and StartBossOnlyFloor, which may start a new entrance that this
    // would stop again.
    StopCoroutineBossSpawn();
    if (BattleState::Mode() == GAME_MODE::ARENA) return;

    const Tables::Stage* stage = CurrentStageRow();
    if (stage == nullptr) {
        Debug::LogError("StageTable is Null Key : {0}", AccountManager::Instance()->GameStage);
        return;
    }

    const Ref<GameManager> game = GameManager::Instance;
    const bool onStage = BattleState::Mode() == GAME_MODE::NORMAL;
    if (onStage) {
        GenMonsterStep = stage->SpawnCount;
    } else {
        // Between leaving a dungeon and the next set-up there is a mode, but no floor.
        if (game->CurrentDungeonTb == nullptr) return;
        const std::vector<int>& groups = game->CurrentDungeonTb->SpawnGroup;
        GenMonsterStep = static_cast<int>(groups.size());
        // A single group of 0 marks a floor with nothing but its boss.
        if (groups == std::vector{0}) {
            StartBossOnlyFloor();
            return;
        }
    }

    // No else here: EndWaves may set StageStep back to 0, and the lines below then build and start
    // the first wave again in the same call.
    if (game->StageStep >= GenMonsterStep) EndWaves();
    if (onStage && UiManager::Instance->IsCreateTreasureGoblin) CreateTreasureGoblin();
    // All waves are made together at the first step and wait in MonsterPoolList; later steps only
    // release them.
    if (game->StageStep == 0) {
        if (!(onStage ? BuildStageWaves(*stage) : BuildDungeonWaves())) return;
        ReleaseUnusedMonsterPools();
    }
    // A map without spawn points has no groups, however many waves its stage asks for.
    if (game->StageStep < GenMonsterStep && game->StageStep < std::ssize(stageSpawns)) {
        CheckStageStep(stageSpawns.at(static_cast<std::size_t>(game->StageStep)));
    }
}

void MonsterManager::StartBossOnlyFloor() {
    const Ref<GameManager> game = GameManager::Instance;
    // StageStep rises when the field is cleared, so a later call from AdvanceIfCleared does not
    // make a second boss.
    if (BattleState::Mode() != GAME_MODE::BOSS || game->StageStep != 0) return;

    const std::vector<SpawnPoint>& points = Navigation::Instance->MonsterSpawnPoints;
    Vec3 place = StartPoint();
    if (!points.empty()) {
        place = points.at(static_cast<std::size_t>(Random::Range(0, static_cast<int>(points.size())))).position;
    }
    CreateMonsterPool(game->CurrentDungeonTb->BossIndex, place, true);
    BossSpawnCoroutine = Start(BossSpawn());
    ReleaseUnusedMonsterPools();
}

void MonsterManager::EndWaves() {
    const GAME_MODE mode = BattleState::Mode();
    // A defence floor and a repeating stage go round again; a stage to be cleared and a time
    // attack bring the boss; party training is won by outliving the waves. In any other mode
    // nothing happens here.
    if (mode == GAME_MODE::SAFE_OBJECT || (mode == GAME_MODE::NORMAL && StageRepeats())) {
        GameManager::Instance->StageStep = 0;
    } else if (mode == GAME_MODE::NORMAL || mode == GAME_MODE::TIME_ATTACK) {
        BossSpawnCoroutine = Start(BossSpawn());
    } else if (mode == GAME_MODE::PARTY_TRAINING && !PlayerControl::Instance->m_isDead) {
        ClearPartyTraining();
    }
}

void MonsterManager::ClearPartyTraining() {
    const Ref<GameManager> game = GameManager::Instance;
    const Tables::Dungeon& floor = *game->CurrentDungeonTb;
    Tables::Reward* reward = game->GetDungeonClear();
    // Set before the reward is checked: even without one the fight is over, and AdvanceIfCleared
    // stops at either flag.
    game->isWin = true;
    UiManager::Instance->isEnd = true;
    if (reward == nullptr) {
        // A floor without rewards has the rank -1, which no position matches.
        const auto rank = static_cast<std::size_t>(game->GetRank());
        const std::string rewardKey = rank < floor.ClearReward.size() ? floor.ClearReward[rank] : std::string();
        Debug::LogError("Dungeon Table Or Reward Table is Null Dungeon Key : {0} Reward Key : {1}", floor.key,
                        rewardKey);
        return;
    }

    constexpr int kScorePerType = 1000;
    const std::string board = Format("DUNGEON_{0}", floor.Type);
    // Type 3, floor 12 scores 3012, so a higher type beats any floor of a lower one as long as
    // floors stay below 1000.
    const int score = floor.Floor + floor.Type * kScorePerType;
    // Holds copies, so it does not depend on this method's locals when it is called.
    const auto onCleared = [board, score, reward](const OrderedMap<int, int>& items) {
        NetworkManager::Instance()->RenewalScore(board, score);
        UiManager::Instance->SetDungeonReward(reward, items, false, 1);
    };
    NetworkManager::Instance()->DungeonClear(floor.Type - 1, floor.Floor, reward->key, 1, Bind(onCleared));
}

bool MonsterManager::BuildStageWaves(const Tables::Stage& stage) {
    stageSpawns.clear();
    SpawnPointPicker picker(MapSpawnPoints());
    for (int wave = 0; wave < GenMonsterStep && !picker.IsEmpty(); ++wave) {
        const SpawnPoint& point = picker.Next();
        const Tables::StageSpawn* group = Tables::StageSpawn::Get(point.group);
        if (group == nullptr) {
            Debug::LogError("StageSpawnTable is Null MapName {0} Key {1}", MapManager::Instance->currentMap,
                            point.group);
            // The waves made so far stay, but CheckStageStep stops on false and starts none of
            // them.
            return false;
        }
        currentStageSpawnTb = stageSpawns.emplace_back(group);
        CreateStageGroup(*group, GetOffScreenSpawnPos(point.position));
        // One boss serves the whole stage: the check also holds when the stage repeats with its
        // boss still waiting.
        if (!Monsterboss) CreateMonsterPool(stage.BossIndex, StartPoint(), true);
    }
    return true;
}

/// The last place is always the elite's, and no other can be.
void MonsterManager::CreateStageGroup(const Tables::StageSpawn& group, Vec3 anchor) {
    if (group.MonsterIndex.empty() || group.MonsterCount <= 0) return;

    // Takes the last rate for the elite's and lowers a roll that reaches it. With rates of 40, 70,
    // 90 and 100, a roll of 95 gives entry 3, and lastOrdinary makes it 2.
    const int lastOrdinary = std::max(static_cast<int>(group.MonsterSpawnRate.size()) - 2, 0);
    for (int slot = 0; slot < group.MonsterCount - 1; ++slot) {
        const std::optional<int> rolled = RollThreshold(group);
        if (!rolled) continue;
        // isElite is a member, not an argument, so it is set before each creation.
        isElite = false;
        const auto entry = static_cast<std::size_t>(std::min(*rolled, lastOrdinary));
        CreateMonsterPool(group.MonsterIndex[std::min(entry, group.MonsterIndex.size() - 1)], anchor);
    }
    isElite = true;
    CreateMonsterPool(group.MonsterIndex.back(), anchor);
}

bool MonsterManager::BuildDungeonWaves() {
    stageSpawns.clear();
    SpawnPointPicker picker(Navigation::Instance->MonsterSpawnPoints);
    for (int wave = 0; wave < GenMonsterStep && !picker.IsEmpty(); ++wave) {
        const SpawnPoint& point = picker.Next();
        const Tables::StageSpawn* group = Tables::StageSpawn::Get(point.group);
        if (group == nullptr) {
            Debug::LogError("StageSpawnTable is Null Key {0}", point.group);
            return false;
        }
        currentStageSpawnTb = stageSpawns.emplace_back(group);
        CreateDungeonGroup(*group, point.position);
        ++offset;
    }
    // EndWaves brings no boss in these two modes, so none is made for them.
    if (!Monsterboss && BattleState::Mode() != GAME_MODE::SAFE_OBJECT &&
        BattleState::Mode() != GAME_MODE::PARTY_TRAINING) {
        CreateMonsterPool(GameManager::Instance->CurrentDungeonTb->BossIndex, StartPoint(), true);
    }
    return true;
}

/// Every place is rolled, and may go to an elite.
void MonsterManager::CreateDungeonGroup(const Tables::StageSpawn& group, Vec3 point) {
    if (group.MonsterIndex.empty()) return;

    const std::size_t elite = group.MonsterIndex.size() - 1;
    for (int slot = 0; slot < group.MonsterCount; ++slot) {
        const std::optional<int> rolled = RollThreshold(group);
        if (!rolled) continue;
        // With four monsters, a roll that gives entry 3 or higher becomes the elite.
        const std::size_t entry = std::min(static_cast<std::size_t>(*rolled), elite);
        isElite = entry == elite;
        CreateMonsterPool(group.MonsterIndex[entry], point);
    }
}

void MonsterManager::CreateTreasureGoblin() {
    if (MapSpawnPoints().empty()) return;
    // May still be set from the last elite of a group.
    isElite = false;
    CreateMonsterPool(indexTreasureGoblin, MapSpawnPoints().front().position);
}

void MonsterManager::ReleaseTreasureGoblin() {
    const auto found = std::ranges::find_if(MonsterPoolList, [](const Ref<MonsterControl>& monster) {
        return monster->ObjectType == OBJ_TYPE::TREASURE_GOBLIN;
    });
    if (found == MonsterPoolList.end()) {
        Debug::LogError("Find Index Is Null");
        return;
    }
    const Ref<MonsterControl> goblin = *found;
    // Taken out before the wave starts, or SpawnMonstersAsync could release it as one of the
    // wave's monsters.
    MonsterPoolList.erase(found);
    PutOnField(goblin);
    goblin->node->SetActive(true);
    UiManager::Instance->IsCreateTreasureGoblin = false;
}

void MonsterManager::PutOnField(Ref<MonsterControl> monster) {
    // Listed before it is shown: its entrance may still be playing, and AdvanceIfCleared must not
    // take the field for empty meanwhile.
    MonsterList.push_back(monster);
    monster->listener->CreatePool();
    CharacterInfoTagManager::Instance->SetCharInfoTag(monster, TAG_TYPE::HP_GAUGE);
}

void MonsterManager::CheckStageStep(const Tables::StageSpawn* spawn) {
    currentStageSpawnTb = spawn;
    if (BattleState::Mode() == GAME_MODE::NORMAL && UiManager::Instance->IsCreateTreasureGoblin)
        ReleaseTreasureGoblin();
    // kWaveRoutine is the name under which DestroyAll stops this and the wave routines that follow
    // from it.
    Start(kWaveRoutine, SpawnMonstersAsync(spawn->MonsterCount));
}

Routine MonsterManager::SpawnMonstersAsync(int count) {
    int released = 0;
    // Monsters leave from the front, in the order in which the waves were built, one a frame so
    // that their set-up is spread out. The list may run dry before count, since a roll can leave
    // places empty.
    for (; released < count && !MonsterPoolList.empty(); ++released) {
        const Ref<MonsterControl> monster = MonsterPoolList.front();
        MonsterPoolList.erase(MonsterPoolList.begin());
        PutOnField(monster);
        if (useSpawnDescendEffect && !InfiniteTower::Active() && (spawnDescendEffectObj || spawnImpactEffectObj)) {
            Start(kWaveRoutine, SpawnWithDescendEffect(monster));
        } else {
            monster->node->SetActive(true);
        }
        co_await NextFrame();
    }

    if (BattleState::Mode() == GAME_MODE::NORMAL) {
        UiManager::Instance->UpdateChallengeUI();
        // With 5 waves this is step 4: the boss's routine already begins while the last wave is on
        // the field, and the check on BossSpawnCoroutine keeps it to one.
        const bool lastWave = GenMonsterStep == GameManager::Instance->StageStep + 1;
        if (lastWave && Monsterboss && !BossSpawnCoroutine) BossSpawnCoroutine = Start(BossSpawn());
    }
    // Only a death moves the waves on, and in an empty wave there will be none.
    if (released == 0 && !InfiniteTower::Active()) {
        // A run of empty waves thus moves on a frame at a time instead of one call inside another.
        co_await NextFrame();
        AdvanceIfCleared();
    }
}

void MonsterManager::RemoveMonsterList(Ref<MonsterControl> target) {
    std::erase(MonsterList, target);
    if (BattleState::Mode() == GAME_MODE::NORMAL && !MonsterList.empty()) UiManager::Instance->UpdateChallengeUI();
    AdvanceIfCleared();
}

void MonsterManager::AdvanceIfCleared() {
    const Ref<GameManager> game = GameManager::Instance;
    const Ref<UiManager> ui = UiManager::Instance;
    // Once the hero is dead or the battle decided, a late death must not bring in another wave.
    if (!MonsterList.empty() || PlayerControl::Instance->m_isDead || game->isWin || ui->isEnd) return;

    if (BattleState::Mode() == GAME_MODE::PARTY_TRAINING) {
        ui->SetClearCount(ui->DungeonPartyCountTxt, STR_KEY_DUNGEON_PARTY_CLEAR);
    } else if (BattleState::Mode() == GAME_MODE::TIME_ATTACK) {
        // targetWave counts the cleared waves: going from 1 to 2 out of 5 leaves 3. It has to rise
        // even when there is no label to show it.
        const int remaining = std::max(GenMonsterStep - ++game->targetWave, 0);
        if (ui->monsterLabel)
            ui->monsterLabel->SetText(Format(UiManager::GetText("UI_Dungeon_Remain_Wave"), remaining));
    }

    ++game->StageStep;
    ui->UpdateChallengeUI();
    if (BattleState::Mode() == GAME_MODE::NORMAL) {
        Start(kWaveRoutine, NextWaveWithDelay());
    } else {
        CheckStageStep();
    }
}

Routine MonsterManager::NextWaveWithDelay() {
    // StageStep has been raised already, so the pause is that of the coming wave.
    const float pause = PauseBeforeWave(GameManager::Instance->StageStep, GenMonsterStep);
    if (pause > 0) co_await Seconds(pause);
    // The battle may have ended or changed its mode during the pause.
    if (GameManager::Instance && BattleState::Mode() == GAME_MODE::NORMAL) CheckStageStep();
}

bool MonsterManager::IsOutsideCamera(Vec3 worldPos) {
    return !CameraControl::IsOnScreen(worldPos, kOffScreenMargin);
}

Vec3 MonsterManager::GetOffScreenSpawnPos(Vec3 groundPoint) {
    constexpr float kStep = 1.5F;
    constexpr int kMaxSteps = 40;
    constexpr float kNoDirection = 0.0001F;
    if (IsOutsideCamera(groundPoint)) return groundPoint;

    const Ref<PlayerControl> hero = PlayerControl::Instance;
    Vec3 away = hero ? (groundPoint - hero->node->Position()).Flat() : Vec3::Zero;
    // Directions are tried in order: away from the hero; the way the camera looks, if the hero
    // stands on the point; and the world's forward, if the camera looks straight down.
    if (away.SqrLength() < kNoDirection) away = CameraControl::BattleCamera()->node->Forward().Flat();
    if (away.SqrLength() < kNoDirection) away = Vec3::Forward;

    Vec3 point = groundPoint;
    // At most 40 * 1.5 = 60 units; a point still in view after that is used as it is.
    for (int step = 0; step < kMaxSteps && !IsOutsideCamera(point); ++step) point += away.Normalized() * kStep;
    return point;
}

void MonsterManager::ReleaseUnusedMonsterPools() {
    std::set<std::string> inUse;
    const auto keepModelOf = [&](const Ref<MonsterControl>& monster) {
        // A model is known by its node's name. One left out here may be released, so this runs
        // after the new waves are in MonsterPoolList.
        if (monster && monster->listener) inUse.insert(monster->listener->node->Name());
    };
    std::ranges::for_each(MonsterPoolList, keepModelOf);
    std::ranges::for_each(MonsterList, keepModelOf);
    keepModelOf(Monsterboss);
    if (const Ref<PoolManager> pool = PoolManager::Existing()) pool->ReleaseUnused(POOL_TYPE::MONSTER, inUse);
}

void MonsterManager::DestroyAll() {
    // Left running, they would count or release the waves of the next field.
    StopRoutine(kWaveRoutine);
    StopCor();

    const auto giveBack = [](const Ref<MonsterControl>& monster) {
        if (monster) monster->DestroyMonster();
    };
    // The exchange empties each member first, so whatever DestroyMonster changes in them does not
    // disturb the list being walked.
    std::ranges::for_each(std::exchange(MonsterPoolList, {}), giveBack);
    std::ranges::for_each(std::exchange(MonsterList, {}), giveBack);
    giveBack(std::exchange(Monsterboss, nullptr));
}

}  // namespace vorlane
