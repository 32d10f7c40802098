#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CapeWind.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

/// A hero whose model has a cape of four bones hanging behind its upper spine, facing +z.
class CapeTest : public ActorTest {
protected:
    CapeTest() { tip = Dress(hero); }

    /// Hangs the cape on a hero's model; returns its end.
    static Ref<Node> Dress(const Ref<Dummy<PlayerControl>>& hero) {
        const Ref<Node> spine = hero->listener->node->AddChild("Bip001 Spine1");
        spine->SetLocalPosition({0, 0.66F, 0});
        Ref<Node> bone = spine;
        for (const char* name : {"Bip001 Xtra01", "Bip001 Xtra0102", "Bip001 Xtra0103", "Bip001 Xtra01Nub"}) {
            bone = bone->AddChild(name);
            bone->SetLocalPosition(bone->Parent() == spine ? Vec3(0, 0.18F, -0.15F) : Vec3(0, -0.23F, -0.07F));
        }
        return bone;
    }

    Ref<CapeWind> Wind() const { return hero->listener->node->Get<CapeWind>(); }
    /// How far the cape's end has swung off where the clip holds it.
    float Swing() const {
        const auto& particles = Wind()->Sims().front()->Particles();
        return (particles.back().pos - particles.back().bone->Position()).Length();
    }
    void Run(Vec3 velocity, double seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            hero->node->Move(velocity / 60);
            RunFrames(1);
        }
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
    Ref<Node> tip;
};

TEST_F(CapeTest, EachChainHasItsSimulationAndTheRestingCapeBlowsBackwards) {
    CapeWind::OnCostumeChanged(hero);
    ASSERT_EQ(Wind()->Sims().size(), 1U);
    RunSeconds(3);
    const auto sim = Wind()->Sims().front();
    EXPECT_TRUE(sim->Ready());
    EXPECT_EQ(sim->Particles().size(), 4U);
    EXPECT_NEAR(sim->Wind.z, -0.6F, 0.01F);
    EXPECT_NEAR(sim->Flutter, 0.12F, 0.001F);
}

TEST_F(CapeTest, RunningBlowsTheCapeAgainstTheWayOfTravel) {
    CapeWind::OnCostumeChanged(hero);
    Run({6, 0, 0}, 2);
    const auto sim = Wind()->Sims().front();
    EXPECT_NEAR(sim->Wind.x, -3.2F, 0.05F);
    EXPECT_NEAR(sim->Wind.z, 0, 0.01F);
    EXPECT_NEAR(sim->Flutter, 0.22F, 0.002F);
    EXPECT_LT(sim->Particles().back().pos.x, tip->Parent()->Position().x) << "trails behind";

    // A teleport puts the chain back on its bones instead of whipping it.
    hero->node->Move({10, 0, 0});
    RunFrames(1);
    EXPECT_LT(Swing(), 0.3F);
}

TEST_F(CapeTest, CapesRestWhileCostumeEffectsAreNotAllowedFromTheFirstSwitchOn) {
    // The switch to the costume is made while effects are off: its simulations must not run.
    FxBudget::LowSpec = true;
    CapeWind::OnCostumeChanged(hero);
    RunFrames(1);
    const auto sim = Wind()->Sims().front();
    EXPECT_FALSE(sim->Enabled());
    EXPECT_FALSE(Wind()->Shown());
    const Quat clipPose = tip->Parent()->LocalRotation();
    Run({6, 0, 0}, 1);
    EXPECT_EQ(tip->Parent()->LocalRotation(), clipPose) << "the clip's pose shows";

    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_TRUE(sim->Enabled());
    EXPECT_LT(Swing(), 0.05F) << "reset to its bones first";
}

TEST_F(CapeTest, ACalmedCapeKeepsPartOfTheClipsSwingAndNeverMoreThanItsLimit) {
    // The cape's skin, modelled in the pose it has now.
    const Ref<Node> model = hero->listener->node;
    const auto skin = model->AddChild<SkinnedMeshRenderer>("Cape");
    skin->mesh = std::make_shared<Mesh>(std::vector<MeshVertex>(3), std::vector<std::uint32_t>{0, 1, 2});
    Ref<Node> spine = model->Find("Bip001 Spine1");
    skin->bones = {spine};
    for (Ref<Node> bone = spine->Find("Bip001 Xtra01"); bone;
         bone = bone->Children().empty() ? nullptr : bone->Children()[0]) {
        skin->bones.push_back(bone);
    }
    skin->BindToCurrentPose();
    const Ref<Node> top = spine->Find("Bip001 Xtra01");
    const Quat rest = top->LocalRotation();

    CostumeCapeCalm::Attach(hero, true);
    const auto calm = model->Get<CostumeCapeCalm>();
    const auto swing = [&](float degrees) {
        top->SetLocalRotation(rest * Quat::AngleAxis(degrees, Vec3::Right));
        tip->SetLocalRotation(Quat::AngleAxis(degrees, Vec3::Right));
        RunFrames(1);
        return Quat::Angle(rest, top->LocalRotation());
    };
    EXPECT_NEAR(swing(40), 40 * 0.45F, 0.05F);
    EXPECT_EQ(calm->Bones().size(), 3U) << "the nub is left alone";
    EXPECT_NEAR(Quat::Angle(Quat::Identity, tip->LocalRotation()), 40, 0.05F);
    EXPECT_NEAR(swing(80), 28, 0.05F);

    hero->m_ObjectState = OBJ_STATE::WIN;
    swing(40);
    EXPECT_NEAR(calm->Keep(), 0.45F + (0.22F - 0.45F) * (1 - std::exp(-10.0F / 60)), 0.002F);

    CostumeCapeCalm::Attach(hero, false);
    EXPECT_NEAR(swing(40), 40, 0.05F) << "switched off";
}

/// Puts the cape's bones back in their pose before the late work of each frame, as a clip does.
class CapePose : public Component {
public:
    void Hold(const Ref<Node>& top) {
        for (Ref<Node> bone = top; bone; bone = bone->ChildCount() > 0 ? bone->Child(0) : nullptr) {
            _pose.emplace_back(bone, bone->LocalRotation());
        }
    }

private:
    void OnFrame() override {
        for (const auto& [bone, rotation] : _pose) bone->SetLocalRotation(rotation);
    }

    std::vector<std::pair<Ref<Node>, Quat>> _pose;
};

TEST_F(CapeTest, ALookAfterUnseenFramesShowsWhatTheFramesWouldHaveShown) {
    // Where no picture is made the cape runs only for a look; it must then make up for the frames it missed.
    const auto play = [](bool everyFrame) {
        FrameLoop::SetPicturesMade(everyFrame);
        const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
        const auto actor = Hero();
        Dress(actor);
        const Ref<Node> model = actor->listener->node;
        model->Add<CapePose>()->Hold(model->FindDeep("Bip001 Xtra01"));
        CapeWind::OnCostumeChanged(actor);
        const Ref<CapeWind> wind = model->Get<CapeWind>();
        // The flutter follows the clock, which differs between the two runs.
        wind->FlutterIdle = wind->FlutterMove = 0;
        const Ref<CapeJigglePhysics> sim = wind->Sims().front();
        sim->Flutter = 0;
        std::vector<std::vector<Vec3>> seen;
        const auto run = [&](Vec3 velocity, int frames) {
            for (int frame = 0; frame < frames; ++frame) {
                actor->node->Move(velocity / 60);
                RunFrames(1);
            }
            FrameLoop::PrepareSight();
            std::vector<Vec3>& points = seen.emplace_back();
            for (const auto& particle : sim->Particles()) points.push_back(particle.pos - actor->node->Position());
        };
        run({}, 30);
        run({6, 0, 0}, 12);   // setting off: the cape swings back
        run({6, 0, 0}, 120);  // running on, for longer than a long frame
        run({0, 0, -4}, 9);   // turning
        run({}, 40);          // stopping
        actor->node->Destroy();
        return seen;
    };

    const auto always = play(true);
    const auto once = play(false);
    ASSERT_EQ(always.size(), once.size());
    for (std::size_t i = 0; i < always.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(once[i].size(), always[i].size());
        for (std::size_t j = 0; j < always[i].size(); ++j) {
            EXPECT_LT(Vec3::Distance(once[i][j], always[i][j]), 0.01F) << "point " << j;
        }
    }
    EXPECT_GT(Vec3::Distance(always[1].back(), always[0].back()), 0.05F) << "the cape swung";
}

}  // namespace
}  // namespace vorlane
