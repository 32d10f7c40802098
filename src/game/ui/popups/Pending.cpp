// Neutral bodies of classes that are declared but not built yet.

#include "game/ui/popups/UISystem.h"

namespace vorlane {

void UISystem::SetMsg(const std::string& msg, float holdSec) {}

void UISystem::OpenInformationPopup(const std::string& title, const std::string& desc, const std::string& category,
                                    std::function<void()> action) {}

}  // namespace vorlane

#include "game/ui/popups/UIFullPopup.h"

namespace vorlane {

void UIFullPopup::SetGoodsInfo() {}

}  // namespace vorlane
