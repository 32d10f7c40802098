// Every hero skill of the tables, cast in the real scene by its own clip.

#include "base/Format.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/field/MonsterManager.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "platform/Preferences.h"
#include "support/DuelTest.h"

namespace vorlane {
namespace {

using ::testing::IsEmpty;

// Lines up durable targets, casts one skill at a time and observes it from outside, by particles,
// lost health and remaining buff time.
class EverySkillTest : public DuelTest {
protected:
    static constexpr std::int64_t kHealth = 1'000'000'000;

    /// Replaces the monsters with a pack that stands still: three before the hero, and the last one behind it.
    static void LineUpTargets() {
        // Clearing the field first keeps the damage of the previous skill out of DamageDealt.
        MonsterManager::Instance->DestroyAll();
        for (const Vec3 offset : {Vec3{3.5f, 0, 0}, Vec3{5, 0, 1.5f}, Vec3{6, 0, -1}, Vec3{-4.5f, 0, 1}}) {
            AddTarget(offset);
        }
    }

    static std::int64_t DamageDealt() {
        std::int64_t damage = 0;
        // Counts what each listed target lacks from kHealth, so the targets have to start at that
        // health and stay in the list.
        for (const auto& monster : MonsterManager::Instance->MonsterList) damage += kHealth - monster->HealthPoint;
        return damage;
    }

    /// Whether an effect that the skill names has particles in the air.
    static bool IsOnShow(const Tables::Skill& skill) {
        for (const Ref<Node>& root : {Session().EffectTrans, Ref<Node>(Hero().node)}) {
            for (const Ref<ParticleSystem>& system : root->GetAllInChildren<ParticleSystem>()) {
                if (!system->node->ActiveInHierarchy() || !system->IsAlive()) continue;
                for (const auto* names : {&skill.ActionFx, &skill.TrailFx, &skill.TargetFx}) {
                    // Only the first name of each kind of effect is compared, and as a prefix, so
                    // a longer node name still matches.
                    if (system->node->Name().starts_with(names->front())) return true;
                }
            }
        }
        return false;
    }

    /// Plays for that long without a normal attack.
    static void HoldBlows(double seconds) {
        const auto prolongPause = [] {
            // The condition doubles as a hook: it renews the idle timer whenever it is evaluated
            // and returns false, so the run lasts its full time.
            Hero().m_IdleTimer = 1;
            return false;
        };
        RunUntil(prolongPause, seconds);
    }
};

TEST_F(EverySkillTest, EachOfTheHerosSkillsIsSeenAndTakesEffect) {
    Hero().m_isAutoPlay = false;
    Preferences::SetInt("IsAuto", 0);
    int cast = 0;
    for (const Tables::Skill& skill : Tables::Skill::data()) {
        if (skill.SkillAnimation.front() == "skill01" || SkillDmgPassive::IsPassive(skill.key)) continue;
        SCOPED_TRACE(skill.key);
        ++cast;
        LineUpTargets();
        Hero().ResetBuff();
        Hero().Skills[0] = &skill;
        Ui().SetSkillInfo();
        Ui().SkillTimerValue[0] = 0;
        HoldBlows(0.1);
        // Mana and health are set after the short wait, so that nothing during it can change what
        // the cast starts with.
        Hero().ManaPoint = 100;
        Hero().HealthPoint = Hero().BuffedMaxHealth() / 2;

        Hero().UseSkill(0);
        bool seen = false;
        for (int moment = 0; moment < 6; ++moment) {
            HoldBlows(moment < 4 ? 0.12 : 0.3);
            // Six looks spread over about 1.1 seconds (4 x 0.12 + 2 x 0.3); one sighting is
            // enough, since effects may be brief.
            seen |= IsOnShow(skill);
            Shot(Concat("skill-", skill.key, '-', moment));
        }
        // Read before the further wait, during which a short buff could run out.
        const bool buffed = Hero().SkillBuffRemaining(&skill) > 0;
        // FieldTick is added so that a skill striking at intervals has time for a strike.
        HoldBlows(0.5 + skill.FieldTick);

        EXPECT_TRUE(seen);
        EXPECT_TRUE(skill.SkillType == ToInt(SKILL_TYPE::BUFF) ? buffed : DamageDealt() > 0);
        if (skill.SkillType == ToInt(SKILL_TYPE::ANGLE) && skill.SkillWidth >= 180) {
            // The last target lined up is the one behind the hero, so this relies on the list
            // keeping the order of LineUpTargets.
            EXPECT_LT(MonsterManager::Instance->MonsterList.back()->HealthPoint, kHealth) << "it must hit all around";
        }
        EXPECT_FALSE(IsSkillState(Hero().m_ObjectState));
    }
    // Guards against a table or filter that leaves nothing to cast, with which the loop would pass
    // without testing anything.
    EXPECT_GT(cast, 0);
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

}  // namespace
}  // namespace vorlane
