/*
 * Turns a tap on a widget into a description box: attaching leaves a tag with the key on the
 * widget's node, and the tap looks that key up in the tables.
 */
#include "game/ui/cells/TicketTooltip.h"

#include "game/foundation/tables/ItemTables.h"
#include "game/ui/cells/ItemKind.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/TouchArea.h"
#include "widgets/Widget.h"

namespace vorlane {

void TicketTooltip::TicketTooltipTag::OnClick() {
    Show(key, node->Get<Widget>());
}

void TicketTooltip::Attach(Ref<Widget> w, int itemKey) {
    if (!w || itemKey <= 0) return;

    Ref<TicketTooltipTag> tag = w->node->Get<TicketTooltipTag>();
    if (!tag) {
        tag = w->node->Add<TicketTooltipTag>();
        // Added only along with a new tag, so attaching again can't make one tap call OnClick
        // twice.
        TouchArea::Of(w->node)->onClick.Add(CLICK_ON(tag, OnClick));
    }
    tag->key = itemKey;
}

void TicketTooltip::Show(int key, Ref<Widget> anchor) {
    const Ref<UISystem> system = UISystem::Instance;
    if (!system) return;

    // The first match wins. A key of the goods kind without a row shows nothing, as materials are
    // then not tried.
    if (const auto* ticket = Tables::Ticket::Get(key)) {
        system->ShowItemDesc(key, ticket->TicketName, ticket->TicketGrade, ticket->TicketDescription, anchor);
    } else if (KindOfKey(key) == ItemKind::Goods) {
        const auto* goods = Tables::Goods::Get(key);
        if (goods) system->ShowItemDesc(key, goods->GoodsName, 0, goods->GoodsDescription, anchor);
    } else if (const auto* material = Tables::Material::Get(key)) {
        system->ShowItemDesc(key, material->MaterialName, material->MaterialGrade, material->MaterialDescription,
                             anchor);
    }
}

}  // namespace vorlane
