/*
 * Checks the effect layers that CostumeSignatureFx adds to a hero's model: which costumes have
 * them, where they sit and when they emit. The fixture supplies the bones and a weapon mesh,
 * Attach picks the costume, and the layers are built in a later frame, provided FxBudget::LowSpec
 * is off. OnEffect then triggers bursts according to the actor's state at that moment. Most checks
 * read particle counts, so they depend on the exact simulated time between steps.
 */
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

/// A hero whose model has a head, feet and a sword a metre long in its hand, and the shaders of the effects.
class SignatureFxTest : public ActorTest {
protected:
    SignatureFxTest() {
        for (const char* name : {"Particles/Unlit", "ZR/FlameReal"}) Shader::Define(name, Shader::Glow());
        const Ref<Node> model = hero->listener->node;
        model->AddChild("Bip001 Head")->SetLocalPosition({0, 1, 0});
        model->AddChild("Bip001 L Foot")->SetLocalPosition({-0.1F, 0.05F, 0});
        model->AddChild("Bip001 R Foot")->SetLocalPosition({0.1F, 0.05F, 0});
        const Ref<Node> prop = model->AddChild("Bip001 Prop1");
        prop->SetLocalPosition({0.3F, 0.5F, 0});
        std::vector<MeshVertex> blade(3);
        // The mesh reaches furthest along y, from 0 to 1, which puts the tip at (0, 1, 0) in the
        // prop's space; the tip trail is checked against that point.
        blade[0].position = {0, 0, 0};
        blade[1].position = {0.04F, 1, 0};
        blade[2].position = {-0.04F, 0.5F, 0};
        prop->AddChild<MeshRenderer>("Hero_W", std::make_shared<Mesh>(blade, std::vector<std::uint32_t>{0, 1, 2}),
                                     std::make_shared<Material>(Shader::Unlit()));
    }

    // The frame is needed because Attach alone does not build the layers. With LowSpec on, the
    // component is returned unbuilt.
    Ref<CostumeSignatureFx> Wear(const char* key) {
        CostumeSignatureFx::Attach(hero, key);
        RunFrames(1);
        return hero->listener->node->Get<CostumeSignatureFx>();
    }

    // The state has to be set before OnEffect, which tells a skill from a basic attack by it.
    void Skill() {
        hero->m_ObjectState = OBJ_STATE::SKILL1;
        CostumeSignatureFx::OnEffect(hero);
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(SignatureFxTest, EachSetCostumeBuildsItsLayersOnceAndOthersShowNone) {
    for (const auto [key, kind] : {std::pair{"810314", CostumeSignatureFx::Kind::Brannic},
                                   {"810315", CostumeSignatureFx::Kind::Orveth},
                                   {"810316", CostumeSignatureFx::Kind::Caldrune},
                                   {"810317", CostumeSignatureFx::Kind::Grimveil},
                                   {"810313", CostumeSignatureFx::Kind::None},
                                   {"", CostumeSignatureFx::Kind::None}}) {
        EXPECT_EQ(CostumeSignatureFx::KindOf(key), kind) << key;
    }

    FxBudget::LowSpec = true;  // effects not allowed from the start: nothing is made
    const Ref<CostumeSignatureFx> fx = Wear("810317");
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->Built());
    EXPECT_FALSE(hero->listener->node->Find("SigFx_Blade"));
    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_TRUE(fx->Built());
    EXPECT_TRUE(fx->Shown()) << "built and shown in the same frame";
    EXPECT_EQ(fx->Orbit().size(), 3u) << "three souls";
    ASSERT_TRUE(fx->FootGlowFx());

    const int children = hero->listener->node->ChildCount();
    CostumeSignatureFx::Attach(hero, "810317");
    RunFrames(1);
    EXPECT_EQ(hero->listener->node->ChildCount(), children) << "the same costume again builds nothing";

    // Gives the blade layer time to emit, so that the count of 0 further down can only come from
    // clearing.
    RunSeconds(0.5);
    EXPECT_GT(fx->BladeFx()->ParticleCount(), 0);
    // A costume without effects keeps the component and merely disables it, so fx and its particle
    // systems can still be read afterwards.
    CostumeSignatureFx::Attach(hero, "810313");
    EXPECT_FALSE(fx->Enabled());
    EXPECT_EQ(fx->BladeFx()->ParticleCount(), 0) << "cleared, not destroyed";
}

TEST_F(SignatureFxTest, TheBladeLayerRunsAlongTheWeaponAndTheTipTrailFollowsTheTip) {
    const Ref<CostumeSignatureFx> fx = Wear("810314");
    ASSERT_TRUE(fx->TipTrail());
    const Ref<Node> prop = hero->listener->node->Find("Bip001 Prop1");
    EXPECT_THAT(fx->TipTrail()->node->Position(), IsNear(prop->PointToWorld({0, 1, 0})));
    EXPECT_FALSE(fx->TipTrail()->emitting);
    hero->m_ObjectState = OBJ_STATE::ATTACK;
    RunFrames(1);
    EXPECT_TRUE(fx->TipTrail()->emitting) << "while attacking";

    // A second hero carries a spear lying along z, two metres long, to show that direction and
    // length are taken from the mesh and not assumed to be those of the fixture's sword.
    const Ref<CostumeSignatureFx> orveth = [&] {
        const auto rider = Hero();
        const Ref<Node> p = rider->listener->node->AddChild("Bip001 Prop1");
        std::vector<MeshVertex> blade(3);
        blade[1].position = {0, 0, 2};
        p->AddChild<MeshRenderer>("Spear_w", std::make_shared<Mesh>(blade, std::vector<std::uint32_t>{0, 1, 2}),
                                  std::make_shared<Material>(Shader::Unlit()));
        CostumeSignatureFx::Attach(rider, "810315");
        RunFrames(1);
        return rider->listener->node->Get<CostumeSignatureFx>();
    }();
    ASSERT_TRUE(orveth->BladeFx());
    // With a length of 2 the radius is 0.56 and the centre lies at 1.44, so the layer ends at 1.44
    // + 0.56 = 2, exactly the tip.
    EXPECT_NEAR(orveth->BladeFx()->shape.radius, 2 * 0.28F, 0.001F);
    EXPECT_THAT(orveth->BladeFx()->node->Position(), IsNear({0, 0, 2 * 0.72F}));
    EXPECT_FLOAT_EQ(orveth->BladeFx()->rateOverTime, 14) << "not attacking";
}

TEST_F(SignatureFxTest, SkillsBurstAtMostOnceInASecondAndAQuarter) {
    const Ref<CostumeSignatureFx> fx = Wear("810316");
    hero->m_ObjectState = OBJ_STATE::ATTACK;
    CostumeSignatureFx::OnEffect(hero);
    EXPECT_EQ(fx->BurstRingFx()->ParticleCount(), 0) << "a basic attack throws no burst";

    Skill();
    EXPECT_EQ(fx->BurstRingFx()->ParticleCount(), 1);
    EXPECT_EQ(fx->BurstSparksFx()->ParticleCount(), 44) << "the steel general throws more sparks";
    RunSeconds(0.5);
    Skill();
    EXPECT_EQ(fx->BurstRingFx()->ParticleCount(), 1) << "too soon";
    // This is 1.3 seconds after the first burst but only 0.8 after the refused one. The next skill
    // bursts, so a refused attempt must not restart the wait. The first ring has died by now,
    // which lets a count of 1 prove a new one.
    RunSeconds(0.8);
    EXPECT_EQ(fx->BurstRingFx()->ParticleCount(), 0);
    Skill();
    EXPECT_EQ(fx->BurstRingFx()->ParticleCount(), 1);
}

TEST_F(SignatureFxTest, TheSteelGeneralsEyeBlinksEveryFourSeconds) {
    const Ref<CostumeSignatureFx> fx = Wear("810316");
    ASSERT_TRUE(fx->EyeFx());
    // The tolerance is 16% of the expected size: closed accepts about 0.015 to 0.021, open about
    // 0.101 to 0.139, so the two cannot be confused.
    EXPECT_NEAR(fx->EyeFx()->startSize.min, 0.018F, 0.018F * 0.16F) << "closed at the start";
    RunSeconds(1);
    EXPECT_NEAR(fx->EyeFx()->startSize.min, 0.12F, 0.12F * 0.16F);
    // A little over four seconds after the start falls early in the second cycle, where the eye is
    // closed again.
    RunSeconds(3.25);
    EXPECT_NEAR(fx->EyeFx()->startSize.min, 0.018F, 0.018F * 0.16F) << "at 4.2 seconds";
}

TEST_F(SignatureFxTest, TheHellriderLeavesAPrintEveryStrideLeftFootFirst) {
    const Ref<CostumeSignatureFx> fx = Wear("810317");
    RunFrames(1);
    ASSERT_TRUE(fx->FootGlowFx());
    const auto prints = [&] { return fx->FootGlowFx()->ParticleCount(); };
    constexpr std::size_t kLoadedDraws = 256;
    // Both queues are filled with known draws as a detector: any print that took a number from the
    // game's dice would shorten them, and the sum at the end would fall below 512.
    dice.fractions.assign(kLoadedDraws, 0.5F);
    dice.integers.assign(kLoadedDraws, 0);

    hero->node->Move({0, 0, 1});  // one long frame: one print, and the rest capped at half a stride
    RunFrames(1);
    EXPECT_EQ(prints(), 1);
    EXPECT_TRUE(fx->FootLeft());
    // One metre less a stride of 0.42 leaves 0.58, which is cut to 0.21 so that a long frame
    // cannot store up several prints.
    EXPECT_NEAR(fx->FootAcc(), 0.21F, 0.001F);

    hero->node->Move({0, 0, 2});  // a jump prints nothing and empties the stride
    RunFrames(1);
    EXPECT_EQ(prints(), 1);
    EXPECT_EQ(fx->FootAcc(), 0);

    // 60 steps of 0.05 make 3 metres, and 3 / 0.42 gives 7 whole strides. The remainder must be
    // carried over at each print: resetting it to 0 would stretch every stride to nine steps,
    // 0.45, and leave only 6 prints.
    for (int frame = 0; frame < 60; ++frame) {
        hero->node->Move({0, 0, 0.05F});
        RunFrames(1);
    }
    EXPECT_EQ(prints(), 1 + 7) << "three metres at a stride of 0.42";
    EXPECT_TRUE(fx->FootScorchFx()->ParticleCount() == prints());
    EXPECT_FALSE(fx->FootRideMode());
    EXPECT_EQ(dice.fractions.size() + dice.integers.size(), 2 * kLoadedDraws)
        << "prints draw none of the game's numbers";
}

}  // namespace
}  // namespace vorlane
