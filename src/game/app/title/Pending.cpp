// Neutral bodies of classes that are declared but not built yet.

#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"

namespace vorlane {

void TitleManager::CheckServer() {}

void TitleManager::OpenSystemChoicePopup(const std::string& title, const std::string& desc,
                                         const std::function<void()>& leftAction,
                                         const std::function<void()>& rightAction, const std::string& leftText,
                                         const std::string& rightText) {}

void AuthHelper::Update() {}

void AuthHelper::DeleteUser(const std::function<void(bool)>& onDone) {
    onDone(false);
}

void AuthHelper::SignOut() {}

void AuthHelper::TryRestoreSession(const std::function<void(bool)>& onDone) {
    onDone(!CurrentUserId().empty());
}

void AuthHelper::WarnIfMismatchedInGame() {}

}  // namespace vorlane

#include "game/app/title/AuthHelper.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

std::string AuthHelper::CurrentUserId() {
    const CloudUser* user = Cloud::Auth().CurrentUser();
    return user ? user->uid : std::string();
}

void AuthHelper::ClearEverSocialLinked() {}

}  // namespace vorlane

#include "game/app/title/NicknameService.h"

namespace vorlane {

void NicknameService::EnsureClaimedOnLogin() {}

}  // namespace vorlane

#include "game/app/title/AuthHelper.h"

namespace vorlane {

bool AuthHelper::IsLoggedIn() {
    return true;
}

}  // namespace vorlane
