// Neutral bodies of classes that are declared but not built yet.

#include "base/Format.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/content/events/ShellEventManager.h"

namespace vorlane {

int ShellEventManager::ShellCount() const {
    return 0;
}

bool ShellEventManager::IsDisplayActive() const {
    return false;
}

std::string ShellEventManager::IconName() const {
    return {};
}

void HalloweenDecor::OnMapShown(const Map& map) {}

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
