#include <algorithm>
#include <cmath>

#include "game/content/missions/UIOpenContent.h"
#include "game/ui/UiParts.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kBand{760, 176};
constexpr Vec2 kEntry{168, 112};
constexpr float kIconSize = 64;
/// Where the band's top edge stays, however many lines of entries hang below it.
constexpr float kBandTop = 150 + kBand.y / 2;
constexpr float kTitleDrop = 28;
/// From the band's top edge to the top of the first line of entries.
constexpr float kEntriesDrop = 52;
/// What the band keeps clear of the screen's sides.
constexpr float kScreenMargin = 8;
constexpr float kNameFont = 18;

/// The height that the band's lines of entries may take below its top without leaving the screen.
float LinesRoom(Vec2 screen) {
    return kBandTop + screen.y / 2 - kScreenMargin - kEntriesDrop - (kBand.y - kEntriesDrop - kEntry.y);
}

}  // namespace

void UIOpenContent::BuildLayout() {
    // Solid: the outer entries stand at the band's ends, over the HUD's buttons, the loot feed and a window that opens
    // in the same moment, none of which may read through the names.
    band = UiParts::Band(this, "Band", {0, kBandTop - kBand.y / 2, kBand.x, kBand.y}, Theme::kShade, kBand.x * 0.9f);
    band->SetSprite("ui_white");
    title = UiParts::Shout(band, "Title", "UI_OpenContent_Title"_key, {0, 60, 640, 40}, 28, Color::Hex(0x6b3a00));
    grid = Theme::Cells(band, "Grid", {0, -20}, kEntry);
    grid->perLine = 0;
    grid->pivot = Pivot::Center;
}

Ref<OpenContentIcon> UIOpenContent::MakeEntry() {
    const auto cell = Theme::Group(grid, "Content");
    const Ref<OpenContentIcon> entry = cell.Object()->Add<OpenContentIcon>();
    entry->icon = Theme::Icon(cell, "Icon", "ui_lock", {0, 18}, kIconSize);
    // A long name takes a second line rather than run into its neighbours.
    entry->contentName =
        Theme::Body(cell, "Name", "", {0, -34, kEntry.x - 8, 44}).Font(static_cast<int>(kNameFont)).Lines(2);
    return entry;
}

int UIOpenContent::EntriesPerLine(float screenWidth) {
    const float width = std::min(kBand.x, screenWidth - 2 * kScreenMargin);
    return std::max(1, static_cast<int>(std::floor(width / kEntry.x)));
}

int UIOpenContent::EntriesPerPage(Vec2 screen) {
    const int lines = std::max(1, static_cast<int>(std::floor(LinesRoom(screen) / kEntry.y)));
    return EntriesPerLine(screen.x) * lines;
}

void UIOpenContent::Arrange() {
    const Vec2 screen = UiScreen::Size();
    const int count = static_cast<int>(grid->Cells().size());
    const int perLine = EntriesPerLine(screen.x);
    const int lines = std::max(1, (count + perLine - 1) / perLine);
    const float width = std::min(kBand.x, screen.x - 2 * kScreenMargin);
    const float height = kBand.y + static_cast<float>(lines - 1) * kEntry.y;

    band->node->SetLocalPosition({0, kBandTop - height / 2, 0});
    band->SetSize({width, height});
    // The band's two edge lines are its first children.
    const std::vector<Ref<Node>> parts = band->node->Children();
    for (std::size_t i = 0; i < 2 && i < parts.size(); ++i) {
        parts[i]->SetLocalPosition({0, (i == 0 ? 1 : -1) * height / 2, 0});
        UiElement::Of(parts[i])->SetWidth(width * 0.9f);
    }
    title->node->SetLocalPosition({0, height / 2 - kTitleDrop, 0});
    UiElement::Of(title->node)->SetWidth(std::min(640.f, width - 16));
    grid->perLine = count > perLine ? perLine : 0;
    grid->node->SetLocalPosition({0, height / 2 - kEntriesDrop - static_cast<float>(lines) * kEntry.y / 2, 0});
    grid->Reposition();
}

}  // namespace vorlane
