#pragma once

#include "game/battle/actors/CompanionControl.h"

namespace vorlane {

/// The mercenary that fights beside the hero, and casts its one skill as often as it can.
class MercenaryControl : public CompanionControl {
public:
    static inline Ref<MercenaryControl> Instance;

    float CoolTime = 0;  ///< Seconds until the skill is ready.

    void Init() override;
    /// Also takes up the row's skill, on a full cooldown.
    void ResetTag() override;
    /// One step of the skill: casts it, waits for a chance, or counts the cooldown.
    void SetSkill();
    /// A whole cooldown before the first cast, its gauge empty, as an arena battle starts.
    void RestartCooldown();
    double GetStat(STAT stat, int key = kJoined) override;

private:
    void OnCreate() override;
    void OnFixedStep() override;

    const CompanionInfo* Joined() const override;
    int JoinedKey() const override;
    const CompanionInfo* Owned(int key) const override;
    Vec3 SpotBesideHero() const override;
    double PowerSpeedFactor() const override;

    void Cast(const Tables::Skill& skill);
    void ShowCooldown(float filled);
    void FollowHero();
};

}  // namespace vorlane
