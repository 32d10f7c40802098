#include "game/foundation/util/UiText.h"

#include "engine/Missing.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

namespace {

/// The wording beside a key shows only until its table is read: once it is, a key without a row shows English to
/// every other language, which scripted runs fail on.
template <class Row>
bool HasRow(std::string_view key) {
    if (Row::Get(key)) return true;
    if (!key.empty() && !Row::data().empty()) Missing::Report("text", key);
    return false;
}

}  // namespace

std::string UiText::Get(std::string_view key, std::string_view korean, std::string_view english) {
    std::string text = HasRow<Tables::TextKey>(key) ? Utility::GetText(key) : std::string();
    return text.empty() ? Fallback(korean, english) : text;
}

std::string UiText::Optional(std::string_view key) {
    return Tables::TextKey::Get(key) ? Utility::GetText(key) : std::string();
}

std::string UiText::Title(std::string_view key, std::string_view korean, std::string_view english) {
    std::string text = HasRow<Tables::TitleTextKey>(key) ? Utility::GetTitleText(key) : std::string();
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
