/*
 * Looks up hub text by key under the prefix UI_MG_, with the caller's Korean text as fallback.
 */
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/ui/UiManager.h"

namespace vorlane {

std::string UIMiniGameHub::Text(std::string_view key, std::string_view korean) {
    std::string text = UiManager::GetText("UI_MG_" + std::string(key));
    return text.empty() ? std::string(korean) : text;
}

}  // namespace vorlane
