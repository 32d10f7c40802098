/*
 * Builds the spend reward list under a page and opens it. OpenOn reuses a panel it finds among the
 * page's children and calls Build only when there is none. Build puts the shared reward row parts
 * together at their design size, and OpenOn shrinks the node that holds them to the page's room.
 */
#include <algorithm>

#include "game/content/events/EventRewardRows.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<UISpendRewardPanel> UISpendRewardPanel::Build(Ref<Node> page) {
    const Ref<UISpendRewardPanel> panel = page->Add<UISpendRewardPanel>();
    const EventRewardRows::ListParts parts = EventRewardRows::BuildList(page);
    panel->HeaderHost = parts.headerHost;
    panel->List = parts.list;
    panel->Scroll = parts.scroll;
    panel->EmptyTxt = parts.empty;
    panel->NoteTxt = parts.note;
    panel->HeaderTemplate = EventRewardRows::BuildHeaderTemplate(page, EventRewardRows::kRowWidth);
    panel->TierTemplate = EventRewardRows::BuildTierTemplate(page, EventRewardRows::kRowWidth);
    EventRewardRows::WireTier(panel->TierTemplate, panel->TierTemplate->Add<SpendTierSlot>());
    return panel;
}

void UISpendRewardPanel::OpenOn(Ref<Node> page) {
    if (!page) return;
    Ref<UISpendRewardPanel> panel = page->GetInChildren<UISpendRewardPanel>();
    if (!panel) {
        // The shop's page has a size of its own; the list keeps its design and is scaled to fit it.
        const auto holder = Theme::Group(page, "SpendRewards");
        Vec2 room{EventRewardRows::kPageWidth, EventRewardRows::kPageHeight};
        // Climbs to the nearest node whose box has a positive width and height; if there is none,
        // the design size stands and the scale is 1.
        for (Ref<Node> at = page; at; at = at->Parent()) {
            if (const Ref<UiElement> box = UiElement::Of(at); box && box->Size().x > 0 && box->Size().y > 0) {
                room = box->Size();
                break;
            }
        }
        // The smaller ratio keeps the proportions and the 1 prevents enlarging: a page half the
        // design's width but of its full height gives 0.5.
        holder->node->SetLocalScale(
            std::min({1.f, room.x / EventRewardRows::kPageWidth, room.y / EventRewardRows::kPageHeight}));
        panel = Build(holder->node);
    }
    // Set on each opening, since a reused panel keeps its last value.
    panel->HideHeaderTitle = false;
    panel->Open();
}

}  // namespace vorlane
