#pragma once

#include <cstdint>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

class Collider;

namespace Tables {
struct Stage;
}

/// A monster, elite, boss or treasure goblin. The actor is a pooled shell, to which the spawner binds a pooled model.
/// The source files are in monsters/.
class MonsterControl : public ObjectControl {
public:
    /// Added to a monster's key to find its hard variant.
    static constexpr int HARD_MONSTER_KEY_OFFSET = 10000000;
    static constexpr float PACK_AGGRO_RADIUS = 20;
    /// As a share of the viewport.
    static constexpr float SCREEN_AGGRO_MARGIN = 0.05f;
    // A dash's times are seconds, whatever the game speed.
    static constexpr float DASH_RANGE_MIN = 3;
    static constexpr float DASH_RANGE_MAX = 10;
    static constexpr float DASH_SPEED_MULT = 2;
    static constexpr float DASH_DURATION = 0.25f;
    static constexpr float DASH_COOLDOWN = 3;
    static constexpr float NORMAL_BOSS_HP_MULT = 20;

    // ---- The shell (MonsterShell.cpp) ----

    /// The template to clone shells from: the actor, its body and collider and its effects, but no model.
    static Ref<Node> ShellTemplate();

    Ref<Node> BossCoin;
    Ref<Node> MonsterCoin;
    Ref<Node> TreasureGoblinCoinEffect;
    Ref<Node> TreasureGoblinGlowEffect;
    Ref<Collider> bodyCollider;

    // ---- Set by the spawner, before SetMonster ----

    int m_MonsterIndex = 0;       ///< The key of its row, never that of the hard variant.
    Ref<Node> currentCoinEffect;  ///< One of the three, shown at its death.
    Ref<SkinnedMeshRenderer> bodyMeshRenderer;

    // ---- Life and aggro (MonsterControl.cpp) ----

    const Tables::Monster* Stat = nullptr;
    bool m_isInit = false;
    bool isFindPlayer = false;      ///< It has noticed its target, and fights from now on.
    bool isAlreadyDestroy = false;  ///< It has gone back to the pool.
    float SkillTimer = 0;           ///< Seconds since a boss's last cast.
    float dashCooldownTimer = 0;
    float dashActiveTimer = 0;

    /// Puts the monster on a walkable spot around `genPos`. @param target may be empty.
    void SetMonster(Ref<ObjectControl> target, Vec3 genPos, OBJ_TYPE type);
    void Init() override;
    void SetDamage(Ref<ObjectControl> attacker) override;
    void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) override;
    /// Notices the target. @param propagate also wakes the monsters around.
    void FindPlayer(bool propagate);
    void WakeByPack();
    /// Returns the shell and its model to the pool, once.
    void DestroyMonster();

    // ---- Stats (MonsterStats.cpp) ----

    /// The row's stat, grown by the level of the stage or dungeon.
    float GetStat(STAT stat);
    /// Keeps a stat within 0 and 9e18.
    static double ClampStat(double v);

    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Monster* MonsterRow() const override { return Stat; }

    // ---- The boss's entrance (BossEntrance.cpp) ----

    float secondsMaxGenEffectBoss = 0;  ///< The length of the spawn effect; the boss shows half way through.
    RoutineHandle genEffectBossCoroutine;
    Ref<Node> genEffectTransform;

    /// Turns a monster that has been set up into the boss.
    void SetBossMonster(Vec3 genPos);
    /// Brings the boss into the fight, after its spawn effect if it has one.
    void ActivateBossObj();
    void SkipGenEffect();
    void StopGenEffectCoroutine();

    // ---- Death (MonsterDeath.cpp) and what it pays (KillRewards.cpp) ----

    /// Handles the death of a live monster whose health has run out. @param attacker may be empty.
    void CheckDead(Ref<ObjectControl> attacker = nullptr);
    void OnDrainedByDebuff() override { CheckDead(); }
    /// Dies at once. It pays and counts nothing, and stays in the spawner's list.
    void ClickDead();

    void GetMonsterKillReward(Ref<ObjectControl> attacker);
    int CalcurateExp(const Tables::Stage& stage) const;
    /// Also adds the gold to the hunting tallies.
    std::int64_t CalcurateGold(const Tables::Stage& stage, Ref<ObjectControl> killer) const;
    /// 0 to 100, lowered by the hero's drop rate when there is a killer.
    static float DropRoll(Ref<ObjectControl> killer);
    static float GetUpgradeStatValue(UPGRADE_TYPE upgradeType, float baseStat);

private:
    void OnFixedStep() override;

    bool WaitsForTarget() const;
    void RunDashTimers();
    void TryDash();
    void RunBossSkill();
    void NoteHit(Ref<ObjectControl> attacker, bool opensBattle);
    void AnswerHit(Ref<ObjectControl> attacker);

    std::int64_t GrowthLevel(STAT stat) const;

    bool OverlapsHero();
    void AttachGenEffect();
    Routine RevealAfterGenEffect();
    void SetActiveBoss();

    void KillBoss(Ref<ObjectControl> attacker);
    void WinByBossKill();
    void CompleteStageClear(int clearedStage);
    void KillMinion(Ref<ObjectControl> attacker);
    void FinishKill(Ref<ObjectControl> attacker);
    void FallDead();
    void PlayDeathEffect();
    void ShowCoins();
    void WaitCallDestoryMonster();
    void StartDeathDissolve(float totalTime);
    void SetRigidPartsVisible(bool visible);

    void PayStonesOrSoul(const Tables::Stage& stage);

    RoutineHandle returnToPool;
};

}  // namespace vorlane
