#pragma once

#include <memory>
#include <optional>

#include "base/OrderedMap.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

struct MercenaryInfo;

/// The arena opponent's mercenary, from his snapshot. It goes for the target of the opponent's hero and casts its one
/// skill on a cooldown of its own. The source file is ArenaCompanions.cpp, which it shares with ArenaPetControl.
class ArenaMercenaryControl : public ObjectControl {
public:
    using StatMap = OrderedMap<int, float>;

    static inline Ref<ArenaMercenaryControl> Instance;

    const Tables::Party* Stat = nullptr;            ///< The companion's row.
    float CoolTime = 0;                             ///< Seconds until the skill is ready.
    std::shared_ptr<MercenaryInfo> ArenaMercenary;  ///< The snapshot's; null when the opponent has none.

    void Init() override;
    /// Resets it for a battle and parks it, hidden, at the opponent's anchor.
    void InitForGameMode();
    /// The snapshot's stat, else the row's with level growth and equipment.
    float GetStat(STAT stat, int key = 0);
    float GetEquipAbility(ITEM_ABILITY type) const;

    double ArenaPctBase(BUFF_STAT stat, double value) override;
    int SenderSkillLevel(int senderKey) override;
    float SenderSkillAwake(int senderKey) override;
    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Party* PartyRow() const override { return ArenaMercenary ? Stat : nullptr; }

private:
    void OnCreate() override;
    void OnFixedStep() override;

    std::optional<StatMap> _snap;
    std::optional<StatMap> _base;
};

}  // namespace vorlane
