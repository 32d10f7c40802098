#include <array>

#include "engine/Node.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/smithy/UISmithy.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Label.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

/// The page stands left of the bag, in the room that the full-screen frame leaves.
constexpr Vec2 kWindowAt{-268, -36};
constexpr Vec2 kWindowSize{704, 616};
constexpr float kPortraitGap = 8;
constexpr float kTabsY = 268;
constexpr float kTabsWidth = 656;
constexpr float kTabsHeight = 48;
constexpr float kTabGap = 8;
/// The names by which the pages find their tabs; the awaken tab keeps its old name.
constexpr std::array kTabNames = {
    "EnhancementTab", "EnhancementMaxTab", "ImmortalCraftTab", "EnchantTab", "JewelTab", "GemTab", "RuneTab"};

}  // namespace

Ref<Node> UISmithy::BuildPage(int selected) {
    // The page places itself beside the bag, or above it, instead of being stacked.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    page = Theme::Group(this, "Page", kWindowAt);
    const auto window = Theme::Frame(page, "Window", {Vec2::Zero, kWindowSize});
    BuildSmithyTabs(window, selected, kTabsY);
    ArrangePage();
    return window;
}

float UISmithy::UprightPageBottom(float screenHeight) {
    return screenHeight / 2 - UiParts::kUprightFullScreenBar - kPortraitGap - kWindowSize.y;
}

void UISmithy::ArrangePage() {
    arrangedFor = UiScreen::Size();
    // Upright, the bag stands in the lower half, so the page takes the top under the frame's bar.
    const float centre = UprightPageBottom(arrangedFor.y) + kWindowSize.y / 2;
    page->SetLocalPosition(UiScreen::IsPortrait() ? Vec2(0, centre) : kWindowAt);
}

void UISmithy::BuildSmithyTabs(Ref<Node> window, int selected, float y) {
    const auto tabs =
        Theme::TopTabs(window, "SmithyTabs",
                       {"UI_ENHANCE_TAB"_key, "UI_AWAKEN_TAB"_key, "UI_IMMORTAL_CRAFT_TAB"_key, "UI_ENCHANT_TAB"_key,
                        "UI_JEWEL_TITLE"_key, "UI_GEM_TITLE"_key, "UI_RUNE_TITLE"_key},
                       {0, y, kTabsWidth, kTabsHeight}, CLICK(OnClickSmithyTab));
    for (int tab = 0; tab < tabs->Count(); ++tab) tabs->node->Child(tab)->SetName(kTabNames.at(tab));
    // The gem page relabels the jewel tab by this name.
    if (const auto labels = tabs->node->Child(kJewelTab)->GetAllInChildren<Label>(); !labels.empty()) {
        labels.front()->node->SetName("JewelTabTxt");
    }
    tabs->Select(selected);
    smithyTabs = tabs;
    ownTab = selected;
    // A tap on a lock still reaches its tab, which says why it is locked.
    for (const int locked : {kAwakenTab, kCraftTab}) {
        const auto cover = Theme::LockCover(tabs->node->Child(locked), "LockBtn").Hidden();
        Theme::Clickable(cover, CLICK(OnClickSmithyTab, locked));
        // A smaller padlock in the corner, so that the tab still says what it locks.
        Theme::CornerPadlock(tabs->node->Child(locked), cover->node->Find("Icon"));
    }
    FitSmithyTabs();
}

void UISmithy::FitSmithyTabs() {
    if (!smithyTabs) return;
    // A long name, as Russian's for awakening, takes the room that a short one leaves, and the room of a hidden tab.
    // The padlocks on the tabs' corners follow them.
    smithyTabs->FitToCaptions(kTabGap);
}

void UISmithy::LockTab(Ref<Node> tab, std::string key) {
    const Ref<LockBtn> lock = LockBtn::Make(tab, std::move(key));
    // A smaller padlock in the corner, as on the awakening's tab, so that the tab still says what it locks.
    if (lock) Theme::CornerPadlock(tab, lock->node->Find("Icon"));
    FitSmithyTabs();
}

}  // namespace vorlane
