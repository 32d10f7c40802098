#include "game/content/crafting/UprightListPane.h"

#include <algorithm>
#include <cmath>

#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A list's pane keeps room for its tabs and two rows at least.
constexpr float kLeastHeight = 320;

/// The height that an upright screen leaves the pane above the one beside it.
float RoomAbove(Vec2 screen, float besideHeight) {
    return PortraitStackLayout::USABLE_HEIGHT_SHARE * screen.y - PortraitStackLayout::FRAME_BAR -
           PortraitStackLayout::COLUMN_GAP - besideHeight;
}

}  // namespace

void UprightListPane::Make(Ref<Node> pane, Ref<Node> back, Ref<RecyclingGrid> list, float besideHeight,
                           float stripHeight) {
    const Ref<UprightListPane> fit = pane->Add<UprightListPane>();
    fit->back = back;
    fit->list = list;
    fit->besideHeight = besideHeight;
    fit->stripHeight = stripHeight;
    fit->fullHeight = UiElement::Of(pane)->Size().y;
    fit->fullBackSize = UiElement::Of(back)->Size();
    const Ref<Node> area = list->View()->node->Parent();
    fit->fullList = {area->LocalPosition().XY(), UiElement::Of(area)->Size()};
    fit->armed = true;
}

float UprightListPane::GivenUp(Vec2 screen, bool upright, float fullHeight, float besideHeight, float stripHeight) {
    if (!upright) return 0;
    if (stripHeight > 0 && ReachesPastFoot(screen, upright, besideHeight))
        return std::max(fullHeight - stripHeight, 0.0f);
    return std::clamp(fullHeight - RoomAbove(screen, besideHeight), 0.0f, std::max(fullHeight - kLeastHeight, 0.0f));
}

bool UprightListPane::ReachesPastFoot(Vec2 screen, bool upright, float besideHeight) {
    return upright && RoomAbove(screen, besideHeight) < kLeastHeight;
}

void UprightListPane::Fit() {
    const Vec2 screen = UiScreen::Size();
    if (screen == fittedFor) return;
    fittedFor = screen;
    const float give =
        std::floor(GivenUp(screen, UIOrientationAdapter::IsPortrait(), fullHeight, besideHeight, stripHeight));
    if (give == given) return;
    given = give;

    if (design.empty()) {
        for (const Ref<Node>& part : node->Children()) design.emplace_back(part, part->LocalPosition());
    }
    // The popup's stack measures its panes as they stand: it takes them back to the design first, and stacks them
    // again once this one has its new height.
    const Ref<PortraitStackLayout> stack = node->GetInParents<PortraitStackLayout>();
    const bool restack = stack && stack->Enabled();
    if (restack) stack->PutBack();
    // The pane shrinks about its middle, so that its own place in the popup, which the stack keeps, stays; what lies
    // on it goes down by half of what it gives up and so keeps its place under the top edge, and the list and its
    // back, which keep their middles, lose it all at their bottoms.
    UiElement::Of(node)->SetHeight(fullHeight - give);
    const Ref<Node> area = list->View()->node->Parent();
    // What lies over the list itself, as the note of an empty one, stays within what the list keeps of its height.
    const float listTop = fullList.center.y + fullList.size.y / 2;
    const float listFoot = fullList.center.y - fullList.size.y / 2;
    for (const auto& [part, at] : design) {
        if (!part || part == back || part == area) continue;
        Vec3 to = at - Vec3(0, give / 2, 0);
        if (at.y <= listTop && at.y >= listFoot && std::abs(at.x - fullList.center.x) <= fullList.size.x / 2) {
            const Ref<UiElement> element = UiElement::Of(part);
            const float half = element ? element->Size().y / 2 : 0;
            const float lowest = listFoot + give / 2 + half;
            to.y = std::clamp(to.y, lowest, std::max(lowest, listTop - give / 2 - half));
        }
        part->SetLocalPosition(to);
    }
    UiElement::Of(back)->SetSize(fullBackSize - Vec2(0, give));
    Theme::FitList(list, {fullList.center, fullList.size - Vec2(0, give)});
    if (restack) stack->Refresh();
}

}  // namespace vorlane
