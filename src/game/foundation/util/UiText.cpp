#include "game/foundation/util/UiText.h"

#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

std::string UiText::Get(std::string_view key, std::string_view korean, std::string_view english) {
    std::string text = Tables::TextKey::Get(key) ? Utility::GetText(key) : std::string();
    return text.empty() ? Fallback(korean, english) : text;
}

std::string UiText::Title(std::string_view key, std::string_view korean, std::string_view english) {
    std::string text = Tables::TitleTextKey::Get(key) ? Utility::GetTitleText(key) : std::string();
    return text.empty() ? Fallback(korean, english) : text;
}

std::string UiText::Fallback(std::string_view korean, std::string_view english) {
    return std::string(Utility::Language() == SystemLanguage::Korean ? korean : english);
}

std::string UiText::Nickname(std::string_view stored) {
    if (stored != STARTING_NICKNAME) return std::string(stored);
    return Get("UI_Nickname_Starting", STARTING_NICKNAME, "Adventurer");
}

}  // namespace vorlane
