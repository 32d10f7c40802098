#pragma once

#include <deque>
#include <map>

#include "base/Random.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/Tables.h"
#include "support/GameTest.h"

namespace vorlane {

/// An actor with none of its class's own behaviour: the common code alone, on stats that a test sets.
template <class Kind = ObjectControl>
class Dummy final : public Kind {
public:
    std::map<STAT, double> stats{{STAT::ATTACK, 100}, {STAT::HP, 1000}, {STAT::ATTACK_SPD, 1}, {STAT::MOVE_SPD, 5}};
    Tables::Character character{.AttackRange = 3, .MoveSpeed = 5};
    Tables::Monster monster{.AttackSpeed = 1, .AttackRange = 2, .MoveSpeed = 4};
    const Tables::Party* party = nullptr;
    bool acts = false;  ///< Walks and attacks.
    int hitsTaken = 0;
    int timesDrained = 0;
    std::function<void()> afterHit;

    double StatOf(STAT stat) override { return stats[stat]; }
    const Tables::Character* CharacterRow() const override { return this->IsHeroKind() ? &character : nullptr; }
    const Tables::Monster* MonsterRow() const override { return this->IsMonsterOrGoblin() ? &monster : nullptr; }
    const Tables::Party* PartyRow() const override { return party; }
    ObjectControl::GemDebuffRates CurrentGemDebuffRates() override { return {}; }
    void OnDrainedByDebuff() override { ++timesDrained; }
    void Init() override { ObjectControl::Init(); }

    void SetDamage(Ref<ObjectControl> attacker) override {
        ObjectControl::SetDamage(attacker);
        CountHit();
    }
    void SetSkillDamage(Ref<ObjectControl> attacker, int skillNum) override {
        ObjectControl::SetSkillDamage(attacker, skillNum);
        CountHit();
    }

private:
    void CountHit() {
        ++hitsTaken;
        if (afterHit) afterHit();
    }
    void OnCreate() override {}
    void OnStart() override {}
    void OnFrame() override {}
    void OnFixedStep() override {
        this->BuffCheck();
        if (acts) {
            this->Execute();
        } else {
            this->UpdateAnimation(this->m_ObjectState);
        }
    }
};

/// Draws that a test dictates. Once they run out, an integer draw gives its lowest value and a real one its middle,
/// so that hits have no spread.
class LoadedDice final : public RandomStream {
public:
    std::deque<int> integers;
    std::deque<float> fractions;  ///< Each is a position between the draw's two ends.

    int Range(int min, int max) override;
    float Range(float min, float max) override;
};

/// An empty field with an idle session and HUD, empty tables and a new account. Actors are dummies whose models have
/// one-second clips that send their event half way.
class ActorTest : public BareGameTest {
protected:
    ActorTest();
    ~ActorTest() override;

    template <class Kind = ObjectControl>
    static Ref<Dummy<Kind>> Actor(OBJ_TYPE type, Vec3 position = {}) {
        const Ref<Dummy<Kind>> actor = Node::Create("Actor")->Add<Dummy<Kind>>();
        SetUpActor(actor, type, position);
        return actor;
    }
    /// Becomes PlayerControl::Instance.
    static Ref<Dummy<PlayerControl>> Hero(Vec3 position = {});
    /// Joins the field's list.
    static Ref<Dummy<MonsterControl>> Monster(Vec3 position = {}, OBJ_TYPE type = OBJ_TYPE::MONSTER);

    /// A new row: a certain, ten-second fraction buff for the hero, against any monster.
    static Tables::BuffData& BuffRow(int key, BUFF_STAT stat);
    /// A new row of a debuff on all enemies, with that status effect.
    static Tables::BuffData& StatusRow(int key, ITEM_OPTION status);
    /// A new row, put in the caster's first slot and made the skill being cast. It deals the caster's attack.
    static Tables::Skill& GiveSkill(Ref<ObjectControl> caster, int key, SKILL_TYPE type);
    /// Gives the model a two-second effect in that slot.
    static void GiveEffect(Ref<ObjectControl> actor, EFFECT_OBJ slot, const std::string& name);

    static GameManager& Session() { return *GameManager::Instance; }

    LoadedDice dice;

private:
    static void SetUpActor(Ref<ObjectControl> actor, OBJ_TYPE type, Vec3 position);
};

}  // namespace vorlane
