#pragma once

#include "game/battle/actors/CompanionControl.h"

namespace vorlane {

class UiEffect;

/// The pet that fights beside the hero. Its skill is a lasting buff, which an aura above it stands for.
class PetControl : public CompanionControl {
public:
    static inline Ref<PetControl> Instance;

    /// Builds the pet, hidden, with its aura on a layer of the HUD.
    static Ref<PetControl> Make(Ref<Node> parent, Ref<Node> auraLayer);

    Ref<Node> petBuff;  ///< The aura.
    Ref<UiEffect> ani;

    void Init() override;
    void InitForGameMode() override;
    float SenderSkillAwake(int senderKey) override;
    double GetStat(STAT stat, int key = kJoined) override;

private:
    void OnCreate() override;
    void OnFixedStep() override;

    const CompanionInfo* Joined() const override;
    int JoinedKey() const override;
    const CompanionInfo* Owned(int key) const override;
    Vec3 SpotBesideHero() const override;

    void ShowAura();
    void PlaceAura();
    void FaceLikeHero();
};

}  // namespace vorlane
