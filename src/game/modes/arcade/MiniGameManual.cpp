/*
 * Asks the game's texts for the prefixed key; an empty text, like a missing one, gives back the
 * bare key.
 */
#include "game/modes/arcade/MiniGameManual.h"

#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr std::string_view kPrefix = "UI_MG_";

}  // namespace

std::string MiniGameManual::Get(std::string_view key) {
    std::string text = UiManager::GetText(std::string(kPrefix).append(key));
    return text.empty() ? std::string(key) : text;
}

}  // namespace vorlane
