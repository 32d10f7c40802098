/*
 * Checks that two invested talents are shown while their condition holds: an icon in the buff bar
 * during the fever, and a mark on a monster's health gauge while its health is low. Each test
 * invests first, calls ApplyConditionalDamageD to stand for the hero's blow, and then runs the
 * player for a tenth of a second so that the HUD can catch up. Nodes are looked up by name, and
 * are expected to be hidden, not removed, once the condition ends.
 */
#include "base/Format.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/stats/talents/GrowthStatusIcons.h"
#include "game/ui/UiManager.h"
#include "support/DuelTest.h"

namespace vorlane {
namespace {

class TalentMarksTest : public DuelTest {
protected:
    // A failed ASSERT leaves only this helper; the calling test carries on without the points.
    static void Invest(std::string_view id) {
        std::int64_t added = 0;
        ASSERT_EQ(GrowthPointSave::Invest(GrowthPointDefs::FindNode(id), 10'000, 4000, added),
                  GrowthPointSave::InvestResult::Ok);
    }
    static Ref<Node> Find(Ref<Node> parent, const std::string& name) { return parent ? parent->Find(name) : nullptr; }
};

TEST_F(TalentMarksTest, FrenzyShowsInTheBuffBarOnlyDuringTheFever) {
    Invest("frenzy");
    const std::string cell = Concat("GrowthStatus_", GrowthStatusIcons::FRENZY_ICON);
    player.Run(0.1);
    EXPECT_FALSE(Find(Ui().BuffSlotTrans, cell));

    Session().isFever = true;
    // The bar learns of the talents from the hero's first blow.
    GrowthPointEffects::ApplyConditionalDamageD(100, AddMonster({2, 0, 2}));
    player.Run(0.1);
    ASSERT_TRUE(Find(Ui().BuffSlotTrans, cell));
    EXPECT_TRUE(Find(Ui().BuffSlotTrans, cell)->ActiveInHierarchy());
    player.Tap(cell);
    EXPECT_TRUE(UiPlayer::Sees("Vorlane DMG in a Rampage"));
    Shot("frenzy");

    Session().isFever = false;
    player.Run(0.1);
    // The node must still exist here, since ActiveSelf is read through the lookup's result.
    EXPECT_FALSE(Find(Ui().BuffSlotTrans, cell)->ActiveSelf());
}

TEST_F(TalentMarksTest, TheExecuteMarkStaysOnAWeakMonsterUntilItHeals) {
    Invest("exec_low");
    const Ref<MonsterControl> monster = AddMonster({2, 0, 2});
    CharacterInfoTagManager::Instance->SetCharInfoTag(monster, TAG_TYPE::HP_GAUGE);
    player.Run(0.1);
    ASSERT_TRUE(monster->tagControl.hpGaugeTag);
    const double full = GrowthPointEffects::ApplyConditionalDamageD(100, monster);
    EXPECT_FALSE(Find(monster->tagControl.hpGaugeTag->node, GrowthStatusIcons::EXEC_MARK_NAME));

    monster->HealthPoint = 1;
    // The same 100 base damage must come out higher at 1 health than it did at full health, so the
    // talent is known to apply before its mark is looked for.
    EXPECT_GT(GrowthPointEffects::ApplyConditionalDamageD(100, monster), full);
    player.Run(0.1);
    const Ref<Node> mark = Find(monster->tagControl.hpGaugeTag->node, GrowthStatusIcons::EXEC_MARK_NAME);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->ActiveInHierarchy());
    Shot("execute");

    monster->HealthPoint = static_cast<std::int64_t>(monster->StatOf(STAT::HP));
    player.Run(0.1);
    EXPECT_FALSE(mark->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
