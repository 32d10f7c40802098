/*
 * Feeds JSON documents to ArenaRemoteConfig::Apply and checks what the arena rules then make of
 * damage, heals and buffs. The applied config is static state, so each test applies its own
 * document before it reads a value. The fixture puts the session in arena mode, on which some of
 * the rules depend.
 */
#include "base/Json.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/social/arena/ArenaRemoteConfig.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

class ArenaRulesTest : public ActorTest {
protected:
    ArenaRulesTest() { Session().CurrentGameMode = GAME_MODE::ARENA; }

    static void Apply(std::string_view document) { ArenaRemoteConfig::Apply(Json::Parse(document).value()); }
};

TEST_F(ArenaRulesTest, TheFirstValidScaleWinsAndNothingOutlivesItsDocument) {
    // The guest's own id becomes a key of uids, so the first case takes qa's 4. The second lists
    // another id and moves on to flow's 3. After flow come damageScaleV2, damageScale and the
    // default 0.1.
    const std::string listed = R"({")" + SignInAsGuest() + R"(": "TRUE"})";
    const std::pair<std::string, float> cases[] = {
        {R"({"qa": {"damageScale": 4, "uids": )" + listed + R"(}, "flow": {"damageScale": 3}})", 4},
        {R"({"qa": {"damageScale": 4, "uids": {"other": 1}}, "flow": {"damageScale": 3}, "damageScaleV2": 2})", 3},
        {R"({"damageScaleV2": 2, "damageScale": 1})", 2},
        {R"({"damageScaleV2": "2", "damageScale": "10"})", 10},
        {R"({"damageScale": 10.5})", 0.1f},
        {"null", 0.1f},
    };
    for (const auto& [document, scale] : cases) {
        Apply(document);
        EXPECT_EQ(ObjectControl::CurArenaDamageScale(), scale) << document;
    }
}

TEST_F(ArenaRulesTest, BadValuesFallBackKeyByKey) {
    Apply(R"({"zrAutoScale": 100, "zrSkillScale": 250, "flow": {"defFloorAuto": 1.5, "defFloorSkill": 0.01,
              "resistCap": 0.9, "guildBuff": "true", "petMercCcImmune": 0}})");
    EXPECT_EQ(ArenaRemoteConfig::SourceScale(OBJ_TYPE::ARENA_ENEMY, false), 100);
    EXPECT_EQ(ArenaRemoteConfig::SourceScale(OBJ_TYPE::PLAYER, true), 1);
    EXPECT_EQ(ArenaFlowRules::DefFloorAuto(0), 0.3f);
    EXPECT_EQ(ArenaFlowRules::DefFloorSkill(0), 0.01f);
    // A resistCap of 0.9 leaves 1 - 0.9 = 0.1 as the least share kept.
    EXPECT_NEAR(ArenaFlowRules::ResistKeepMin(0.2), 0.1, 1e-6);
    EXPECT_EQ(ArenaFlowRules::GuildPercent(0.5), 0);
    EXPECT_EQ(ArenaFlowRules::GuildPercentPerm(0.5), 0.5);
    EXPECT_FALSE(ArenaFlowRules::PetMercCcImmune());

    // Outside the arena both rules hand back their argument, whatever the document holds.
    Session().CurrentGameMode = GAME_MODE::NORMAL;
    EXPECT_EQ(ArenaFlowRules::DefFloorSkill(0.5f), 0.5f);
    EXPECT_EQ(ArenaFlowRules::GuildPercent(0.5), 0.5);
}

TEST_F(ArenaRulesTest, ScalesHitsAndHealsAndRoundsByChance) {
    Apply(R"({"damageScale": 0.25, "petAutoScale": 2})");
    const auto hero = Hero();
    hero->SetDamage(Actor(OBJ_TYPE::ARENA_PET));
    EXPECT_EQ(hero->HealthPoint, 950);

    std::int64_t healed = 0;
    // At scale 0.25 about 1000 of the 4000 heals count; the spread is about 27, so 100 leaves
    // ample room for chance.
    for (int tick = 0; tick < 4000; ++tick) healed += ArenaFlowRules::Flow(1, hero);
    EXPECT_NEAR(healed, 1000, 100);
    EXPECT_EQ(ArenaFlowRules::ScaleDamage(1, 0.001f), 1);

    Apply(R"({"flow": {"roundOnce": false}})");
    // With roundOnce off, 7 * 0.5 = 3.5 is cut to 3.
    EXPECT_EQ(ArenaFlowRules::ScaleDamage(7, 0.5f), 3);
}

}  // namespace
}  // namespace vorlane
