#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/OrderedMap.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

struct InvenItem;

/// The arena opponent's hero, rebuilt from the combat snapshot of `AccountManager::ArenaEnemy`: its stats, skills and
/// skill levels come from there, and from the tables where the snapshot lacks them. It only ever fights the player's
/// hero, and its fall ends the battle as a win. The source files are ArenaEnemyControl.cpp (life, skills, the end) and
/// ArenaEnemyStats.cpp.
class ArenaEnemyControl : public ObjectControl {
public:
    using StatMap = OrderedMap<int, float>;

    static inline Ref<ArenaEnemyControl> Instance;

    /// The pause between two casts from the queue.
    static constexpr float kQueueDelay = 0.5f;

    bool isBattleStart = false;  ///< From the end of the start countdown to the end of the battle.
    float BattleTime = 0;        ///< Not advanced in the arena.
    Ref<Node> PetPosition;       ///< Where the opponent's pet and mercenary start.
    Ref<Node> MercenaryPosition;

    const Tables::Character* Stat = nullptr;  ///< The hero's base row.
    bool isEnoughMana = false;
    float GenTime = 0;                                       ///< Towards the next regeneration tick.
    float WaitTime = 0;                                      ///< Before the next cast from the queue.
    int UseSkillNum = 0;                                     ///< The skill being cast; 0 for none.
    std::vector<int> EnemyStatList;                          ///< The snapshot's upgrade levels.
    std::vector<std::shared_ptr<InvenItem>> EnemyEquipList;  ///< The snapshot's worn items.
    std::array<float, kSkillSlots> _enemyCool{};             ///< Seconds of cooldown left by slot.

    int GemAtkDownGrade = 0;
    int GemDefDownGrade = 0;
    float GemAtkDownRate = 0;  ///< Taken from what this hero hits.
    float GemDefDownRate = 0;
    float GemAtkDownRawSnap = -1;  ///< Before the caps; -1 when the snapshot has none.
    float GemDefDownRawSnap = -1;
    float SnapCdrRaw = 0;

    bool SnapHasRes = false;  ///< The snapshot carries the resonance values below.
    float SnapResT = 0;
    float SnapResGAuto = 1;
    float SnapResGSkill = 1;
    float SnapConv = 1;
    /// The dodge in the snapshot; below 0 when it has none.
    float SnapDodge = -1;

    // ---- Life (ArenaEnemyControl.cpp) ----

    /// Resets the hero for a new battle and parks it, hidden, beside the start.
    void InitForGameMode();
    void Init() override;
    /// Clears the cooldowns, the queue and the waits and refills the mana, as the battle starts. Health stays.
    void ArenaResetSkillState();
    /// Fills the slots from the snapshot's preset.
    void GetSkillInfo();
    /// In seconds, after the snapshot's reduction.
    float GetSkillCoolTime(const Tables::Skill* skill) const;
    /// Casts an instant buff, or one from the queue. True when a skill was cast.
    bool TrySkillQueue();
    /// Takes the player's hero as its target.
    void CheckTarget();
    /// Ends the battle as a win when the health has run out.
    void CheckDead();
    /// Falls.
    void Dead();
    /// The slots waiting to be cast, oldest first.
    const std::vector<int>& SkillQueue() const { return _skillQueue; }

    void SetDamage(Ref<ObjectControl> attacker) override;
    void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) override;
    void OnDrainedByDebuff() override;
    int SenderSkillLevel(int senderKey) override;
    float SenderSkillAwake(int senderKey) override;

    // ---- Stats (ArenaEnemyStats.cpp) ----

    /// The snapshot's stat, else one from the tables, the upgrades and the worn items.
    float GetStat(STAT stat);
    double GetMaxHealthPoint();
    /// The same in 64 bits: an infinite value becomes the lowest one.
    std::int64_t MaxHealthPointForHeal();
    float MaxMana();
    /// Refills health and mana.
    void SetMaxHpMp();
    double GetEquipAbility(ITEM_ABILITY type) const;
    /// The share that the worn items' jewels add to a stat of that option code.
    float GetJewelStat(int code) const;
    /// Percentage-only bonuses of every rate above 0; none when no rate is.
    static std::optional<OrderedMap<int, std::vector<float>>> RateToExtraPermBuff(const StatMap& rates);

    double ArenaPctBase(BUFF_STAT stat, double value) override;
    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Character* CharacterRow() const override { return Stat; }
    GemDebuffRates CurrentGemDebuffRates() override { return {GemAtkDownRate, GemDefDownRate}; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void BuildParts();
    void TakeSnapshot();
    void ForgetSnapshot();
    void CountDownCooldowns();
    void Regenerate(std::int64_t maxHealth, float maxMana);
    void CastInstantBuffs();
    void EnqueueReadySkills();
    bool CastFromQueue();
    bool IsSkillPanelOpen() const;

    std::optional<StatMap> _finalStat;                          ///< The snapshot's final stats.
    std::optional<StatMap> _baseStat;                           ///< Before percentage buffs.
    std::optional<OrderedMap<int, std::vector<int>>> _skillLv;  ///< By skill key: level, awakening.
    float _coolRate = 0;
    std::vector<int> _skillQueue;
    float _instantBuffTimer = 0;
    std::int64_t _healMaxHpCache = 0;
};

}  // namespace vorlane
