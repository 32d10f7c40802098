/*
 * Builds the card's widgets once and stores them in the slot's fields, with the changing labels
 * left empty until Refresh writes them.
 */
#include "game/content/stages/DungeonCells.h"
#include "game/modes/tower/TowerDungeonSlot.h"
#include "game/ui/UiParts.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

void TowerDungeonSlot::BuildLayout() {
    const auto card = Theme::Frame(node, "Card", {{}, DungeonSlot::kCellSize - Vec2(8, 12)});
    // The whole card is the button, so a tap on its face reaches OnClickSlot.
    Enter = Theme::Clickable(card, CLICK_ON(this, OnClickSlot));
    Enter->pressedScale = 0.98f;

    Theme::Image(card, "Picture", kSprite, {0, 122, 288, 248});
    Title = Theme::Heading(card, "Title", "", {0, -34, 272, 60}).Font(24);
    Theme::Caption(card, "Description", "UiMsg_Tower_Desc"_key, {0, -90, 272, 52}).Font(16);
    // Tall enough for two lines, because Refresh adds today's rise under the best floor.
    BestTxt = Theme::Caption(card, "Best", "", {0, -158, 272, 60}).Font(18);
    ItemGrid = Theme::Group(card, "Rewards");

    // The count's direct parent must stay this box, as Refresh hides the box through it.
    const auto tickets = Theme::Inset(card, "Tickets", {0, -220, 160, 44});
    Ticket = Theme::Icon(tickets, "Icon", "", {-48, 0}, 40);
    CurrentTicket = Theme::Body(tickets, "Count", "", {0, 0, 144, 32}).Font(24);
    Noti = Theme::RedDot(card);
    LockBtn = Theme::Icon(card, "Lock", "ui_lock", {0, 0}, 48)->node;
}

}  // namespace vorlane
