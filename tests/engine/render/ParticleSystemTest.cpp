#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/RunState.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "engine/render/LineRenderer.h"

namespace vorlane {
namespace {

void Play(double seconds, double step = 0.02) {
    for (double time = 0; time < seconds - step / 2; time += step) FrameLoop::Step(step, false);
}

TEST(ParticleSystem, RunsItsCourseAtItsOwnSpeedAndReportsItsEndOnce) {
    const Ref<Node> effect = Node::Create("Effect");
    const Ref<ParticleSystem> parent = effect->Add<ParticleSystem>();
    parent->duration = 0.1f;
    const Ref<ParticleSystem> sparks = effect->AddChild<ParticleSystem>("Sparks");
    sparks->bursts = {{0, 30}};
    sparks->maxParticles = 24;
    sparks->startLifetime = 2;
    sparks->simulationSpeed = 4;
    int stops = 0;
    sparks->onStopped = [&] { ++stops; };

    Play(0.4);
    EXPECT_EQ(sparks->ParticleCount(), 24);
    EXPECT_TRUE(parent->IsAlive());
    EXPECT_FALSE(parent->IsAlive(ParticleSystem::Scope::Alone));
    parent->Pause();
    Play(1);
    parent->Play();
    Play(0.04);
    EXPECT_EQ(sparks->ParticleCount(), 24);
    EXPECT_EQ(stops, 0);
    Play(1);
    EXPECT_FALSE(parent->IsAlive());
    EXPECT_EQ(stops, 1);
}

TEST(ParticleSystem, EmitsTheSameAtAnyFrameRateAndStartsAfreshWhenShownOrCloned) {
    for (const double step : {0.01, 0.1}) {
        const Ref<ParticleSystem> system = Node::Create("Effect")->Add<ParticleSystem>();
        system->loop = true;
        system->duration = 0.25f;
        system->rateOverTime = 20;
        system->bursts = {{0.05f, 1}};
        system->startLifetime = 100;
        Play(1, step);
        EXPECT_NEAR(system->ParticleCount(), 24, 1);

        EXPECT_EQ(CloneOf(system)->ParticleCount(), 0);
        system->node->SetActive(false);
        EXPECT_FALSE(system->IsAlive());
        system->node->SetActive(true);
        EXPECT_TRUE(system->IsPlaying());
        EXPECT_EQ(system->ParticleCount(), 0);
    }
}

std::vector<float> SizesOfABurst(int objectsMadeBefore) {
    RunState::StartNewRun();
    for (int i = 0; i < objectsMadeBefore; ++i) Node::Create("Button")->Destroy();
    const Ref<Node> effect = Node::Create("Hit");
    const Ref<ParticleSystem> sparks = effect->AddChild<ParticleSystem>("Sparks");
    sparks->bursts = {{0, 8}};
    sparks->startSize = {0.1f, 2};
    sparks->startLifetime = 10;
    Play(0.1);
    std::vector<float> sizes;
    for (const Particle& particle : sparks->Particles()) sizes.push_back(particle.size);
    effect->Destroy();
    return sizes;
}

// An effect draws the same course however many other objects the run made before it (the HUD's widgets, a window),
// and two systems at one place in the scene take courses of their own.
TEST(ParticleSystem, ItsDrawsDependOnItsPlaceAndTurnNotOnWhatElseTheRunMade) {
    const std::vector<float> first = SizesOfABurst(0);
    ASSERT_EQ(first.size(), 8U);
    EXPECT_EQ(SizesOfABurst(1), first);
    EXPECT_EQ(SizesOfABurst(57), first);

    RunState::StartNewRun();
    const auto burst = [] {
        const Ref<ParticleSystem> sparks = Node::Create("Hit")->AddChild<ParticleSystem>("Sparks");
        sparks->bursts = {{0, 1}};
        sparks->startSize = {0.1f, 2};
        sparks->startLifetime = 10;
        return sparks;
    };
    const Ref<ParticleSystem> one = burst();
    const Ref<ParticleSystem> two = burst();
    Play(0.1);
    ASSERT_EQ(one->ParticleCount(), 1);
    ASSERT_EQ(two->ParticleCount(), 1);
    EXPECT_NE(one->Particles()[0].size, two->Particles()[0].size);
}

/// Gives a system one particle from its own late frame, which comes before the systems'.
class LateGiver : public Component {
public:
    Ref<ParticleSystem> system;
    bool give = false;

private:
    void OnLateFrame() override {
        if (std::exchange(give, false)) system->Emit(Particle{.lifetime = 0.5f});
    }
};

// A system with nothing left to do rests, and is passed by until it is played, given a particle or enabled again.
TEST(ParticleSystem, AtRestItWakesWhenPlayedGivenAParticleOrShown) {
    const Ref<ParticleSystem> system = Node::Create("Effect")->Add<ParticleSystem>();
    system->duration = 0.1f;
    system->bursts = {{0, 3}};
    system->startLifetime = 0.2f;
    int stops = 0;
    system->onStopped = [&] { ++stops; };
    const Ref<LateGiver> giver = Node::Create("Giver")->Add<LateGiver>();
    giver->system = system;

    Play(1);
    ASSERT_FALSE(system->IsAlive());
    EXPECT_EQ(stops, 1);

    system->Play();
    Play(0.04);
    EXPECT_EQ(system->ParticleCount(), 3);
    Play(1);
    EXPECT_FALSE(system->IsAlive());
    EXPECT_EQ(stops, 2);

    // Given in a late frame before its own, the particle ages in that very frame.
    giver->give = true;
    Play(0.02);
    ASSERT_EQ(system->ParticleCount(), 1);
    EXPECT_FLOAT_EQ(system->Particles()[0].age, 0.02f);
    Play(1);
    EXPECT_EQ(system->ParticleCount(), 0);

    system->Emit(Particle{.lifetime = 0.5f});
    Play(0.1);
    ASSERT_EQ(system->ParticleCount(), 1);
    EXPECT_NEAR(system->Particles()[0].age, 0.1f, 1e-5f);
    Play(1);

    system->node->SetActive(false);
    system->node->SetActive(true);
    Play(0.04);
    EXPECT_EQ(system->ParticleCount(), 3);
    Play(1);
    EXPECT_EQ(stops, 3);

    const Ref<ParticleSystem> copy = CloneOf(system);
    Play(0.04);
    EXPECT_EQ(copy->ParticleCount(), 3);
}

// A particle's age is its own sum in single precision, a step at a time, and it leaves in the frame that sum reaches
// its lifetime; those left keep their order, however many there are and whichever leave.
TEST(ParticleSystem, EachParticleAgesByItsOwnSumAndLeavesInTheFrameItReachesItsLifetime) {
    const Ref<ParticleSystem> system = Node::Create("Effect")->Add<ParticleSystem>();
    system->playOnEnable = false;
    system->simulationSpeed = 1;
    struct Expected {
        float size;
        float age;
        float lifetime;
    };
    std::vector<Expected> expected;
    const auto give = [&](int count, float firstAge) {
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<float>(expected.size());
            const Expected born{n, firstAge + 0.013f * n, 0.05f + 0.031f * static_cast<float>((i * 7) % 11)};
            system->Emit(Particle{.size = born.size, .lifetime = born.lifetime, .age = born.age});
            expected.push_back(born);
        }
    };
    const auto step = [&](double seconds) {
        FrameLoop::Step(seconds, false);
        for (Expected& particle : expected) particle.age += Time::Delta();
        std::erase_if(expected, [](const Expected& particle) { return particle.age >= particle.lifetime; });
        ASSERT_EQ(system->ParticleCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Particle& particle = system->Particles()[i];
            EXPECT_EQ(particle.size, expected[i].size) << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(particle.age), std::bit_cast<std::uint32_t>(expected[i].age)) << i;
        }
    };
    give(7, 0);
    for (int frame = 0; frame < 6; ++frame) step(0.0137 + 0.001 * frame);
    give(5, 0.001f);
    for (int frame = 0; frame < 40 && !expected.empty(); ++frame) step(0.0111);
    EXPECT_EQ(system->ParticleCount(), 0);
    give(1, 0.2f);
    step(0.02);
    system->node->Destroy();
}

TEST(TrailRenderer, FollowsItsNodeAndDiesAway) {
    // A trail is where its node has been, frame by frame: where no picture is made, a look finds the same one.
    for (const bool picturesMade : {true, false}) {
        FrameLoop::SetPicturesMade(picturesMade);
        const Ref<TrailRenderer> trail = Node::Create("Missile")->Add<TrailRenderer>();
        for (int i = 0; i < 10; ++i) {
            trail->node->Move(Vec3::Right);
            Play(0.02);
        }
        FrameLoop::PrepareSight();
        EXPECT_NEAR(trail->WorldBounds().Size().x, 9, 0.5) << picturesMade;
        trail->emitting = false;
        Play(0.4);
        FrameLoop::PrepareSight();
        EXPECT_EQ(trail->PointCount(), 0) << picturesMade;
        trail->node->Destroy();
    }
    FrameLoop::SetPicturesMade(true);
}

}  // namespace
}  // namespace vorlane
