#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/CostumePolish.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

/// A hero whose model has a plume of three bones on its head and a skinned body with a metal slot.
class PolishTest : public ActorTest {
protected:
    PolishTest() { plume = Dress(hero); }

    /// Gives a hero's model the plume and the metal; returns the plume's top.
    static Ref<Node> Dress(const Ref<Dummy<PlayerControl>>& hero) {
        const Ref<Node> model = hero->listener->node;
        const Ref<Node> head = model->AddChild("Bip001 Head");
        head->SetLocalPosition({0, 1, 0});
        Ref<Node> bone = head->AddChild("CosPlume_01");
        bone->SetLocalPosition({0, 0.3F, 0});
        for (const char* name : {"CosPlume_02", "CosPlume_Nub"}) {
            bone = bone->AddChild(name);
            bone->SetLocalPosition({0, 0.1F, -0.2F});
        }
        const Ref<SkinnedMeshRenderer> body = model->AddChild<SkinnedMeshRenderer>("Body");
        body->mesh = std::make_shared<Mesh>(std::vector<MeshVertex>(3), std::vector<std::uint32_t>{0, 1, 2});
        body->materials = {std::make_shared<Material>(Shader::Lit()),
                           std::make_shared<Material>(Shader::Define("ZR/CostumeMetal", Shader::Lit()))};
        return model->FindDeep("CosPlume_01");
    }

    Ref<CostumePolish> Polish() const { return hero->listener->node->Get<CostumePolish>(); }

    Ref<Dummy<PlayerControl>> hero = Hero();
    Ref<Node> plume;
};

TEST_F(PolishTest, ASkillMakesTheMetalFlareAndHoldUntilItEnds) {
    CostumePolish::Attach(hero, "810315");
    RunFrames(1);
    ASSERT_TRUE(Polish());
    EXPECT_EQ(Polish()->GlowSlots(), 1) << "the second slot only";
    EXPECT_EQ(Polish()->Chains().size(), 1u);
    EXPECT_EQ(Polish()->Chains().front().bones.size(), 3u) << "the children need not carry the prefix";

    hero->m_ObjectState = OBJ_STATE::SKILL1;
    CostumePolish::OnSkill(hero);
    RunFrames(1);
    EXPECT_NEAR(Polish()->Glow(), 2.6F - 2.2F / 60, 0.001F);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Polish()->Glow(), 0.9F) << "held while the skill lasts";
    hero->m_ObjectState = OBJ_STATE::IDLE;
    RunSeconds(0.45);
    EXPECT_EQ(Polish()->Glow(), 0);
    EXPECT_EQ(Polish()->GlowSent(), 0);

    FxBudget::LowSpec = true;
    RunFrames(1);
    EXPECT_EQ(CostumePolish::PolishOff(), 1);
    EXPECT_FALSE(Polish()->SimOn());
    EXPECT_LT(Quat::Angle(plume->LocalRotation(), Quat::Identity), 0.01F) << "back in its rest shape";
    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_EQ(CostumePolish::PolishOff(), 0);
}

TEST_F(PolishTest, ThePlumeTrailsBehindAMovingHeroAndARunnersCapeIsCalmed) {
    CostumePolish::Attach(hero, "810314");
    EXPECT_TRUE(hero->listener->node->Get<CostumeCapeCalm>()) << "the azure general's cape";
    RunFrames(2);
    ASSERT_TRUE(Polish()->SimOn());
    for (int frame = 0; frame < 20; ++frame) {
        hero->node->Move({0, 0, 0.1F});
        RunFrames(1);
    }
    const Vec3 tip = hero->listener->node->FindDeep("CosPlume_Nub")->Position();
    EXPECT_LT(tip.z - hero->node->Position().z, -0.4F + 0.05F) << "swept back behind the head";
    EXPECT_GT(Quat::Angle(plume->LocalRotation(), Quat::Identity), 1);

    // A model with neither plumes nor metal switches the polish off.
    const auto plain = Hero();
    CostumePolish::Attach(plain, "810301");
    EXPECT_FALSE(plain->listener->node->Get<CostumePolish>());
    EXPECT_FALSE(plain->listener->node->Get<CostumeCapeCalm>());
}

TEST_F(PolishTest, ALookAfterUnseenFramesShowsWhatTheFramesWouldHaveShown) {
    // Where no picture is made the polish runs only for a look; it must then make up for the frames it missed.
    struct Seen {
        float glow;
        float glowSent;
        std::vector<Vec3> points;  ///< The plume's points, from the hero.
    };
    const auto play = [](bool everyFrame) {
        FrameLoop::SetPicturesMade(everyFrame);
        const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
        const auto actor = Hero();
        Dress(actor);
        CostumePolish::Attach(actor, "810315");
        const auto polish = actor->listener->node->Get<CostumePolish>();
        std::vector<Seen> seen;
        const auto look = [&] {
            FrameLoop::PrepareSight();
            Seen now{polish->Glow(), polish->GlowSent(), {}};
            for (const Vec3& point : polish->Chains().front().pos)
                now.points.push_back(point - actor->node->Position());
            seen.push_back(now);
        };
        const auto walk = [&](Vec3 step, int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                actor->node->Move(step);
                RunFrames(1);
            }
            look();
        };
        RunFrames(2);
        look();
        // A skill while walking on: the glow falls towards the hold, and the plume trails.
        actor->m_ObjectState = OBJ_STATE::SKILL1;
        CostumePolish::OnSkill(actor);
        walk({0, 0, 0.1F}, 12);
        // The skill ends: a longer gap than a long frame, while the hero turns off to the side.
        actor->m_ObjectState = OBJ_STATE::IDLE;
        walk({0.04F, 0, 0}, 40);
        // Standing still, shortly.
        walk({}, 6);
        actor->node->Destroy();
        return seen;
    };

    const std::vector<Seen> always = play(true);
    const std::vector<Seen> once = play(false);
    ASSERT_EQ(always.size(), once.size());
    EXPECT_NEAR(always[1].glow, 2.6F - 2.2F * 12 / 60, 0.001F);
    for (std::size_t i = 0; i < always.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(once[i].glow, always[i].glow, 0.001F);
        EXPECT_NEAR(once[i].glowSent, always[i].glowSent, 0.011F);
        ASSERT_EQ(once[i].points.size(), always[i].points.size());
        for (std::size_t j = 0; j < always[i].points.size(); ++j) {
            EXPECT_LT(Vec3::Distance(once[i].points[j], always[i].points[j]), 0.01F) << "point " << j;
        }
    }
    EXPECT_GT(Vec3::Distance(always[1].points.back(), always[0].points.back()), 0.01F) << "the plume swung";
}

}  // namespace
}  // namespace vorlane
