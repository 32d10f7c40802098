#pragma once

// The fighting units and their growth.

#include "game/foundation/tables/Table.h"

namespace vorlane::Tables {

/// Base stats. Row 1 is the hero; the others are the objects that dungeons ask the player to protect.
struct Character : Table<Character> {
    int key = 0;
    int Job = 0;
    int Attack = 0;
    int HealthPoint = 0;
    float HealthPointRegen = 0;
    int ManaPoint = 0;
    float ManaPointRegen = 0;
    int DefencePoint = 0;
    float AttackSpeed = 0;
    int AttackRange = 0;
    float MoveSpeed = 0;
    float Dodge = 0;  ///< A weight against the attacker's `Hit`, not a percentage.
    float Hit = 0;
    int CriticalDamage = 0;  ///< Added to a critical blow.
    float CriticalRate = 0;  ///< Percent.
    int CoolTime = 0;
    int AddExp = 0;
    int AddGold = 0;
    std::string Prefab;  ///< A protected object's model, under "Prefabs/Crystal/".
    std::string Name;

    VORLANE_JSON_FIELDS(key, Job, Attack, HealthPoint, HealthPointRegen, ManaPoint, ManaPointRegen, DefencePoint,
                        AttackSpeed, AttackRange, MoveSpeed, Dodge, Hit, CriticalDamage, CriticalRate, CoolTime, AddExp,
                        AddGold, Prefab, Name);
};

/// Loaded, but not used by the game.
struct Job : Table<Job> {
    int key = 0;
    float AttackIncrease = 0;
    float HealthPointIncrease = 0;
    float DefencePointIncrease = 0;

    VORLANE_JSON_FIELDS(key, AttackIncrease, HealthPointIncrease, DefencePointIncrease);
};

/// Companions: mercenaries below key 200000, pets from there on. Stats are those of level 1.
struct Party : Table<Party> {
    int key = 0;
    std::string Name;
    std::string Stand_Image;
    std::string Image;
    std::string Icon;
    std::string Prefabs;  ///< Model name.
    int Job = 0;          ///< PARTY_JOB
    int Grade = 0;
    int AttackTargetType = 0;
    int Attack = 0;
    float AttackIncrease = 0;
    int AttackPropertyType = 0;  ///< PROPERTY_TYPE
    float AttackSpeed = 0;
    int AttackRange = 0;
    float Hit = 0;
    int CriticalDamage = 0;
    float CriticalDamageIncrease = 0;  ///< In hundreds of points per level.
    float CriticalRate = 0;
    float CriticalRateIncrease = 0;
    int CoolTime = 0;
    float DispatchBuff = 0;  ///< Added to an expedition's reward multiplier.
    int AddExp = 0;          ///< A pet's bonus per level.
    int AddGold = 0;
    int Retenion_Effect_Index = 0;  ///< `BuffData` key of the possession effect.
    int skill = 0;                  ///< `Skill` key.
    int PieceKey = 0;
    int PieceQty = 0;  ///< Pieces that acquire the companion.
    int PartyCollectionGuide = 0;

    VORLANE_JSON_FIELDS(key, Name, Stand_Image, Image, Icon, Prefabs, Job, Grade, AttackTargetType, Attack,
                        AttackIncrease, AttackPropertyType, AttackSpeed, AttackRange, Hit, CriticalDamage,
                        CriticalDamageIncrease, CriticalRate, CriticalRateIncrease, CoolTime, DispatchBuff, AddExp,
                        AddGold, Retenion_Effect_Index, skill, PieceKey, PieceQty, PartyCollectionGuide);
};

/// Skills, keys 1000000-2000000. In the text fields "0" means none.
struct Skill : Table<Skill> {
    int key = 0;
    int SkillUse = 0;  ///< SKILL_USE
    int SkillTier = 0;
    std::string SkillListIcon;
    std::string SkillIcon;
    std::string SkillName;
    std::string SkillDescription;
    std::string Skillset;
    int SkillsetGrid = 0;
    int SkillProperties = 0;  ///< PROPERTY_TYPE
    int SkillType = 0;        ///< 0 single, 1 sector, 2 bar, 3 circle, 4 pierce, 5 no area, 6 buff or heal.
    int SkillWidth = 0;       ///< A sector's angle in degrees, or a bar's width.
    int SkillRange = 0;
    int SkillRadius = 0;
    int CoolTime = 0;  ///< Seconds.
    int UseMana = 0;
    float DamageCoefficient = 0;
    float AddDamageCoefficient = 0;  ///< Growth per level.
    float AwakeningCoefficient = 0;  ///< Share of `DamageCoefficient` added per awakening step.
    int AwakeningDescription = 0;
    int Retenion_Effect_Index = 0;  ///< `BuffData` key of the possession effect.
    int BuffKey = 0;
    int BuffKey2 = 0;
    int FieldTick = 0;  ///< Damage ticks of a field or projectile.
    std::string Buff_Effect_Text;
    std::vector<std::string> ActionFx;
    std::vector<std::string> SkillAnimation;  ///< The first entry is the cast clip.
    std::vector<std::string> TrailFx;
    std::vector<std::string> TargetFx;
    std::vector<std::string> HitFx;
    std::vector<std::string> CastingFx;
    std::vector<std::string> Sound;  ///< Indexed by the cast clip's events.
    bool CastType = false;
    int CastingTime = 0;
    int SkillCollectionGuide = 0;

    /// Replaces the coefficient with the remotely tuned one.
    void SetDamageCoefficientRemote(float v) { DamageCoefficient = v; }

    VORLANE_JSON_FIELDS(key, SkillUse, SkillTier, SkillListIcon, SkillIcon, SkillName, SkillDescription, Skillset,
                        SkillsetGrid, SkillProperties, SkillType, SkillWidth, SkillRange, SkillRadius, CoolTime,
                        UseMana, DamageCoefficient, AddDamageCoefficient, AwakeningCoefficient, AwakeningDescription,
                        Retenion_Effect_Index, BuffKey, BuffKey2, FieldTick, Buff_Effect_Text, ActionFx, SkillAnimation,
                        TrailFx, TargetFx, HitFx, CastingFx, Sound, CastType, CastingTime, SkillCollectionGuide);
};

/// A monster's stats at level 0.
struct Monster : Table<Monster> {
    int key = 0;
    int Spawn_Chapter = 0;
    int Spawn_Zone = 0;
    std::string Monster_Name;
    std::string Prefabs;  ///< Pooled model name.
    float Scale = 0;
    std::string Death_Effect;
    std::string Monster_Image;
    int MonsterType = 0;        ///< MONSTER_TYPE, and the key of its `MonsterIncrease` row.
    int MonsterProperties = 0;  ///< PROPERTY_TYPE
    int MonsterIncreases = 0;   ///< `MonsterIncrease` key of a destructible object.
    int Attack = 0;
    int HealthPoint = 0;
    float HealthPointRegen = 0;
    int ManaPoint = 0;
    float ManaPointRegen = 0;
    int DefencePoint = 0;
    float AttackSpeed = 0;
    bool RangeType = false;  ///< A ranged attacker.
    int AttackRange = 0;
    float MoveSpeed = 0;
    float Dodge = 0;
    float Hit = 0;
    int CriticalDamage = 0;
    float CriticalRate = 0;
    float Skill = 0;  ///< A skill key, stored as a float; 0 for none.

    VORLANE_JSON_FIELDS(key, Spawn_Chapter, Spawn_Zone, Monster_Name, Prefabs, Scale, Death_Effect, Monster_Image,
                        MonsterType, MonsterProperties, MonsterIncreases, Attack, HealthPoint, HealthPointRegen,
                        ManaPoint, ManaPointRegen, DefencePoint, AttackSpeed, RangeType, AttackRange, MoveSpeed, Dodge,
                        Hit, CriticalDamage, CriticalRate, Skill);
};

/// The percent by which a monster type's stats grow per level.
struct MonsterIncrease : Table<MonsterIncrease> {
    int key = 0;
    float AttackIncrease = 0;
    float HealthPointIncrease = 0;
    float DefencePointIncrease = 0;
    float DodgeIncrease = 0;
    float HitIncrease = 0;

    VORLANE_JSON_FIELDS(key, AttackIncrease, HealthPointIncrease, DefencePointIncrease, DodgeIncrease, HitIncrease);
};

/// A stat upgrade, keyed by UPGRADE_TYPE + 1.
struct StatReinforce : Table<StatReinforce> {
    int key = 0;
    int ReinforceType = 0;  ///< Tab of the upgrade popup.
    int StatType = 0;
    float StatValue = 0;        ///< Flat amount per level.
    float StatCoefficient = 0;  ///< Rate per level; used in place of `StatValue` when not 0.
    int MaxLv = 0;
    std::string Price;  ///< `InGamePrice` key.
    std::string Icon;
    int StatReinforceUnlock_Type = 0;  ///< The upgrade whose level unlocks this one.
    int StatReinforceUnlock_Level = 0;
    std::string StatReinforceUnlockText;

    VORLANE_JSON_FIELDS(key, ReinforceType, StatType, StatValue, StatCoefficient, MaxLv, Price, Icon,
                        StatReinforceUnlock_Type, StatReinforceUnlock_Level, StatReinforceUnlockText);
};

/// The experience curve, keyed by level from 1. The number of rows is the level cap.
struct Exp : Table<Exp> {
    int key = 0;
    std::uint64_t NeedExp = 0;  ///< The total at which the level is reached.
    std::vector<int> Level_Goal_Reward;

    VORLANE_JSON_FIELDS(key, NeedExp, Level_Goal_Reward);
};

/// Profile pictures, keys above 2000000.
struct CharacterProfile : Table<CharacterProfile> {
    int key = 0;
    int Profile_Classification = 0;
    std::string Profile_Icon;
    int Profile_Unlock_Type = 0;
    int Profile_Unlock_Item = 0;  ///< 0 or 1: free. From 810000: the costume that unlocks it.

    VORLANE_JSON_FIELDS(key, Profile_Classification, Profile_Icon, Profile_Unlock_Type, Profile_Unlock_Item);
};

/// Loaded, but not used by the game.
struct PropertyCounter : Table<PropertyCounter> {
    int key = 0;
    std::vector<int> counterProperty;
    std::vector<float> counterDmg;

    VORLANE_JSON_FIELDS(key, counterProperty, counterDmg);
};

/// Loaded, but not used by the game.
struct Condition : Table<Condition> {
    int key = 0;
    std::string ConditionName;
    std::string ConditionIcon;
    std::string ConditionDescription;

    VORLANE_JSON_FIELDS(key, ConditionName, ConditionIcon, ConditionDescription);
};

}  // namespace vorlane::Tables
