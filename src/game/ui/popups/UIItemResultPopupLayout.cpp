#include <algorithm>
#include <utility>

#include "engine/FrameLoop.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kCapacity = 40;
constexpr float kCellSize = 80;
constexpr float kCellStep = 88;
constexpr int kColumns = 10;
constexpr int kPortraitColumns = 7;
constexpr float kNarrowest = 640;
/// The room that the title and the result line take above the cells, and the system line and button under them.
constexpr float kAboveCells = 120;
constexpr float kBelowCells = 152;

}  // namespace

void UIItemResultPopup::BuildLayout() {
    FrameLoop::Sight().Add(Ref<UIItemResultPopup>(this), [this] {
        if (std::exchange(anchorsAwaited, false) && IsShowing) ApplyAnchors();
    });
    constexpr float kTextWidth = kNarrowest - 2 * Theme::kMargin;
    const auto window = Theme::ModalWindow(this, "Window", "", {kNarrowest, 0}, CLICK(ManagerClosePopup));
    ItemResultPopUpBG = window->node->Get<Sprite>();
    TitleTxt = window->label;

    ResultTxt = Theme::Body(window, "Result", "", {0, 0, kTextWidth, 36});
    ResultTxt->SetAnchor(Side::Top, {window, 1, -Theme::kTitleBarHeight - 6});
    GridWidget = Theme::Inset(window, "Rewards", {0, (kBelowCells - kAboveCells) / 2, 0, 0});
    ResultGrid = Theme::Cells(GridWidget, "Grid", {}, {kCellStep, kCellStep}, kColumns);
    BuildCells(kCapacity, kCellSize);

    SystemTxt = Theme::Caption(window, "System", "", {0, 0, kTextWidth, 52});
    SystemTxt->SetAnchor(Side::Bottom, {window, 0, 92});
    Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key, {{0, 0}, Theme::kConfirmSize},
                      CLICK(ManagerClosePopup))
        ->face->SetAnchor(Side::Bottom, {window, 0, Theme::kMargin});

    effect = Theme::Effect(window, "Burst", "confetti", {0, 0, kNarrowest, kNarrowest / 2});
}

void UIItemResultPopup::SizeForItems() {
    constexpr float kRim = 8;
    const int mostColumns = UiScreen::IsPortrait() ? kPortraitColumns : kColumns;
    const int columns = std::clamp(currentIndex, 1, mostColumns);
    const int rows = std::max((currentIndex + columns - 1) / columns, 1);
    const Vec2 cells = Vec2(static_cast<float>(columns), static_cast<float>(rows)) * kCellStep;
    const float width = std::max(kNarrowest, cells.x + 2 * (kRim + Theme::kMargin));

    ResultGrid->perLine = columns;
    GridWidget->SetSize(width - 2 * Theme::kMargin, cells.y + 2 * kRim);
    ItemResultPopUpBG->SetSize(width, kAboveCells + cells.y + kBelowCells);
    // The anchors place the window's parts for the eye and for the touches, which look first: where no picture is
    // made, they follow the new size at the next look.
    if (FrameLoop::PicturesMade()) {
        anchorsAwaited = false;
        ApplyAnchors();
    } else {
        anchorsAwaited = true;
    }
}

void UIItemResultPopup::ApplyAnchors() {
    for (const Ref<UiElement>& element : node->GetAllInChildren<UiElement>()) element->UpdateAnchors();
}

}  // namespace vorlane
