/*
 * Opens the character and summon screens in upright windows of several sizes, in English and then
 * in Korean, and checks that the texts in sight are large enough and can be brought whole onto the
 * screen. One helper does the measuring, scrolling the popup's stack to both ends; the tests walk
 * through tabs, side panels, results and rates and call it at each stop. Each language pass closes
 * its popup at the end, so that the next one opens it afresh.
 */
#include <gmock/gmock.h>

#include <set>

#include "base/Format.h"
#include "engine/Screen.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIFullPopup.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr int kArcher = 101001;
constexpr int kPet = 201001;

/// Upright windows shorter than 9:16, where a stack fitted to the height alone would read under 16 units, and the
/// usual phone for comparison.
class ShortUprightTest : public BareBattleTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    ShortUprightTest() {
        JoinCompanion(kArcher);
        JoinCompanion(kPet);
        EnterBattle();
        Settle();
    }

    // The time after the tap lets the view that it opens settle before it is measured or tapped
    // again.
    void Tap(std::string_view target) {
        player.Tap(target);
        player.Run(0.35);
    }

    /// The texts of a popup, or of the part of it that is up, that read under the theme's smallest size, or that show
    /// whole on the screen neither with its stack at the top nor scrolled to the end.
    static std::vector<std::string> SmallOrUnreachableTexts(Ref<Node> popup, Ref<Node> part = nullptr) {
        const Ref<PortraitStackLayout> stack = popup->Get<PortraitStackLayout>();
        if (!part) part = popup;
        std::set<std::string> faults;
        std::set<Node*> seen;
        std::set<Node*> whole;
        for (const bool atEnd : {false, true}) {
            if (stack) stack->ScrollTo(atEnd ? stack->Overflow() : 0);
            for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                const Ref<Label> label = sight.node->Get<Label>();
                // With a part given, such as the results over the summon screen, texts outside it
                // are left out.
                if (!label || !sight.node->IsWithin(part)) continue;
                const float shown = ShownFontSize(*label);
                if (shown < kSmallestShownFont) faults.insert(Format("{0} at {1:0.0}", sight.text, shown));
                seen.insert(sight.node.Get());
                const Rect box = label->WorldBox();
                // A box equals its overlap with the screen just when it lies fully inside.
                if (UiScreen::Box().Intersection(box) == box) whole.insert(sight.node.Get());
            }
        }
        // Back to the top, so that the caller's next taps find the stack where it was when opened.
        if (stack) stack->ScrollTo(0);
        for (Node* node : seen) {
            if (!whole.contains(node)) faults.insert(node->Get<Label>()->PlainText() + " never whole on the screen");
        }
        return {faults.begin(), faults.end()};
    }
};

TEST_P(ShortUprightTest, TheCharacterScreenReadsAtFullSizeOnEveryTabWithItsSidePanels) {
    const auto [width, height] = GetParam();
    // English has to come first, as nothing in the loop switches back from Korean.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        Resize(width, height);
        Open(UICharInfo::Instance);
        const Ref<Node> popup = UICharInfo::Instance->node;
        // The picture's name doubles as the failure message, for example
        // short-720x1152-tab1-details-ko.
        const auto look = [&](const std::string& page) {
            const std::string picture = Format("short-{0}x{1}-{2}{3}", width, height, page, korean ? "-ko" : "");
            Shot(picture);
            EXPECT_THAT(SmallOrUnreachableTexts(popup), ::testing::IsEmpty()) << picture;
        };
        look("hero");
        Tap("Window/Details");
        look("hero-details");
        UICharInfo::Instance->OnClickCloseAddAbility();
        Tap("Hero/Profile");
        look("hero-profile");
        UICharInfo::Instance->CloseCharProfileSetting();
        // Tab 0 is the page that the screen opens on, already covered above as hero.
        for (const int tab : {1, 2}) {
            Tap(Format("Tabs/Tab{0}", tab));
            look(Format("tab{0}", tab));
            Tap("Window/Details");
            look(Format("tab{0}-details", tab));
            // Closes the details panel, which would otherwise still be up when the next tab is
            // tapped.
            player.Back();
            player.Run(0.35);
        }
        Ui().ClosePopup(UICharInfo::Instance);
        Settle();
    }
}

TEST_P(ShortUprightTest, TheSummonScreenReadsAtFullSizeAndItsPullsAreReachedByDragging) {
    const auto [width, height] = GetParam();
    // Enough for a ten-pull in both language passes.
    Account().Dia = 100'000;
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        Resize(width, height);
        Open(UISummonRenewal::Instance);
        const Ref<Node> popup = UISummonRenewal::Instance->node;
        const std::string size = Format("{0}x{1}{2}", width, height, korean ? "-ko" : "");
        Shot("short-summon-" + size);
        EXPECT_THAT(SmallOrUnreachableTexts(popup), ::testing::IsEmpty()) << size;
        // The types' tabs, whose captions are seen as the buttons that they are, read at full size too, whole on the
        // screen as it opens.
        for (int type = 0; type < UISummonRenewal::kTypeCount; ++type) {
            const Ref<Node> tab = popup->Find(Format("Types/Tabs/Tab{0}", type));
            const Ref<Label> caption = tab->Find<Label>("Label");
            const std::string where = Format("{0} \"{1}\"", size, caption->PlainText());
            EXPECT_GE(ShownFontSize(*caption), kSmallestShownFont) << where;
            EXPECT_FALSE(caption->IsCut()) << where;
            const Rect box = UiElement::Of(tab)->WorldBox();
            EXPECT_EQ(UiScreen::Box().Intersection(box), box) << where;
        }

        // Dragged up from the banner, the stack shows its pulls whole, and they pull.
        const Ref<PortraitStackLayout> stack = popup->Get<PortraitStackLayout>();
        const Vec2 window = Screen::Size();
        // The finger moves up by 30 percent of the window's height, 384 of 1280. The offset stops
        // at the overflow, so an exact match means that the drag reached the end.
        player.Drag({window.x / 2, window.y * 0.35f}, {window.x / 2, window.y * 0.05f});
        EXPECT_FLOAT_EQ(stack->ScrollOffset(), stack->Overflow()) << size;
        const Rect pulls = popup->Find("Level/Pulls")->Get<Widget>()->WorldBox();
        EXPECT_EQ(UiScreen::Box().Intersection(pulls), pulls) << size;
        const int diamonds = static_cast<int>(Account().Dia);
        // A toggle, so it is tapped a second time after the results close; otherwise the Korean
        // pass would start with it on and turn it off.
        player.Tap("SkipEffectToggle");
        Tap("Pull10");
        player.Run(1);
        EXPECT_LT(Account().Dia, diamonds) << size;
        EXPECT_THAT(SmallOrUnreachableTexts(popup, popup->Find("Result")), ::testing::IsEmpty()) << size << " results";
        Tap("Result/Close");
        player.Tap("SkipEffectToggle");

        Tap("Rates");
        Shot("short-summon-rates-" + size);
        EXPECT_THAT(SmallOrUnreachableTexts(popup, popup->Find("RatesView")), ::testing::IsEmpty()) << size << " rates";
        // Its window shows its title and its close button below the frame's bar.
        const Rect title = popup->Find("RatesView/Centre/Window/TitleBar")->Get<Widget>()->WorldBox();
        // Heights grow upwards, so the title's top edge must not lie above the bar's bottom edge,
        // with half a unit allowed for rounding.
        EXPECT_LE(title.Max().y, UIFullPopup::Instance->TopMenu->Find("Bar")->Get<Widget>()->WorldBox().Min().y + 0.5f)
            << size;
        player.Back();
        player.Run(0.35);

        // Closed where it was dragged to, it opens again at its top.
        player.Drag({window.x / 2, window.y * 0.35f}, {window.x / 2, window.y * 0.05f});
        EXPECT_FLOAT_EQ(stack->ScrollOffset(), stack->Overflow()) << size;
        player.Back();
        player.Run(0.35);
        ASSERT_FALSE(UISummonRenewal::Instance->IsOpen()) << size;
        Open(UISummonRenewal::Instance);
        // This is the stack fetched before closing, which was left at its end, so the 0 shows that
        // opening resets it.
        EXPECT_EQ(stack->ScrollOffset(), 0) << size;
        EXPECT_TRUE(UiPlayer::CanTap("Tabs/Tab0")) << size;
        Ui().CloseAllPopup();
        Settle();
    }
}

// The last size is exactly 9:16, the phone for comparison; the widest, 1024x1280, is 4:5. Test
// names may hold just letters, digits and underscores, so the sizes are written as W720H1152.
INSTANTIATE_TEST_SUITE_P(Sizes, ShortUprightTest,
                         ::testing::Values(std::pair{720, 1152}, std::pair{768, 1024}, std::pair{1024, 1280},
                                           std::pair{720, 1280}),
                         [](const auto& info) { return Format("W{0}H{1}", info.param.first, info.param.second); });

}  // namespace
}  // namespace vorlane
