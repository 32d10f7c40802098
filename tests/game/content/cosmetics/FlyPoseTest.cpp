/*
 * Checks the flying pose that wings give the hero, and the hiding of his cape beneath them.
 * Equipping wing art adds a WingFlyPose to the model; its weight fades over frames and scales how
 * far the bones bend, while the actor's state picks the lean. WingCapeHider shrinks the cape and
 * stops its physics, then puts both back as it found them.
 */
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingFlyPose.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

/// A hero whose model has the bones of a biped and a cape hanging from its upper spine.
class FlyPoseTest : public ActorTest {
protected:
    // The hero is a member with an initialiser, so he and his model already exist when this body
    // adds the bones.
    FlyPoseTest() {
        const Ref<Node> model = hero->listener->node;
        pelvis = model->AddChild("Bip001 Pelvis");
        const Ref<Node> spine = pelvis->AddChild("Bip001 Spine1");
        cape = spine->AddChild("Bip001 Xtra01");
        cape->AddChild("Bip001 Xtra0102");
        for (const char* side : {"L", "R"}) {
            const Ref<Node> thigh = pelvis->AddChild(std::string("Bip001 ") + side + " Thigh");
            thigh->AddChild(std::string("Bip001 ") + side + " Calf");
        }
        leftCalf = model->FindDeep("Bip001 L Calf");
    }

    /// Degrees between a bone and the pose that the clips left it in.
    static float Bent(const Ref<Node>& bone) { return Quat::Angle(bone->LocalRotation(), Quat::Identity); }

    void Fly() {
        WingAura::SetEquippedArt(hero, true, "wing_angel_04", Color::White);
        pose = hero->listener->node->Get<WingFlyPose>();
        ASSERT_TRUE(pose);
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
    Ref<Node> pelvis;
    Ref<Node> cape;
    Ref<Node> leftCalf;
    Ref<WingFlyPose> pose;
};

TEST_F(FlyPoseTest, AHoveringHeroBendsItsKneesAndGlidesLeaningWhenItMoves) {
    Fly();
    // Ten frames are a sixth of a second, half of the fade, so the weight should be near 0.5.
    RunFrames(10);
    EXPECT_GT(pose->Weight(), 0.3F);
    EXPECT_LT(pose->Weight(), 0.7F) << "it fades in over a third of a second";
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(pose->Weight(), 1);
    EXPECT_NEAR(Bent(pelvis), 4, 0.05F);
    EXPECT_NEAR(Bent(leftCalf), 42, 1.25F * 4 + 0.1F) << "bent, and swaying";
    EXPECT_NEAR(pose->WingTilt, 3.2F, 0.01F);

    hero->m_ObjectState = OBJ_STATE::WIN;  // neither standing nor moving, and holding
    RunFrames(1);
    // 4 degrees at 35 % is 1.4.
    EXPECT_NEAR(Bent(pelvis), 4 * 0.35F, 0.05F) << "busy, at 35 % of the hover lean";

    hero->m_ObjectState = OBJ_STATE::MOVE;
    RunSeconds(0.35);
    EXPECT_NEAR(Bent(pelvis), 17, 0.05F);

    hero->m_ObjectState = OBJ_STATE::DEAD;
    RunFrames(1);
    EXPECT_EQ(pose->Weight(), 0) << "at once";
    EXPECT_NEAR(Bent(pelvis), 0, 0.01F);
}

TEST_F(FlyPoseTest, ThePoseFadesOutWhenTheWingsAreHidden) {
    Fly();
    RunSeconds(1);
    FxBudget::LowSpec = true;
    RunSeconds(1);
    EXPECT_EQ(pose->Weight(), 0);
    EXPECT_EQ(pose->WingTilt, 0);
    EXPECT_NEAR(Bent(pelvis), 0, 0.01F);
}

TEST_F(FlyPoseTest, TheCapeShrinksAwayUnderWingsAndItsPhysicsKeepTheirSwitch) {
    const auto physics = cape->Add<CapeJigglePhysics>();
    physics->SetEnabled(false);

    WingCapeHider::Set(hero, true);
    // The repeated call must not take the shrunken scale for the cape's own, or the cape would
    // come back at 0.001.
    WingCapeHider::Set(hero, true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(cape->LocalScale().x, 0.001F);
    EXPECT_FALSE(physics->Enabled());

    WingCapeHider::Set(hero, false);
    EXPECT_FLOAT_EQ(cape->LocalScale().x, 1) << "in the same frame";
    EXPECT_FALSE(physics->Enabled()) << "it was off before the wings came";

    // The opposite case: physics that ran before the wings must run again after them.
    physics->SetEnabled(true);
    WingCapeHider::Set(hero, true);
    EXPECT_FALSE(physics->Enabled());
    WingCapeHider::Set(hero, false);
    EXPECT_TRUE(physics->Enabled());

    // A model without a cape gets a hider that changes nothing.
    const auto rival = Actor(OBJ_TYPE::ARENA_ENEMY);
    WingCapeHider::Set(rival, true);
    EXPECT_TRUE(rival->listener->node->Get<WingCapeHider>()->Roots().empty());
}

}  // namespace
}  // namespace vorlane
