#include "game/content/missions/UIOpenContent.h"
#include "game/ui/UiParts.h"
#include "widgets/Grid.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kBand{760, 176};
constexpr Vec2 kEntry{168, 112};
constexpr float kIconSize = 64;
constexpr float kBannerY = 150;

}  // namespace

void UIOpenContent::BuildLayout() {
    const auto band =
        UiParts::Band(this, "Band", {0, kBannerY, kBand.x, kBand.y}, Theme::kShade.WithAlpha(0.9f), kBand.x * 0.9f);
    UiParts::Shout(band, "Title", "UI_OpenContent_Title"_key, {0, 60, 640, 40}, 28, Color::Hex(0x6b3a00));
    grid = Theme::Cells(band, "Grid", {0, -20}, kEntry);
    grid->perLine = 0;
    grid->pivot = Pivot::Center;
}

Ref<OpenContentIcon> UIOpenContent::MakeEntry() {
    const auto cell = Theme::Group(grid, "Content");
    const Ref<OpenContentIcon> entry = cell.Object()->Add<OpenContentIcon>();
    entry->icon = Theme::Icon(cell, "Icon", "ui_lock", {0, 16}, kIconSize);
    entry->contentName = Theme::Body(cell, "Name", "", {0, -38, kEntry.x - 8, 28}).Font(18).Lines(1);
    return entry;
}

}  // namespace vorlane
