#pragma once

#include <vector>

#include "engine/Component.h"
#include "game/battle/field/GridNode.h"

namespace vorlane {

class DestroyObjectControl;
class MonsterControl;
class SafeObjectControl;

namespace Tables {
struct Monster;
struct Stage;
struct StageSpawn;
}  // namespace Tables

/// Fills the field with monsters. All waves of a stage are made at its start, hidden, and each is let in when the one
/// before has been killed. It has no work of its own each frame. docs/field.md is the tour.
class MonsterManager : public Component {
public:
    using Monsters = std::vector<Ref<MonsterControl>>;

    static constexpr int DROP_EFFECT_MIN_GRADE = 6;
    static constexpr float DROP_WAIT_MAX_SEC = 5;  ///< The longest wait for a box to land.
    static constexpr const char* STR_KEY_DUNGEON_PARTY_CLEAR = "Ui_Dungeon_Clear_Tpye_3";

    static inline Ref<MonsterManager> Instance;

    /// On the field. Any hit may change this list: walk it by index, or walk a copy.
    Monsters MonsterList;
    Monsters MonsterPoolList;         ///< Waiting for their wave, in wave order.
    Ref<MonsterControl> Monsterboss;  ///< Hidden until it is revealed.
    Ref<Node> m_MonsterRoot;

    Ref<SafeObjectControl> SafeObject;                        ///< What the hero defends in the defence dungeon.
    Ref<vorlane::DestroyObjectControl> DestroyObjectControl;  ///< What the hero breaks in the piece dungeon.

    // ---- Waves (Waves.cpp). The wave counter is GameManager::StageStep. ----

    int GenMonsterStep = 0;  ///< The number of waves.
    int offset = 0;          ///< The groups made since the dungeon began; each raises the monsters' level.
    std::vector<const Tables::StageSpawn*> stageSpawns;  ///< The group of each wave.
    const Tables::StageSpawn* currentStageSpawnTb = nullptr;

    void Init() { CheckStageStep(); }
    /// Acts on the wave counter: builds the waves at 0, ends them by the mode's rule, or lets the next one in.
    void CheckStageStep();
    /// Lets in `spawn->MonsterCount` waiting monsters, one a frame.
    void CheckStageStep(const Tables::StageSpawn* spawn);
    /// Takes a monster off the field. If it was the last, the wave is cleared.
    void RemoveMonsterList(Ref<MonsterControl> target);
    /// Clears the field of monsters, drops and pending waves.
    void DestroyAll();
    void ReleaseUnusedMonsterPools();

    static bool IsOutsideCamera(Vec3 worldPos);
    /// Pushes a point away from the hero until it is out of view.
    static Vec3 GetOffScreenSpawnPos(Vec3 groundPoint);

    // ---- Single monsters and the boss (MonsterSpawning.cpp) ----

    bool isElite = false;  ///< The next monster made is an elite.
    float scaleBoss = 2;
    int indexTreasureGoblin = 3000000;
    Ref<Node> spawnDescendEffectObj;
    Ref<Node> spawnImpactEffectObj;
    float spawnDescendTime = 0.45F;  ///< From the start of the entry effect to the monster's appearance.
    bool useSpawnDescendEffect = true;
    RoutineHandle BossSpawnCoroutine;

    void SetSpawnElite(bool elite) { isElite = elite; }
    /// Makes a hidden monster near `genPos`: `Monsterboss`, or the last of `MonsterPoolList`.
    void CreateMonsterPool(int index, Vec3 genPos, bool isBoss = false);
    /// Reveals `Monsterboss`.
    Routine BossSpawn();
    void StopCoroutineBossSpawn();
    void AddBossToMonsterList();
    /// For the hero and the companions, as far as the player's own setting allows.
    void SetAutoPlay(bool isAutoPlay);
    void WakeNearbyMonsters(Ref<MonsterControl> source, float radius);
    void SetSafeObject();
    void SetDestroyObject();

    // ---- Boxes and souls, which only show a reward (Drops.cpp) ----

    std::vector<Ref<Node>> DropBoxObjList;     ///< The first is the item box.
    std::vector<Ref<Node>> DropBoxEffObjList;  ///< By grade, from 1. The last serves every higher grade.
    Ref<Node> RandomDropBoxObj;
    Ref<Node> RandomDropBoxEffObj;
    Ref<Node> SoulEffectObj;
    Ref<Node> SoulGetEffectObj;

    std::vector<Ref<Node>> DropBoxPool;        ///< Every box made; a hidden one is free.
    std::vector<Ref<Node>> DropBoxEffectPool;  ///< Likewise.
    std::vector<Ref<Node>> SoulPool;           ///< Free ones only.
    std::vector<Ref<Node>> SoulEffectPool;     ///< Likewise.
    std::vector<Ref<Node>> effectList;         ///< Everything now shown.

    /// Tosses a box out of the monster, and announces the item when it lands.
    void CreateDropObj(int itemKey, Ref<Node> targetMonsterTrans, int count);
    /// Tosses a sack of gold.
    void SetRandomDropBox(Ref<Node> targetMonsterTrans);
    /// Sends a soul from the monster to the hero.
    void FeverSoul(Ref<Node> target);
    /// Hides every box, soul and effect now shown.
    void StopCor();

private:
    /// Names the routines that bring waves in.
    static constexpr std::string_view kWaveRoutine = "Wave";

    void OnCreate() override;
    void OnStart() override;

    void StartBossOnlyFloor();
    void EndWaves();
    void ClearPartyTraining();
    bool BuildStageWaves(const Tables::Stage& stage);
    bool BuildDungeonWaves();
    void CreateStageGroup(const Tables::StageSpawn& group, Vec3 anchor);
    void CreateDungeonGroup(const Tables::StageSpawn& group, Vec3 point);
    void CreateTreasureGoblin();
    void ReleaseTreasureGoblin();
    void PutOnField(Ref<MonsterControl> monster);
    Routine SpawnMonstersAsync(int count);
    void AdvanceIfCleared();
    Routine NextWaveWithDelay();

    Ref<MonsterControl> Assemble(const Tables::Monster& row);
    void Dress(Ref<MonsterControl> monster, const Tables::Monster& row, bool isBoss) const;
    Routine SpawnWithDescendEffect(Ref<MonsterControl> go);
    Routine ReturnImpactFx(Ref<Node> fx, float sec);

    void FillSoulPools();
    Routine CreateDropEffect(int itemKey, Ref<Node> target, int count);
    Routine CreateRandomDropBoxObj(Ref<Node> target);
    Routine CreateFeverSoul(Ref<Node> target);
    Ref<Node> ShowGradeEffect(int grade, Vec3 position);
    Ref<Node> ShowDrop(Ref<Node> drop, Ref<Node> parent, Vec3 position);
    void HideDrop(Ref<Node> drop);

    /// Counts the calls of StopCor: a box that it has taken back may be showing another drop by now.
    int dropsCleared = 0;
};

}  // namespace vorlane
