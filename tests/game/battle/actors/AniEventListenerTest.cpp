/*
 * Calls the events that an attack or skill clip sends to an actor's listener and checks who gets
 * hurt and where the effects end up. A melee blow or skill picks its targets from the monsters on
 * the field, while a shot takes an instance from the actor's EffectPool, flies it under the
 * session's EffectTrans and ends in a hit effect. Once all has played, the instances must be back
 * in the pool and EffectTrans empty. In sleep mode the same results must come at once, with
 * nothing shown.
 */
#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/MonsterManager.h"
#include "game/ui/UiManager.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

class AniEventListenerTest : public ActorTest {
protected:
    // Makes a pet that shoots at the target. Both templates have to be given before CreatePool,
    // which fills the pool from them.
    static Ref<ObjectControl> Archer(Ref<ObjectControl> target) {
        const auto archer = Actor(OBJ_TYPE::PET);
        archer->AttackRange = 20;
        archer->m_TargetObject = target;
        archer->listener->isRangeAttacker = true;
        GiveEffect(archer, EFFECT_OBJ::HIT, "Hit");
        GiveEffect(archer, EFFECT_OBJ::PROJECTILE, "Arrow");
        archer->listener->CreatePool();
        return archer;
    }

    // Built with the fixture, so a hero already stands on the field when a test body begins.
    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(AniEventListenerTest, TheHeroCleavesEverythingAheadEvenAsTheListShrinks) {
    // These stand up to 63 degrees off the forward axis and at most 2.24 away.
    const Ref<Dummy<MonsterControl>> ahead[] = {Monster({0, 0, 2}), Monster({1, 0, 1}), Monster({-2, 0, 1})};
    // One is behind, one is 76 degrees to the side at 2.06, and one is straight ahead but at 3.1,
    // past the reach.
    const Ref<Dummy<MonsterControl>> spared[] = {Monster({0, 0, -1}), Monster({2, 0, 0.5f}), Monster({0, 0, 3.1f})};
    for (const auto& monster : ahead) {
        // Each victim leaves MonsterList while the blow is still being dealt, so the attack must
        // not lose its place, or skip a neighbour, when the list shrinks under it.
        monster->afterHit = [monster] { std::erase(MonsterManager::Instance->MonsterList, monster); };
    }

    hero->listener->attack();
    for (const auto& monster : ahead) EXPECT_EQ(monster->hitsTaken, 1);
    for (const auto& monster : spared) EXPECT_EQ(monster->hitsTaken, 0);
}

TEST_F(AniEventListenerTest, ABarRunsFromItsOwnCasterAndTellsNamesakesApart) {
    const auto mercenary = Actor(OBJ_TYPE::MERCENARY, {20, 0, 0});
    // Turns the model and not the actor, so the bar must run along +x from x = 20, following the
    // model.
    mercenary->listener->node->LookAt({30, 0, 0});
    Tables::Skill& skill = GiveSkill(mercenary, 1000001, SKILL_TYPE::BAR);
    skill.SkillWidth = 2;
    skill.BuffKey = StatusRow(1, ITEM_OPTION::SILENCE).key;
    // The mercenary keeps a pointer to this local, so it has to live until the skill has been
    // dealt.
    const Tables::Party party{.skill = skill.key};
    mercenary->party = &party;
    const auto grazed = Monster({25, 0, 1.3f});
    const auto beside = Monster({25, 0, 3});
    // With a radius of 0.5 the first body reaches in to z = 0.8, inside the bar's half width of 1,
    // although its centre at 1.3 is outside. The other comes no nearer than 2.5.
    for (const auto& monster : {grazed, beside}) monster->node->Add<CapsuleCollider>(0.5f, 2.0f, Vec3::Up);

    mercenary->listener->Skill();
    EXPECT_EQ(grazed->HealthPoint, 900);
    EXPECT_TRUE(grazed->isSilence);
    EXPECT_EQ(beside->hitsTaken, 0);
    // The silence must go to the very monster that was struck, not to another one with the same
    // name.
    EXPECT_FALSE(beside->isSilence);
}

TEST_F(AniEventListenerTest, AMercenarysSingleTargetSkillHurtsTheFirstMonsterInRange) {
    const auto mercenary = Actor(OBJ_TYPE::MERCENARY);
    const Tables::Party party{.skill = GiveSkill(mercenary, 1000001, SKILL_TYPE::ONE).key};
    mercenary->party = &party;
    // The first is out of range at 11. The second, 9 behind, comes before the nearer third in the
    // list and is the one hit, so list order decides and not distance or facing.
    const Ref<ObjectControl> monsters[] = {Monster({0, 0, 11}), Monster({0, 0, -9}), Monster({0, 0, 1})};

    // Goes through the state this time, so the clip itself has to send the event and then let the
    // mercenary return to IDLE.
    mercenary->ChangeState(OBJ_STATE::SKILL1, party.skill);
    RunSeconds(0.6f);
    EXPECT_EQ(mercenary->m_ObjectState, OBJ_STATE::IDLE);
    EXPECT_EQ(monsters[0]->HealthPoint, 1000);
    EXPECT_EQ(monsters[1]->HealthPoint, 900);
    EXPECT_EQ(monsters[2]->HealthPoint, 1000);
}

TEST_F(AniEventListenerTest, ACasterWithoutASkillSlotDeliversOnlyBuffs) {
    const auto pet = Actor(OBJ_TYPE::PET);
    Tables::Skill& skill = GiveSkill(pet, 1000001, SKILL_TYPE::ONE);
    skill.BuffKey = StatusRow(1, ITEM_OPTION::SILENCE).key;
    const auto monster = Monster({0, 0, 1});

    pet->listener->Skill();
    EXPECT_EQ(monster->hitsTaken, 0);
    EXPECT_FALSE(monster->isSilence);

    // Changes the table row in place, so the same skill now counts as a buff: it silences but
    // still deals no damage.
    skill.SkillType = ToInt(SKILL_TYPE::BUFF);
    pet->listener->Skill();
    EXPECT_EQ(monster->hitsTaken, 0);
    EXPECT_TRUE(monster->isSilence);
}

TEST_F(AniEventListenerTest, AMissileHomesStrikesOnceAndEverythingReturnsToThePool) {
    const auto monster = Monster({0, 0, 15});
    const auto archer = Archer(monster);
    // The full pool for the two templates; the same number must be back at the end.
    EXPECT_EQ(archer->EffectPool.size(), 10U);

    archer->listener->effect(2);
    RunSeconds(0.1f);
    EXPECT_EQ(monster->hitsTaken, 0);
    // Moves the target while the arrow is in the air: a hit can then come only from homing.
    monster->node->SetPosition({10, 0, 5});
    RunSeconds(1);
    EXPECT_EQ(monster->hitsTaken, 1);
    EXPECT_EQ(archer->listener->FlyingMissiles(), 0);
    // The arrow has landed, but its hit effect is still playing and returns to the pool later.
    EXPECT_FALSE(archer->listener->RunEffectList.empty());

    RunSeconds(2);
    EXPECT_EQ(archer->EffectPool.size(), 10U);
    EXPECT_EQ(Session().EffectTrans->ChildCount(), 0);
}

TEST_F(AniEventListenerTest, MissilesSurviveTheirTargetLeavingAndTheStageEnding) {
    const auto monster = Monster({0, 0, 5});
    const auto archer = Archer(monster);
    archer->listener->effect(2);
    // The target leaves the field in mid-flight; the missile must still come to an end without
    // striking it.
    monster->node->SetActive(false);
    monster->node->SetPosition({0, 0, -19});
    RunSeconds(1);
    EXPECT_EQ(archer->listener->FlyingMissiles(), 0);

    monster->node->SetActive(true);
    // The first arrow to land clears away the second from within its own hit, while the missiles
    // are still being moved.
    monster->afterHit = [&] { archer->listener->RemoveProjectile(); };
    archer->listener->effect(2);
    archer->listener->effect(2);
    RunSeconds(4);
    // One hit out of three shots: the first found its target gone and the third was removed in
    // flight.
    EXPECT_EQ(monster->hitsTaken, 1);
    EXPECT_EQ(archer->EffectPool.size(), 10U);
}

TEST_F(AniEventListenerTest, AMissileWhoseTargetIsDestroyedLandsWhereTheTargetWas) {
    const auto monster = Monster({0, 0, 6});
    // Stands on the same spot, so it would be struck if a landing without a target hurt whoever is
    // near.
    const auto spared = Monster({0, 0, 6});
    const auto archer = Archer(monster);
    archer->listener->effect(2);
    RunSeconds(0.1f);
    monster->node->Destroy();
    RunSeconds(1);
    EXPECT_EQ(archer->listener->FlyingMissiles(), 0);
    EXPECT_EQ(spared->hitsTaken, 0);
    EXPECT_FALSE(archer->listener->RunEffectList.empty());

    RunSeconds(2);
    EXPECT_EQ(archer->EffectPool.size(), 10U);
    EXPECT_EQ(Session().EffectTrans->ChildCount(), 0);
}

TEST_F(AniEventListenerTest, AsleepAShotLandsAtOnceAndUnseen) {
    UiManager::Instance->IsSleepMode = true;
    const auto monster = Monster({0, 0, 15});
    Archer(monster)->listener->effect(2);
    EXPECT_EQ(monster->hitsTaken, 1);
    EXPECT_EQ(Session().EffectTrans->ChildCount(), 0);
}

TEST_F(AniEventListenerTest, AsleepAPooledEffectIsLeftAsPlayingItWouldLeaveIt) {
    UiManager::Instance->IsSleepMode = true;
    const auto archer = Archer(Monster({0, 0, 3}));
    // A copy taken before the pop, since playing takes an instance out and may put it back in
    // another place in the list.
    const std::vector<Ref<Node>> before = archer->EffectPool;
    ASSERT_TRUE(archer->PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT));

    // Played the whole way, the instance is back at once: the same instances, each at rest under the pool's holder.
    archer->PlayEffectAt(archer->PopEffect(EFFECT_OBJ::HIT), {1, 0, 1}, 2);
    EXPECT_TRUE(std::ranges::is_permutation(archer->EffectPool, before));
    for (const Ref<Node>& instance : archer->EffectPool) {
        EXPECT_FALSE(instance->ActiveSelf());
        EXPECT_EQ(instance->Parent(), archer->EffectPoolTrans);
        EXPECT_EQ(instance->LocalPosition(), Vec3::Zero);
        EXPECT_EQ(instance->LocalScale(), Vec3::One);
    }
    EXPECT_EQ(Session().EffectTrans->ChildCount(), 0);

    // A slot with no template, a template the pool holds no instance of, and a battle awake take the whole way.
    EXPECT_FALSE(archer->PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT_BOSS));
    // This pet gets a template but no CreatePool, so its pool is empty and the pop below has to
    // make an instance. Playing that one leaves it in the pool, and from then on the answer is
    // true.
    const auto unpooled = Actor(OBJ_TYPE::PET);
    GiveEffect(unpooled, EFFECT_OBJ::HIT, "Hit");
    EXPECT_FALSE(unpooled->PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT));
    unpooled->PlayEffectAt(unpooled->PopEffect(EFFECT_OBJ::HIT), {1, 0, 1});
    EXPECT_EQ(unpooled->EffectPool.size(), 1U);
    EXPECT_TRUE(unpooled->PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT));
    UiManager::Instance->IsSleepMode = false;
    EXPECT_FALSE(archer->PlaysOnlyBackIntoPool(EFFECT_OBJ::HIT));
}

TEST_F(AniEventListenerTest, AnAttachedEffectIsReusedAtTheAttacksPace) {
    hero->stats[STAT::ATTACK_SPD] = 1.5;
    GiveEffect(hero, EFFECT_OBJ::ATTACK, "Slash");
    const Ref<Node> slash = hero->ShowAttachedEffect("Slash", true);
    // The attack speed of 1.5 times the usual game speed of 2.9.
    EXPECT_FLOAT_EQ(slash->Get<ParticleSystem>()->simulationSpeed, 4.35f);
    // The first request hands out the existing node and so takes it; the second must get another.
    // The order of these two checks matters.
    EXPECT_EQ(hero->GetEffect("Slash", true), slash);
    EXPECT_NE(hero->GetEffect("Slash", true), slash);
    EXPECT_FALSE(hero->GetEffect("Unknown", true));
}

TEST_F(AniEventListenerTest, ParkedEffectsFollowTheModelToItsNextActor) {
    const auto first = Monster();
    const auto model = first->listener;
    // Must exceed PARK_MAX, or the cap on parked effects is not put to the test.
    for (int made = 0; made < 41; ++made) first->EffectPoolTrans->AddChild("Effect");
    model->ParkEffects(first->EffectPoolTrans);
    EXPECT_EQ(first->EffectPoolTrans->ChildCount(), 0);

    const auto second = Monster();
    second->BindModel(model);
    GiveEffect(second, EFFECT_OBJ::HIT, "Hit");
    model->CreatePool();
    EXPECT_EQ(second->EffectPool.size(), AniEventListener::PARK_MAX);
}

}  // namespace
}  // namespace vorlane
