#include "game/content/collections/UICollection.h"
#include "game/ui/UiParts.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Rect kContent = UiParts::kFullScreenContent;
constexpr float kTabHeight = 64;
constexpr float kTabGap = 8;

}  // namespace

void UICollection::BuildCollectionTabs(Ref<Node> parent, int selected) {
    struct Tab {
        const char* name;
        Wording caption;
        Click onClick;
    };
    const Tab tabs[] = {
        {"Knowledge", "UI_Collection_Classification1"_key, CLICK(OnClickKnowledgeTab)},
    };

    const float centreY = kContent.y + kContent.height / 2;
    const auto bar = Theme::Group(parent, "CollectionTabs", {kContent.x + TAB_BAR_WIDTH / 2, centreY});
    Theme::Card(bar, "Back", {0, 0, TAB_BAR_WIDTH, kContent.height});
    float y = kContent.height / 2 - kTabGap - kTabHeight / 2;
    int index = 0;
    for (const Tab& tab : tabs) {
        const bool isSelected = index++ == selected;
        const Place place{0, y, TAB_BAR_WIDTH - 16, kTabHeight};
        const auto button = isSelected ? Theme::MainButton(bar, tab.name, tab.caption, place)
                                       : Theme::SecondButton(bar, tab.name, tab.caption, place, tab.onClick);
        notiImage.push_back(Theme::RedDot(button));
        y -= kTabHeight + kTabGap;
    }
}

}  // namespace vorlane
