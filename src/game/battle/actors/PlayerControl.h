#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/actors/OwnedBonuses.h"
#include "game/foundation/records/Buff.h"

namespace vorlane {

class CircularSectorMeshRenderer;

namespace Tables {
struct Dungeon;
}

/// The hero. Each fixed step it picks a target and fights; each frame it regenerates and casts its skills.
/// The source files are in hero/.
class PlayerControl : public ObjectControl {
public:
    static inline Ref<PlayerControl> Instance;

    // A dash closes the last of the way to a target. Its times are game seconds.
    static constexpr float DASH_MIN_DIST = 5;
    static constexpr float DASH_RANGE = 12;
    static constexpr float DASH_SPEED_MULT = 3.5f;
    static constexpr float DASH_DURATION = 0.2f;
    static constexpr float DASH_COOLDOWN = 3;

    static constexpr float PLAYER_POWER_GRADE = 9;

    static constexpr float GEM_ATKDOWN_CAP = 0.6f;
    static constexpr float GEM_DEFDOWN_CAP = 0.75f;
    // Both the kind of a gem line and the sender key of its debuff.
    static constexpr int GEM_ATKDOWN_SENDER = kGemAtkDownSender;
    static constexpr int GEM_DEFDOWN_SENDER = kGemDefDownSender;

    // ---- What it is made of (HeroLayout.cpp) ----

    /// Builds the hero, in the account's look, under the root of the battle.
    static Ref<PlayerControl> Make(Ref<Node> parent);

    Ref<CircularSectorMeshRenderer> SkillIndicator;  ///< The ground mark of a cone skill.
    Ref<Node> SkillIndicator2;                       ///< Of a bar skill.
    Ref<Node> PetPosition;
    Ref<Node> MercenaryPosition;
    Ref<Node> LevelUpEff;  ///< A template.
    Ref<Node> FeverEff;
    Ref<Node> BuffSlotPrefab;  ///< The template of a buff's icon: it carries a BuffSlot.

    // ---- Life, target and dash (PlayerControl.cpp) ----

    const Tables::Character* Stat = nullptr;
    bool isLogin = false;    ///< The first Init of the scene has run.
    float dashTimer = 0;     ///< What is left of the running dash.
    float dashCooldown = 0;  ///< Until the next may begin.

    void Init() override;
    /// Resets the hero, puts it on the map's start and hides it until it walks out of the portal.
    void InitForGameMode();
    /// Refills health and mana.
    void SetMaxHpMp();
    /// Fills the skill slots from the active preset.
    void GetSkillInfo();
    void CheckTarget();
    void SetLevelUpEffect();
    void SetFeverEffect();
    /// Puts on the costume of the chosen look.
    void ChangeCostume();

    // ---- Regeneration and skills (HeroSkills.cpp) ----

    bool isBattleStart = false;  ///< The hero has hit something lately, or the arena's match has begun.
    float BattleTime = 0;        ///< Seconds since its last hit.
    float GenTime = 0;           ///< Game seconds towards the next regeneration.
    float WaitTime = 0;          ///< Seconds for which the queue has waited.

    /// Casts a slot, if it can be cast now.
    void UseSkill(int index);
    /// In seconds, after the hero's reductions; 0 for no skill.
    float GetSkillCoolTime(const Tables::Skill* skill);
    /// The slot's place in the auto-cast queue, or -1.
    int QueuePositionOf(int slotIndex) const;
    /// Differs from every earlier value of any hero once this hero's queue has changed: for what shows it.
    std::uint64_t QueueMark() const { return queueMark; }
    std::int64_t MaxHealthPointForHeal();
    void ArenaResetSkillState();
    /// The skill of that key in any slot, or null.
    const Tables::Skill* SlottedSkill(int key) const;
    /// The skill being cast; null when no slot holds it.
    const Tables::Skill* CurrentIndicatorSkill() const;
    /// Shows the ground mark of the skill being cast. Both are also signals of the same name.
    void SkillIndicatorOn() { ShowSkillIndicatorByType(); }
    void SkillIndicator2On() { ShowSkillIndicatorByType(); }

    // ---- Stats and power (HeroStats.cpp) ----

    OwnedBonuses RetentionBuffList;    ///< Bonuses of everything owned.
    std::int64_t beforeTeamPower = 0;  ///< The party's power as last computed.

    /// From the base row, the upgrades and what is worn, before buffs.
    float GetStat(STAT stat) const;
    /// The sum of one ability over the worn items and costume.
    static double GetEquipAbility(ITEM_ABILITY type);
    double GetMaxHealthPoint();
    /// The hero's own combat power.
    std::int64_t GetPower();
    std::int64_t BeforeTeamPower() const { return beforeTeamPower; }
    /// The hero's BeforeTeamPower; 0 without a hero, as outside battle.
    static std::int64_t LastTeamPower() { return Instance ? Instance->beforeTeamPower : 0; }
    /// Stores the power, shows it and submits it to the ranking.
    void SetBeforeTeamPower(std::int64_t power);
    void AddOrRemoveADVBuff(int buffKey, bool isOn);

    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Character* CharacterRow() const override { return Stat; }

    // ---- Death and victory (HeroDeath.cpp) ----

    void SetDamage(Ref<ObjectControl> attacker) override;
    void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) override;
    /// Shows the emptied health before the death check, as after a blow.
    void OnDrainedByDebuff() override;
    /// Decides what an empty health bar means in the mode being played.
    void CheckDead();
    /// Loses the fight, whatever the hero's health.
    void Dead();
    /// Whether a popup is open that the death panel must wait for.
    static bool DeathBlockedByPopup();
    void SetWinState();
    /// Ends a boss challenge whose goal is met: reward, result popup and ranking. @param items what the clear pays.
    static void CompleteBossClear(const Tables::Dungeon& dungeon, OrderedMap<int, int> items);

    // ---- Gems that weaken what the hero hits (GemDebuffs.cpp). They count the companions' gems too. ----

    static inline int GemAtkDownGrade = 0;  ///< Of the best line.
    static inline int GemDefDownGrade = 0;
    static inline float GemAtkDownRate = 0;  ///< Of all lines together, capped.
    static inline float GemDefDownRate = 0;
    static inline float GemAtkDownRaw = 0;  ///< The same before the cap.
    static inline float GemDefDownRaw = 0;
    static inline const bool kRunKept1 =
        RunState::Keep(GemAtkDownGrade, GemDefDownGrade, GemAtkDownRate, GemDefDownRate, GemAtkDownRaw, GemDefDownRaw);

    static void RecalcGemDebuffGrade();
    /// Recalculates if the party has changed.
    static void EnsureGemDebuffGradeFresh();
    static float RateFromGrade(bool atk, int grade);
    static float GemDebuffRate(bool atk) { return atk ? GemAtkDownRate : GemDefDownRate; }
    /// The tooltip's note on how such gems stack; empty for a buff that is not aimed at enemies.
    static std::string GemEnemyStackNote(const Tables::BuffData* buff);

    GemDebuffRates CurrentGemDebuffRates() override;

private:
    static constexpr int kNoCompanion = std::numeric_limits<int>::min();

    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnSignal(std::string_view signal, int argument) override;

    void BuildParts();
    void PrepareBonuses();
    void AnnounceFirstSpawn();
    void TargetNearestMonster();
    void RunDash();
    void AnswerAttackButton();

    bool EnsureStatRow();
    float MaxMana();
    void Regenerate();
    void ShowManaCovers();
    void RunCombatWindow();
    void CastInstantBuffs();
    bool CanAfford(const Tables::Skill& skill) const;
    bool IsSlotReady(int slot) const;
    bool IsUnneededHeal(const Tables::Skill* skill) const;
    void EnqueueReadySkills();
    void CastFromQueue();
    bool BeginCast(int slot, const Tables::Skill& skill);
    void ShowSkillIndicatorByType();

    static Routine SubmitInitialScores();

    void EndBossChallenge();
    void LoseArenaMatch();
    void FailStage();
    Routine OpenDeathPanelWhenFree();

    /// The party at the last RecalcGemDebuffGrade.
    static inline int _gemGradeMerKey = kNoCompanion;
    static inline int _gemGradePetKey = kNoCompanion;
    static inline const bool kRunKept2 = RunState::Keep(_gemGradeMerKey, _gemGradePetKey);

    std::vector<int> _skillQueue;  ///< Slots in casting order, none twice.
    /// Marks are never given twice, so a new hero's first differs from the last of the one before.
    static inline std::uint64_t queueMarks = 0;
    std::uint64_t queueMark = ++queueMarks;
    void QueueChanged() { queueMark = ++queueMarks; }
    bool _initRetried = false;
    float _instantBuffTimer = 0;
    std::int64_t _healMaxHpCache = 0;
};

}  // namespace vorlane
