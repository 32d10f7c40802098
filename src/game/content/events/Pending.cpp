// Neutral bodies of classes that are declared but not built yet.

#include "base/Format.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/content/events/ShellEventManager.h"
#include "game/content/events/UIEvent.h"

namespace vorlane {

bool EventPopupManager::ImagePopupOpen() {
    return false;
}

int ShellEventManager::ShellCount() const {
    return 0;
}

bool ShellEventManager::IsDisplayActive() const {
    return false;
}

std::string ShellEventManager::IconName() const {
    return {};
}

void UIEvent::RebuildHotTimeSlots() {}

void HalloweenDecor::OnMapShown(const Map& map) {}

std::string HotTimeExtra::TitleKeyNow() {
    return "txt_OpenEvent_HotTime";
}

void EventPopupManager::FetchAndShow(bool force) {}

void HotTimeAutoGrant::Tick() {}

bool HotTimeAutoGrant::RewardClaimable() {
    return false;
}

bool HotTimeExtra::IsActive(const DateTime& now) {
    return false;
}

int ShellEventManager::RestRewardPreview(int totalMin) {
    return 0;
}

int ShellEventManager::GrantRestReward(int totalMin) {
    return 0;
}

int ShellEventManager::GrantQuickReward() {
    return 0;
}

int ShellEventManager::QuickRewardPreview() {
    return 0;
}

}  // namespace vorlane
