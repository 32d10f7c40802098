/*
 * Builds a modal window with a heading and a body, both replaced as given by each call, and closes
 * it through the manager when clicked.
 */
#include "game/ui/popups/UISystemMsg.h"

#include "widgets/theme/Theme.h"

namespace vorlane {

void UISystemMsg::SetSystemPopup(std::string_view category, std::string_view description) {
    CategoryTxt->SetText(category);
    DescriptionTxt->SetText(description);
}

void UISystemMsg::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", {600, 304}, CLICK(OnClickBG));
    CategoryTxt = window->label;
    DescriptionTxt = Theme::Body(window, "Description", "", {0, -28, 536, 192});
}

}  // namespace vorlane
