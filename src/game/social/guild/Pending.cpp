// Neutral bodies of classes that are declared but not built yet.

#include "game/social/guild/GuildBuffIcon.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildIntro.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {

void GuildBuffIcon::Ensure() {}

void GuildDailyNoti::Tick(GuildManager& manager) {}

bool GuildDailyNoti::AnyPending() {
    return false;
}

void GuildDailyNoti::ApplyTabs(UIGuild& popup) {}

bool GuildIntro::ShouldShow() {
    return false;
}

bool GuildIntro::ConsumeFirst() {
    return false;
}

std::string GuildIntro::Title() {
    return {};
}

std::string GuildIntro::Body(const GuildManager& manager) {
    return {};
}

}  // namespace vorlane
