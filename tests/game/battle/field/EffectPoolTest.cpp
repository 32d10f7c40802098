/*
 * Checks how visual effects are pooled, muted, capped and reduced, all on one template called
 * "Spark". FxPool hands out and takes back nodes, while FxBudget decides whether an effect may
 * play and how much of it is shown. Their counters and switches are static, as are the preferences
 * and the time scale, so a test sets what it relies on before it asks for an effect.
 */
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/FxBudget.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/LowSpecMode.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

class EffectPoolTest : public EngineTest {
protected:
    EffectPoolTest() {
        Resources::AddTemplate("Spark", [](Ref<Node> root) {
            const Ref<ParticleSystem> system = root->Add<ParticleSystem>();
            // Looping and trailing are both on, so that muting and reducing have something to
            // switch off.
            system->loop = system->trails = true;
            root->Add<TrailRenderer>();
        });
        spark = Resources::Template("Spark");
    }

    Ref<Node> spark;
};

TEST_F(EffectPoolTest, ReusesWhatCameBackOnceAndDestroysStrangers) {
    const Ref<Node> first = FxPool::Get(spark);
    first->SetLocalScale(3);
    FxPool::Return(first);
    // A second return of the same node is ignored. Otherwise two later callers could be given one
    // effect.
    FxPool::Return(first);
    EXPECT_EQ(FxPool::PooledTotal(), 1);

    EXPECT_EQ(FxPool::Get(spark), first);
    EXPECT_EQ(first->LocalScale(), Vec3::One);
    EXPECT_TRUE(first->Get<ParticleSystem>()->IsPlaying());

    FxPool::Return(first);
    // Destroyed while it lies in the pool: the next Get skips the dead entry and builds a new
    // node, the second one instantiated.
    first->Destroy();
    EXPECT_TRUE(FxPool::Get(spark));
    EXPECT_EQ(FxPool::StatInstantiated, 2);

    const Ref<Node> stranger = spark->Clone();
    FxPool::Return(stranger);
    // A clone that the pool did not hand out is destroyed on return, which empties every reference
    // to it.
    EXPECT_FALSE(stranger);
}

TEST_F(EffectPoolTest, TakesBackAForgottenEffectEvenWhileTimeStandsStill) {
    Time::SetScale(0);
    const Ref<Node> effect = FxPool::Get(spark, 0.2F);
    // The lifetime of 0.2 s is long over, yet the effect is still there; it goes around the
    // one-second mark. That clock keeps running at a time scale of 0.
    RunSeconds(0.9);
    EXPECT_TRUE(effect->ActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(FxPool::StatTtlReclaimed, 1);

    FxPool::ClearPool();
    EXPECT_FALSE(effect);
}

TEST_F(EffectPoolTest, TheSleepScreenBlanksEffectsUntilTheirNextUse) {
    const Ref<Node> before = FxPool::Get(spark);
    const Ref<Node> hud = Node::Create("Hud");
    hud->SetActive(false);
    UiManager::Instance = hud->Add<UiManager>();
    UiManager::Instance->IsSleepMode = true;
    FxPool::MuteAllActive();
    // The list is built after MuteAllActive, so it holds one effect muted while active and one
    // fetched during sleep.
    for (const Ref<Node>& effect : {before, FxPool::Get(spark)}) {
        EXPECT_FALSE(effect->Get<ParticleSystem>()->IsPlaying());
        EXPECT_FALSE(effect->Get<TrailRenderer>()->Enabled());
    }

    UiManager::Instance->IsSleepMode = false;
    FxPool::Return(before);
    EXPECT_TRUE(FxPool::Get(spark)->Get<TrailRenderer>()->Enabled());
}

TEST_F(EffectPoolTest, TheBudgetRefusesEffectsPastItsCap) {
    // The preference lowers the cap from 20 to 12. Reset clears the count of the round before,
    // whose clones are still alive.
    for (const auto [ultra, cap] : {std::pair{0, 20}, {1, 12}}) {
        Preferences::SetInt(LowSpecMode::PREF, ultra);
        FxBudget::Reset();
        Ref<Node> last;
        for (int i = 0; i < cap; ++i) EXPECT_TRUE(FxBudget::TryPlay(last = spark->Clone()));
        EXPECT_FALSE(FxBudget::TryPlay(spark->Clone()));
        EXPECT_EQ(FxBudget::SkippedTotal, 1);

        // Only active effects take up room, so switching one off lets exactly this next one in.
        last->SetActive(false);
        EXPECT_TRUE(FxBudget::TryPlay(spark->Clone()));
    }
}

TEST_F(EffectPoolTest, AReducedEffectGetsItsFirstValuesBack) {
    const Ref<Node> effect = spark->Clone();
    const Ref<ParticleSystem> system = effect->Get<ParticleSystem>();
    FxBudget::LowSpec = true;
    FxBudget::ApplyLod(effect);
    EXPECT_EQ(system->maxParticles, 24);

    Preferences::SetInt(LowSpecMode::PREF, 1);
    LowSpecMode::Apply();
    FxBudget::ApplyLod(effect);
    EXPECT_EQ(system->maxParticles, 16);
    EXPECT_FALSE(system->trails || effect->Get<TrailRenderer>()->Enabled());
    EXPECT_EQ(Graphics::Settings().mipmapLimit, 1);

    // The reduction went from 100 to 24 to 16. Going back must give 100, so the values kept are
    // those from before the first reduction, not those before the latest.
    FxBudget::LowSpec = false;
    FxBudget::ApplyLod(effect);
    EXPECT_EQ(system->maxParticles, 100);
    EXPECT_TRUE(system->trails && effect->Get<TrailRenderer>()->Enabled());
}

}  // namespace
}  // namespace vorlane
