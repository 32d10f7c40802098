/*
 * Hands opening and closing straight to the inherited fades.
 */
#include "game/content/smithy/UIItemUpgrade.h"

namespace vorlane {

void UIItemUpgrade::PopupOpen() {
    FadeIn();
}

void UIItemUpgrade::PopupClose() {
    FadeOut();
}

}  // namespace vorlane
