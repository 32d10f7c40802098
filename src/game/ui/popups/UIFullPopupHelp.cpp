/*
 * Shows one help text in a scroll area, sized in one of two ways. SetHelpTextFixedSize lets the
 * label grow, and SetHelpText first undoes that growth. Both return the view to its start, so a
 * new text is not shown half scrolled.
 */
#include "game/ui/popups/UIFullPopupHelp.h"

#include <utility>

#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kTextSize{600, 408};

}  // namespace

void UIFullPopupHelp::PopupOpen() {
    SetActiveChildObj(true);
    SetHelpText("");
}

void UIFullPopupHelp::SetHelpText(std::string_view txt) {
    RestoreAutoSize();
    HelpText->SetText(txt);
    view->ResetPosition();
}

void UIFullPopupHelp::SetHelpTextFixedSize(std::string_view txt) {
    // Saved only the first time, before GrowHeight is set. A second fixed text in a row would
    // otherwise save the grown height as the label's own.
    if (!std::exchange(_saved, true)) {
        _origOverflow = HelpText->GetOverflow();
        _origHeight = HelpText->Height();
    }
    HelpText->SetOverflow(Overflow::GrowHeight);
    _fixed = true;
    HelpText->SetText(txt);
    view->ResetPosition();
}

void UIFullPopupHelp::RestoreAutoSize() {
    if (!std::exchange(_fixed, false)) return;
    HelpText->SetOverflow(_origOverflow);
    HelpText->SetHeight(_origHeight);
}

void UIFullPopupHelp::BuildLayout() {
    constexpr float kTextY = -28;
    const auto window = Theme::ModalWindow(this, "Window", "UI_Help_Title"_key, {680, 544}, CLICK(ManagerClosePopup));
    Theme::Inset(window, "Page", {{0, kTextY}, kTextSize + Vec2(32, 32)});
    view = Theme::ScrollArea(window, "Text", {{0, kTextY}, kTextSize});
    HelpText = Theme::Paragraph(view, "HelpText", "", {Vec2::Zero, kTextSize});
}

}  // namespace vorlane
