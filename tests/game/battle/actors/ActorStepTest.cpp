/*
 * Drives actors, a fan mesh and self-destroying nodes through game steps and checks the state each
 * step leaves behind. Tests place actors and set fields such as m_TargetObject, m_AnimTimer or
 * path by hand, then let time run with RunSeconds and RunUntil or call Execute for a single step.
 * A step picks between idling, walking and attacking, while the clip sends the hit that a target
 * counts in hitsTaken. The acts flag is set where a monster should walk or strike as time runs.
 */
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/animation/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "game/battle/actors/AutoDestroyer.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/field/Navigation.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

using ActorStepTest = ActorTest;

TEST_F(ActorStepTest, WalksIntoReachThenAttacksWithPausesBetween) {
    const auto hero = Hero({0, 0, 10});
    const auto monster = Monster();
    monster->m_TargetObject = hero;
    monster->acts = true;

    RunSeconds(1);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::MOVE);
    // The product is about 3.87, with 4 as the unbuffed move speed, so a hero at z = 10 is still
    // out of reach and the state must be MOVE.
    EXPECT_NEAR(monster->node->Position().z, 50 * 2.9 / 1.5 * 4 * 0.01, 0.1);

    ASSERT_TRUE(RunUntil([&] { return hero->hitsTaken == 1; }));
    // The monster stops 2 short of the hero, at the edge of its reach, and does not walk up to
    // him.
    EXPECT_NEAR(monster->node->Position().z, 8, 0.1);

    // A blow takes 1 / 2.9 s and the pause a third of a second.
    RunSeconds(7);
    // One round is 0.345 + 0.333 = 0.678 s, so 7 s hold ten more blows; with the one already
    // counted that makes 11.
    EXPECT_EQ(hero->hitsTaken, 11);
}

TEST_F(ActorStepTest, AStateOutlastsItsTimerUntilTheClipHasSentItsHit) {
    const auto hero = Hero({0, 0, 1});
    const auto monster = Monster();
    monster->attackSpeed = 9;
    monster->ChangeState(OBJ_STATE::ATTACK);

    // As in a long frame, whose fixed steps all come before the clip moves.
    monster->m_AnimTimer = 5;
    monster->UpdateAnimation(OBJ_STATE::ATTACK);
    // The timer is long spent here, but leaving ATTACK now would lose the blow, because the clip
    // has not moved and its hit is still to come.
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::ATTACK);

    RunSeconds(0.1f);
    EXPECT_EQ(hero->hitsTaken, 1);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::IDLE);
}

TEST_F(ActorStepTest, AModelTurnsAsLookingFromItsOwnPlaceTurnsIt) {
    struct Case {
        const char* what;
        Vec3 actor;
        float actorYaw;
        Vec3 actorScale;
        Vec3 model;
        Vec3 target;
    };
    // The odd rows matter as much as the plain ones: zeros of either sign, a target straight
    // above, and infinite or NaN places have no ordinary angle, and a shortcut for the turn must
    // still agree with LookAt there.
    const Case cases[] = {
        {"on the ground", {1.25f, 0, -3.5f}, 0, Vec3::One, Vec3::Zero, {4, 0, 2}},
        {"turned, scaled and raised", {-2.75f, 0.5f, 7.1f}, 33, {1.3f, 0.7f, 1.3f}, Vec3::Zero, {0.3f, 2, -5}},
        {"at x = 0", {0, 0, 3}, 12, Vec3::One, Vec3::Zero, {0, 0, -1}},
        {"at z = -0", {2, 0, -0.0f}, 0, Vec3::One, Vec3::Zero, {-0.0f, 0, 1}},
        {"with the model off its origin", {1, 0, 1}, 45, Vec3::One, {0.2f, 0, 0.1f}, {3, 0, 3}},
        {"on its target's line", {1, 0, 1}, 0, Vec3::One, Vec3::Zero, {1, 5, 1}},
        {"at an infinite x", {INFINITY, 0, 3}, 0, Vec3::One, Vec3::Zero, {1, 0, 1}},
        {"scaled by what is not a number", {2, 0, 3}, 10, {NAN, 1, 1}, Vec3::Zero, {1, 0, 1}},
        {"raised to an infinite height", {2, INFINITY, 3}, 10, Vec3::One, Vec3::Zero, {1, 0, 1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const auto hero = Hero(test.target);
        const auto monster = Monster();
        monster->node->SetLocalPose(test.actor, Quat::Euler(0, test.actorYaw, 0), test.actorScale);
        const Ref<Node> model = monster->listener->node;
        model->SetLocalPosition(test.model);
        // Starts the model turned away, so that a call that did nothing would not pass by chance.
        model->SetLocalRotation(Quat::Euler(0, 100, 0));
        monster->m_TargetObject = hero;

        // The same turn from a copy of the model's own place, worked out in full.
        const auto turnsAsLookingDoes = [&](const char* when) {
            SCOPED_TRACE(when);
            // The copy hangs under the same actor and takes the model's local pose before the
            // model is turned, so both work from the same parent yaw, scale and height.
            const Ref<Node> copy = Node::Create("Copy", monster->node);
            copy->SetLocalPose(model->LocalPosition(), model->LocalRotation(), model->LocalScale());
            // The target is brought to the copy's own height, which keeps the turn level however
            // high the hero stands.
            copy->LookAt(hero->node->Position().WithY(copy->Position().y));
            monster->SetLocalRotation(OBJ_STATE::IDLE);
            using Bits = std::array<std::uint32_t, 4>;
            // Bits are compared because == would take -0 for 0 and would call two equal NaN
            // results different.
            EXPECT_EQ(std::bit_cast<Bits>(model->LocalRotation()), std::bit_cast<Bits>(copy->LocalRotation()));
            copy->Destroy();
        };
        turnsAsLookingDoes("first");
        turnsAsLookingDoes("again, the same way");
        // Nothing the turn depends on has changed but the model itself, so a remembered result
        // must still be written back to it.
        model->SetLocalRotation(Quat::Euler(0, 100, 0));
        turnsAsLookingDoes("the same way, turned away since");
        // The target stays put while the parent yaw grows by 20 degrees, so the local rotation has
        // to be worked out anew.
        monster->node->SetLocalRotation(Quat::Euler(0, test.actorYaw + 20, 0));
        turnsAsLookingDoes("the same way, the actor turned");
        monster->node->Destroy();
        hero->node->Destroy();
    }
}

TEST_F(ActorStepTest, AWalkingMonsterStepsAtTheSpeedItHasInThatStep) {
    const auto hero = Hero({0, 0, 30});
    const auto monster = Monster();
    monster->m_TargetObject = hero;
    monster->acts = true;
    Tables::BuffData& slow = BuffRow(1, BUFF_STAT::MOVE_SPEED);

    RunSeconds(0.5f);
    ASSERT_EQ(monster->m_ObjectState, OBJ_STATE::MOVE);
    // Called directly, Execute makes exactly one step, and frameDis then holds the distance of
    // that step.
    monster->Execute();
    const float full = monster->frameDis;
    ASSERT_GT(full, 0);

    // The buffs change between steps; each step walks by the speed of its own moment.
    monster->AddBuff(&slow, 0, monster, -0.5f);
    // Half of the usual 4, so the following steps must be exactly half as long as the full one.
    ASSERT_EQ(monster->MoveSpeed(), 2);
    monster->Execute();
    EXPECT_EQ(monster->frameDis, full / 2);
    monster->Execute();
    EXPECT_EQ(monster->frameDis, full / 2);
    // Takes off the row with key 1 that was added under 0 above; the next step is back at full
    // length at once.
    monster->RemoveBuff(0, 1);
    monster->Execute();
    EXPECT_EQ(monster->frameDis, full);

    // A monster that starts walking within a step reads its speed as it starts.
    monster->ChangeState(OBJ_STATE::IDLE);
    // Puts the idle pause behind the monster, so that the next Execute both leaves IDLE and takes
    // the first walking step.
    monster->m_IdleTimer = 1;
    monster->AddBuff(&slow, 0, monster, -0.5f);
    monster->Execute();
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::MOVE);
    EXPECT_EQ(monster->frameDis, full / 2);
}

TEST_F(ActorStepTest, AnObstacleBlocksAnAttackExceptAtPointBlank) {
    const auto hero = Hero({0, 0, 2.5f});
    const auto monster = Monster();
    // The range of 5 easily covers the hero at 2.5, so nothing but the wall can hold the attack
    // back.
    monster->AttackRange = 5;
    monster->m_TargetObject = hero;
    const Ref<Node> wall = Node::Create("Wall");
    wall->SetLayer(Layer::Obstacle);
    // A thin slab around z = 0.6, between the monster at the origin and both places where the hero
    // will stand.
    wall->Add<BoxCollider>(Vec3(4, 2, 0.2f), Vec3(0, 0, 0.6f));

    monster->Execute();
    EXPECT_TRUE(monster->isWall);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::MOVE);

    hero->node->SetPosition({0, 0, 1.4f});
    monster->Execute();
    // The wall is still in between, but at about 1.4 the check gives way, and the monster stops
    // walking to fight.
    EXPECT_FALSE(monster->isWall);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::IDLE);
}

TEST_F(ActorStepTest, FollowsWaypointsAndKeepsTheHeroOnTheGround) {
    const auto grid = Node::Create("Navigation")->Add<Navigation>();
    grid->m_GroundSize = {22, 22};

    const auto hero = Hero();
    for (int step = 0; step < 400; ++step) hero->Move({1, 0, 1});
    // The hero pushes along a diagonal yet ends 10 from the centre, not in a corner: the bound is
    // round and lies inside the ground's half width of 11.
    EXPECT_NEAR(hero->node->Position().Length(), 10, 0.15);

    const auto monster = Monster();
    monster->m_TargetObject = hero;
    // Records the hero's present place as the one the route was made for; the last step below
    // moves him far from it.
    monster->TargetOrigin = hero->node->Position();
    // The route is used up from its back: the monster first walks along x to {4, 0}, which is why
    // z stays 0, and {4, 4} is the point left over.
    monster->path = {{4, 4}, {4, 0}};
    monster->acts = true;
    RunSeconds(0.9f);
    EXPECT_NEAR(monster->node->Position().z, 0, 1e-3);
    ASSERT_TRUE(RunUntil([&] { return monster->path.size() == 1; }));
    EXPECT_NEAR(monster->node->Position().x, 4, 0.2);

    // A target that has strayed far makes the route worthless.
    hero->node->SetPosition({-5, 0, -5});
    monster->Execute();
    EXPECT_TRUE(monster->path.empty());
}

TEST_F(ActorStepTest, StatusTimersFollowTheGameSpeedButEnemiesIgnoreFever) {
    const auto hero = Hero();
    const auto monster = Monster();
    // Twice the usual 2.9, so the hero's 2 s run out in about 1 s. In fever the monster keeps to
    // the usual speed and needs the full 2 s.
    Session().m_gameSpeed = 5.8f;
    Session().isFever = true;
    hero->Stun(2);
    hero->Silence(2);
    monster->Stun(2);
    // A shorter stun on top must not cut the longer one: the monster is still stunned after 1.1 s.
    monster->Stun(0.5f, true);
    // A request to move must not end the stun either.
    monster->ChangeState(OBJ_STATE::MOVE);

    RunSeconds(1.1f);
    EXPECT_FALSE(hero->isStun || hero->isSilence);
    EXPECT_EQ(hero->m_ObjectState, OBJ_STATE::IDLE);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::STUN);
    RunSeconds(1);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::IDLE);
}

TEST_F(ActorStepTest, DeathBreaksAStunAndHoldsUntilInit) {
    const auto monster = Monster();
    monster->Stun(5);
    monster->ChangeState(OBJ_STATE::DEAD);
    monster->m_isDead = true;
    RunSeconds(1);
    // A speed of 0 holds the dead clip still, so the body does not start moving again.
    EXPECT_EQ(monster->m_Animation->State("dead")->speed, 0);

    monster->ChangeState(OBJ_STATE::MOVE);
    EXPECT_EQ(monster->m_ObjectState, OBJ_STATE::DEAD);

    // Init lifts both the death and the leftover 5 s stun; before it, state changes are refused,
    // as the MOVE above was.
    monster->Init();
    monster->ChangeState(OBJ_STATE::IDLE);
    EXPECT_TRUE(monster->IsReadyBattle());
    EXPECT_FALSE(monster->isStun);
}

TEST_F(ActorStepTest, TheSectorMeshEndsInANarrowerSegment) {
    const auto fan = Spawn<CircularSectorMeshRenderer>();
    RunFrames(2);
    // One centre and two vertices for each of 36 segments make 73; a triangle of three indices for
    // each makes 108.
    EXPECT_EQ(fan->mesh->Vertices().size(), 73U);
    EXPECT_EQ(fan->mesh->Indices().size(), 108U);

    fan->degree = 100;
    // 100 degrees in steps of 30 give segments of 30, 30, 30 and 10, so 1 + 4 x 2 = 9 vertices.
    fan->intervalDegree = 30;
    RunFrames(1);
    const auto rim = fan->mesh->Vertices();
    ASSERT_EQ(rim.size(), 9U);
    EXPECT_NEAR(Vec3::Angle(rim[7].position, rim[8].position), 10, 0.01);
    // The sector is centred on forward, so its last edge lies half of 100 degrees away.
    EXPECT_NEAR(Vec3::Angle(rim[8].position, Vec3::Forward), 50, 0.01);
}

TEST_F(ActorStepTest, ATimedNodeGoesOnceItsDelayHasPassed) {
    const Ref<Node> flash = Node::Create("Flash");
    const Ref<Node> trail = Node::Create("Trail");
    flash->Add<AutoDestroyer>(0);
    trail->Add<AutoDestroyer>(1);

    RunFrames(2);
    // A Ref tests false once its node is destroyed, which is how the test sees the node go.
    EXPECT_FALSE(flash);
    RunSeconds(0.8f);
    EXPECT_TRUE(trail);
    RunSeconds(0.3f);
    EXPECT_FALSE(trail);
}

}  // namespace
}  // namespace vorlane
