#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/actors/ObjectControl.h"

namespace vorlane {

class ParticleSystem;

/// What the party strikes in the box-break dungeon. It is one actor, which moves on to the next box of an endless
/// corridor each time its health runs out.
class DestroyObjectControl : public ObjectControl {
public:
    static inline Ref<DestroyObjectControl> Instance;

    static constexpr const char* STR_KEY_CLEAR = "Ui_Dungeon_Clear_Tpye_4";
    static constexpr const char* STR_PATH_PIECE = "Prefabs/Map/RH_BG_014_OBJ";
    /// The distance between boxes.
    static constexpr float gapMapSize = 25;

    /// Builds the actor, hidden, and beside it its explosion, under the root of the battle.
    static Ref<DestroyObjectControl> Make(Ref<Node> parent);

    Ref<ParticleSystem> explosionEffect;
    Ref<Node> effectObj;  ///< Where the explosion plays. It stays behind when the actor moves on.
    const Tables::Monster* character = nullptr;
    std::int64_t maxHP = 0;
    std::vector<Ref<Node>> boxsObj;
    int indexClearedBox = -1;

    /// Lays the boxes out on the current map and stands at the first.
    void SetDestroyObject();
    void SetDamage(Ref<ObjectControl> attacker) override;
    void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) override;
    /// Counts the box as broken and moves on.
    void SetClearBox();
    void OnDrainedByDebuff() override { SetClearBox(); }

    std::int64_t GetDestroyObjectMaxHP() const { return maxHP; }
    /// The row's values, grown by the dungeon's level.
    std::int64_t GetHP() const;
    std::int64_t GetDefense() const;
    /// Truncates, within 1 and 9e18.
    static std::int64_t ClampToLong(double v);

    double StatOf(STAT stat) override;

private:
    /// In place of a skill's number.
    static constexpr int kNormalHit = -1;

    void OnCreate() override;
    /// The box stands still and strikes nothing, but the bleeding that an option leaves on it runs its course.
    void OnFixedStep() override { BuffCheck(); }

    void SetBoxsObj();
    void SetState();
    bool CanAttack(Ref<ObjectControl> attacker, int skillNum);
    bool AcceptsHit(Ref<ObjectControl> attacker, int skillNum);
    void MoveExplosionHere();
    void AnswerHit();
    void ShowHealth() const;
    void ResetDestroyObject();
    Routine Explode();

    RoutineHandle explosionEffectCoroutine;
};

}  // namespace vorlane
