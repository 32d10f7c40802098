#include <gmock/gmock.h>

#include <limits>
#include <set>

#include "base/Format.h"
#include "engine/Errors.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIRestReward.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIFullPopupHelp.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "game/ui/popups/UISystemMsg.h"
#include "game/ui/popups/UISystemPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Stands in for a popup of that class, whatever the real one needs.
template <class Base>
class Plain : public Base {
public:
    // Throws before it shows anything, so a popup that fails here has not switched its child
    // object on.
    void PopupOpen() override {
        if (throws) throw std::runtime_error("no row");
        this->SetActiveChildObj(true);
    }
    void PopupClose() override { this->SetActiveChildObj(false); }
    // Goes straight to UIPopup's handling of the back key, past any override in Base.
    void OnTouchBack() override { UIPopup::OnTouchBack(); }

    bool throws = false;

private:
    // The empty bodies from here on keep Base's own layout and frame code from running. Whatever
    // Base would have set up in them stays unset, so a test must not rely on it.
    void BuildLayout() override {}
    void OnCreate() override {}
    void OnStart() override {}
    void OnFrame() override {}
    void OnLateFrame() override {}
    void OnOpenFrame() override {}
    void OnOpenLateFrame() override {}
};

/// A full-screen popup of two panels, which the frame's back button takes for the dungeon lobby.
class TwoPanels : public Plain<UIDungeon> {
public:
    // Sets the type before the child object is shown, because the frame draws its title and
    // currencies from it. This override replaces Plain's, so the throws switch has no effect on a
    // TwoPanels.
    void PopupOpen() override {
        UiManager::Instance->PopupType = FULL_POPUP_TYPE::DUNGEON;
        SetActiveChildObj(true);
    }
    void PopupClose() override {
        UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
        SetActiveChildObj(false);
    }
    // With false here a tap on the frame's BackBtn closes the whole popup, which the test of the
    // frame relies on.
    bool StepBack() override { return false; }

    Ref<Sprite> left;
    Ref<Sprite> right;

private:
    void BuildLayout() override {
        UiParts::FullScreenBackdrop(this);
        // The rectangles give centre and size: the left card spans x from -624 to -224 and the
        // right one from -208 to 624, which leaves a gap of 16 between them and fills a window
        // 1280 wide up to 16 from each side.
        left = Theme::Card(this, "Left", {-424, -36, 400, 616});
        right = Theme::Card(this, "Right", {208, -36, 832, 616});
        // Three ids stand against two amounts, so the last one, 10001, comes without an amount of
        // its own.
        RewardRow::Create(left, "Rewards", {})->Set(std::vector{1, 2, 10001}, std::vector{12345, 50});
        UiParts::GuideArrow(Theme::MainButton(right, "Enter", "Enter", {0, -200, 240, 64}))->SetActive(true);
        Theme::Body(right, "Text", "Floor 1", {0, 0, 200, 40});
    }
};

class PopupManagerTest : public UiTest {
protected:
    // Only creates the popup under the popup layer; opening it is left to the test, which may
    // first set its flags.
    template <class Base = UIPopup>
    static Ref<Plain<Base>> Make(POPUP_TYPE type = POPUP_TYPE::None) {
        return UIPopup::Create<Plain<Base>>(InGameUi::PopupLayer, type);
    }
    static Ref<TwoPanels> OpenFullScreen() {
        const auto screen = UIPopup::Create<TwoPanels>(InGameUi::PopupLayer);
        UIDungeon::Instance = screen;
        Open(screen);
        RunSeconds(0.1);
        return screen;
    }
    // Reads 1 while the frame is shown and 0 once it has gone.
    static float FrameAlpha() { return UiElement::Of(UIFullPopup::Instance->node)->Alpha(); }
};

// No frame runs between the three calls. The first popup takes the opening, the plain second call
// is lost for good, and the stacked one waits: it is not in the list until Settle has run.
TEST_F(PopupManagerTest, ASecondOpeningIsDroppedUnlessItIsQueued) {
    const auto first = Make(), dropped = Make(), queued = Make();
    Ui().OpenPopup(first);
    Ui().OpenPopup(dropped);
    Ui().OpenPopupStack(queued);
    EXPECT_THAT(Ui().PopupList, ElementsAre(first));
    Settle();
    EXPECT_THAT(Ui().PopupList, ElementsAre(first, queued));
}

TEST_F(PopupManagerTest, TheQueueGoesOnPastAPopupThatIsOpenAlreadyEvenWhileFrozen) {
    const auto result = Make(), behind = Make();
    // At scale 0 game time stands still, so a queue that waited on scaled time would never reach
    // its second entry.
    Time::SetScale(0);
    // The result popup is queued twice. When its second turn comes it is already open, and the
    // queue has to pass over it instead of waiting for it, or the last one would never appear.
    // Three entries thus give a list of two.
    for (const auto& popup : {result, result, behind}) Ui().OpenPopupStack(popup);
    Settle();
    EXPECT_THAT(Ui().PopupList, ElementsAre(result, behind));
}

TEST_F(PopupManagerTest, APopupThatThrowsStaysClosedAndBlocksNoOther) {
    const auto broken = Make(), next = Make();
    broken->throws = true;
    Open(broken);
    // Take hands over the logged errors, so the exception must have been caught and reported
    // exactly once. The popup opened next shows that the failure left no opening pending.
    EXPECT_THAT(Errors::Take(), ElementsAre(HasSubstr("[UiManager] OpenPopup 중 PopupOpen 예외(")));
    Open(next);
    EXPECT_THAT(Ui().PopupList, ElementsAre(next));
}

// The summon popup is spared for its type and the marked one for its isAlwaysPop flag; the two
// keep their order in the list.
TEST_F(PopupManagerTest, CloseAllSparesSummonsAndMarkedPopups) {
    const auto plain = Make(), summon = Make(POPUP_TYPE::Summon), marked = Make();
    marked->isAlwaysPop = true;
    for (const auto& popup : {plain, summon, marked}) Open(popup);
    Ui().CloseAllPopup();
    EXPECT_THAT(Ui().PopupList, ElementsAre(summon, marked));
}

TEST_F(PopupManagerTest, StartUpPopupsComeOneByOneWithTheRestRewardFirst) {
    const auto offer = Make(), withdrawn = Make();
    const auto rest = Make<UIRestReward>();
    // The rest reward stands last here and still has to open first. The null entry must be
    // skipped, and the others follow one at a time, each only after the one before it has been
    // closed.
    Ui().InitOpenPopupList = {offer, withdrawn, nullptr, rest};
    offer->isInitOpenPopup = withdrawn->isInitOpenPopup = rest->isInitOpenPopup = true;

    Preferences::SetString("DontSeeNotice", "2099-01-01");
    Ui().BeginLoginPopups();
    RunSeconds(1);
    EXPECT_THAT(Ui().PopupList, ElementsAre(rest));
    Ui().ClosePopup(rest);
    RunSeconds(1);
    EXPECT_THAT(Ui().PopupList, ElementsAre(offer));
    // One popup has been shown and closed and another is open, yet the flag stays false, since an
    // entry is still to be dealt with.
    EXPECT_FALSE(UiManager::LoginPopupsDone);

    // The flag is cleared after the sequence has begun, so it has to be read when the popup's turn
    // comes and not once at the start. With nothing left to show, the sequence then counts as
    // done.
    withdrawn->isInitOpenPopup = false;
    Ui().ClosePopup(offer);
    RunSeconds(1);
    EXPECT_THAT(Ui().PopupList, IsEmpty());
    EXPECT_TRUE(UiManager::LoginPopupsDone);
}

TEST_F(PopupManagerTest, TheGuideFindsItsPopupsByPosition) {
    // The enum counts from 1 and the list from 0, so a place with value 1 is entry 0. Moving an
    // entry in either without the other sends the guide to the wrong popup; at() throws if the
    // place lies beyond the list.
    const auto at = [](GUIDE_MISSION_MOVING place) { return Ui().AllPopUpList.at(static_cast<int>(place) - 1); };
    EXPECT_EQ(at(GUIDE_MISSION_MOVING::SUMMON), UISummonRenewal::Instance);
    EXPECT_EQ(at(GUIDE_MISSION_MOVING::BAG), UIInventory::Instance);
    EXPECT_EQ(at(GUIDE_MISSION_MOVING::FAST_BATTLE)->m_PopUpType, POPUP_TYPE::QuicklyBattleReward);
}

TEST_F(PopupManagerTest, TheFrameFollowsAFullScreenPopupAndBackClosesItsHelpFirst) {
    const auto screen = OpenFullScreen();
    EXPECT_TRUE(player.Sees("Dungeons"));
    // The music drops to half while a full-screen popup is open and returns to 1 at the end, once
    // it has closed.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->m_BGMSource1->volume, 0.5f);
    Shot("frame");

    player.Tap("HelpBtn");
    Settle();
    EXPECT_TRUE(player.Sees("grade S"));
    Shot("frame-help");
    // The help lies over the screen and is therefore the top popup. The back key closes it alone,
    // and only the next step back, through the frame's button, closes the screen.
    Ui().TopPopup()->OnTouchBack();
    EXPECT_THAT(Ui().PopupList, ElementsAre(screen));

    player.Tap("BackBtn");
    RunSeconds(0.1);
    EXPECT_THAT(Ui().PopupList, IsEmpty());
    EXPECT_EQ(FrameAlpha(), 0);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->m_BGMSource1->volume, 1);
}

TEST_F(PopupManagerTest, ClosingAMessageLeavesTheFrameOfThePopupUnderIt) {
    OpenFullScreen();
    // The three instances are of different classes, so the vector names their common type; a bare
    // list of them would not compile.
    for (const Ref<UIPopup>& message :
         std::vector<Ref<UIPopup>>{UISystemPopup::Instance, UISystemMsg::Instance, UIItemSmallResultPopup::Instance}) {
        Open(message);
        message->ManagerClosePopup();
        // The frame is gone within 0.1 seconds when its own popup closes, so 0.2 is long enough
        // for a frame that was wrongly hidden to show up as an alpha below 1.
        RunSeconds(0.2);
        EXPECT_EQ(FrameAlpha(), 1) << message->ClassName();
    }
}

TEST_F(PopupManagerTest, BackClosesAMessageOverAFullScreenPopupAndLeavesThatOne) {
    const auto screen = OpenFullScreen();
    for (const Ref<UIPopup>& message :
         std::vector<Ref<UIPopup>>{UISystemPopup::Instance, UISystemMsg::Instance, UIItemSmallResultPopup::Instance}) {
        Open(message);
        // The same three messages, closed this time by the back key through whichever popup is on
        // top. If the key reached the screen as well, the list would come out empty.
        Ui().TopPopup()->OnTouchBack();
        RunSeconds(0.2);
        EXPECT_THAT(Ui().PopupList, ElementsAre(screen)) << message->ClassName();
        EXPECT_EQ(FrameAlpha(), 1) << message->ClassName();
    }
}

TEST_F(PopupManagerTest, EveryTypeOfFrameHasItsTitleAndHelp) {
    // Walks the numeric values from 0 through MAX, so the enum has to stay without gaps. The type
    // is written directly, with no popup behind it, and the frame must cope with that.
    for (int type = 0; type <= static_cast<int>(FULL_POPUP_TYPE::MAX); ++type) {
        Ui().PopupType = static_cast<FULL_POPUP_TYPE>(type);
        UIFullPopup::Instance->Open();
        UIFullPopup::Instance->OnClickHelp();
        Settle();
        const bool summoning = Ui().PopupType == FULL_POPUP_TYPE::SUMMON;
        // Tickets take the place of gold for summoning; with the other types it is the reverse.
        EXPECT_EQ(UIFullPopup::Instance->TicketObj->ActiveSelf(), summoning);
        EXPECT_EQ(UIFullPopup::Instance->GoldObj->ActiveSelf(), !summoning);
        // Closes the help again so that the next round's OnClickHelp starts from a closed one.
        UIFullPopupHelp::Instance->ManagerClosePopup();
    }
}

TEST_F(PopupManagerTest, ARiftHelpGrowsWithItsTextUntilTheNextOrdinaryHelp) {
    UIFullPopupHelp& help = *UIFullPopupHelp::Instance;
    Open(UIFullPopupHelp::Instance);
    // The label's ordinary overflow and height are noted before either setter has touched it.
    // SetHelpText must bring both back after the long text has made the label grow.
    const Overflow overflow = help.HelpText->GetOverflow();
    const float height = help.HelpText->Height();
    std::string longText;
    for (int line = 0; line < 60; ++line) longText += "A long line of the rift's help.\n";

    // The second one must not take the grown label for its own size.
    help.SetHelpTextFixedSize(longText);
    help.SetHelpTextFixedSize(longText);
    EXPECT_EQ(help.HelpText->GetOverflow(), Overflow::GrowHeight);
    EXPECT_GT(help.HelpText->Height(), height);

    help.SetHelpText("Short.");
    EXPECT_EQ(help.HelpText->GetOverflow(), overflow);
    EXPECT_FLOAT_EQ(help.HelpText->Height(), height);
}

TEST_F(PopupManagerTest, TheFramesCurrenciesReadAtFullSizeUpToHundredsOfBillionsBothWays) {
    Account().Gold = 999'999'999'999;
    Account().Dia = 888'888'888'888;
    Account().PurifiedStone = 777'777'777'777;
    OpenFullScreen();
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}, {720, 1600}}) {
        Resize(width, height);
        UIFullPopup::Instance->SetGoodsInfo();
        RunSeconds(0.1);
        for (const Ref<Label>& label :
             {UIFullPopup::Instance->GoldTxt, UIFullPopup::Instance->DiaTxt, UIFullPopup::Instance->PuriTxt}) {
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << label->Text() << " at " << width << " x " << height;
            // World boxes are measured from the middle of the window, so its right edge lies at
            // half the width: 640 for 1280 and 360 for 720. The box checked is that of the label's
            // parent, which reaches further than the text.
            EXPECT_LE(label->node->Parent()->Get<Widget>()->WorldBox().Max().x, static_cast<float>(width) / 2);
        }
    }

    // Four currencies still fit upright, and a usual amount keeps its size.
    Ui().PopupType = FULL_POPUP_TYPE::PAY_SHOP;
    UIFullPopup::Instance->Open();
    Account().Gold = 12'345;
    UIFullPopup::Instance->SetGoodsInfo();
    RunSeconds(0.1);
    for (const Ref<Label>& label : {UIFullPopup::Instance->GoldTxt, UIFullPopup::Instance->MileageTxt}) {
        EXPECT_GE(ShownFontSize(*label), kSmallestShownFont);
    }
    // The window is still the last one of the loop, 720 wide, so the row has to stay between -360
    // and 360. Entries that this type hides are passed over.
    for (const Ref<Node>& entry : UIFullPopup::Instance->GoldObj->Parent()->Children()) {
        if (!entry->ActiveSelf()) continue;
        const Rect box = entry->Get<Widget>()->WorldBox();
        EXPECT_GE(box.Min().x, -360.0f) << entry->Name();
        EXPECT_LE(box.Max().x, 360.0f) << entry->Name();
    }
}

TEST_F(PopupManagerTest, TheFramesCurrenciesTakeTheShortFormWhenTheWholeAmountWouldPrintTooSmall) {
    // In full this would read 1,000,000,000,000,234, which contains 000,000 but not 999,999,999;
    // that is why gold has a check of its own below, after the one that suits the two amounts of
    // nines.
    Account().Gold = 1'000'000'000'000'234;
    Account().Dia = 999'999'999'999'999;
    Account().PurifiedStone = 999'999'999'999'999;
    OpenFullScreen();
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        UIFullPopup::Instance->SetGoodsInfo();
        RunSeconds(0.1);
        for (const Ref<Label>& label :
             {UIFullPopup::Instance->GoldTxt, UIFullPopup::Instance->DiaTxt, UIFullPopup::Instance->PuriTxt}) {
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << label->Text() << " at " << width << " x " << height;
            EXPECT_THAT(label->Text(), ::testing::Not(::testing::HasSubstr("999,999,999"))) << width << " x " << height;
        }
        EXPECT_THAT(UIFullPopup::Instance->GoldTxt->Text(), ::testing::Not(::testing::HasSubstr("000,000")));
    }
}

TEST_F(PopupManagerTest, ACrowdedCurrencyRowFitsItsAmountsAtTheSizeThatItShows) {
    OpenFullScreen();
    const auto& frame = *UIFullPopup::Instance;
    const std::vector<Ref<Label>> amounts = {frame.GoldTxt,     frame.DiaTxt,         frame.PuriTxt,
                                             frame.MileageTxt,  frame.DungeonCoinTxt, frame.MemoryPieceTxt,
                                             frame.FlashbackTxt};
    // English comes first because nothing switches the language back after SpeakKorean.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        // From amounts that fit whole at the row's size to those that only fit at the unscaled one, and near the cap.
        for (const std::int64_t amount : {12'345LL, 9'999'999'999LL, 99'999'999'999LL, 999'999'999'999LL,
                                          9'999'999'999'999LL, 999'999'999'999'999'999LL}) {
            // Gold is unsigned and the other currencies are signed, so it is set apart from the
            // loop over pointers.
            Account().Gold = static_cast<std::uint64_t>(amount);
            for (std::int64_t* held : {&Account().Dia, &Account().PurifiedStone, &Account().Mileage,
                                       &Account().DungeonCoin, &Account().MemoryPiece, &Account().FlashbackOrb}) {
                *held = amount;
            }
            // Four entries and the six of the frame's default.
            for (const FULL_POPUP_TYPE type : {FULL_POPUP_TYPE::PAY_SHOP, FULL_POPUP_TYPE::NONE}) {
                Ui().PopupType = type;
                UIFullPopup::Instance->Open();
                for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
                    // SetGoodsInfo is not called after the resize, unlike in the tests above: the
                    // row has to fit its texts to the new window by itself.
                    Resize(width, height);
                    RunSeconds(0.1);
                    // Guards the premise: at a scale of 1 or more the font checks below would pass
                    // without testing the shrunken row.
                    ASSERT_LT(frame.GoldObj->Parent()->LocalScale().y, 1) << "the row is not crowded";
                    if (amount == 999'999'999'999LL) {
                        Shot(Format("frame-crowded-{0}-{1}-{2}x{3}", korean ? "ko" : "en", EnumName(type), width,
                                    height));
                    }
                    for (const Ref<Label>& label : amounts) {
                        // Seven labels are listed but at most six are shown, depending on the
                        // type, and a hidden one has no size worth checking.
                        if (!label->node->ActiveInHierarchy()) continue;
                        EXPECT_GE(ShownFontSize(*label), kSmallestShownFont)
                            << label->Text() << (korean ? " ko " : " en ") << width << " x " << height;
                    }
                }
            }
        }
    }
}

// In the frame's row, as on the battle screen, one amount reads alike in every shown pill: in the three of a screen's
// own and in a crowded row of six, which is shown smaller.
TEST_F(PopupManagerTest, OneAmountReadsTheSameInEachPillOfTheFramesRow) {
    OpenFullScreen();
    const auto& frame = *UIFullPopup::Instance;
    const std::vector<Ref<Label>> amounts = {frame.GoldTxt,     frame.DiaTxt,         frame.PuriTxt,
                                             frame.MileageTxt,  frame.DungeonCoinTxt, frame.MemoryPieceTxt,
                                             frame.FlashbackTxt};
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    const struct {
        bool korean;
        std::int64_t amount;
        const char* own;      // in the screen's own three pills, either way up
        const char* crowded;  // in the row of six, landscape
    } cases[] = {
        {false, 157, "157", "157"},
        {false, 1'000'000, "1,000,000", "1,000,000"},
        {false, 1'000'000'000'000, "1,000,000,000,000", "1T"},
        {false, kMost, "9Qi 223Qa", "9Qi 223Qa"},
        {true, 1'000'000'000'000, "1,000,000,000,000", "1조"},
        {true, kMost, "922경 3372조", "922경 3372조"},
    };
    for (const auto& [korean, amount, own, crowded] : cases) {
        if (korean) SpeakKorean();
        Account().Gold = static_cast<std::uint64_t>(amount);
        for (std::int64_t* held : {&Account().Dia, &Account().PurifiedStone, &Account().Mileage, &Account().DungeonCoin,
                                   &Account().MemoryPiece, &Account().FlashbackOrb}) {
            *held = amount;
        }
        for (const FULL_POPUP_TYPE type : {FULL_POPUP_TYPE::DUNGEON, FULL_POPUP_TYPE::NONE}) {
            Ui().PopupType = type;
            UIFullPopup::Instance->Open();
            for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
                Resize(width, height);
                UIFullPopup::Instance->SetGoodsInfo();
                RunSeconds(0.1);
                SCOPED_TRACE(
                    Format("{0} {1} {2}x{3} {4}", korean ? "ko" : "en", EnumName(type), width, height, amount));
                std::set<std::string> shown;
                for (const Ref<Label>& label : amounts) {
                    if (!label->node->ActiveInHierarchy()) continue;
                    shown.insert(label->PlainText());
                    EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << label->Text();
                    EXPECT_FALSE(label->IsCut()) << label->Text();
                    EXPECT_EQ(label->LineCount(), 1) << label->Text();
                }
                // Equal texts fall together in the set, so a size of 1 means that the shown pills
                // agree. It also fails at 0, when no pill was shown at all.
                EXPECT_EQ(shown.size(), 1U);
                if (type == FULL_POPUP_TYPE::DUNGEON) EXPECT_EQ(frame.GoldTxt->PlainText(), own);
                // Upright, the crowded row may choose another form, so there only the agreement
                // between its pills is checked.
                if (type == FULL_POPUP_TYPE::NONE && width > height) EXPECT_EQ(frame.GoldTxt->PlainText(), crowded);
            }
        }
    }
}

TEST_F(PopupManagerTest, ATallWindowStacksThePanelsAndAWideOneRestoresThem) {
    const auto screen = OpenFullScreen();
    const Rect left = screen->left->WorldBox();
    const Rect right = screen->right->WorldBox();

    Resize(1080, 2400);
    Shot("frame-portrait");
    // Upright, the left panel moves to the middle above the right one. Its 400 units fit and stay,
    // while the right panel's 832 are brought down to 684, and 14 units remain between the lower
    // edge of the one and the upper edge of the other.
    EXPECT_NEAR(screen->left->WorldBox().Center().x, 0, 0.01f);
    EXPECT_NEAR(screen->left->WorldBox().width, 400, 0.01f);
    EXPECT_NEAR(screen->right->WorldBox().width, 684, 0.01f);
    EXPECT_NEAR(screen->left->WorldBox().y - screen->right->WorldBox().Max().y, 14, 0.01f);

    Resize(1280, 720);
    // Compared with the boxes noted before the first resize, so that stacking and restoring may
    // leave no trace in either place or size.
    EXPECT_EQ(screen->left->WorldBox(), left);
    EXPECT_EQ(screen->right->WorldBox(), right);
}

TEST_F(PopupManagerTest, AWideWindowFitsATallScreenWhenOpenedAndIsWholeAgainLater) {
    const auto popup = Make();
    const auto dim = Theme::Dim(popup);
    const Ref<Widget> window = Theme::Window(popup, "Window", "", {1000, 600})->node->Get<Widget>();
    // Called on the popup itself and not through the manager, which hides it so that the first
    // Open below starts from a closed popup.
    popup->PopupClose();

    // Two rounds show that the shrunken width is not taken for the window's own: 1000 becomes 680
    // to 720, returns to 1000, and must do the same again. The dim has to cover the whole height
    // of 1600, so it must not shrink along with the window.
    for (int round = 0; round < 2; ++round) {
        Resize(720, 1600);
        Open(popup);
        EXPECT_LE(window->WorldBox().width, 720);
        EXPECT_GE(window->WorldBox().width, 680);
        EXPECT_GE(dim->WorldBox().height, 1600);
        Resize(1280, 720);
        EXPECT_FLOAT_EQ(window->WorldBox().width, 1000);
    }
}

}  // namespace
}  // namespace vorlane
