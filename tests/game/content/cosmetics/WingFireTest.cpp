/*
 * These tests equip the wings of fire on a hero, let simulated frames pass and read back what the
 * effect reports: its quality tier, particle limits and counts, spread, boost and trails. The
 * tests on live actors set preferences, object states or positions, then run frames, because the
 * fire reacts as the game advances. The last two tests need no frames: they call the static blade
 * and envelope functions directly and compare them with a formula or with sampled values. Waits
 * and expected numbers belong together, so changing a timing in the effect means changing both.
 */
#include <cmath>
#include <tuple>

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingFlyPose.h"
#include "platform/Preferences.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

// The spelling is part of the key. Writing the preference under another spelling would leave the
// tier where it was.
constexpr const char* kFps = "ResolutionIdex";
/// Draws put in the game's stream that only for-show visuals would take.
constexpr std::size_t kLoadedDraws = 256;

/// A hero with a spine to hang the wings of fire from, and the shaders that the fire is drawn with.
class WingFireTest : public ActorTest {
protected:
    // The hero member is initialised before this body runs, so its node already exists when the
    // spine is added. The shaders are defined before a test equips the fire.
    WingFireTest() {
        for (const char* name : {"Particles/Unlit", "ZR/FlameReal", "ZR/WingFireCore"}) {
            Shader::Define(name, Shader::Glow());
        }
        hero->listener->node->AddChild("Bip001 Spine1")->SetLocalPosition({0, 0.66F, 0});
    }

    // Equips the fire through the same static call as the other tests and fetches the component
    // from the listener's node. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value, so a missing component is reported here and a null reference
    // still goes back to the caller.
    Ref<WingFire> Fire(const Ref<ObjectControl>& actor) {
        WingFire::SetEquipped(actor, true);
        const Ref<WingFire> fire = actor->listener->node->Get<WingFire>();
        EXPECT_TRUE(fire);
        return fire;
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(WingFireTest, TheTierFollowsTheFrameRateSettingAndTheActor) {
    const Ref<WingFire> fire = Fire(hero);
    RunFrames(1);
    EXPECT_EQ(fire->AppliedTier(), WingFire::Tier::Mid) << "no setting is the 45 frames a second";
    EXPECT_EQ(fire->BodyFx()->maxParticles, WingFire::MID_BODY);
    // Index 0 comes first because an absent setting already gives Mid: going Full, Mid, Full makes
    // each step a visible change of tier. The first pair is spelled out so that the braced ones
    // after it take its type.
    for (const auto [index, tier] :
         {std::pair{0, WingFire::Tier::Full}, {1, WingFire::Tier::Mid}, {2, WingFire::Tier::Full}}) {
        Preferences::SetInt(kFps, index);
        // The setting is not expected to take effect in the next frame; the test allows a little
        // over a second for it.
        RunSeconds(1.05);
        EXPECT_EQ(fire->AppliedTier(), tier) << index;
    }
    EXPECT_EQ(fire->EmberFx()->maxParticles, WingFire::FULL_EMBER);
    // The frame rate index is still 2, which alone gave Full, so Lite here shows that the low-spec
    // preference outranks it.
    Preferences::SetInt(LowSpecMode::PREF, 1);
    RunSeconds(1.05);
    EXPECT_EQ(fire->AppliedTier(), WingFire::Tier::Lite) << "ultra-low-spec";
    EXPECT_EQ(fire->EmberFx()->maxParticles, 1);
    EXPECT_EQ(fire->EmberFx()->ParticleCount(), 0);

    // An enemy gets the Lite tier for being an enemy. The low-spec preference is switched off
    // first, since it would give Lite by itself and hide the reason.
    const auto rival = Actor(OBJ_TYPE::ARENA_ENEMY);
    rival->listener->node->AddChild("Bip001 Spine1");
    Preferences::SetInt(LowSpecMode::PREF, 0);
    const Ref<WingFire> theirs = Fire(rival);
    RunFrames(1);
    EXPECT_TRUE(theirs->Lite);
    EXPECT_EQ(theirs->AppliedTier(), WingFire::Tier::Lite);
    EXPECT_NE(theirs->Diag().find("tier=Lite"), std::string::npos);
}

TEST_F(WingFireTest, WithEffectsOffTheFireGoesAndReturnsWithItsLimits) {
    Preferences::SetInt(kFps, 2);
    const Ref<WingFire> fire = Fire(hero);
    RunSeconds(1);
    EXPECT_TRUE(WingFire::Shown(hero));
    EXPECT_GT(fire->BodyFx()->ParticleCount(), 0);
    // The node is looked up while the fire burns and the reference is kept, so the same node can
    // be checked for being inactive once effects are off.
    const Ref<Node> trail = hero->listener->node->Find("WingFire_Core");
    ASSERT_TRUE(trail);

    FxBudget::LowSpec = true;
    RunFrames(1);
    EXPECT_FALSE(WingFire::Shown(hero));
    EXPECT_EQ(fire->AppliedTier(), WingFire::Tier::Off);
    EXPECT_EQ(fire->BodyFx()->ParticleCount(), 0);
    EXPECT_FALSE(trail->ActiveSelf());

    FxBudget::LowSpec = false;
    // Coming back is given two frames, where going out had one. The body limit is checked as well,
    // because a fire that returned with the limits of the Off tier would still count as shown.
    RunFrames(2);
    EXPECT_TRUE(WingFire::Shown(hero));
    EXPECT_EQ(fire->AppliedTier(), WingFire::Tier::Full);
    EXPECT_EQ(fire->BodyFx()->maxParticles, WingFire::FULL_BODY);

    WingFire::SetEquipped(hero, false);
    RunFrames(1);
    EXPECT_FALSE(WingFire::Shown(hero));
}

TEST_F(WingFireTest, ASkillFlaresTheWingsAndAttacksCloserThanAFifthOfASecondFlareOnce) {
    Preferences::SetInt(kFps, 2);
    const Ref<WingFire> fire = Fire(hero);
    RunSeconds(1);
    const float rest = fire->Spread(0);
    EXPECT_NEAR(rest, 0.55F, 0.12F);

    // The state stays on the skill while the waits add up to 0.3, 0.6 and 0.8 seconds: wings open,
    // past the ember burst, then folded. The ember count is taken at 0.3, so that the burst falls
    // between the two readings.
    hero->m_ObjectState = OBJ_STATE::SKILL1;
    RunSeconds(0.3);
    EXPECT_GE(fire->Boost(), 1);
    EXPECT_GT(fire->Spread(0), rest + 0.6F) << "flared open";
    const int embers = fire->EmberFx()->ParticleCount();
    RunSeconds(0.3);
    EXPECT_GE(fire->EmberFx()->ParticleCount(), embers + 12) << "the burst at half a second";
    RunSeconds(0.2);
    EXPECT_LT(fire->Spread(0), rest - 0.1F) << "and folded past rest before settling";

    // The pause lets the skill's flare run out; what is left of it would otherwise mix into the
    // boost of the attack.
    hero->m_ObjectState = OBJ_STATE::IDLE;
    RunSeconds(1.5);
    hero->m_ObjectState = OBJ_STATE::ATTACK;
    RunFrames(1);
    // A swing starts the boost at 0.7 and it fades by 2.6 a second, so after one frame of a
    // sixtieth it is 0.7 - 0.043 = 0.657.
    EXPECT_NEAR(fire->Boost(), 0.7F - 2.6F / 60, 0.001F) << "flared, and fading from the start";
    hero->m_ObjectState = OBJ_STATE::IDLE;
    // The second swing follows about 0.07 seconds after the first. A new flare would read 0.657
    // again, while the old one, fading on at the same rate, is near 0.48; the bound of 0.6
    // separates the two.
    RunSeconds(0.05);
    hero->m_ObjectState = OBJ_STATE::ATTACK;
    RunFrames(1);
    EXPECT_LT(fire->Boost(), 0.6F) << "the second swing came too soon";
}

TEST_F(WingFireTest, ARunLeavesTrailsAndATeleportClearsThem) {
    Preferences::SetInt(kFps, 2);
    const Ref<WingFire> fire = Fire(hero);
    RunFrames(2);
    // The numbers are loaded after the wings are set up, and both lists are counted after the run:
    // 256 + 256 = 512 must be left. A visual that drew from the game's stream would change the
    // outcome of later game rolls.
    dice.fractions.assign(kLoadedDraws, 0.5F);
    dice.integers.assign(kLoadedDraws, 0);
    // Sixty steps of 8/60 make a run of 8 units in one second.
    for (int frame = 0; frame < 60; ++frame) {
        hero->node->Move({0, 0, 8.0F / 60});
        RunFrames(1);
    }
    int recorded = 0;
    for (int blade = 0; blade < WingFire::WINGS; ++blade) recorded += fire->TrailCount(blade);
    EXPECT_GT(fire->MoveWeight(), 0.9F);
    EXPECT_GT(recorded, 0) << "the sweep of a run leaves trails";
    EXPECT_GT(fire->TrailFx()->ParticleCount(), 0);
    EXPECT_EQ(dice.fractions.size() + dice.integers.size(), 2 * kLoadedDraws)
        << "the fire draws none of the game's numbers";

    // A jump of 40 units in one frame, against about 0.13 for a running step. A trail that kept
    // its history would draw a streak between the two places.
    hero->node->Move({40, 0, 0});
    RunFrames(1);
    // At most the point where the tip now is: the history before the jump is gone.
    for (int blade = 0; blade < WingFire::WINGS; ++blade) EXPECT_LE(fire->TrailCount(blade), 1) << blade;
    for (const Particle& flame : fire->TrailFx()->Particles()) {
        EXPECT_LT(Vec3::Distance(flame.position, hero->node->Position()), 4) << "no streak across the jump";
    }
}

// A ribbon that shows nothing is left alone until it has something to show: it must then be drawn again in full.
TEST_F(WingFireTest, TrailsFadeAtRestAndAreDrawnAgainOnTheNextRun) {
    Preferences::SetInt(kFps, 2);
    const Ref<WingFire> fire = Fire(hero);
    // Counts vertices with some opacity, since vertices can remain in the mesh after the trail has
    // faded to nothing.
    const auto shown = [&] {
        int visible = 0;
        for (const MeshVertex& vertex : fire->TrailMesh()->Vertices()) visible += vertex.color.a > 0 ? 1 : 0;
        return visible;
    };
    const auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            hero->node->Move({0, 0, 8.0F / 60});
            RunFrames(1);
        }
    };
    RunFrames(2);
    run(60);
    // This has to hold before the rest below: had no trail been drawn, finding none afterwards
    // would prove nothing.
    ASSERT_GT(shown(), 0);

    RunFrames(120);
    for (int blade = 0; blade < WingFire::WINGS; ++blade) EXPECT_EQ(fire->TrailCount(blade), 0) << blade;
    EXPECT_EQ(shown(), 0) << "a trail at rest fades out whole";

    run(30);
    EXPECT_GT(shown(), 0) << "the next run draws its trails";
}

// Each blade point is the last one plus a step along (sigma cos psi cos e, sin e, -cos e sin psi), with the elevation e
// and the sweep psi worked out at a = (j + 0.5) / 10 from the blade's bend, here for rest, a flare, a hard bend both
// ways, a sweep thrown forward and back, the other side and a tilt.
TEST_F(WingFireTest, ABladeIsBentAsItsAnglesSayAtEveryPoint) {
    using Bend = WingFire::BladeBend;
    const Vec3 root{0.16F, 0.82F, -0.22F};
    const Quat tilt = Quat::AngleAxis(17, Vec3::Right);
    // The first row names the full tuple type, which the braced rows then take. Bend fields left
    // out of a row keep their defaults, and sigma of 1 or -1 picks the side.
    for (const auto& [sigma, bent, tilted] :
         {std::tuple{1.0F, Bend{.theta = 52, .curl = -12}, false},
          {1.0F, Bend{.theta = 82, .curl = -8, .bend = 38, .sweep = 16}, false},
          {-1.0F, Bend{.theta = -18, .curl = 18, .bend = -38, .sweep = -30}, false},
          {1.0F, Bend{.theta = 44, .sweep = 10, .forward = 30, .sweepBend = -30}, true},
          {-1.0F, Bend{.theta = 68, .curl = -10, .bend = 12, .forward = -8}, true}}) {
        std::array<Vec3, WingFire::PTS> points{};
        WingFire::BendBlade(root, sigma, 0.2F, bent, tilted ? &tilt : nullptr, points);
        Vec3 expected = root;
        EXPECT_EQ(points[0], root);
        for (int j = 0; j < WingFire::SEG; ++j) {
            // Angles are taken at the middle of a segment. For the first row at j = 0, a is 0.05
            // and e is 52 - 0.6 = 51.4 degrees with psi 0, so the step is about (0.125, 0.156, 0).
            const float a = (static_cast<float>(j) + 0.5F) / WingFire::SEG;
            const float e = (bent.theta + a * bent.curl - a * a * bent.bend) * Math::kDegToRad;
            // The squared terms act mostly near the tip. In the fourth row the last segment has a
            // = 0.95, so psi is 27.1 + 10 + 27.1 = 64.2 degrees, against about 10 at the root.
            const float psi = (a * a * bent.forward + bent.sweep - a * a * bent.sweepBend) * Math::kDegToRad;
            Vec3 d{sigma * std::cos(psi) * std::cos(e), std::sin(e), -std::cos(e) * std::sin(psi)};
            // The tilt turns the steps and not the root, so a tilted blade still starts at the
            // same point.
            if (tilted) d = tilt * d;
            expected += d * 0.2F;
            EXPECT_NEAR(Vec3::Distance(points.at(j + 1), expected), 0, 1e-5F) << bent.theta << " point " << j + 1;
        }
    }
}

TEST_F(WingFireTest, TheEnvelopes) {
    // The columns are the time x, then Env, SkillEnv and StretchEnv. SkillEnv rises to 1, dips
    // below zero and returns to 0, which is the flare and fold seen on the live wings.
    for (const auto [x, env, skill, stretch] : {std::tuple{0.0F, 0.0F, 0.0F, 0.0F},
                                                {0.03F, 0.5F, 0.36F, 0.0087F},
                                                {0.3F, 0.0F, 1.0F, 0.568F},
                                                {0.56F, 0.0F, 0.275F, 1.0F},
                                                {0.62F, 0.0F, -0.45F, 1.0F},
                                                {1.1F, 0.0F, 0.0F, 0.4F},
                                                {2.0F, 0.0F, 0.0F, 0.0F}}) {
        EXPECT_NEAR(WingFire::SkillEnv(x), skill, 0.01F) << x;
        EXPECT_NEAR(WingFire::StretchEnv(x), stretch, 0.01F) << x;
        // The Env column counts for the first two rows alone; its zeros further down are not
        // compared. At 0.03 the rise of 0.06 is half done, hence 0.5.
        if (x <= 0.03F) EXPECT_NEAR(WingFire::Env(x, 0.06F, 0.2F), env, 0.01F) << x;
    }
    // After the rise of 0.06 one decay time of 0.2 has passed, so the value is e to the power -1,
    // about 0.368.
    EXPECT_NEAR(WingFire::Env(0.26F, 0.06F, 0.2F), std::exp(-1.0F), 0.001F);
}

}  // namespace
}  // namespace vorlane
