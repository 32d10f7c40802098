#pragma once

#include <memory>
#include <optional>

#include "base/OrderedMap.h"
#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

class UiEffect;
struct PetInfo;

/// The arena opponent's pet, from his snapshot. It goes for the target of the opponent's hero, with its buff's aura
/// above it. The source file is ArenaCompanions.cpp, which it shares with ArenaMercenaryControl.
class ArenaPetControl : public ObjectControl {
public:
    using StatMap = OrderedMap<int, float>;

    static inline Ref<ArenaPetControl> Instance;

    /// Builds the pet, hidden, with its aura on a layer of the HUD.
    static Ref<ArenaPetControl> Make(Ref<Node> parent, Ref<Node> auraLayer);

    const Tables::Party* Stat = nullptr;  ///< The companion's row.
    float coolTime = 0;                   ///< Unused: a pet's skill is a lasting buff.
    Ref<Node> petBuff;                    ///< The aura.
    Ref<UiEffect> ani;
    std::shared_ptr<PetInfo> ArenaPet;  ///< The snapshot's; null when the opponent has none.

    void Init() override;
    /// Resets it for a battle and parks it, hidden, at the opponent's anchor, its aura hidden.
    void InitForGameMode();
    /// The snapshot's stat, else the row's with level growth and equipment.
    float GetStat(STAT stat, int key = 0);
    float GetEquipAbility(ITEM_ABILITY type) const;

    double ArenaPctBase(BUFF_STAT stat, double value) override;
    int SenderSkillLevel(int senderKey) override;
    float SenderSkillAwake(int senderKey) override;
    double StatOf(STAT stat) override { return GetStat(stat); }
    const Tables::Party* PartyRow() const override { return ArenaPet ? Stat : nullptr; }

private:
    void OnCreate() override;
    /// The aura lies on the HUD, apart from the pet: it goes with the pet.
    void OnDisable() override;
    void OnFixedStep() override;
    void PlaceAura();

    std::optional<StatMap> _snap;
    std::optional<StatMap> _base;
};

}  // namespace vorlane
