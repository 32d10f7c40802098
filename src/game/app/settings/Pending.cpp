// Neutral bodies of classes that are declared but not built yet.

#include "game/app/settings/NicknameService.h"
#include "game/app/settings/StoreReview.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Preferences.h"

namespace vorlane {

// The name goes to the local save manager, which gets success and markChanged as they came.
void NicknameService::ClaimAndApply(const std::string& name, const std::function<void()>& success,
                                    const std::function<void()>& failed, bool markChanged) {
    LocalDataManager::Instance()->SetNickname(name, success, markChanged);
}

bool StoreReview::IsAlreadyReview() {
    // Anything but 0 counts as asked; SetIsAlreadyReview writes 1 or 0.
    return Preferences::GetInt("StoreReview") != 0;
}

void StoreReview::SetIsAlreadyReview(bool asked) {
    // Does not call Flush itself, unlike the settings popup when it closes.
    Preferences::SetInt("StoreReview", asked ? 1 : 0);
}

void StoreReview::Open() {
    // Has no effect until the choice popup exists.
    if (UIChoicePopup::Instance) UIChoicePopup::Instance->ResetAlwaysPop();
}

}  // namespace vorlane

#include "game/app/settings/StoreReview.h"

namespace vorlane {

void StoreReview::OpenStorePage() {}

}  // namespace vorlane
