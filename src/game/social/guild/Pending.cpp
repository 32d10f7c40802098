// Neutral bodies of classes that are declared but not built yet.

#include "game/social/guild/GuildBuffIcon.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildIntro.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {

void GuildBuffIcon::Ensure() {}

std::string GuildPackage::ChatLine(const std::string& sys, const std::string& nick) {
    return {};
}

void GuildDailyNoti::Tick(GuildManager& manager) {}

bool GuildPackage::BossResult(const std::string& text) {
    return false;
}

bool GuildDailyNoti::AnyPending() {
    return false;
}

void GuildPackage::WeeklyResetIfNeeded(int bmKey) {}

bool GuildPackage::CanBuy(int bmKey) {
    return true;
}

void GuildPackage::OnPurchased(int bmKey) {}

bool GuildPackage::IsWeekly(int bmKey) {
    return false;
}

std::string GuildPackage::BuyDesc(int bmKey, const std::string& desc) {
    return desc;
}

void GuildPackage::SlotNote(BMSlotBase& card) {}

bool GuildPackage::AnyOnSale() {
    return false;
}

void GuildPackage::PromptOnce() {}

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
