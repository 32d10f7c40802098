// Neutral bodies of classes that are declared but not built yet.

#include "game/social/guild/GuildBuffIcon.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {

void GuildBuffIcon::Ensure() {}

void GuildDailyNoti::Tick(GuildManager& manager) {}

bool GuildDailyNoti::AnyPending() {
    return false;
}

void GuildDailyNoti::ApplyTabs(UIGuild& popup) {}

}  // namespace vorlane
