/*
 * Tests whom a skill's carrier hurts, and where a mercenary's range markers are drawn. Dummies
 * stand on the x axis in the field's monster list and count their hits, while Cast sends a pooled
 * carrier from the origin at the first of them and waits until it is switched off. The marker
 * tests go through the session's indicator component instead and look up the nodes it makes by
 * name.
 */
#include "game/battle/field/SkillProjectile.h"

#include "FrozenFieldTest.h"
#include "engine/Resources.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/CircularSectorMeshRenderer.h"
#include "game/battle/field/FxPool.h"
#include "game/battle/field/SkillRangeIndicatorRuntime.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;

/// A monster that only counts the skills that hit it.
struct Dummy : MonsterControl {
    void SetSkillDamage(Ref<ObjectControl>, int) override {
        ++hits;
        // Shrinks the list in the middle of a blast, so the code that deals the hits must cope
        // with monsters leaving while it goes through them.
        if (diesAtOnce) std::erase(MonsterManager::Instance->MonsterList, this);
    }

    int hits = 0;
    bool diesAtOnce = false;
};

class SkillProjectileTest : public FrozenFieldTest {
protected:
    SkillProjectileTest() {
        Field().DestroyAll();
        Hero().SetEnabled(false);
        Session().SetGameSpeed(GameManager::kNormalSpeed);
        Resources::AddTemplate("Glow", [](Ref<Node>) {});
        skill.SkillRadius = 1;
        skill.SkillWidth = 6;
    }

    /// Stands dummies along the x axis.
    void Line(std::initializer_list<float> places) {
        for (const float x : places) {
            const Ref<Dummy> dummy = dummies.emplace_back(Spawn<Dummy>());
            dummy->ObjectType = OBJ_TYPE::MONSTER;
            dummy->node->SetPosition({x, 0, 0});
            Field().MonsterList.push_back(dummy);
        }
    }

    /// Casts from the origin at the first dummy, and plays until it is over. Gives the hits of each dummy.
    std::vector<int> Cast(SKILL_TYPE type, bool flies, Ref<ObjectControl> caster = PlayerControl::Instance) {
        skill.SkillType = ToInt(type);
        const Ref<Node> glow = Resources::Template("Glow");
        const Ref<Node> trail = flies ? FxPool::Get(glow) : nullptr;
        const Ref<Node> impact = FxPool::Get(glow);
        const Ref<Node> carrier = FxPool::Get(Resources::Template(SkillProjectile::kTemplate));
        carrier->SetPosition(Vec3::Zero);
        carrier->Get<SkillProjectile>()->Set(caster, dummies.at(0), trail, impact, &skill);
        // The impact effect stays hidden while a trail flies, and shows at once when there is no
        // flight.
        EXPECT_EQ(impact->ActiveSelf(), !flies);

        EXPECT_TRUE(RunUntil([&] { return !carrier->ActiveSelf(); }, 5));
        EXPECT_TRUE(impact->Get<PooledFx>()->pooled);
        std::vector<int> hits;
        // Taking the count also sets it back to 0, so a test can cast several times with the same
        // dummies.
        for (const Ref<Dummy>& dummy : dummies) hits.push_back(std::exchange(dummy->hits, 0));
        return hits;
    }

    Tables::Skill skill;
    std::vector<Ref<Dummy>> dummies;
};

TEST_F(SkillProjectileTest, AnExplosionHitsAllAroundItsTargetThoughTheyDie) {
    // The blast is centred on the target at 8 with a radius of 1: 8.3 and 8.5 are inside, 3 is
    // only passed on the way, and 8.2 is inside but inactive. The first two leave the list as they
    // are hit, and the third must still get its hit.
    Line({8, 8.3F, 8.5F, 3, 8.2F});
    dummies[0]->diesAtOnce = dummies[1]->diesAtOnce = true;
    dummies[4]->node->SetActive(false);
    EXPECT_THAT(Cast(SKILL_TYPE::SHOOT_Exp, true), ElementsAre(1, 1, 1, 0, 0));
}

TEST_F(SkillProjectileTest, APiercerHitsEachOnItsWayOnceAndEndsBehindItsTarget) {
    // The target is at 5. The shot also hits 2 before it and 10 behind it, but ends short of 14.
    // Hits are listed in the order of this line, not by distance.
    Line({5, 2, 10, 14});
    EXPECT_THAT(Cast(SKILL_TYPE::SHOOT_Pier, true), ElementsAre(1, 1, 1, 0));
}

TEST_F(SkillProjectileTest, AFieldTicksOnceASecondWhateverTheGameSpeed) {
    Line({5, 9});
    // Half a unit of height must not take the dummy out of the field.
    dummies[0]->node->Move(Vec3::Down * 0.5F);
    skill.FieldTick = 3;
    for (const float speed : {1.0F, 5.0F}) {
        Session().SetGameSpeed(speed);
        EXPECT_THAT(Cast(SKILL_TYPE::SUMMONS, false), ElementsAre(3, 0));
    }
    EXPECT_THAT(Cast(SKILL_TYPE::BUFF, false), ElementsAre(0, 0));
}

TEST_F(SkillProjectileTest, APlainProjectileAndAMonstersOwnHurtNoMonster) {
    Line({5, 5.5F});
    EXPECT_THAT(Cast(SKILL_TYPE::ONE, true), ElementsAre(0, 0));
    // Both dummies are within the blast, so only the monster as caster can be why neither is hit.
    EXPECT_THAT(Cast(SKILL_TYPE::SHOOT_Exp, true, dummies[1]), ElementsAre(0, 0));
}

TEST_F(SkillProjectileTest, AMercenarysBarRunsFromItPastItsTarget) {
    Line({0, 4});
    dummies[0]->m_TargetObject = dummies[1];
    skill.SkillType = ToInt(SKILL_TYPE::SHOOT_Pier);
    skill.SkillWidth = 2;
    Session().node->Get<SkillRangeIndicatorRuntime>()->ShowMercenary(dummies[0], skill);

    const Bounds bar = Scene::FindNode("MercSkillRangeBar")->Get<MeshRenderer>()->WorldBounds();
    // The bar starts at the mercenary at 0 and ends the skill's width beyond the target, 4 + 2 =
    // 6. The same width lies half to each side, from -1 to 1.
    EXPECT_THAT(bar.Min().Flat(), IsNear({0, 0, -1}));
    EXPECT_THAT(bar.Max().Flat(), IsNear({6, 0, 1}));
}

TEST_F(SkillProjectileTest, AMercenarysBlastIsACircleRoundItsTargetOnlyWithARadius) {
    Line({0, 4});
    dummies[0]->m_TargetObject = dummies[1];
    skill.SkillType = ToInt(SKILL_TYPE::SHOOT_Exp);
    const Ref<SkillRangeIndicatorRuntime> indicators = Session().node->Get<SkillRangeIndicatorRuntime>();
    // The case without a radius must come first, because a circle made earlier could still be
    // found by its name.
    skill.SkillRadius = 0;
    indicators->ShowMercenary(dummies[0], skill);
    EXPECT_FALSE(Scene::FindNode("MercSkillRangeCircle"));

    skill.SkillRadius = 3;
    indicators->ShowMercenary(dummies[0], skill);
    const Ref<Node> circle = Scene::FindNode("MercSkillRangeCircle");
    ASSERT_TRUE(circle && circle->ActiveSelf());
    EXPECT_THAT(circle->Position(), IsNear({4, 0.06F, 0}));
    const Ref<CircularSectorMeshRenderer> sector = circle->Get<CircularSectorMeshRenderer>();
    EXPECT_EQ(sector->degree, 360);
    EXPECT_EQ(sector->radius, 3);
}

}  // namespace
}  // namespace vorlane
