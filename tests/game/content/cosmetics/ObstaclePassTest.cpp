/*
 * Pins down the timing of WingObstaclePass and its effect on collisions. Stalled and
 * NoProgressBypass keep a watch between calls and notice time only when polled, so the tests
 * alternate calls with simulated time, and a first call merely starts the watch. Apply is judged
 * through physics, by whether a body inside a wall is pushed out.
 */
#include "engine/physics/Physics.h"
#include "game/content/cosmetics/WingObstaclePass.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

using Pass = WingObstaclePass;

class ObstaclePassTest : public ActorTest {
protected:
    // Only a moving hero can be stalled, so the tests start in MOVE.
    ObstaclePassTest() { hero->m_ObjectState = OBJ_STATE::MOVE; }

    static Ref<BoxCollider> Wall(Vec3 position) {
        const auto wall = Node::Create("Wall")->Add<BoxCollider>();
        // The wall is long in z, so a body near its middle is pushed out along x.
        wall->node->SetLocalPose(position, Quat::Identity, {2, 2, 20});
        wall->node->SetLayer(Layer::Obstacle);
        return wall;
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
    Ref<Dummy<MonsterControl>> monster = Monster({20, 0, 0});
};

TEST_F(ObstaclePassTest, AHeroOnOneSpotIsStalledOnceAfterAWhile) {
    EXPECT_FALSE(Pass::Stalled(hero));
    RunSeconds(0.5);
    // A drift of 0.04 still counts as the same spot, so the first watch runs on: 0.5 seconds is
    // too short, 0.5 + 0.35 = 0.85 is enough.
    hero->node->SetLocalPosition({0.04F, 0, 0});
    EXPECT_FALSE(Pass::Stalled(hero));
    RunSeconds(0.35);
    EXPECT_TRUE(Pass::Stalled(hero));
    EXPECT_FALSE(Pass::Stalled(hero)) << "a new watch begins";

    // Moving on, or standing still, ends the watch.
    RunSeconds(0.9);
    hero->node->SetLocalPosition({1, 0, 0});
    EXPECT_FALSE(Pass::Stalled(hero));
    RunSeconds(0.9);
    hero->m_ObjectState = OBJ_STATE::IDLE;
    EXPECT_FALSE(Pass::Stalled(hero));
    // The idle call dropped the watch, so this one starts afresh although the hero has not left
    // the spot.
    hero->m_ObjectState = OBJ_STATE::MOVE;
    EXPECT_FALSE(Pass::Stalled(hero));

    monster->m_ObjectState = OBJ_STATE::MOVE;
    EXPECT_FALSE(Pass::Stalled(monster));
    RunSeconds(1);
    EXPECT_FALSE(Pass::Stalled(monster)) << "only the hero takes part";
}

TEST_F(ObstaclePassTest, NoProgressForSixSecondsBypassesForThree) {
    EXPECT_FALSE(Pass::NoProgressBypass(hero, monster, 10));
    RunSeconds(3);
    EXPECT_FALSE(Pass::NoProgressBypass(hero, monster, 9.4F)) << "0.6 closer starts a new watch";
    RunSeconds(5.9);
    // Going from 9.4 to 9.0 is only 0.4 closer, too little to restart the watch. It stands at 5.9
    // seconds here and at 6.1 on the next call, which starts the bypass.
    EXPECT_FALSE(Pass::NoProgressBypass(hero, monster, 9.0F));
    RunSeconds(0.2);
    EXPECT_TRUE(Pass::NoProgressBypass(hero, monster, 9.0F));
    RunSeconds(2.9);
    EXPECT_TRUE(Pass::NoProgressBypass(hero, monster, 9.0F));
    RunSeconds(0.2);
    EXPECT_FALSE(Pass::NoProgressBypass(hero, monster, 9.0F)) << "over, and watching afresh";
    RunSeconds(6.1);
    EXPECT_TRUE(Pass::NoProgressBypass(hero, monster, 9.0F));

    // Another target ends it at once.
    const auto other = Monster({-20, 0, 0});
    EXPECT_FALSE(Pass::NoProgressBypass(hero, other, 9.0F));
    EXPECT_FALSE(Pass::NoProgressBypass(monster, hero, 1));
}

TEST_F(ObstaclePassTest, PassingLetsTheHeroThroughObstaclesUntilItEnds) {
    Wall({0, 1, 0});
    const auto body = hero->node->AddChild<CapsuleCollider>("Body", 0.4F, 2.0F, Vec3::Up);
    body->node->Add<Body>();
    hero->node->SetPosition({0.2F, 0, 0});

    Pass::Apply(monster, true);
    Pass::Apply(hero, true);
    RunFrames(2);
    EXPECT_NEAR(body->node->Position().x, 0.2F, 1e-3) << "inside the wall and not pushed out";

    Pass::Apply(hero, false);
    RunFrames(2);
    // The wall's face is 1 from its centre and the capsule's radius is 0.4, hence 1.4; either side
    // will do.
    EXPECT_NEAR(std::fabs(body->node->Position().x), 1.4F, 1e-3);
}

}  // namespace
}  // namespace vorlane
