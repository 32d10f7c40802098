#pragma once

#include <string_view>
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystemPopup.h"

namespace vorlane {

/// Shows a message of the account tab that only needs to be acknowledged.
inline void ShowAccountNotice(std::string_view text) {
    UISystemPopup::Instance->SetPopup(Utility::GetText("UI_ALARM"), text);
}

}  // namespace vorlane
