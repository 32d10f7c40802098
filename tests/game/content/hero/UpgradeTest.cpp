/*
 * Drives the hero upgrade window by taps, holds, direct slot calls and screen turns, then checks
 * levels, goods, shown text, layout and what a reload brings back. The fixture freezes the battle
 * and sets an exact purse, so a purchase can be checked to the last coin. Levels live in the
 * account's StatList, while the slots show a copy, so a test that writes a level directly must
 * refresh the slot or reopen the window before it reads the screen. The talent tests go through
 * the same window and its step buttons, but keep their points in GrowthPointSave and depend on the
 * GrowthPointGate switch.
 */
#include <gmock/gmock.h>

#include "base/Format.h"
#include "engine/Resources.h"
#include "game/content/hero/LvUpSlot.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthNodeSlot.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "game/stats/talents/GrowthPointGate.h"
#include "game/stats/talents/GrowthPointPanel.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "platform/Files.h"
#include "platform/cloud/Cloud.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

// Zero-based index into StatList. The table key is one higher, hence the + 1 wherever a
// StatReinforce row is fetched.
constexpr int kAttack = ToInt(UPGRADE_TYPE::ATTACK);

class UpgradeTest : public BattleTest {
protected:
    // Frozen, so that no kill pays while a test counts its gold.
    UpgradeTest() { Session().SetGameSpeed(0); }

    // Dereferences Instance without a check, so the window must already exist. It need not be
    // open: one test below finds a slot through it before the first Open.
    static UIUpgrade& Window() { return *UIUpgrade::Instance; }
    // The sum for `count` levels bought one after another from `level`, so AttackPrice(0, 111)
    // pays for steps of 1, 10 and 100 in a row.
    static std::int64_t AttackPrice(int level, int count) {
        return LvUpSlot::PriceOf(*Tables::StatReinforce::Get(kAttack + 1), level, count);
    }
    // Gold is zeroed first because AddGoods adds to what is there. The window opens last, so it is
    // built from the final sum.
    static void OpenWith(std::int64_t gold) {
        Account().Gold = 0;
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, gold); });
        Open(UIUpgrade::Instance);
    }
    // The level is reached through experience, by setting the total that the Exp table asks for.
    // It must be set before the window opens on the talents.
    static void OpenTalentsAtLevel(int level) {
        Account().Exp = Tables::Exp::Get(level)->NeedExp;
        Open(UIUpgrade::Instance);
        Window().OnClickTopTab("GrowthTab");
    }
};

TEST_F(UpgradeTest, BuysStepsThatStrengthenTheHeroAndOpenLocks) {
    // Exactly the price of 1 + 10 + 100 levels. A wrong step or price would leave gold over or a
    // purchase refused, and either breaks the checks on 111 levels and zero gold.
    OpenWith(AttackPrice(0, 111));
    const float attack = Hero().GetStat(STAT::ATTACK);
    EXPECT_TRUE(Ui().GrowthNewObj->ActiveSelf());
    // The node is kept from before the purchases, so the later check shows that the same lock went
    // away while the window stayed open.
    const Ref<Node> criticalLock = Window().StatUpGrid->node->Find("Stat11/Lock");
    EXPECT_TRUE(criticalLock->ActiveSelf());

    for (const char* step : {"x1", "x10", "x100"}) {
        player.Tap(step);
        player.Tap("Stat1/LevelUp");
        Shot(std::string("upgrade_") + step);
    }
    EXPECT_EQ(Account().StatList[kAttack], 111);
    EXPECT_EQ(Account().Gold, 0U);
    EXPECT_GT(Hero().GetStat(STAT::ATTACK), attack);
    EXPECT_FALSE(criticalLock->ActiveSelf());
    EXPECT_FALSE(Ui().GrowthNewObj->ActiveSelf());
}

TEST_F(UpgradeTest, AHeldButtonBuysUntilTheGoldEnds) {
    // The one extra coin must not buy a thirteenth level, and it tells a correct remainder from a
    // purse that was simply emptied.
    OpenWith(AttackPrice(0, 12) + 1);
    // A hold of 0.8 seconds still counts as a single purchase. The longer hold that follows has to
    // repeat, buy the other 11 levels and stop by itself.
    player.Hold("Stat1/LevelUp", 0.8);
    EXPECT_EQ(Account().StatList[kAttack], 1);
    player.Hold("Stat1/LevelUp", 2);
    EXPECT_EQ(Account().StatList[kAttack], 12);
    EXPECT_EQ(Window().loginfoDic[ToInt(GOODS_TYPE::GOLD)].After, 1U);
}

TEST_F(UpgradeTest, ClosingUnderTheFingerHidesAtOnceAndSavesTheLevels) {
    OpenWith(1000);
    // Pressed with no release to follow, so the close itself has to finish the purchase and get it
    // saved.
    Window().StatUpGrid->node->Find<LvUpSlot>("Stat1")->LevelUpPressed();
    Window().ManagerClosePopup();
    EXPECT_FALSE(UiPlayer::Sees("x100"));
    RunSeconds(2);

    KillAndReload();
    EXPECT_EQ(Account().StatList[kAttack], 1);
    EXPECT_EQ(Account().Gold, 1000 - AttackPrice(0, 1));
}

TEST_F(UpgradeTest, AKillAtAnyMomentKeepsTheGoldAndTheLevelsItBoughtTogether) {
    const Ref<LvUpSlot> attack = Window().StatUpGrid->node->Find<LvUpSlot>("Stat1");
    // Gold and level are read as one pair. A reload that kept the spent gold but lost the level,
    // or the reverse, gives a pair that belongs to neither side of the purchase.
    const auto state = [] {
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), Account().StatList.at(kAttack)};
    };
    // Brings each sweep back to the same start: level 0 and gold for three levels. Two of the
    // actions below leave the button pressed, so the slot is reset first, and the window opens
    // last to show the restored level.
    const auto prepare = [&] {
        attack->InitValue();
        Account().StatList.at(kAttack) = 0;
        OpenWith(AttackPrice(0, 3));
    };
    // The battle saves the goods while the button is still held.
    SweepKills(
        "a goods save during a hold", prepare,
        [&] {
            attack->LevelUpPressed();
            Store().SaveGoods();
        },
        state);
    SweepKills(
        "a tap", prepare,
        [&] {
            attack->LevelUpPressed();
            attack->LevelUpReleased();
        },
        state);
    SweepKills(
        "a close under the finger", prepare,
        [&] {
            attack->LevelUpPressed();
            Window().ManagerClosePopup();
        },
        state);
}

TEST_F(UpgradeTest, PricesCrossBandsAndNoStepPassesTheTop) {
    // The level that reaches 20,000 is still in the lower band and costs 20,000 * 4 + 20 = 80,020.
    // The next one costs 65 * 80,024 = 5,201,560, so the pair comes to 5,281,580. Pricing both by
    // the band of the starting level would miss the factor of 65.
    EXPECT_EQ(AttackPrice(19'999, 2), (20'000 * 4 + 20) + 65 * (20'001 * 4 + 20));

    // A step of 10 from here would end at 50,003, past the top of 50,000. The step is refused
    // whole and not cut down to the 7 levels that remain.
    Account().StatList[kAttack] = 49'993;
    OpenWith(1'000'000'000'000);
    player.Tap("x10");
    EXPECT_FALSE(Window().StatUpGrid->node->Find<LvUpSlot>("Stat1")->CheckUpgradable());

    // A row at its top moves to the end of the list. The level is written directly, so the tab is
    // tapped again to have the rows put in order.
    Account().StatList[kAttack] = 50'000;
    player.Tap("Stats");
    EXPECT_EQ(Window().StatUpGrid->Cells().back()->Name(), "Stat1");
}

// A row shows two decimals unless a level gains less than 0.01; then it shows as many as it takes for the next value
// to differ from the current one, since rounding both to 0.01 would say that a step gains nothing. The rampage speed
// row ends at level 100, so its last step and its top stand in for level 250.
TEST_F(UpgradeTest, EveryStepShowsItsGainEvenBelowAHundredth) {
    struct Case {
        UPGRADE_TYPE stat;
        int level;
        const char* shown;
    };
    // The soul row gains 0.004 a level, so level 250 gives 250 * 0.004 = 1 and the next 1.004.
    // Trailing zeros are dropped, as in "+0.005 ▶ +0.01", where the two sides show a different
    // number of decimals.
    const Case cases[] = {
        {UPGRADE_TYPE::GET_SOUL_NORMAL, 0, "+0 ▶ +0.004"},
        {UPGRADE_TYPE::GET_SOUL_NORMAL, 1, "+0.004 ▶ +0.008"},
        {UPGRADE_TYPE::GET_SOUL_NORMAL, 2, "+0.008 ▶ +0.012"},
        {UPGRADE_TYPE::GET_SOUL_NORMAL, 250, "+1 ▶ +1.004"},
        {UPGRADE_TYPE::INCREASE_FAST, 0, "+0 ▶ +0.005"},
        {UPGRADE_TYPE::INCREASE_FAST, 1, "+0.005 ▶ +0.01"},
        {UPGRADE_TYPE::INCREASE_FAST, 2, "+0.01 ▶ +0.015"},
        {UPGRADE_TYPE::INCREASE_FAST, 99, "+0.495 ▶ +0.5"},
        {UPGRADE_TYPE::INCREASE_FAST, 100, "MAX (+0.5)"},
        {UPGRADE_TYPE::ATTACK, 1, "+25 ▶ +50"},
        {UPGRADE_TYPE::ATTACK_SPD, 1, "+0.01 ▶ +0.02"},
        {UPGRADE_TYPE::MP_GEN, 3, "+0.15 ▶ +0.2"},
        {UPGRADE_TYPE::GET_EXP, 1, "+4% ▶ +8%"},
    };
    OpenWith(0);
    for (const Case& c : cases) {
        const int index = ToInt(c.stat);
        const Tables::StatReinforce& row = *Tables::StatReinforce::Get(index + 1);
        // Rows of ReinforceType 1 sit in the stat grid and the others in the skill grid. Cells are
        // named after the table key, not the index.
        LvUpSlot& slot = *(row.ReinforceType == 1 ? Window().StatUpGrid : Window().SkillUpGrid)
                              ->node->Find<LvUpSlot>("Stat" + std::to_string(row.key));
        // Writing the level does not touch the slot, so SetInfo has to follow before its text is
        // read.
        Account().StatList.at(index) = c.level;
        slot.SetInfo(index, 1);
        EXPECT_EQ(slot.LvUpNextText->Text(), c.shown) << row.key << " at " << c.level;
        // At the top the button has no price to show, nor an empty ground for one.
        const bool top = std::string_view(c.shown).starts_with("MAX");
        EXPECT_EQ(slot.LvUpBtn->costBack->node->ActiveSelf(), !top) << row.key << " at " << c.level;
        EXPECT_EQ(slot.LvUpBtn->cost->node->ActiveSelf(), !top) << row.key << " at " << c.level;
        // The caption has two fixed places, one for when it stands alone and one for when it
        // shares the button with a price. A slot reused from a lower level must move it back.
        const Vec3 caption = slot.LvUpBtn->label->node->LocalPosition();
        EXPECT_EQ(caption, top ? slot.LvUpBtn->captionAlone : slot.LvUpBtn->captionBesidePrice) << row.key;
    }
}

// Under the tuning that every backend starts with, the soul, stone and rampage rows go past their table maximum (the
// souls from 500 to 750), and the attack, health and defence rows to 75,000. No row, extended or not, sells a level
// beyond its own maximum, nor sells a step that would pass it.
TEST_F(UpgradeTest, EveryRowStopsAtItsMaximumAndTheStartingTuningRaisesSome) {
    // The tuning is read from the seed file itself, so a change to that file is tested here too.
    // It must be applied before the loop asks for the effective maximums.
    const std::optional<std::string> seeded = Files::Read((Resources::Folder() / "Seed/config/statExt.json").string());
    ASSERT_TRUE(seeded);
    StatExtConfig::Apply(*seeded);
    const auto& elite = *Tables::StatReinforce::Get(ToInt(UPGRADE_TYPE::GET_SOUL_ELITE) + 1);
    EXPECT_EQ(elite.MaxLv, 500);
    EXPECT_EQ(StatExtConfig::EffMaxLv(&elite), 750);

    // Both goods are given in plenty, so that the maximum and not the price decides whether a step
    // is sold.
    OpenWith(4'000'000'000'000'000);
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::PURIFIED_STONE, 4'000'000'000'000'000); });
    player.Tap("x10");
    for (const Tables::StatReinforce& row : Tables::StatReinforce::data()) {
        const int top = StatExtConfig::EffMaxLv(&row);
        const int index = row.key - 1;
        LvUpSlot& slot = *(row.ReinforceType == 1 ? Window().StatUpGrid : Window().SkillUpGrid)
                              ->node->Find<LvUpSlot>("Stat" + std::to_string(row.key));
        // One start leaves room for a step of 10 and one does not. With a maximum of 750, 735 goes
        // to 745, while 745 would reach 755 and must stay as it is.
        for (const int start : {top - 15, top - 5}) {
            Account().StatList.at(index) = start;
            slot.SetInfo(index, 10);
            slot.LevelUpPressed();
            slot.LevelUpReleased();
            EXPECT_EQ(Account().StatList.at(index), start + 10 <= top ? start + 10 : start) << row.key;
        }
    }
}

TEST_F(UpgradeTest, TalentsTakeTheWindowsStepAndAreReset) {
    OpenTalentsAtLevel(1200);
    // Level 1,200 gives 4,800 points, which is 4 a level.
    EXPECT_TRUE(UiPlayer::Sees("4,800 / total 4,800"));
    const Ref<Button> reset = Window().GrowthPanel->ResetBtn;
    EXPECT_TRUE(reset->IsGreyed());
    player.Tap("x1");
    player.Tap("01_Node_destroy/Invest");
    EXPECT_EQ(GrowthPointSave::GetInvested("destroy"), 1);
    EXPECT_FALSE(reset->IsGreyed());
    player.Tap("x10");
    player.Tap("01_Node_destroy/Invest");
    player.Run(0.3);
    EXPECT_TRUE(UiPlayer::Sees("Lv UP!"));
    EXPECT_THAT(Ui().TeamPowerTxt->Text(), ::testing::EndsWith("▲[-]"));
    Shot("talents");
    player.Run(1);
    // The gauge shows progress towards the next talent level, not the share of the node's limit.
    // With 1 + 10 = 11 points in, 11 of 105 would read about 0.1, not 5 / 7.
    EXPECT_FLOAT_EQ(Window().GrowthPanel->Table->node->Find<GrowthNodeSlot>("01_Node_destroy")->Gauge->Value(),
                    5 / 7.f);

    // Unlike a stat row, a talent takes part of a step: 11 points are in, so only 94 of the 100 go
    // in before the limit of 105 for this hero level.
    player.Tap("x100");
    player.Tap("01_Node_destroy/Invest");
    EXPECT_EQ(GrowthPointSave::GetInvested("destroy"), 105);
    EXPECT_TRUE(UiPlayer::Sees("Grows further from hero Lv.1,500"));

    // The first tap opens a confirmation, which must settle before its own Reset button can be
    // tapped.
    player.Tap("GrowthPanel/Reset");
    Settle();
    player.Tap("Reset");
    EXPECT_EQ(GrowthPointSave::UsedPoints(), 0);
    EXPECT_THAT(Ui().TeamPowerTxt->Text(), ::testing::EndsWith("▼[-]"));
    EXPECT_TRUE(reset->IsGreyed());
}

/// How many of a list's rows are shown whole: the cells under `content` that lie inside `view`.
template <class Cell>
int WholeRowsShown(Ref<Node> view, Ref<Node> content) {
    const Rect shown = view->Parent()->Get<Widget>()->WorldBox();
    int rows = 0;
    for (const Ref<Cell>& cell : content->GetAllInChildren<Cell>(Search::ActiveOnly)) {
        const Rect box = cell->node->template Get<Widget>()->WorldBox();
        rows += shown.Intersection(box) == box ? 1 : 0;
    }
    return rows;
}

TEST_F(UpgradeTest, UprightTheListsTakeTheScreensHeightAndLyingTheWindowIsAsDesigned) {
    // A lambda, so that the box is measured anew after each resize.
    const auto windowBox = [] { return Window().node->Find("Window")->Get<Widget>()->WorldBox(); };
    OpenTalentsAtLevel(1200);
    const Rect lying = windowBox();
    const Rect lyingList = Window().StatUpScroll->node->Parent()->Get<Widget>()->WorldBox();
    EXPECT_EQ(lying.Size(), Vec2(696, 672));
    const int lyingTalents =
        WholeRowsShown<GrowthNodeSlot>(Window().GrowthPanel->ScrollView->node, Window().GrowthPanel->Table->node);

    Resize(720, 1280);
    RunSeconds(0.5);
    Shot("upgrade-upright-talents");
    const Rect upright = windowBox();
    EXPECT_EQ(UiScreen::Box().Intersection(upright), upright);
    // The window may leave at most 96 units above and below: 1280 - 192 = 1088 here, and 1600 -
    // 192 = 1408 on the taller screen.
    EXPECT_GE(upright.height, 1280 - 2 * 96);
    // The floor of 5 keeps the check meaningful if the lying window shows two whole rows or fewer,
    // when doubling alone would ask for 4 at most.
    EXPECT_GE(WholeRowsShown<GrowthNodeSlot>(Window().GrowthPanel->ScrollView->node, Window().GrowthPanel->Table->node),
              std::max(5, 2 * lyingTalents));
    for (const char* button : {"Stats", "Rampage", "Talents", "x1", "x100", "GrowthPanel/Reset", "TitleBar/Close"}) {
        EXPECT_TRUE(UiPlayer::CanTap(button)) << button;
    }
    player.Tap("Stats");
    EXPECT_GE(WholeRowsShown<LvUpSlot>(Window().StatUpScroll->node, Window().StatUpGrid->node), 9);

    // A taller screen gives the lists more, with no turn between.
    Resize(720, 1600);
    RunSeconds(0.5);
    EXPECT_GE(windowBox().height, 1600 - 2 * 96);
    EXPECT_GE(WholeRowsShown<LvUpSlot>(Window().StatUpScroll->node, Window().StatUpGrid->node), 12);

    Resize(1280, 720);
    RunSeconds(0.5);
    // Exact equality, so a layout that drifts a little with each turn fails here.
    EXPECT_EQ(windowBox(), lying);
    EXPECT_EQ(Window().StatUpScroll->node->Parent()->Get<Widget>()->WorldBox(), lyingList);
}

TEST_F(UpgradeTest, ATurnOfTheScreenKeepsTheStatRowThatWasAtTheTop) {
    // The highest of a list's rows whose top is in the window.
    const auto topRow = [] {
        const float top = Window().StatUpScroll->node->Parent()->Get<Widget>()->WorldBox().Max().y;
        std::string name;
        float highest = -1e9f;
        for (const Ref<Node>& cell : Window().StatUpGrid->Cells()) {
            const float cellTop = cell->Get<Widget>()->WorldBox().Max().y;
            if (cellTop <= top + 0.5f && cellTop > highest) {
                highest = cellTop;
                name = cell->Name();
            }
        }
        return name;
    };
    OpenWith(0);
    player.Tap("Stats");
    const std::string first = topRow();
    Window().StatUpScroll->MoveBy({0, 2 * LvUpSlot::kCellSize.y});
    RunSeconds(0.2);
    const std::string scrolled = topRow();
    // Stops the test if the list did not move. Otherwise the checks below would also pass for a
    // list that jumps back to its start on each turn.
    ASSERT_NE(scrolled, first);
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        RunSeconds(0.3);
        EXPECT_EQ(topRow(), scrolled);
    }

    // A turn while the window is closed leaves it as a reopening without one does.
    Ui().ClosePopup(UIUpgrade::Instance);
    Resize(720, 1280);
    RunSeconds(0.3);
    Open(UIUpgrade::Instance);
    EXPECT_EQ(topRow(), scrolled);
}

TEST_F(UpgradeTest, ALockedTalentStillShowsWhatItWouldDo) {
    OpenTalentsAtLevel(1000);
    int locked = 0;
    for (const Ref<GrowthNodeSlot>& slot : Window().GrowthPanel->Table->node->GetAllInChildren<GrowthNodeSlot>()) {
        if (!slot->LockObj->ActiveSelf()) continue;
        ++locked;
        const Rect sign = slot->LockObj->Find("Sign")->Get<Widget>()->WorldBox();
        for (const Ref<Label>& text : {slot->TitleTxt, slot->EffectTxt, slot->CostTxt}) {
            EXPECT_FALSE(text->WorldBox().Overlaps(sign)) << slot->node->Name() << ": " << text->PlainText();
        }
        EXPECT_FALSE(slot->LockTxt->IsCut()) << slot->LockTxt->PlainText();
        EXPECT_GE(ShownFontSize(*slot->LockTxt), kSmallestShownFont) << slot->LockTxt->PlainText();
    }
    // Without a locked slot the loop would check nothing and still pass.
    EXPECT_GT(locked, 0);
}

TEST_F(UpgradeTest, TheTalentTabFollowsItsSwitch) {
    OpenTalentsAtLevel(1000);
    GrowthPointGate::Open = false;
    // Setting the flag does not change an open window. SetupTabs has to run after it, both to take
    // the tab away and to bring it back.
    GrowthPointPanel::SetupTabs(UIUpgrade::Instance);
    // Calls the handler directly, since a hidden tab cannot be tapped. The request must fall back
    // to the stat tab.
    Window().OnClickTopTab("GrowthTab");
    EXPECT_EQ(Window().CurrentTopTab, UIUpgrade::kStatTab);
    EXPECT_FALSE(UiPlayer::Sees("Talents"));

    GrowthPointGate::Open = true;
    GrowthPointPanel::SetupTabs(UIUpgrade::Instance);
    player.Tap("Talents");
    EXPECT_EQ(Window().CurrentTopTab, UIUpgrade::kGrowthTab);
}

TEST_F(UpgradeTest, TheCloudSwitchTakesTheTalentsAwayAndOnlyAFalseCounts) {
    SignInAsGuest();
    // Waits for the remote balance first, because a load that arrived between the two power
    // readings could change them for a reason other than the talents.
    ASSERT_TRUE(RunUntil([] { return ZrBalanceConfig::RemoteLoaded; }, 20));
    std::int64_t added = 0;
    GrowthPointSave::Invest(GrowthPointDefs::FindNode("destroy"), 310, 4000, added);
    OpenTalentsAtLevel(1000);
    // Recalculated by hand so that the reference power already includes the 310 points invested
    // above.
    Session().CalculateTeamPower();
    const std::int64_t withTalents = Hero().BeforeTeamPower();

    Cloud::Client().OperatorSet(GrowthPointGate::FB_PATH, false);
    GrowthPointGate::Refresh();
    // The answer to Refresh arrives later, so the gate is waited for and not read at once.
    ASSERT_TRUE(RunUntil([] { return !GrowthPointGate::Open; }));
    EXPECT_EQ(Window().CurrentTopTab, UIUpgrade::kStatTab);
    EXPECT_FALSE(UiPlayer::Sees("Talents"));
    EXPECT_LT(Hero().BeforeTeamPower(), withTalents);

    // The text "false" is not the boolean false, so it opens the gate again. The power then
    // returns to exactly its old value, which shows that the invested points were kept while the
    // tab was gone.
    Cloud::Client().OperatorSet(GrowthPointGate::FB_PATH, "false");
    GrowthPointGate::Refresh();
    ASSERT_TRUE(RunUntil([] { return GrowthPointGate::Open; }));
    EXPECT_TRUE(UiPlayer::Sees("Talents"));
    EXPECT_EQ(Hero().BeforeTeamPower(), withTalents);
}

TEST_F(UpgradeTest, RageShowsItsStacksInTheBuffBarUntilTheyRunOut) {
    std::int64_t added = 0;
    GrowthPointSave::Invest(GrowthPointDefs::FindNode("exec_rage"), 10'000, 4000, added);
    // The battle is frozen, so the kills are reported by hand. Three stacks show +6%, which is 2%
    // each, and no further kill renews them during the six seconds below.
    for (int kill = 0; kill < 3; ++kill) GrowthPointEffects::OnAllyKill();
    player.Run(0.1);
    player.Tap("GrowthStatus_st_cha_s013");
    EXPECT_TRUE(UiPlayer::Sees("(x3 = +6%)"));
    player.Run(6);
    EXPECT_FALSE(Ui().BuffSlotTrans->Find("GrowthStatus_st_cha_s013")->ActiveSelf());
}

// Needs no fixture, as these are plain text functions. The sign before {0} and the unit after it
// are kept, even across a space as in "+30 min", while a word after the unit such as "always" is
// dropped. A text without {0} gives the bare number.
TEST(GrowthNodeSlot, TakesTheSignAndUnitOfAValueFromItsText) {
    EXPECT_EQ(GrowthNodeSlot::ValueToken("Damage taken -{0}% always", GrowthNodeSlot::FormatPct(5.0004f)), "-5%");
    EXPECT_EQ(GrowthNodeSlot::ValueToken("시간 +{0}분", "30"), "+30분");
    EXPECT_EQ(GrowthNodeSlot::ValueToken("Max rest reward time +{0} min", "30"), "+30 min");
    EXPECT_EQ(GrowthNodeSlot::ValueToken("No value", GrowthNodeSlot::FormatPct(2.5f)), "2.5");
}

}  // namespace
}  // namespace vorlane
