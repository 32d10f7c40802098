#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Color.h"
#include "game/battle/actors/ActorEnums.h"
#include "game/battle/hud/CharacterInfoTagControl.h"
#include "game/foundation/records/Buff.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class AniEventListener;
class Body;
class ClipPlayer;
class CostumeControl;
class SkinnedMeshRenderer;
struct InvenItem;
struct OptionData;

namespace Tables {
struct BuffData;
struct Character;
struct Monster;
struct Party;
struct Skill;
}  // namespace Tables

/// Base of every actor on the field: its state machine, movement, combat numbers, buffs and effects.
/// Subclasses choose targets, cast skills and die. docs/actors.md is the tour.
///
/// The battle's game speed is not the engine's time scale: every speed and timer here multiplies by it.
class ObjectControl : public Component {
public:
    using OBJ_TYPE = vorlane::OBJ_TYPE;
    using OBJ_STATE = vorlane::OBJ_STATE;
    using SKILL_TYPE = vorlane::SKILL_TYPE;

    using BuffStates = std::vector<std::shared_ptr<Buff::State>>;
    using EquipBuffTable = OrderedMap<BUFF_STAT, Buff::EquipItemBuff>;
    /// The possible receivers of a debuff.
    using Targets = std::span<const Ref<ObjectControl>>;

    /// The shares of attack and defence that an attacker's gems take from whatever it hits.
    struct GemDebuffRates {
        float attack = 0;
        float defense = 0;
    };

    // The least share of its attack and defence that a debuffed monster keeps.
    static constexpr float FLOOR_NORMAL = 0.1f;
    static constexpr float FLOOR_GOBLIN = 0.25f;
    static constexpr float FLOOR_ELITE = 0.3f;
    static constexpr float FLOOR_DUNGEON = 0.5f;

    static constexpr float BLIND_HIT_RATE = 0.25f;
    static constexpr double LONG_MAX_D = 9.223372036854776e18;  ///< 2^63.
    /// From here on a double counts as the largest 64-bit value.
    static constexpr double kNearLongMax = 9.2e18;
    static constexpr bool DMG_DOUBLE_DEFAULT = true;
    static constexpr float WORLD6_MONSTER_DMG_RESIST = 0.1f;
    static constexpr float INSTANT_BUFF_REFRESH_SEC = 0.5f;  ///< An instant buff is renewed this long before its end.
    static constexpr float INSTANT_BUFF_CHECK_SEC = 0.15f;
    static constexpr float HEAL_SKILL_HP_RATE = 0.9f;  ///< A heal is wanted below this share of full health.

    /// The game speed at which buff and status timers run in real time.
    static constexpr float kStandardGameSpeed = 2.9f;
    /// The game speed at which clips play as they were authored.
    static constexpr float kClipSpeed = 1.5f;
    static constexpr int kSkillSlots = 6;
    /// `m_TargetDist` when nothing has been measured.
    static constexpr float kUnmeasured = std::numeric_limits<float>::max();
    /// As a buff's offset: draw it from the row's range.
    static constexpr float kRollOffset = -1;
    static constexpr int kGemAtkDownSender = 36;
    static constexpr int kGemDefDownSender = 37;

    /// Damage may run past 64 bits; the excess is shown and totalled, while health takes the saturated integer.
    static inline bool DmgDouble = DMG_DOUBLE_DEFAULT;
    // Set around a sampling of combat power or a ranking snapshot.
    static inline bool PowerSkipAdBuffs = false;  ///< Ignore advertisement and hot-time buffs.
    static inline bool ForceAllMonRanks = false;  ///< Count buffs against any monster grade.
    static inline bool SnapshotPermOnly = false;  ///< Count permanent buffs only.
    static inline const bool kKept = RunState::Keep(DmgDouble, PowerSkipAdBuffs, ForceAllMonRanks, SnapshotPermOnly);

    ObjectControl();

    // ---- What it is made of ----

    OBJ_TYPE ObjectType = OBJ_TYPE::NONE;
    std::string ObjName;             ///< Shown on tags and buff icons.
    Ref<AniEventListener> listener;  ///< On the model, which is what turns and scales.
    Ref<ClipPlayer> m_Animation;
    Ref<SkinnedMeshRenderer> bodyRenderer;  ///< Its bounds give the body radius.
    Ref<Body> rigi;                         ///< When set, movement goes through it.
    Ref<Node> StunObject;
    Ref<Node> CritObject;
    Ref<Node> EffectPoolTrans;          ///< Pooled effects wait under it. BindModel makes one if there is none.
    std::vector<Ref<Node>> EffectPool;  ///< Reusable effects, named after their templates.
    CharacterInfoTagControl tagControl;
    Ref<CostumeControl> costumeControl;
    std::string waitCostumeName;  ///< A costume to put on at the next calm moment; empty for none.

    /// Makes `model` this actor's own: its listener, clip player and body mesh.
    void BindModel(Ref<AniEventListener> model);

    // ---- Combat numbers ----

    std::int64_t HealthPoint = 0;
    float ManaPoint = 0;
    int AttackRange = 0;  ///< Reach of the normal attack, between the bodies' edges.
    // As stored by Init. The functions of the same names give the values in force.
    float attackSpeed = 0;
    std::int64_t defense = 0;
    float movespeed = 0;
    float dodge = 0;
    int collectionBuffValue = 0;
    float BossBreakBarValue = 0;  ///< A challenge boss's break bar, as a share of its health.
    std::array<const Tables::Skill*, kSkillSlots> Skills{};
    int currentSkillIndex = 0;  ///< The key, not the slot, of the skill being cast.
    bool isCri = false;         ///< Whether the last normal attack on this actor was critical.
    CRITICAL_TYPE criticalType = CRITICAL_TYPE::NONE;

    // ---- State ----

    OBJ_STATE m_ObjectState = OBJ_STATE::IDLE;
    float m_AnimTimer = 0;  ///< Time in the state, in clip time.
    float m_IdleTimer = 1;  ///< The pause left before the next normal attack.
    bool m_isAutoPlay = false;
    bool m_isDead = false;
    bool isStun = false;
    float m_stunTimer = 0;  ///< The stun's end, on the scale of `m_AnimTimer`.
    bool isSilence = false;
    float m_silenceTimer = 0;  ///< Seconds left.
    bool isBlind = false;
    float m_blindTimer = 0;  ///< Seconds left.

    // ---- Target and path ----

    Ref<ObjectControl> m_TargetObject;
    float m_TargetDist = 0;
    Vec3 m_TargetPos;        ///< The point walked towards: the target or a waypoint.
    Vec3 m_TargetUpdatePos;  ///< `m_TargetPos` before the path was consulted.
    Vec3 TargetOrigin;       ///< Where the target stood when the path was made.
    Vec3 m_DirVector;
    Vec3 m_MoveVector;
    std::vector<Vec2> path;  ///< Waypoints as (x, z), the next one last.
    float m_DashMultiplier = 1;
    float frameDis = 0;          ///< The length of the last step.
    float distanceRenderer = 0;  ///< The body radius; 0 until computed.
    bool isWall = false;         ///< The target is within reach, but behind an obstacle.

    // ---- Buff tables ----

    OrderedMap<BUFF_STAT, BuffStates> BuffList;  ///< At most one state a stat for each buff and sender.
    EquipBuffTable GemBuffList;
    EquipBuffTable EnchantBuffList;
    EquipBuffTable RuneBuffList;
    EquipBuffTable JewelBuffList;
    /// An arena opponent's bonuses from its profile: {flat, fraction} by BUFF_STAT number.
    OrderedMap<int, std::vector<float>> ExtraPermBuff;

    // ---- What a subclass tells the common code about itself ----

    /// The actor's stat before buffs: its class's `GetStat`.
    virtual double StatOf(STAT /*stat*/) { return 0; }
    /// The row of a hero, the player's or the opponent's.
    virtual const Tables::Character* CharacterRow() const { return nullptr; }
    virtual const Tables::Monster* MonsterRow() const { return nullptr; }
    /// The row of a mercenary or pet of either side; null while there is none in the party.
    virtual const Tables::Party* PartyRow() const { return nullptr; }
    /// A hero's gem debuffs, up to date.
    virtual GemDebuffRates CurrentGemDebuffRates() { return {}; }
    /// A debuff has taken the last of its health: run the class's death check.
    virtual void OnDrainedByDebuff() {}
    /// The stat that fraction buffs apply to in the arena, or -1 for the ordinary formula.
    virtual double ArenaPctBase(BUFF_STAT /*stat*/, double /*value*/) { return -1; }
    /// The level and awakening of the skill or item with which this actor sent a buff.
    virtual int SenderSkillLevel(int senderKey);
    virtual float SenderSkillAwake(int senderKey);

    // ---- Life and kind (ObjectControl.cpp) ----

    void OnStart() override;
    void OnCloned() override;
    /// Resets the actor for a spawn. Overrides set `ObjectType` and their row first.
    virtual void Init();

    /// Alive, active and enabled. A live Ref to a pooled actor is not enough.
    bool IsReadyBattle() const { return !m_isDead && m_ObjectState != OBJ_STATE::DEAD && IsActiveAndEnabled(); }
    /// MONSTER, ELITE or BOSS.
    bool IsMonsterObjType() const { return ObjectType >= OBJ_TYPE::MONSTER && ObjectType <= OBJ_TYPE::BOSS; }
    bool IsMonsterOrGoblin() const { return IsMonsterObjType() || ObjectType == OBJ_TYPE::TREASURE_GOBLIN; }
    bool IsEnemyObject() const { return IsMonsterObjType() || ObjectType == OBJ_TYPE::ARENA_ENEMY; }
    /// The player's pet or mercenary.
    bool IsColleagueType() const { return ObjectType == OBJ_TYPE::PET || ObjectType == OBJ_TYPE::MERCENARY; }
    /// The player's hero, pet or mercenary.
    bool IsAlly() const { return ObjectType == OBJ_TYPE::PLAYER || IsColleagueType(); }
    /// The arena opponent's hero, pet or mercenary.
    bool IsArenaSide() const { return ObjectType >= OBJ_TYPE::ARENA_ENEMY && ObjectType <= OBJ_TYPE::ARENA_PET; }
    /// The player's hero or the opponent's.
    bool IsHeroKind() const { return ObjectType == OBJ_TYPE::PLAYER || ObjectType == OBJ_TYPE::ARENA_ENEMY; }

    /// A mercenary of either side.
    bool IsMercenaryKind() const {
        return ObjectType == OBJ_TYPE::MERCENARY || ObjectType == OBJ_TYPE::ARENA_MERCENARY;
    }
    /// The boss of a boss challenge, which loses no health: hits are totalled instead.
    bool IsChallengeBoss() const;

    /// The game speed for this actor: a fever speeds up everybody but the enemies.
    float CurGameSpeed() const;
    /// The same for walking, which a fever does not speed up in the tower.
    float MoveGameSpeed() const;

    float AttackSpeed();
    std::int64_t Defense();
    float MoveSpeed();
    float Dodge();
    /// Whether the arena opponent's snapshot counts dodge gems, so that the hero's must count too.
    static bool ArenaDodgeGemOn();
    /// This actor's own stat with its own buffs.
    double BuffedStat(STAT stat, BUFF_STAT buffStat, BUFF_TARGET_MONSTER grade = BUFF_TARGET_MONSTER::ALL);
    /// Buffed maximum health; 0 for kinds that keep none.
    std::int64_t BuffedMaxHealth();

    static Color GetSkillPropertyColor(PROPERTY_TYPE property);

    // ---- States, clips and status effects (ActorStates.cpp) ----

    /// @param index the skill's key, for a skill state.
    void ChangeState(OBJ_STATE state, int index = 0);
    /// Plays a state's clip without entering the state.
    void ChangeAnimation(OBJ_STATE state, int index = 0);
    /// Puts on the waiting costume, if `state` is a calm one.
    void CheckCostume(OBJ_STATE state);
    /// @param index the skill's slot.
    void SetSkillAnimation(int index, OBJ_STATE state);
    bool IsNullAnimation(std::string_view name) const;
    /// Advances the status timers and the timer of `state`, which ends when its clip has run.
    void UpdateAnimation(OBJ_STATE state);
    void SkillTimerCheck(int slot);
    void SkillTimerCheckArenaEnemy(int slot);
    /// -1 when the skill or its clip is missing.
    float GetSkillClipLength(const Tables::Skill* skill) const;

    /// @param keepLonger never shortens a running stun.
    void Stun(float time, bool keepLonger = false);
    void Silence(float time);
    void Blind(float time);
    /// Also forgets the path and the distance to the target.
    void ClearStatusEffects();

    // ---- The step (ActorMovement.cpp) ----

    /// One step of idling, walking or attacking, towards `m_TargetObject`.
    void Execute();
    void AutoMove();
    void AutoAttack();
    void AutoSkill() {}
    /// Aims `m_DirVector` at the next waypoint. @param distance to the target.
    void Path(float distance);
    /// Moves by one step, whatever its duration.
    void Move(Vec3 direction);
    /// Turns the model to the target or, with MAX while walking, to the next waypoint.
    void SetLocalRotation(OBJ_STATE changedState);

    /// The distance less both body radii; 99 without a target.
    float GetTargetDistance(Ref<ObjectControl> target);
    float GetTargetDistance(Vec3 point, Ref<ObjectControl> target);
    /// The same, to the point one unit above the target.
    float GetTargetDistanceToUp(Vec3 point, Ref<ObjectControl> target);
    /// The body radius.
    float GetDistanceBodyRenderer();
    /// Measures the body radius again.
    void SetDistanceBodyRenderer();
    void SetBodyRenderer(Ref<SkinnedMeshRenderer> renderer);
    void SetBodyRenderer();
    Ref<SkinnedMeshRenderer> GetBodyRenderer() const { return bodyRenderer; }
    /// Scales the model.
    void ChangeSize(float size);

    // ---- Skills that help the caster's side (AllySkills.cpp) ----

    static bool IsAllyBuffData(const Tables::BuffData* buff);
    /// A timed buff that is cast without a clip.
    static bool IsInstantAllyBuffSkill(const Tables::Skill* skill);
    static bool IsAllyHealSkill(const Tables::Skill* skill);
    /// Seconds left of the skill's buffs on this actor; -1 when none runs.
    float SkillBuffRemaining(const Tables::Skill* skill) const;
    float BuffRemainingByKey(int buffKey, int senderKey) const;
    bool NeedHealSkill(const Tables::Skill* skill, std::int64_t maxHP) const;
    bool CastInstantAllyBuff(const Tables::Skill* skill);

    // ---- Taking hits (ActorDamage.cpp, SkillDamage.cpp). The argument is the attacker. ----

    // Overrides add the death check.
    virtual void SetDamage(Ref<ObjectControl> attacker);
    /// @param skillNum a slot of the attacker's, or a skill key.
    virtual void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum);

    /// Rolls hit against dodge, and shows the miss if it is one.
    bool IsDodgeOrMiss(float hit, float dodgeValue, Ref<ObjectControl> attacker);
    /// Rolls for a critical hit and gives the extra damage. Sets `isCri` and `criticalType`.
    double GetFullCriticalDamageD(float criticalRate, float criticalDamage, std::int64_t attackDamage);
    /// The factor of a skill's element against this actor.
    float GetPropertiesDamage(SKILLPROPERTILS element) const;
    /// The multipliers that follow defence. Never 0 or less.
    double ApplyPostMitigationD(double damage, Ref<ObjectControl> attacker);
    void ApplyGemDebuff(Ref<ObjectControl> sender, float atkRate, float defRate);
    /// The actor's buffed attack; 0 for none.
    static float AttackerAttack(Ref<ObjectControl> actor);
    /// Leaves the dungeon, if any, and sets the stage up again.
    static void LoadPanelTween();

    // ---- Saturation, arena scales and the boss challenge's totals (DamageNumbers.cpp) ----

    /// Truncates, and keeps the result finite.
    static double DClip(double v);
    static std::int64_t SatLong(double v);
    /// Twice `n`.
    static std::int64_t SatDouble(std::int64_t n);
    /// Never below 0.
    static std::int64_t SatFromDouble(double v);
    /// Never below 1.
    static std::int64_t DFinal(double v);

    static float CurArenaDamageScale();
    // Outside the arena these return their input.
    static double ApplyArenaDamageScaleD(double damage);
    static std::int64_t ApplyArenaDamageScale(std::int64_t damage);
    static double ApplyArenaSourceScaleD(double damage, Ref<ObjectControl> attacker, bool isSkill);
    static std::int64_t ApplyArenaSourceScale(std::int64_t damage, Ref<ObjectControl> attacker, bool isSkill);

    static void AddBossChallengeDamage(std::int64_t amount);
    static void AddBossChallengeDamageD(double amount);
    /// Records what a hit of `raw` damage, kept as `kept` and counted as `added`, lost to saturation.
    static void AddBossOverflow(double raw, std::int64_t kept, bool stunned, std::int64_t added);

    // ---- Live buffs (ActorBuffs.cpp, BuffDelivery.cpp) ----

    /// Delivers a buff from this actor's side to the receivers that its row names.
    void SetBuffToTarget(const Tables::BuffData* buff, Targets targets, int senderKey, Ref<ObjectControl> caster,
                         float offset = kRollOffset);
    void TargetBuffArena(const Tables::BuffData* buff, Targets targets, int senderKey, Ref<ObjectControl> caster,
                         float offset = kRollOffset);
    /// Applies a buff to this actor, unless its chance fails or it is resisted.
    void AddBuff(const Tables::BuffData* buff, int senderKey, Ref<ObjectControl> caster, float offset = kRollOffset);
    /// The heal or damage of one instant state, or one tick of a periodic one.
    void ActiveBuff(const Buff::State& state);
    /// Runs the buffs' timers; every actor calls it once a step or frame.
    void BuffCheck();
    void RemoveBuff(int senderKey, int buffKey);
    void RemoveAllDeBuff();
    /// Removes everything but the permanent buffs.
    void ResetBuff();

    /// The live states on a stat, until the next change of any buff.
    std::span<const std::shared_ptr<Buff::State>> StatesOn(BUFF_STAT stat) const;

    /// Exactly one of stun, blindness and silence.
    static bool IsCcBuff(const Tables::BuffData* buff);
    static bool IsStatusEffectBuff(const Tables::BuffData* buff);
    static bool IsEnemyTargetBuff(const Tables::BuffData* buff);
    /// A pet or mercenary of either side.
    static bool IsArenaAlly(Ref<ObjectControl> actor);
    /// Whether a stun for all enemies spares `who`, who stands outside the cast.
    static bool ArenaStunMiss(const Tables::BuffData* buff, Targets targets, Ref<ObjectControl> who, int senderKey,
                              Ref<ObjectControl> caster);
    static bool ArenaInSkillArea(Ref<ObjectControl> caster, Ref<ObjectControl> who, const Tables::Skill* skill);

    // ---- What buffs do to a stat (BuffValues.cpp) ----

    /// `value` after everything that the holder has on that stat against that grade. Allocates nothing.
    /// Without a holder only this actor's live buffs count.
    double BuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder,
                                BUFF_TARGET_MONSTER grade = BUFF_TARGET_MONSTER::ALL);
    /// BuffValueCalculation with the bonuses added up in `Number`.
    template <class Number>
    double BuffValueIn(double value, BUFF_STAT stat, Ref<ObjectControl> holder, BUFF_TARGET_MONSTER grade);
    /// The same with permanent bonuses only, for combat power and the stat panels.
    double PermanenceBuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder);
    /// The same with this actor's gems, runes and jewels only.
    double GemExclusiveBuffValue(double value, BUFF_STAT stat) const;
    /// The amount that a buff of that offset gives this actor; negative for a debuff.
    double GetStatWithBuff(BUFF_STAT stat, float offset, Ref<ObjectControl> sender, bool isDebuff);
    /// The flat offsets of the permanent and timed buffs on a stat, raised by their fraction offsets.
    float GetPermanentBuff(BUFF_STAT stat, bool isDebuff = false) const;
    /// The least share of its attack and defence that this monster keeps under debuffs.
    float StatDebuffFloorRate() const;
    static bool AllMonRanksNow();
    static float DicVal(const OrderedMap<BUFF_STAT, float>& values, BUFF_STAT stat) { return values.ValueOr(stat); }
    /// The coefficient at the first position where `targetStat` holds `stat`, else the first one; 0 without any.
    static float AwakeCoefAt(std::span<const float> coef, std::span<const int> targetStat, int stat);

    /// A snapshot's base for a stat, provided that `value` is that snapshot's final one; otherwise -1.
    static double SnapPctBase(const OrderedMap<int, float>& finalStats, const OrderedMap<int, float>& baseStats,
                              BUFF_STAT stat, double value);
    /// The STAT number under which snapshots keep a stat, or -1.
    static int StatAxisOf(BUFF_STAT stat);
    /// The stat of an actor of the opponent's side; -1 for any other.
    static double ArenaSnapStat(Ref<ObjectControl> actor, STAT stat);

    // ---- Worn equipment (EquipBuffs.cpp). This actor is the wearer. ----

    virtual void AddEnchantBuff(const std::shared_ptr<InvenItem>& item, Ref<ObjectControl> caster);
    /// Takes one enchant line back from the whole party.
    void RemoveEnchantBuff(const std::shared_ptr<InvenItem>& item, int index);
    void RemoveEnchantBuffFromSelf(const std::shared_ptr<InvenItem>& item, int index);
    /// Removes the permanent buffs of the item's enchant lines from this actor.
    void RemoveItemBuff(const std::shared_ptr<InvenItem>& item);
    /// Adds all of the item's gems, runes and jewels.
    void AddItemBuff(const std::shared_ptr<InvenItem>& item);
    void AddGemBuff(const std::shared_ptr<InvenItem>& item, int index);
    void AddRuneBuff(const std::shared_ptr<InvenItem>& item, int index);
    void AddJewelBuff(const std::shared_ptr<InvenItem>& item, int index);
    void RemoveGemBuff(const OptionData& line);
    void RemoveRuneBuff(const OptionData& line);
    void RemoveJewelBuff(int jewelKey);
    void ClearEquipItemBuffs();
    /// Runs the attacker's on-hit options against this actor.
    void AttackBuff(Ref<ObjectControl> attacker);
    static bool IsEnemyTargetGemOption(const OptionData& line);

    // ---- Effects (ActorEffects.cpp) ----

    /// An active instance of one of the model's templates, at the model; empty for an unknown name.
    /// @param pop takes it out of the pool until it is pushed back.
    Ref<Node> GetEffect(std::string_view name, bool pop);
    /// Pops an instance of the template in that slot; empty when the model has none there.
    Ref<Node> PopEffect(EFFECT_OBJ slot);
    /// Restarts an effect that stays on the actor. @param isAttack plays it at the attack's pace.
    void SetEffect(Ref<Node> effect, bool isAttack);
    /// GetEffect and SetEffect in one. An empty or unknown name shows nothing.
    Ref<Node> ShowAttachedEffect(std::string_view name, bool isAttack = false);
    /// Plays a popped effect where it stands, and has it returned to the pool afterwards.
    void PlayEffect(Ref<Node> effect);
    void PlayEffectAt(Ref<Node> effect, Vec3 position, float scale = 1);
    /// Whether playing the template in that slot would only take an instance from the pool and put it straight back,
    /// as while the battle sleeps, where the pool holds one: the pool is then left as it is.
    bool PlaysOnlyBackIntoPool(EFFECT_OBJ slot);
    static void ApplySkillPropertyTint(Ref<Node> effect, PROPERTY_TYPE property);

private:
    void ResetCombatNumbers();
    float StatusEffectRate() const;
    void FadeToClip(std::string_view clip, float speed);
    void PlayMoveClip();
    float MovePace();
    float MovePaceOfStep();
    /// A monster's move speed as its step's animation read it, for the same step's move: nothing that the step does
    /// between the two changes the sum unless the state changes, which lets it go. None at any other time.
    std::optional<float> stepMoveSpeed;
    void RunStatusTimers(float delta);
    void RunSkillTimer(OBJ_STATE state);
    void RunStunTimer(float delta);
    /// Returns to IDLE if the state timer has passed the clip's end, and tells whether it did.
    bool EndStateAfterClip(std::string_view clip);
    void FreezeAfterClip(std::string_view clip);
    void ShowStunMarker(bool show);

    bool IsTargetInReach() const { return m_TargetDist < static_cast<float>(AttackRange); }
    void ApproachWithinReach();
    void FollowWaypoints(float distance);
    Vec3 ProbeAhead() const;

    /// AddBuff with an offset for each target stat; the last one serves for any further stats.
    void AddBuffStates(const Tables::BuffData& buff, int senderKey, Ref<ObjectControl> caster,
                       std::span<const float> offsets);
    void RunBuffTimers(BUFF_STAT stat, float delta);
    /// Tells whether the state has time left.
    bool AdvanceBuff(const Tables::BuffData& buff, Buff::State& state, float delta);
    /// Removes the states, with their icons, and tells whether there were any.
    bool RemoveBuffsIf(const std::function<bool(const Buff::State&)>& condition);

    /// The stats that BuffCheck is walking, kept so that it need not allocate.
    std::vector<BUFF_STAT> _buffKeyBuf;
};

}  // namespace vorlane
