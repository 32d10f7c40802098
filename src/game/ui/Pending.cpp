// Neutral bodies of classes that are declared but not built yet.

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::OnClickSleepModeOff() {}

void UiManager::RefreshEventNoti() {}

void UiManager::RefreshMenuContentNoti() {}

void UiManager::SetPlayerExpUI() {}

void UiManager::SetGoldInfoText() {}

void UiManager::SetDiaInfoText() {}

void UiManager::SetPuriInfoText() {}

void UiManager::SetDungeonCoinText() {}

void UiManager::SetMemoryStoneText() {}

void UiManager::SetKnowledgeStoneText() {}

void UiManager::SetMileageText() {}

void UiManager::SetAddGoodsUI(const Tables::Goods* goods, std::int64_t count) {}

void UiManager::SetFeverSlider() {}

void UiManager::PuriEffect() {}

void UiManager::ShowFeverStart(float seconds) {}

}  // namespace vorlane

#include "game/ui/UiManager.h"

namespace vorlane {

void UiManager::RefreshUI() {}

}  // namespace vorlane
