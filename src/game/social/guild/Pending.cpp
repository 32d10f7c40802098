// Neutral bodies of classes that are declared but not built yet.

#include "game/social/guild/GuildManager.h"

namespace vorlane {

double GuildManager::Percent(BUFF_STAT stat, Ref<ObjectControl> target) {
    return 0;
}

}  // namespace vorlane

#include "game/social/guild/GuildBuffIcon.h"

namespace vorlane {

void GuildBuffIcon::Ensure() {}

}  // namespace vorlane

#include "game/social/guild/ChatManager.h"

namespace vorlane {

void ChatManager::CheckConnectChatServer() {}

}  // namespace vorlane

#include "game/social/guild/GuildDailyNoti.h"

namespace vorlane {

bool GuildDailyNoti::AnyPending() {
    return false;
}

}  // namespace vorlane

#include "game/social/guild/GuildManager.h"

namespace vorlane {

void GuildManager::ClearForServerSwitch() {}

}  // namespace vorlane
