// Neutral bodies of classes that are declared but not built yet.

namespace vorlane {}  // namespace vorlane

#include "platform/cloud/Cloud.h"

namespace vorlane {}  // namespace vorlane

#include "game/app/title/NicknameService.h"

namespace vorlane {

void NicknameService::EnsureClaimedOnLogin() {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane
