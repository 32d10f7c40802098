// The menu that drops open under its button. Its entries are the rows of the HudEntry table whose place is "menu".
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/tables/HudTables.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The fewest columns; a short screen takes more, so that every entry is within it.
constexpr int kColumns = 5;
// A cell is 8 units larger each way than the card that Entry lays in it (104 x 96), which leaves
// the gap between neighbours.
constexpr Vec2 kCell{112, 104};
constexpr float kPadding = 16;
constexpr float kMenuTop = 128;
constexpr float kMenuMargin = 8;
constexpr int kMenuDepth = 400;

// Builds one card with its icon above a one-line caption. The icon spans -15 to 41 and the caption
// -43 to -19 from the card's middle, so the two do not overlap; a change to the icon's size or to
// either offset must keep that gap.
Piece<Button> Entry(Ref<Node> grid, std::string_view name, std::string_view sprite, const Wording& caption,
                    Click onClick = {}) {
    const Piece<Button> entry = Theme::Clickable(
        Theme::Card(grid, Format("sub_menu({0})", name), {Vec2::Zero, kCell - Vec2(8, 8)}), std::move(onClick));
    entry->icon = Theme::Icon(entry, "Icon", sprite, {0, 13}, 56);
    entry->label = Theme::Body(entry, "Label", caption, {0, -31, kCell.x - 14, 24}).Font(16).Lines(1);
    return entry;
}

}  // namespace

void HudLayout::BuildMenu(Ref<Node> block) {
    const auto page = Theme::Page(block, "Panel-MenuGroup");
    page->SetSortingOrder(kMenuOrder);

    // The width is 5 * 112 + 2 * 16 = 592 for the fewest columns, and the height is one bare cell.
    // Both are starting values, which FitMenu replaces once it can count the cells.
    const Vec2 size(kColumns * kCell.x + 2 * kPadding, kCell.y);
    const auto menu =
        Theme::Frame(page, "MenuGroup", {Vec2(-kMenuMargin, -kMenuTop) - size / 2, size}).Align(Pivot::TopRight);
    // The menu is built hidden. HudOverlayRule::Hidden reads MenuObj to learn whether the menu is
    // open.
    hud->MenuObj = menu.Depth(kMenuDepth).Cover().Hidden();
    // A turn of the screen while the menu is open fits it again to the new shape.
    UIOrientationAdapter::OnOrientationChanged().Add(hud, [menu = Ref<Node>(hud->MenuObj)] {
        // A closed menu is left alone here, so whatever opens it must run FitMenu for the screen's
        // current shape.
        if (menu && menu->ActiveSelf()) FitMenu(menu);
    });

    // Positions in the menu are measured from its top right corner, so the grid's left edge is at
    // 16 - 592 = -576. FitMenu repeats this sum whenever the width changes.
    const auto grid = Theme::Cells(menu, "Grid", {kPadding - size.x, -kPadding}, kCell, kColumns);
    grid->pivot = Pivot::TopLeft;
    for (const Tables::HudEntry* row : HudEntries::Of("menu")) AddMenuEntry(grid, *row);
}

// Picks the fewest columns whose rows fit the height, within the limits. On a 1280 x 720 screen
// the height left is 552, which holds 5 rows; 30 entries then take 6 columns, while 12 would need
// only 3 and get the minimum of 5.
int HudLayout::MenuColumns(int entries, Vec2 screen) {
    // The menu hangs from under its button, kMenuTop below the screen's top, and keeps a margin from the other edges.
    const float height = screen.y - kMenuTop - kMenuMargin - 2 * kPadding;
    const float width = screen.x - 2 * kMenuMargin - 2 * kPadding;
    // At least one row, so that a very short screen cannot cause a division by zero below.
    const int rows = std::max(1, FloorToInt(height / kCell.y));
    // The upper limit never falls under kColumns, because std::clamp needs its low bound to be no
    // greater than its high one. A screen too narrow for five columns therefore still gets five.
    const int widest = std::max(kColumns, FloorToInt(width / kCell.x));
    // Adding rows - 1 rounds the division up, so a last, partly filled column is counted; no
    // entries count as one.
    return std::clamp((std::max(entries, 1) + rows - 1) / rows, kColumns, widest);
}

// Sizes the open menu from the cells its grid holds now. The grid gets its column count and its
// new left edge before Reposition lays out the cells.
void HudLayout::FitMenu(Ref<Node> menu) {
    const Ref<Grid> grid = menu->GetInChildren<Grid>();
    const int entries = static_cast<int>(grid->Cells().size());
    const int columns = MenuColumns(entries, UiScreen::Size());
    const float width = static_cast<float>(columns) * kCell.x + 2 * kPadding;
    grid->perLine = columns;
    grid->node->SetLocalPosition(Vec2(kPadding - width, -kPadding));
    grid->Reposition();
    // Rounded up as well: 30 entries in 6 columns make 5 rows and a height of 5 * 104 + 32 = 552.
    // With no entries only the padding is left.
    const int rows = (entries + columns - 1) / columns;
    UiElement::Of(menu)->SetSize(width, static_cast<float>(rows) * kCell.y + 2 * kPadding);
}

// Turns one table row into an entry. A row whose window is not found gets an empty click and no
// red dot, and BindBadge and KeepDotUnderLock are then handed a null dot.
void HudLayout::AddMenuEntry(Ref<Node> grid, const Tables::HudEntry& row) {
    const Ref<UIPopup> window = Windows::Find(row.Window);
    const auto entry = Entry(grid, row.Node, row.Sprite, Wording::Key(row.Text), window ? Opens(window) : Click{});
    if (row.Hidden) entry.Object()->SetActive(false);
    if (const auto spot = ParseEnum<MenuSpot>(row.Spot)) MarkSpot(*spot, entry);
    const Ref<Node> dot = window ? Ref<Node>(Theme::RedDot(entry)) : nullptr;
    BindBadge(row, dot);
    // The lock is laid after the dot has been made, and KeepDotUnderLock then settles the order of
    // the two.
    ContentGate::LayLock(entry, row.Lock);
    KeepDotUnderLock(entry, dot);
    // This comes after Entry has set the window's click, because BindMenuTap replaces that click
    // for some rows.
    BindMenuTap(row, entry);
    HudEntries::Finished(row, entry);
}

// Handles the rows that need more than opening a window, matched by the exact, case-sensitive Node
// name. Renaming such a row in the table silently drops its special handling.
void HudLayout::BindMenuTap(const Tables::HudEntry& row, Piece<Button> entry) {
    if (row.Node == "Save") {
        entry->onClick.Set(CLICK_ON(hud, OnClickSaveGame));
        hud->SaveGameButtonObj = entry;
        hud->SaveGameLabel = entry->label;
    } else if (row.Node == "Community") {
        entry->onClick.Set(CLICK_ON(hud, OnClickDiscord));
        // Runs after the row's Hidden flag has been applied, and depends only on whether there is
        // a URL to open.
        SetShown(entry, !UiManager::DISCORD_URL().empty());
    } else if (row.Node == "coupon") {
        hud->CouponButtonObj = entry;
    }
}

void HudLayout::BuildTestButtons() {
    const std::pair<const char*, Click> grants[] = {
        {"Fever", CLICK_ON(hud, OnClickFever)},
        {"Level", CLICK_ON(hud, OnClickLevelUp)},
        {"Gold", CLICK_ON(hud, OnClickGold)},
        {"Gold+", CLICK_ON(hud, OnClickGoldMany)},
        {"Dia", CLICK_ON(hud, OnClickDia)},
        {"Stone", CLICK_ON(hud, OnClickPuri)},
        {"Memory", CLICK_ON(hud, OnClickMemoryPiece)},
        {"Orb", CLICK_ON(hud, OnClickFlashbackOrb)},
        {"Coin", CLICK_ON(hud, OnClickDungeonCoinUp)},
    };
    // Cells of 88 x 40 hold buttons of 84 x 36, three to a line, so the nine grants fill three
    // lines.
    const auto grid = Theme::Cells(Block("Test", Pivot::Right), "TestButtons", {-208, 0}, {88, 40}, 3).Hidden();
    for (const auto& [caption, onClick] : grants) {
        Theme::PlainButton(grid, caption, caption, {0, 0, 84, 36}, onClick).Font(16);
    }
    // The HUD keeps the whole grid under this name, so showing it brings up all the grants and not
    // just the fever one.
    hud->FeverCheatObj = grid;
}

}  // namespace vorlane
