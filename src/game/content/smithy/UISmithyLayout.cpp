#include <array>

#include "engine/Node.h"
#include "game/content/smithy/UISmithy.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr float kTabsWidth = 656;
constexpr float kTabsHeight = 48;
/// The names by which the pages find their tabs; the awaken tab keeps its old name.
constexpr std::array kTabNames = {
    "EnhancementTab", "EnhancementMaxTab", "ImmortalCraftTab", "EnchantTab", "JewelTab", "GemTab", "RuneTab"};

}  // namespace

void UISmithy::BuildSmithyTabs(Ref<Node> window, int selected, float y) {
    const auto tabs =
        Theme::TopTabs(window, "SmithyTabs",
                       {"UI_ENHANCE_TAB"_key, "UI_AWAKEN_TAB"_key, "UI_IMMORTAL_CRAFT_TAB"_key, "UI_ENCHANT_TAB"_key,
                        "UI_JEWEL_TITLE"_key, "UI_GEM_TITLE"_key, "UI_RUNE_TITLE"_key},
                       {0, y, kTabsWidth, kTabsHeight}, CLICK(OnClickSmithyTab));
    for (int tab = 0; tab < tabs->Count(); ++tab) tabs->node->Child(tab)->SetName(kTabNames.at(tab));
    tabs->Select(selected);
    smithyTabs = tabs;
    ownTab = selected;
    // A tap on a lock still reaches its tab, which says why it is locked.
    for (const int locked : {kAwakenTab, kCraftTab}) {
        const auto cover = Theme::LockCover(tabs->node->Child(locked), "LockBtn").Hidden();
        Theme::Clickable(cover, CLICK(OnClickSmithyTab, locked));
    }
}

}  // namespace vorlane
