/*
 * Lists the visible texts in which ShownEnglish finds words while the game runs in another
 * language, each with its node's path.
 */
#include "base/Enum.h"
#include "game/foundation/util/ShownEnglish.h"
#include "game/foundation/util/Utility.h"
#include "programs/drive/GameCommands.h"

namespace vorlane {

Json GameCommands::English() {
    if (!ShownEnglish::Applies()) {
        throw UiPlayer::Failure("english needs a language that is not written in Latin letters, such as ru, ja or th");
    }
    const ShownEnglish english;
    Json shown = Json::Array();
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        // Buttons, covered nodes and empty texts are passed over before any search for words.
        if (sight.isButton || sight.covered || sight.text.empty()) continue;
        std::vector<std::string> words = english.Words(sight.text);
        // Only texts with findings are listed, so an empty "shown" means that none had any.
        if (words.empty()) continue;
        Json list = Json::Array();
        for (std::string& word : words) list.Push(std::move(word));
        shown.Push(Json::Object({{"path", sight.node->Path()}, {"text", sight.text}, {"words", std::move(list)}}));
    }
    return Json::Object({{"language", EnumName(Utility::Language())}, {"shown", std::move(shown)}});
}

}  // namespace vorlane
