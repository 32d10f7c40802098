#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

struct CompanionInfo;

/// What the player's mercenary and pet share: they go for the hero's target, and their numbers come from a
/// `Tables::Party` row, a level and a few slots of equipment. The actor also answers for the companions of its kind
/// that stay at home, by key. The source files are in companions/.
class CompanionControl : public ObjectControl {
public:
    /// In place of a key: the companion in the party.
    static constexpr int kJoined = 0;

    const Tables::Party* Stat = nullptr;  ///< The joined companion's row, as of the last Init.

    // ---- On the field (CompanionControl.cpp) ----

    /// Resets the actor and parks it, hidden, at its spot beside the hero.
    virtual void InitForGameMode();
    /// Shows the tags with the joined companion's name and level.
    virtual void ResetTag();
    /// Takes the nearest monster.
    void CheckTarget();

    // ---- Stats and power (CompanionStats.cpp) ----

    /// From the row, the level and the equipment, before buffs; 0 for an unknown companion.
    virtual double GetStat(STAT stat, int key = kJoined) = 0;
    /// The sum of one ability over the equipment.
    double GetEquipAbility(ITEM_ABILITY type) { return GetEquipAbility(JoinedKey(), type); }
    double GetEquipAbility(int key, ITEM_ABILITY type);
    /// The sum of the enchants, runes, gems and jewels on one stat, as a fraction.
    float GetEquipOption(int key, BUFF_STAT option);
    float GetJewelStat(int key, BUFF_STAT stat);
    /// Adds the lines that act on their wearer.
    static float AddOptionValues(float totalValue, const std::vector<OptionData>& optionList, BUFF_STAT option,
                                 bool gemList);

    /// The joined companion's combat power; 0 without one.
    std::int64_t GetPower();
    /// The power by which lists sort. For a companion at home it is a rough figure without buffs.
    std::int64_t GetTeamPower(int key);
    template <class Info>
    std::int64_t GetTeamPower(const std::shared_ptr<Info>& info) {
        return info ? GetTeamPower(info->Key()) : 0;
    }

    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Party* PartyRow() const override { return Joined() ? Stat : nullptr; }

protected:
    /// The companion that a stat is asked of. Its record and its row may each be missing.
    struct Subject {
        int key = 0;
        const CompanionInfo* info = nullptr;
        const Tables::Party* row = nullptr;
        bool isJoinedForm = false;

        /// A per-level increase over all the levels above the first.
        float Growth(float increase) const;
    };

    /// The account's record of the companion in the party, and its key; null and 0 without one.
    virtual const CompanionInfo* Joined() const = 0;
    virtual int JoinedKey() const = 0;
    /// The record of that key, even of a companion that is not gained yet: the character popup shows its stats too.
    /// Any record of the account's list, also of a companion that the player has yet to get.
    virtual const CompanionInfo* Owned(int key) const = 0;
    /// Where it walks beside the hero.
    virtual Vec3 SpotBesideHero() const = 0;
    /// Scales the attack speed in the combat power.
    virtual double PowerSpeedFactor() const { return 1; }

    void OnStart() override;
    void InitAs(OBJ_TYPE type);
    Subject SubjectOf(STAT stat, int key) const;

    /// Stands idle and answers true while the hero is dead.
    bool RestsForFallenHero();
    /// False in the arena, until the hero has begun to fight by itself.
    static bool MayFight();
    void TakeHeroTarget();
    /// One step towards its spot. Tells whether it is still on its way.
    bool ApproachSpot();
    void KeepPaceWithHero(bool isOnItsWay);
};

}  // namespace vorlane
