/*
 * Checks that particle effects take on the colours of the hero's costume element and get their own
 * colours back. OnCostumeChanged sets the element, Tint captures an effect's colours in a
 * TintState and recolours it, and later costume changes recolour from that capture. Untint ends
 * the hero's hold on an effect, so a pooled one can pass to a monster. The static
 * FxBudget::LowSpec switch turns the tints, the aura and the step puffs off, and effects already
 * in play follow it on the next frame.
 */
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

using Fx = CostumeElementFx;
using Element = Fx::Element;

constexpr const char* kFire = "810312";
constexpr const char* kIce = "810313";

// Compares all four channels within 1e-4, because the tints are products and mixes of floats that
// rarely come out exact.
MATCHER_P(ColorNear, expected, "") {
    return std::abs(arg.r - expected.r) < 1e-4F && std::abs(arg.g - expected.g) < 1e-4F &&
           std::abs(arg.b - expected.b) < 1e-4F && std::abs(arg.a - expected.a) < 1e-4F;
}

class ElementTintTest : public ActorTest {
protected:
    ElementTintTest() { Shader::Define("Particles/Unlit", Shader::Glow()); }

    /// An effect of two systems, the second hidden, whose colours it was made with.
    static Ref<Node> Effect() {
        const Ref<Node> effect = Node::Create("Fx_Slash");
        const auto first = effect->Add<ParticleSystem>();
        first->startColor = Color::White;
        first->colorOverLife = Gradient{{0, Color(0.5F, 0.5F, 0.5F)}, {1, Color(1, 1, 1, 0)}};
        const auto hidden = effect->AddChild<ParticleSystem>("Sparks");
        // This system has a range between two colours, so a tint has to change both ends.
        hidden->startColor = ColorSource(Color(0.5F, 0.5F, 0.5F, 0.4F), Color::White);
        // Hidden on purpose: a tint that visited only active systems would leave this one in its
        // old colours when it is shown later.
        hidden->node->SetActive(false);
        return effect;
    }
    static ParticleSystem& First(const Ref<Node>& effect) { return *effect->Get<ParticleSystem>(); }
    static ParticleSystem& Second(const Ref<Node>& effect) { return *effect->Find<ParticleSystem>("Sparks"); }

    Ref<Dummy<PlayerControl>> hero = Hero();
    Ref<Dummy<MonsterControl>> monster = Monster();
};

TEST_F(ElementTintTest, BrightPartsRunToTheHotColourAndDimOnesTakeTheMain) {
    EXPECT_THAT(Fx::Recolor(Color::White, Element::Fire), ColorNear(Color(1.0F, 0.78F, 0.3575F)));
    // Half grey becomes 0.725 times (1, 0.42, 0.08), and its alpha of 0.3 passes through
    // unchanged.
    EXPECT_THAT(Fx::Recolor(Color(0.5F, 0.5F, 0.5F, 0.3F), Element::Fire),
                ColorNear(Color(0.725F, 0.3045F, 0.058F, 0.3F)));
    // A value outside the enumerators falls back to white.
    EXPECT_THAT(Fx::Main(static_cast<Element>(9)), ColorNear(Color::White));
    EXPECT_EQ(Fx::ElementOf("810317"), Element::Hellfire);
    EXPECT_EQ(Fx::ElementOf("810301"), Element::None);
}

TEST_F(ElementTintTest, TheHerosEffectsWearTheCostumesElementAndGiveItBack) {
    const Ref<Node> effect = Effect();
    Fx::Tint(hero, effect);
    EXPECT_FALSE(effect->Get<Fx::TintState>()) << "no element, nothing captured";

    Fx::OnCostumeChanged(hero, kFire);
    Fx::Tint(hero, effect);
    EXPECT_THAT(First(effect).startColor.color, ColorNear(Color(1.0F, 0.78F, 0.3575F)));
    EXPECT_THAT(First(effect).colorOverLife.gradient.keys[0].value, ColorNear(Color(0.725F, 0.3045F, 0.058F)));
    EXPECT_THAT(Second(effect).startColor.otherColor, ColorNear(Color(1.0F, 0.78F, 0.3575F)));

    // Ice starts again from the captured colours, and the basic look brings them back.
    Fx::OnCostumeChanged(hero, kIce);
    EXPECT_THAT(First(effect).startColor.color, ColorNear(Fx::Recolor(Color::White, Element::Ice)));
    Fx::OnCostumeChanged(hero, "0");
    EXPECT_THAT(First(effect).startColor.color, ColorNear(Color::White));
    EXPECT_THAT(Second(effect).startColor.color, ColorNear(Color(0.5F, 0.5F, 0.5F, 0.4F)));
}

TEST_F(ElementTintTest, AMonsterThatReusesThePooledEffectKeepsItsOwnColours) {
    const Ref<Node> untouched = Effect();
    Fx::Tint(monster, untouched);
    EXPECT_FALSE(untouched->Get<Fx::TintState>());

    Fx::OnCostumeChanged(hero, kFire);
    const Ref<Node> pooled = Effect();
    Fx::Tint(hero, pooled);
    // Gives the colours back and also lets go of the effect; without the second part, the hero's
    // change to ice below would recolour an effect that the monster now uses.
    Fx::Untint(pooled);  // back in the shared pool
    EXPECT_THAT(First(pooled).startColor.color, ColorNear(Color::White));

    Fx::Tint(monster, pooled);
    EXPECT_THAT(First(pooled).startColor.color, ColorNear(Color::White));
    Fx::OnCostumeChanged(hero, kIce);
    EXPECT_THAT(First(pooled).startColor.color, ColorNear(Color::White)) << "no longer the hero's";
}

TEST_F(ElementTintTest, EffectsFollowTheSwitchWithinAFrame) {
    Fx::OnCostumeChanged(hero, kFire);
    const Ref<Node> effect = Effect();
    Fx::Tint(hero, effect);

    FxBudget::LowSpec = true;
    // The switch answers at once, but effects already tinted are only restored when the next frame
    // runs.
    EXPECT_FALSE(Fx::Allowed());
    RunFrames(1);
    EXPECT_THAT(First(effect).startColor.color, ColorNear(Color::White));
    const Ref<Node> later = Effect();
    Fx::Tint(hero, later);
    EXPECT_FALSE(later->Get<Fx::TintState>()) << "taken while the switch is off";

    // The capture outlives the time the switch was off, so the effect is tinted again without
    // another call to Tint.
    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_THAT(First(effect).startColor.color, ColorNear(Color(1.0F, 0.78F, 0.3575F)));

    // No check follows: the retint only has to pass over an effect that was destroyed while
    // tinted.
    effect->Destroy();
    Fx::RetintAll(Element::Ice);
}

TEST_F(ElementTintTest, AnElementCostumeLeavesAPuffAtEveryOtherFootAndAnAuraAtItsCape) {
    Fx::OnCostumeChanged(hero, kFire);
    RunFrames(2);
    const Ref<Fx> fx = hero->listener->node->Get<Fx>();
    ASSERT_TRUE(fx && fx->Aura());
    EXPECT_TRUE(fx->AuraShown());
    RunSeconds(0.5);
    EXPECT_GT(fx->Aura()->ParticleCount(), 0);

    // The first step after showing only marks the start; then one puff of five every 0.9 units.
    const auto walk = [&](float distance) {
        hero->node->Move({distance, 0, 0});
        RunFrames(1);
        return fx->Step()->ParticleCount();
    };
    EXPECT_EQ(walk(0.5F), 0);
    // The second and fourth moves bring the puffs. They lie 1.0 apart, past the 0.9 stride, while
    // the third is only 0.5 on; the first five particles still live at the fourth move, hence 10.
    EXPECT_EQ(walk(0.5F), 5);
    EXPECT_EQ(walk(0.5F), 5);
    EXPECT_EQ(walk(0.5F), 10);

    FxBudget::LowSpec = true;
    RunFrames(1);
    EXPECT_FALSE(fx->AuraShown());
    // Live particles are cleared with the switch instead of being left to fade out.
    EXPECT_EQ(fx->Aura()->ParticleCount() + fx->Step()->ParticleCount(), 0);
    FxBudget::LowSpec = false;
    RunFrames(1);
    EXPECT_TRUE(fx->AuraShown());
}

TEST_F(ElementTintTest, TheHellriderLeavesNoFootprintsOfThisKind) {
    Fx::OnCostumeChanged(hero, "810317");
    RunFrames(2);
    const Ref<Fx> fx = hero->listener->node->Get<Fx>();
    ASSERT_TRUE(fx && fx->Aura());
    // Each move of 1 unit is longer than the 0.9 stride, so another element would have left puffs
    // by now.
    for (int step = 0; step < 4; ++step) {
        hero->node->Move({1, 0, 0});
        RunFrames(1);
    }
    EXPECT_EQ(fx->Step()->ParticleCount(), 0);
    EXPECT_TRUE(fx->AuraShown());
}

}  // namespace
}  // namespace vorlane
