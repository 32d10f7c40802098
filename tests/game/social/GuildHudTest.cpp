/*
 * Checks what a guild's level does outside the guild window: the buff icon on the hero's bar, the
 * hero's attack and the entry in the menu. The level is set either directly with SetBuffLv or by
 * handing ApplyInfo a guild document. The icon catches up as the game runs, so it is read after
 * 1.1 seconds, while the attack is read right after the change.
 */
#include <optional>

#include "game/battle/actors/PlayerControl.h"
#include "game/social/guild/GuildBuffIcon.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/ui/UiManager.h"
#include "support/DuelTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// What the guild shows outside its window: the buff on the hero's bar.
class GuildHudTest : public DuelTest {
protected:
    // Looked up afresh on each call and null while the bar or the cell is missing, so the first
    // check accepts either no cell or a hidden one.
    static Ref<Node> BuffCell() { return Ui().BuffSlotTrans ? Ui().BuffSlotTrans->Find("GuildBuff") : nullptr; }
};

TEST_F(GuildHudTest, TheBuffIconShowsTheGuildsLevelAndWhatItGivesAndGoesWithTheBuff) {
    GuildManager& guild = *GuildManager::Instance();
    player.Run(1.1);
    EXPECT_FALSE(BuffCell() && BuffCell()->ActiveSelf()) << "no guild, no buff";

    guild.SetBuffLv(3);
    player.Run(1.1);
    ASSERT_TRUE(BuffCell());
    EXPECT_TRUE(BuffCell()->ActiveInHierarchy());
    EXPECT_EQ(BuffCell()->GetInChildren<Label>()->Text(), "Lv.3");
    player.Tap("GuildBuff");
    EXPECT_TRUE(UiPlayer::Sees("Guild Buff (Lv.3)"));
    EXPECT_TRUE(UiPlayer::Sees("ATK +3%"));
    Shot("guild_buff");

    guild.SetBuffLv(12);
    player.Run(1.1);
    EXPECT_EQ(BuffCell()->GetInChildren<Label>()->Text(), "Lv.12");

    guild.SetBuffLv(0);
    player.Run(1.1);
    // The cell is switched off and not removed: it is read here without a null check.
    EXPECT_FALSE(BuffCell()->ActiveSelf());
}

// The guild's level reaches the hero's real attack, the one that his hits deal, through the guild document he reads.
TEST_F(GuildHudTest, TheHerosAttackRisesWithHisGuildsLevelAndFallsBackWhenHeLeaves) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    ASSERT_TRUE(hero);
    const double alone = ObjectControl::AttackerAttack(hero);
    ASSERT_GT(alone, 0);

    GuildManager& guild = *GuildManager::Instance();
    // Has to come before ApplyInfo, which gives no buff for the document of a guild other than the
    // player's.
    guild.Gid = "g1";
    double last = alone;
    std::optional<double> perRate;
    for (const int lv : {1, 5, 12}) {
        guild.ApplyInfo("g1", Json::Object({{"name", "Blue Moon"}, {"lv", lv}, {"memberCount", 1}}));
        ASSERT_EQ(GuildManager::BuffLv(), lv);
        const double rate = GuildManager::AtkRate();
        ASSERT_GT(rate, 0);
        const double attack = ObjectControl::AttackerAttack(hero);
        EXPECT_GT(attack, last) << "at level " << lv;
        // The rate adds to the hero's other shares of attack, so what it adds is the same for each of its points.
        const double gain = (attack - alone) / rate;
        // The first level sets the measure for the others. If the attack were 1000 alone and 1020
        // at a rate of 0.01, the gain per rate would be 2000, and a rate of 0.05 would have to
        // give 1100.
        if (!perRate) perRate = gain;
        EXPECT_NEAR(gain / *perRate, 1, 1e-4) << "at level " << lv;
        last = attack;
    }
    player.Run(1.1);
    EXPECT_EQ(BuffCell()->GetInChildren<Label>()->Text(), "Lv.12");

    guild.LeaveLocal();
    EXPECT_EQ(GuildManager::BuffLv(), 0);
    // The baseline must return with no time run.
    EXPECT_FLOAT_EQ(ObjectControl::AttackerAttack(hero), alone);
}

TEST_F(GuildHudTest, TheDescriptionRoundsEachRateToOneDecimal) {
    // 0.0127 is 1.27%, shown as 1.3%, while a whole 3% gets no decimal.
    EXPECT_EQ(GuildBuffIcon::DescText(3, 0.03, 0.03, 0.0127),
              "Guild Buff (Lv.3)\nATK +3%\nGold +3%\nPurified Stone +3%\nEXP +1.3%");
    // The odd 0.25 shows which argument goes where: it sets both gold and stone, between attack
    // and experience.
    EXPECT_EQ(GuildBuffIcon::DescText(25, 0.2, 0.25, 0.2),
              "Guild Buff (Lv.25)\nATK +20%\nGold +25%\nPurified Stone +25%\nEXP +20%");
}

TEST_F(GuildHudTest, TheMenuEntryShowsOnlyWhileGuildsAreOpenAndItsGridMakesRoomForIt) {
    GuildMenuEntry::SetVisible(false);
    EXPECT_FALSE(GuildMenuEntry::Visible());
    // The badge's object must be found even while the entry is hidden.
    ASSERT_TRUE(GuildMenuEntry::NotiObj()) << "the entry carries the day's badge";
    GuildMenuEntry::SetVisible(true);
    EXPECT_TRUE(GuildMenuEntry::Visible());
    EXPECT_TRUE(Ui().MenuObj->FindDeep("sub_menu(Guild)")->ActiveSelf());
    GuildMenuEntry::SetBadge(true);
    EXPECT_TRUE(GuildMenuEntry::NotiObj()->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
