/*
 * Hands the text and the shared title to the system popup, and returns false without ever calling
 * onConfirm while the UI manager or popup instance is null.
 */
#include "game/cloudsave/FinalNotice.h"

#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystemPopup.h"

namespace vorlane::cloudsave {

std::string NoticeTitle() {
    return UiText::Get("UI_ALARM", "알림", "Notice");
}

bool ShowFinalNotice(const std::string& text, const std::function<void()>& onConfirm) {
    if (!UiManager::Instance || !UISystemPopup::Instance) return false;
    UISystemPopup::Instance->SetFinalPopup(NoticeTitle(), text, onConfirm);
    return true;
}

}  // namespace vorlane::cloudsave
