// Neutral bodies of classes that are declared but not built yet.

#include "game/social/guild/ChatManager.h"
#include "game/social/guild/GuildBuffIcon.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"

namespace vorlane {

double GuildManager::Percent(BUFF_STAT stat, Ref<ObjectControl> target) {
    return 0;
}

void GuildBuffIcon::Ensure() {}

void ChatManager::CheckConnectChatServer() {}

bool GuildDailyNoti::AnyPending() {
    return false;
}

void GuildManager::ClearForServerSwitch() {}

void GuildPackage::WeeklyResetIfNeeded(int bmKey) {}

bool GuildPackage::CanBuy(int bmKey) {
    return true;
}

void GuildPackage::OnPurchased(int bmKey) {}
bool GuildManager::Exists() {
    return false;
}

bool GuildManager::Open() {
    return false;
}

bool GuildManager::InGuild() {
    return false;
}

void GuildManager::SetMenuEntryVisible(bool visible) {}

void GuildManager::Touch() {}

bool GuildPackage::IsWeekly(int bmKey) {
    return false;
}

std::string GuildPackage::BuyDesc(int bmKey, const std::string& desc) {
    return desc;
}

void GuildPackage::SlotNote(BMSlotBase& card) {}

}  // namespace vorlane
