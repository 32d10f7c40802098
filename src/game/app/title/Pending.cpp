// Neutral bodies of classes that are declared but not built yet.

#include "game/app/title/AuthHelper.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

std::string AuthHelper::CurrentUserId() {
    const CloudUser* user = Cloud::Auth().CurrentUser();
    return user ? user->uid : std::string();
}

void AuthHelper::ClearEverSocialLinked() {}

}  // namespace vorlane
