/*
 * Plays the summon popup through a simulated player and compares the account before and after:
 * pulls counted, price taken, prizes held, and what a kill or a failing disk leaves of them. A
 * test sets diamonds, tickets or the summon count first and then opens the popup, so that it is
 * drawn from those values. The account, the tables and the popup are shared singletons, which is
 * why checks of prizes compare differences and not totals. The layout tests at the end measure
 * boxes and font sizes at several screen shapes and come back to the first one.
 */
#include "base/Format.h"
#include "engine/audio/Audio.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/SummonColleagueSlot.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Toggle.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr int kWeapon = 0;
// The ticket of the weapon kind. The next key up belongs to kind 1, which the automatic summon
// test uses to empty that kind's tickets.
constexpr int kWeaponTicket = 3101;
// Diamonds for one weapon pull. Balances are built from it, such as 19 to be one short or 65 for
// three pulls with five left over.
constexpr int kPullPrice = 20;

// Holds no state of its own: its helpers read the live account and popup on each call, so they
// stay right after KillAndReload has replaced what the account holds.
class SummonTest : public UiTest {
protected:
    static UISummonRenewal& Popup() { return *UISummonRenewal::Instance; }
    static int Pulls(int type = kWeapon) { return Account().SummonCountList.at(type); }
    static std::string GaugeText() { return Popup().node->Find<Label>("Level/Progress/Label")->Text(); }
    static int Tickets() { return Account().GetTicketCount(ToInt(TICKET_TYPE::SUMMON), kWeapon); }

    static void OpenWith(std::int64_t diamonds, int tickets = 0) {
        Account().Dia = diamonds;
        // Adds the difference between the wanted and the held count, so that a repeated call sets
        // the tickets and does not pile them up: with five held and two wanted it adds -3.
        NetworkManager::Instance()->AddTicket(ToInt(TICKET_TYPE::SUMMON), {kWeaponTicket}, {tickets - Tickets()});
        Open(UISummonRenewal::Instance);
    }

    /// Every copy of everything that a summon can give.
    static std::int64_t CopiesHeld() {
        std::int64_t copies = 0;
        for (const auto& item : Account().ItemList) copies += item->Count;
        // Owning a thing counts as one copy beside its pieces, so a skill owned with three pieces
        // counts four. A pull then adds one whether it unlocks something new or gives a piece of
        // something held.
        for (const auto& skill : Account().SkillInfoList) copies += skill->isGet + skill->Piece;
        for (const auto& mercenary : Account().MercenaryList) copies += mercenary->isGet + mercenary->PieceCount;
        for (const auto& pet : Account().PetList) copies += pet->isGet + pet->PieceCount;
        return copies;
    }
};

// The banner names each kind, and the effect switch says whether it is on, in the player's language: every language's
// words read whole at the theme's least size at least, lying and upright.
TEST_F(SummonTest, TheBannerAndTheEffectSwitchReadInEveryLanguage) {
    OpenWith(0);
    const Label& banner = *Popup().node->Find<Label>("Types/Banner/Type");
    const Ref<Toggle> skip = Popup().node->FindDeep("SkipEffectToggle")->Get<Toggle>();
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        for (std::size_t i = 0; i < kGameLanguages.size(); ++i) {
            Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(kGameLanguages[i]));
            for (int type = 0; type < UISummonRenewal::kTypeCount; ++type) {
                // The handler is given the node above the listed object, so a kind can be chosen
                // without searching for a caption that changes with the language.
                Popup().OnClickSummonType(Popup().sideTabOnObjs[type]->Parent());
                RunFrames(1);
                const std::string where =
                    Format("{0} at {1}x{2}: \"{3}\"", kLanguageCodes[i], width, height, banner.Text());
                // Kinds count from 0 and their texts from 1: kind 0 reads UI_SUMMON_BANNER_1.
                EXPECT_EQ(banner.Text(), UiManager::GetText(Format("UI_SUMMON_BANNER_{0}", type + 1))) << where;
                EXPECT_GE(ShownFontSize(banner), kSmallestShownFont) << where;
                EXPECT_FALSE(banner.IsCut()) << where;
            }
            // Two taps show both states and leave the switch as it was, so each language starts
            // from the same one.
            for (int flip = 0; flip < 2; ++flip) {
                player.Tap("SkipEffectToggle");
                RunFrames(1);
                const Label& label = *skip->label;
                const std::string where =
                    Format("{0} at {1}x{2}: \"{3}\"", kLanguageCodes[i], width, height, label.PlainText());
                const std::string state =
                    UiManager::GetText(skip->Value() ? "UI_SUMMON_SKIP_ON" : "UI_SUMMON_SKIP_OFF");
                // The state's text is a pattern that takes the switch's name, so the expected
                // words are filled in the same way before the comparison.
                EXPECT_EQ(label.PlainText(), Utility::FmtSafe(state, UiManager::GetText("UI_SUMMON_SKIP_EFFECT")))
                    << where;
                EXPECT_GE(ShownFontSize(label), kSmallestShownFont) << where;
                EXPECT_FALSE(label.IsCut()) << where;
                // The switch's name and its state read on one line, which every language's holds at the theme's least
                // size: neither a caption of no spaces, as the Japanese one, breaks amid a word, nor a French or an
                // Indonesian one at a space.
                EXPECT_EQ(label.LineCount(), 1) << where;
                // Each printed box is given in its own label's node. Both are converted to one
                // common space first, as the overlap of boxes from different nodes would mean
                // nothing.
                const Rect printed = ConvertBox(label.PrintedBox(), label.node, nullptr);
                const Label& automatic = *Popup().node->FindDeep("Auto")->Find<Label>("Label");
                EXPECT_FALSE(printed.Overlaps(ConvertBox(automatic.PrintedBox(), automatic.node, nullptr))) << where;
            }
        }
    }
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    Resize(1280, 720);
}

TEST_F(SummonTest, EveryKindGivesAndSavesWhatWasPaidFor) {
    OpenWith(100'000);
    // With the ceremony skipped, the result's close button is in reach a tenth of a second after a
    // pull.
    player.Tap("SkipEffectToggle");
    const std::int64_t before = CopiesHeld();
    for (int type = 0; type < UISummonRenewal::kTypeCount; ++type) {
        Popup().OnClickSummonType(Popup().sideTabOnObjs[type]->Parent());
        for (const char* button : {"Pull1", "Pull10", "Pull30"}) {
            player.Tap(button);
            player.Run(0.1);
            player.Tap("Result/Close");
        }
        // One, ten and thirty pulls from the three buttons.
        EXPECT_EQ(Pulls(type), 41);
    }
    // The copies are counted after a reload, so a prize that was shown but never saved would be
    // missing from the sum.
    KillAndReload();
    EXPECT_EQ(CopiesHeld() - before, 41 * UISummonRenewal::kTypeCount);
}

TEST_F(SummonTest, OnePaymentGivesOneRollOfTheKindPaidFor) {
    OpenWith(1000);
    const float music = SoundManager::Instance()->m_BGMSource1->volume;
    for (const bool skipsEffects : {false, true}) {
        UISummonRenewal::SetSkipSummonEffect(skipsEffects);
        // The second call comes while the first roll is still going. It must neither charge nor
        // roll again, which the 20 pulls and the two prices checked at the end confirm.
        Popup().OnClickTenSummon();
        Popup().OnClickTenSummon();
        // Choosing another kind in the middle of the roll must not move the roll to it: kind 3
        // ends with no pulls.
        Popup().OnClickSummonType(Popup().sideTabOnObjs[3]->Parent());
        // Repeated skips with time between them must not finish the same roll more than once.
        for (int i = 0; i < 5; ++i) {
            Popup().OnClickSkip();
            player.Run(0.1);
        }
        player.Run(2);
        player.Tap("Result/Close");
    }
    // Ten from the round with the ceremony and ten from the round without it.
    EXPECT_EQ(Pulls(), 20);
    EXPECT_EQ(Pulls(3), 0);
    // Entry 1 of a cost is its price in diamonds, and entry 0 its price in tickets. Two rounds
    // cost two such prices, although each round called the summon twice.
    EXPECT_EQ(Account().Dia, 1000 - 2 * Tables::Gacha::Get(10'001)->TenGachaCost[1]);
    // Whatever a roll does to the background music, the volume must be back where it began after
    // both ways of ending it.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->m_BGMSource1->volume, music);
}

TEST_F(SummonTest, AKillDuringTheCeremonyLosesNeitherThePaymentNorTheRoll) {
    const int price = Tables::Gacha::Get(10'001)->TenGachaCost[1];
    // Kills right after the tap and at two later moments, so that the save is caught at different
    // stages of the roll.
    for (const double killedAfter : {0.0, 0.5, 1.4}) {
        OpenWith(1000);
        // Saves the starting state, so that a reload which lost the summon comes back to exactly
        // 1000 diamonds and to the counts taken below.
        Store().SaveAll();
        const std::int64_t copies = CopiesHeld();
        const int pulls = Pulls();
        Popup().OnClickTenSummon();
        player.Run(killedAfter);
        KillAndReload();

        // The balance tells which outcome was kept, and the other two must agree with it: paid
        // means ten more copies and ten more pulls, unpaid means none of either. Either outcome
        // passes, a mixture fails.
        const bool paid = Account().Dia == 1000 - price;
        EXPECT_TRUE(paid || Account().Dia == 1000) << killedAfter;
        EXPECT_EQ(CopiesHeld() - copies, paid ? 10 : 0) << killedAfter;
        EXPECT_EQ(Pulls() - pulls, paid ? 10 : 0) << killedAfter;
    }
}

// Sweeps one fault through the file operations of a single summon. Round 0 fails the first
// operation, round 1 the second, and so on, each from a freshly saved balance of 1000. The whole
// sweep then runs again with the disk staying broken from the failing operation onwards.
TEST_F(SummonTest, AFailingDiskAtAnyStepKeepsThePaymentAndThePrizeTogether) {
    const int price = Tables::Gacha::Get(10'001)->TenGachaCost[1];
    UISummonRenewal::SetSkipSummonEffect(true);
    for (const bool staysBroken : {false, true}) {
        int failing = 0;
        for (;; ++failing) {
            OpenWith(1000);
            Store().SaveAll();
            const std::int64_t copies = CopiesHeld();
            const int pulls = Pulls();

            int operations = 0;
            Files::SetFaultInjector([&](FileOperation, const std::string& path) {
                // Operations on log files succeed and are not counted, so the index numbers the
                // operations on the other files alone.
                if (path.find("/logs/") != std::string::npos) return FileError::None;
                const int index = operations++;
                // With failing at 2, operations 0 and 1 succeed and 2 reports a full disk.
                // Operation 3 succeeds again, unless the disk stays broken.
                return index == failing || (staysBroken && index > failing) ? FileError::DiskFull : FileError::None;
            });
            player.Tap("Pull10");
            player.Run(0.1);
            // Taken off before the reload, which has to read from a working disk, and before the
            // counters that the injector refers to go out of scope.
            Files::SetFaultInjector({});
            player.Tap("Result/Close");
            // The injected faults may log errors, and so may the reload that finds their results,
            // so the errors are taken on both sides of it.
            TakeLoggedErrors();
            KillAndReload();
            TakeLoggedErrors();
            // The round met no fault, so the sweep is complete. With five operations, rounds 0 to
            // 4 each hit one and round 5 ends the loop before its checks.
            if (operations <= failing) break;

            const std::string where = Concat(staysBroken ? "broken from " : "failing ", failing);
            const bool paid = Account().Dia == 1000 - price;
            EXPECT_TRUE(paid || Account().Dia == 1000) << where;
            EXPECT_EQ(CopiesHeld() - copies, paid ? 10 : 0) << where;
            EXPECT_EQ(Pulls() - pulls, paid ? 10 : 0) << where;
        }
        // Guards against an empty sweep: at least three operations must have been failed in turn,
        // or the checks above prove little.
        EXPECT_GT(failing, 2);
    }
}

TEST_F(SummonTest, APriceTurnsRedOrWhiteAsTheDiamondsHeldCrossIt) {
    // One diamond short of a single pull, so that one arriving diamond is enough to turn the
    // price.
    OpenWith(kPullPrice - 1);
    // Looks the label up and reads its colour on each call, so it tells what is on show now and
    // not what the balance would allow.
    const auto payable = [] {
        return Popup().node->FindDeep("Pull1")->Find<Label>("Cost/Label")->GetColor() == Color::White;
    };
    EXPECT_FALSE(payable());

    // The battle goes on behind the popup, and its drops arrive while the prices are on show.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 1); });
    player.Run(0.1);
    EXPECT_TRUE(payable());
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, -1); });
    player.Run(0.1);
    EXPECT_FALSE(payable());
}

TEST_F(SummonTest, TicketsPayOnlyWhenTheyCoverTheirPrice) {
    // Three tickets are asked for and two are held. They must not pay a part: the count stays at
    // two and the 20 diamonds pay for the whole pull.
    Tables::Gacha::Get(10'001)->OneGachaCost[0] = 3;
    OpenWith(kPullPrice, 2);
    player.Tap("Pull1");
    player.Run(2);
    EXPECT_EQ(Pulls(), 1);
    EXPECT_EQ(Tickets(), 2);
    EXPECT_EQ(Account().Dia, 0);
}

TEST_F(SummonTest, AnAutomaticSummonEndsWithItsTicketsOrItsDiamonds) {
    // The 25 tickets carry the automatic tens through two rounds and not a third, while the 65
    // diamonds stay untouched. The same 65 then pay for three single pulls of the next kind.
    OpenWith(3 * kPullPrice + 5, 25);
    player.Tap("Auto");
    player.Tap("Pull10");
    player.Run(6);
    EXPECT_EQ(Pulls(), 20);
    EXPECT_EQ(Account().Dia, 3 * kPullPrice + 5);
    player.Tap("Result/Close");

    Popup().OnClickSummonType(Popup().sideTabOnObjs[1]->Parent());
    // Takes away whatever tickets kind 1 holds, so that its pulls must be paid in diamonds.
    NetworkManager::Instance()->AddTicket(ToInt(TICKET_TYPE::SUMMON), {kWeaponTicket + 1},
                                          {-Account().GetTicketCount(ToInt(TICKET_TYPE::SUMMON), 1)});
    player.Tap("Auto");
    player.Tap("Pull1");
    // Three pulls bring 65 down to 5, and the fourth is refused. The refusal must also end the
    // automatic mode, or it would go on trying.
    player.Until("You cannot afford this.", 10);
    EXPECT_EQ(Pulls(1), 3);
    EXPECT_FALSE(Popup().isAutoSummon);
    Popup().OnTouchBack();
    Popup().OnTouchBack();
    EXPECT_FALSE(Popup().IsOpen());
}

TEST_F(SummonTest, APopupOpeningAsTheSummonClosesLeavesNoFrameOverTheBattle) {
    OpenWith(0);
    Popup().OnTouchBack();
    // As the panel of a hero who fell during the summon does, the moment that the summon leaves the list.
    Ui().OpenPopup(UIItemResultPopup::Instance);
    RunSeconds(0.5);
    // The list, the picture and the touch are checked apart: the frame could be gone from the list
    // and still be drawn, or be invisible and still take taps.
    EXPECT_EQ(Ui().PopupType, FULL_POPUP_TYPE::NONE);
    EXPECT_EQ(UiElement::Of(UIFullPopup::Instance->node)->Alpha(), 0);
    EXPECT_FALSE(UiPlayer::CanTap("TopMenu/BackBtn"));
}

TEST_F(SummonTest, TheResultOffersTheSamePullAgainOnceItsRevealIsOver) {
    const int price = Tables::Gacha::Get(10'001)->TenGachaCost[1];
    // Exactly enough for two pulls of ten, so the first Again is paid for and the second is
    // refused.
    OpenWith(2 * price);
    const auto offered = [] { return Popup().node->FindDeep("Again")->ActiveInHierarchy(); };
    player.Tap("Pull10");
    // Half a second in, the cards are still being revealed, and a button offered now could be
    // tapped by somebody who meant to skip.
    player.Run(0.5);
    EXPECT_FALSE(offered());
    player.Run(5);
    ASSERT_TRUE(offered());

    player.Tap("Result/Again");
    EXPECT_FALSE(offered());
    player.Run(6);
    EXPECT_EQ(Pulls(), 20);
    EXPECT_EQ(Account().Dia, 0);
    EXPECT_TRUE(offered());

    // Without the diamonds for a third pull, the button says so and draws nothing.
    player.Tap("Result/Again");
    player.Run(6);
    EXPECT_EQ(Pulls(), 20);

    // An automatic summon shows its stop button there instead.
    player.Tap("Result/Close");
    // Enough for five rounds, so the automatic summon still has diamonds when the buttons are read
    // a second later.
    Account().Dia = 5 * price;
    player.Tap("Auto");
    player.Tap("Pull10");
    player.Run(1);
    EXPECT_TRUE(Popup().node->FindDeep("Stop")->ActiveInHierarchy());
    EXPECT_FALSE(offered());
}

TEST_F(SummonTest, LevelRewardsAreClaimedInOrder) {
    Account().SummonCountList[kWeapon] = 2000;
    OpenWith(0);
    EXPECT_TRUE(Ui().SummonNewObj->ActiveSelf());

    // Although 2000 pulls are counted, the second reward is refused while the first is unclaimed:
    // the claimed level stays 0 and moves to 1 with the first claim.
    player.Tap("Reward2/Claim");
    EXPECT_EQ(Account().SummonRewardLvList[kWeapon], 0);
    player.Tap("Reward1/Claim");
    Settle();
    EXPECT_EQ(Account().SummonRewardLvList[kWeapon], 1);
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
}

TEST_F(SummonTest, ALevelRewardsExperienceIsSavedWithTheClaim) {
    // The first weapon level reward, with experience besides its items.
    Tables::Reward* row = Tables::Reward::data().Find("GachaLv_Equip_1");
    ASSERT_NE(row, nullptr);
    // Writes the experience into the table row, so that the test does not depend on what the table
    // gives.
    row->Exp = 250;
    Account().SummonCountList[kWeapon] = 2000;
    Store().SaveAll();
    OpenWith(0);
    const std::uint64_t experience = Account().Exp;

    player.Tap("Reward1/Claim");
    Settle();
    ASSERT_EQ(Account().Exp, experience + 250);
    // The claim and its experience must reach the disk together. A claim saved alone would lose
    // the 250, and experience saved alone would let the reward be claimed again.
    KillAndReload();
    EXPECT_EQ(Account().SummonRewardLvList[kWeapon], 1);
    EXPECT_EQ(Account().Exp, experience + 250);
}

TEST_F(SummonTest, TheSkipSwitchIsTickedOnlyWhileTheCeremonyIsSkipped) {
    OpenWith(0);
    // The same widget is kept through closing and opening again, so the last part shows that
    // opening sets the switch from the saved choice.
    const Ref<Toggle> box = Popup().node->FindDeep("SkipEffectToggle")->Get<Toggle>();
    EXPECT_FALSE(box->Value());
    EXPECT_TRUE(UiPlayer::Sees("Skip FX OFF"));
    player.Tap("SkipEffectToggle");
    EXPECT_TRUE(box->Value());
    EXPECT_TRUE(UiPlayer::Sees("Skip FX ON"));

    Ui().ClosePopup(UISummonRenewal::Instance);
    Settle();
    OpenWith(0);
    EXPECT_TRUE(box->Value()) << "the switch shows the saved choice";
    player.Tap("SkipEffectToggle");
    EXPECT_FALSE(box->Value());
    EXPECT_TRUE(UiPlayer::Sees("Skip FX OFF"));
}

// The top level has no next step to count towards: its gauge reads the same whichever way the player comes to it.
TEST_F(SummonTest, TheTopLevelsGaugeReadsMaxAndNoCountTowardsNothing) {
    // Far past the last level's need, so the popup opens at the top. One more pull then reaches
    // the same text by the other way, a redraw after a summon.
    Account().SummonCountList[kWeapon] = 100'000'000;
    OpenWith(100'000);
    EXPECT_TRUE(UiPlayer::Sees("Weapon Summon Lv.50"));
    EXPECT_EQ(GaugeText(), "Max");

    player.Tap("SkipEffectToggle");
    player.Tap("Pull1");
    player.Run(0.1);
    player.Tap("Result/Close");
    EXPECT_EQ(GaugeText(), "Max");

    // Of 60 pulls the first 30 are behind the current level and 30 of the next 58 are done: 30 /
    // 58 is 51.72%. Choosing the kind again redraws the gauge from the new count.
    Account().SummonCountList[kWeapon] = 60;
    Popup().OnClickSummonType(Popup().sideTabOnObjs[kWeapon]->Parent());
    EXPECT_EQ(GaugeText(), "51.72% (30/58)");
}

// The gauge's share stands apart from the count beside it, as each language spaces a percentage; the space that German
// and French set before the sign never breaks.
TEST_F(SummonTest, TheGaugeSpacesItsShareAndCountAsTheLanguageDoes) {
    // The languages differ in the decimal mark, in the side on which the percent sign stands and
    // in the space before it, and Japanese uses wide brackets with no space. Each string is
    // therefore compared whole.
    const std::pair<SystemLanguage, std::string_view> kCases[] = {
        {SystemLanguage::English, "51.72% (30/58)"},      {SystemLanguage::German, "51,72\u00a0% (30/58)"},
        {SystemLanguage::French, "51,72\u00a0% (30/58)"}, {SystemLanguage::Russian, "51,72% (30/58)"},
        {SystemLanguage::Turkish, "%51,72 (30/58)"},      {SystemLanguage::Japanese, "51.72%（30/58）"},
        {SystemLanguage::Korean, "51.72% (30/58)"},
    };
    for (const auto& [language, expected] : kCases) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        // The text is made from the numbers given and the current language alone, so no popup
        // needs to be open.
        EXPECT_EQ(UISummonRenewal::SummonGaugeText(51.72, 30, 58), expected) << static_cast<int>(language);
    }
}

TEST_F(SummonTest, TheRatesOpenAtThePlayersLevel) {
    Account().SummonCountList[kWeapon] = 100'000'000;
    OpenWith(0);
    player.Tap("Rates");
    EXPECT_TRUE(UiPlayer::Sees("LV50"));
    // One step back leaves the rates and keeps the summon popup open beneath them.
    Popup().OnTouchBack();
    player.Run(0.2);
    EXPECT_FALSE(UiPlayer::Sees("LV50"));
    EXPECT_TRUE(Popup().IsOpen());
}

TEST_F(SummonTest, EachKindOfGearListsTheGradesUpToItsOwnTop) {
    // With tops of 5 and 6 the mercenary's list must end at Epic and the pet's at Legendary. Each
    // is checked by its top being there and a higher grade missing, while the first list reaches
    // Divine.
    Tables::Define::Get("EqItem_Mercenary_Max_Rating")->value = 5;
    Tables::Define::Get("EqItem_Pet_Max_Rating")->value = 6;
    static_cast<Component&>(Popup()).OnStart();  // Which reads them, and has run with the scene.
    OpenWith(0);
    player.Tap("Rates");
    EXPECT_TRUE(UiPlayer::Sees("Divine"));

    player.Tap("Mercenary Gear");
    EXPECT_TRUE(UiPlayer::Sees("Epic"));
    EXPECT_FALSE(UiPlayer::Sees("Legendary"));
    player.Tap("Pet Gear");
    EXPECT_TRUE(UiPlayer::Sees("Legendary"));
    EXPECT_FALSE(UiPlayer::Sees("Divine"));
}

// A tall upright screen is filled, with no empty bands above and below: the types go into rows over the banner.
TEST_F(SummonTest, UprightTheMainViewUsesTheScreensHeightAndLyingComesBack) {
    // The box around the kinds and the level block together, which is what has to fill the height.
    const auto viewBox = [] {
        return WidgetBounds(Popup().node->Find("Types"), nullptr)
            .Union(WidgetBounds(Popup().node->Find("Level"), nullptr));
    };
    OpenWith(0);
    const Rect lying = viewBox();
    const Rect tabsLying = WidgetBounds(Popup().node->Find("Types/Tabs"), nullptr);

    for (const auto& [height, rows] : {std::pair{1600, true}, {1280, false}}) {
        Resize(720, height);
        player.Run(0.5);
        Shot(Concat("summon-upright-", height));
        const Rect view = viewBox();
        const Rect tabs = WidgetBounds(Popup().node->Find("Types/Tabs"), nullptr);
        const Rect banner = WidgetBounds(Popup().node->Find("Types/Banner"), nullptr);
        // Heights grow upwards, so tabs whose lower edge is above the banner's upper edge stand in
        // rows over it. That is expected at 1600 and not at 1280.
        EXPECT_EQ(tabs.Min().y > banner.Max().y, rows) << height;
        // Below the frame's bar, which takes the top 120 upright.
        const float room = UiScreen::Size().y - 120;
        // An intersection equal to the box itself means that no part of it lies off the screen.
        EXPECT_EQ(UiScreen::Box().Intersection(view), view) << height;
        // On a screen measuring 1600 the room is 1480, and the view must take at least 1332 of it.
        EXPECT_GE(view.height, 0.9f * room) << height;
        for (const char* tab : {"Weapon", "Pet Gear", "Rates", "Tab7"}) EXPECT_TRUE(UiPlayer::CanTap(tab)) << tab;
    }
    Resize(1280, 720);
    player.Run(0.5);
    // The lying layout must come back exactly, not nearly: a leftover from the upright one would
    // move these boxes.
    EXPECT_EQ(viewBox(), lying);
    EXPECT_EQ(WidgetBounds(Popup().node->Find("Types/Tabs"), nullptr), tabsLying);
}

TEST_F(SummonTest, UprightTheRatesStandInTwoBlocksOfReadableTextAndLyingComeBack) {
    const auto window = [] { return Popup().node->Find("RatesView/Centre/Window")->Get<Widget>(); };
    OpenWith(0);
    player.Tap("Rates");
    const Rect lying = window()->WorldBox();

    // English goes first, because the language stays Korean once SpeakKorean has run.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        Resize(720, 1280);
        player.Run(0.5);
        Shot(korean ? "rates-upright-ko" : "rates-upright");
        const Rect upright = window()->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(upright), upright);
        EXPECT_LE(upright.width, 684);
        for (int level = 1; level <= 10; ++level) EXPECT_TRUE(UiPlayer::Sees(Format("LV{0}", level))) << level;
        // These captions are English, so the tabs are looked for in the English round.
        for (const char* tab : {"Pet Gear", "Lv.41-50", "All Rates"}) {
            if (!korean) EXPECT_TRUE(UiPlayer::CanTap(tab)) << tab;
        }
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const Ref<Label> label = sight.node->Get<Label>();
            // What is in sight includes the popup around the window, so labels outside the window
            // are passed over.
            if (!label || !sight.node->IsWithin(window()->node)) continue;
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << sight.text;
        }
        // The long names of the types wrap, as beside the banner, and stay as large as their neighbours.
        const Ref<Node> types = window()->node->Find("Types");
        // The first tab's size is the measure for the other seven, so a long name that was shrunk
        // to fit, and not wrapped, shows as a difference.
        const float weapon = ShownFontSize(*types->Find("Tab0/Label")->Get<Label>());
        for (int type = 1; type < 8; ++type) {
            EXPECT_NEAR(ShownFontSize(*types->Find(Format("Tab{0}/Label", type))->Get<Label>()), weapon, 0.5f) << type;
        }
        Resize(1280, 720);
        player.Run(0.5);
        EXPECT_EQ(window()->WorldBox(), lying);
    }
}

TEST_F(SummonTest, ACardsDetailsReadAtFullSizeBetweenTheTopBarAndTheResultsButtonsBothWays) {
    OpenWith(100'000);
    player.Tap("SkipEffectToggle");
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
            Resize(width, height);
            player.Tap("Pull10");
            player.Run(1);
            player.Tap("Card1/Item");
            player.Run(0.5);
            const std::string picture = Format("summon-card-details-{0}{1}", height, korean ? "-ko" : "");
            Shot(picture);

            const Ref<Node> details = Popup().node->Find("Result/Panel-ItemInfo/ItemInfo");
            ASSERT_TRUE(details) << picture;
            // Counts the labels measured, as the loop would also pass if the details showed no
            // text at all.
            int shown = 0;
            for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                const Ref<Label> label = sight.node->Get<Label>();
                if (!label || !sight.node->IsWithin(details)) continue;
                ++shown;
                EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << picture << ": " << sight.text;
            }
            EXPECT_GT(shown, 3) << picture;
            const Rect box = details->Get<Widget>()->WorldBox();
            // The details lie between two edges: their top no higher than the lower edge of the
            // frame's bar, and their bottom no lower than the upper edge of the close button.
            EXPECT_LE(box.Max().y, UIFullPopup::Instance->TopMenu->Find("Bar")->Get<Widget>()->WorldBox().Min().y)
                << picture;
            EXPECT_GE(box.Min().y, Popup().node->Find("Result/Close")->Get<Widget>()->WorldBox().Max().y) << picture;

            // Closes the result, so that the pull button is in reach again for the next shape and
            // language.
            player.Tap("Result/Close");
            player.Run(0.5);
        }
    }
}

TEST_F(SummonTest, ACompanionCardMarksItsCopyAndGrowsItsRevealFromGradeFour) {
    OpenWith(0);
    const Ref<SummonColleagueSlot> card = SummonColleagueSlot::Make(Popup().node, "Card");
    MercenaryInfo unknown;
    unknown.MercenaryKey = 1;
    // For this key the card must fall back to the empty background.
    card->SetSlot(unknown);
    EXPECT_EQ(card->GradeBg->SpriteName(), "item_bg_empty");

    // The two keys lie on either side of the step: the first plays the ordinary effect and the
    // second the high-grade one, never both.
    for (const int key : {103001, 104001}) {
        MercenaryInfo owned;
        owned.MercenaryKey = key;
        // An owned companion is a further copy, so the card shows its piece mark and not the mark
        // for a new one.
        owned.isGet = true;
        card->SetSlot(owned);
        EXPECT_TRUE(card->PieceObj->ActiveSelf());
        EXPECT_FALSE(card->NewObj->ActiveSelf());

        // The reveal runs on the card over time. Half a second in, one effect is on, and after two
        // seconds more both must have been put away, or they would lie over a card used again.
        card->Start(card->EffectAniActive(0, true));
        player.Run(0.5);
        EXPECT_EQ(card->HighGradeEffObj->ActiveSelf(), key == 104001) << key;
        EXPECT_EQ(card->EffectAni->node->ActiveSelf(), key == 103001) << key;
        player.Run(2);
        EXPECT_FALSE(card->HighGradeEffObj->ActiveSelf());
        EXPECT_FALSE(card->EffectAni->node->ActiveSelf());
    }
    // The card still holds the second companion from the loop, so these are the looks of the
    // higher grade.
    EXPECT_EQ(card->GradeBg->SpriteName(), "cha_a_bg004");
    EXPECT_TRUE(card->BoxBorderSpineList.front()->node->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
