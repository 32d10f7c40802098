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
    PolishTest() {
        const Ref<Node> model = hero->listener->node;
        const Ref<Node> head = model->AddChild("Bip001 Head");
        head->SetLocalPosition({0, 1, 0});
        Ref<Node> bone = head->AddChild("CosPlume_01");
        bone->SetLocalPosition({0, 0.3F, 0});
        for (const char* name : {"CosPlume_02", "CosPlume_Nub"}) {
            bone = bone->AddChild(name);
            bone->SetLocalPosition({0, 0.1F, -0.2F});
        }
        plume = model->FindDeep("CosPlume_01");
        const Ref<SkinnedMeshRenderer> body = model->AddChild<SkinnedMeshRenderer>("Body");
        body->mesh = std::make_shared<Mesh>(std::vector<MeshVertex>(3), std::vector<std::uint32_t>{0, 1, 2});
        body->materials = {std::make_shared<Material>(Shader::Lit()),
                           std::make_shared<Material>(Shader::Define("ZR/CostumeMetal", Shader::Lit()))};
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

}  // namespace
}  // namespace vorlane
