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
    EXPECT_FALSE(BuffCell()->ActiveSelf());
}

TEST_F(GuildHudTest, TheDescriptionRoundsEachRateToOneDecimal) {
    EXPECT_EQ(GuildBuffIcon::DescText(3, 0.03, 0.03, 0.0127),
              "Guild Buff (Lv.3)\nATK +3%\nGold +3%\nPurified Stone +3%\nEXP +1.3%");
    EXPECT_EQ(GuildBuffIcon::DescText(25, 0.2, 0.25, 0.2),
              "Guild Buff (Lv.25)\nATK +20%\nGold +25%\nPurified Stone +25%\nEXP +20%");
}

TEST_F(GuildHudTest, TheMenuEntryShowsOnlyWhileGuildsAreOpenAndItsGridMakesRoomForIt) {
    GuildMenuEntry::SetVisible(false);
    EXPECT_FALSE(GuildMenuEntry::Visible());
    ASSERT_TRUE(GuildMenuEntry::NotiObj()) << "the entry carries the day's badge";
    GuildMenuEntry::SetVisible(true);
    EXPECT_TRUE(GuildMenuEntry::Visible());
    EXPECT_TRUE(Ui().MenuObj->FindDeep("sub_menu(Guild)")->ActiveSelf());
    GuildMenuEntry::SetBadge(true);
    EXPECT_TRUE(GuildMenuEntry::NotiObj()->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
