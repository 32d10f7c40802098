/*
 * Keeps one preference flag for the rating question and opens the store's page for a player who
 * agrees.
 */
#include "game/app/title/StoreReview.h"

#include "game/app/AppSettings.h"
#include "game/app/services/FirebaseManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "platform/Application.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kAskedKey = "StoreReview";

}  // namespace

bool StoreReview::IsAlreadyReview() {
    return Preferences::GetInt(kAskedKey) == 1;
}

void StoreReview::SetIsAlreadyReview(bool asked) {
    Preferences::SetInt(kAskedKey, asked ? 1 : 0);
}

void StoreReview::Open() {
    if (UIChoicePopup::Instance) UIChoicePopup::Instance->ResetAlwaysPop();
    // Set before the page opens, so that the flag does not depend on the player coming back from
    // the store.
    SetIsAlreadyReview(true);
    OpenStorePage();
    FirebaseManager::LogEvent("Review");
}

void StoreReview::OpenStorePage() {
    Application::OpenUrl(AppSettings::Current().StorePageUrl());
}

}  // namespace vorlane
