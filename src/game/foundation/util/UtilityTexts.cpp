#include <algorithm>
#include <cstdint>

#include "base/DigitGroups.h"
#include "engine/Missing.h"
#include "game/foundation/tables/TextColumns.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Tables::TextKey;
using Tables::TitleTextKey;

/// Where one language's texts are found, and the codes by which the services name it. Each service keeps its own
/// codes: push topics say "zh_cn" and "zh_tw", chat "zh-CN" for both Chinese scripts.
struct LanguageColumns {
    SystemLanguage language;
    const char* noticeCode;
    Tables::TableText TextKey::* game;
    Tables::TableText TitleTextKey::* title;
    const char* pushTopic;
    const char* chatCode;
    const char* newbieTag;  ///< Beside a chatter without a rank.
    /// How its numbers in groups read: "1,234,567.5", "1.234.567,5", "1 234 567,5" or "12,34,567.5".
    DigitGroups numbers = DigitGroups{};
};

constexpr DigitGroups kDotGroups{.separator = ".", .point = ","};
/// Spanish leaves a number of four digits whole: 1234, 12.345.
constexpr DigitGroups kSpanishGroups{.separator = ".", .point = ",", .leastDigits = 5};
/// A space that no line breaks at, so that a number stays on one line.
constexpr DigitGroups kSpaceGroups{.separator = "\u00A0", .point = ","};
constexpr DigitGroups kIndianGroups{.twoAboveThree = true};

constexpr LanguageColumns kEnglish = {
    SystemLanguage::English, "en", &TextKey::Eng, &TitleTextKey::TitleTextEng, "en", "en", "Newbie"};

constexpr LanguageColumns kTranslations[] = {
    {SystemLanguage::Korean, "ko", &TextKey::Description, &TitleTextKey::TitleTextKor, "ko", "ko", "뉴비"},
    {SystemLanguage::Japanese, "ja", &TextKey::Jp, &TitleTextKey::TitleTextJp, "ja", "ja", "新人"},
    {SystemLanguage::ChineseSimplified, "zh-chs", &TextKey::TitleTextZh_chs, &TitleTextKey::TitleTextZh_chs, "zh_cn",
     "zh-CN", "新手"},
    {SystemLanguage::ChineseTraditional, "zh-cht", &TextKey::TitleTextZh_cht, &TitleTextKey::TitleTextZh_cht, "zh_tw",
     "zh-CN", "新手"},
    {SystemLanguage::German, "de", &TextKey::TitleTextDe, &TitleTextKey::TitleTextDe, "de", "de", "Neuling",
     kDotGroups},
    {SystemLanguage::French, "fr", &TextKey::TitleTextFr, &TitleTextKey::TitleTextFr, "fr", "fr", "Débutant",
     kSpaceGroups},
    {SystemLanguage::Spanish, "es", &TextKey::TitleTextEs, &TitleTextKey::TitleTextEs, "es", "es", "Novato",
     kSpanishGroups},
    {SystemLanguage::Indonesian, "id", &TextKey::TitleTextId, &TitleTextKey::TitleTextId, "id", "id", "Pemula",
     kDotGroups},
    {SystemLanguage::Vietnamese, "vi", &TextKey::TitleTextVi, &TitleTextKey::TitleTextVi, "vi", "vi", "Người mới",
     kDotGroups},
    {SystemLanguage::Thai, "th", &TextKey::TitleTextTh, &TitleTextKey::TitleTextTh, "th", "th", "มือใหม่"},
    {SystemLanguage::Portuguese, "pt", &TextKey::TitleTextPt, &TitleTextKey::TitleTextPt, "pt", "pt", "Novato",
     kDotGroups},
    {SystemLanguage::Turkish, "tr", &TextKey::TitleTextTr, &TitleTextKey::TitleTextTr, "tr", "tr", "Acemi", kDotGroups},
    {SystemLanguage::Russian, "ru", &TextKey::TitleTextRu, &TitleTextKey::TitleTextRu, "ru", "ru", "Новичок",
     kSpaceGroups},
    // No push topic of their own: they hear the English one.
    {SystemLanguage::Hindi, "hi", &TextKey::TitleTextHi, &TitleTextKey::TitleTextHi, "en", "hi", "Newbie",
     kIndianGroups},
    {SystemLanguage::Italian, "it", &TextKey::TitleTextIt, &TitleTextKey::TitleTextIt, "en", "it", "Newbie",
     kDotGroups},
    // A device that says only "Chinese" reads English, and chats among the Chinese.
    {SystemLanguage::Chinese, "en", &TextKey::Eng, &TitleTextKey::TitleTextEng, "en", "zh-CN", "Newbie"},
};

const LanguageColumns& CurrentColumns() {
    const auto* found = std::ranges::find(kTranslations, Utility::Language(), &LanguageColumns::language);
    return found == std::end(kTranslations) ? kEnglish : *found;
}

/// Lets scripted runs find texts that were never written. Rows say "" or "0" for no text.
template <class Row>
void NoteMissing(std::string_view key) {
    if (!key.empty() && key != "0" && !Row::data().empty()) Missing::Report("text", key);
}

/// Numbers in groups follow the language chosen, as its texts do.
[[maybe_unused]] const bool kDigitGroupsInstalled =
    (DigitGroups::Install([]() -> const DigitGroups& { return CurrentColumns().numbers; }), true);

}  // namespace

Tables::TextColumns::Mask Tables::TextColumns::KeptOnLoad() {
    return AlwaysKept() | Bit(CurrentColumns().game);
}

SystemLanguage Utility::Language() {
    constexpr int kNotChosen = -1;
    // Asked for every text and number shown, often thousands of times a frame as a list fills: the choice is read
    // again only once the preferences have changed, the revision first, so that a change made meanwhile is seen next.
    thread_local std::uint64_t readAt = 0;
    thread_local int chosen = kNotChosen;
    thread_local bool read = false;
    const std::uint64_t now = Preferences::Revision();
    if (!read || now != readAt) {
        chosen = Preferences::GetInt(kLanguageKey, kNotChosen);
        readAt = now;
        read = true;
    }
    return chosen == kNotChosen ? Device::Language() : static_cast<SystemLanguage>(chosen);
}

std::string Utility::GetText(std::string_view key) {
    const TextKey* row = TextKey::Get(key);
    if (!row) {
        NoteMissing<TextKey>(key);
        return {};
    }

    const auto column = CurrentColumns().game;
    Tables::TextColumns::Require(column);
    const Tables::TableText& text = row->*column;
    return (text.empty() ? row->Eng : text).str();
}

std::string Utility::GetTitleText(std::string_view key) {
    const TitleTextKey* row = TitleTextKey::Get(key);
    if (!row) {
        // This one message can be needed before the title's texts are there.
        if (key == "Title_UI_Network_Delayed") return "Network Error. \nPlease try again in a moment.";
        NoteMissing<TitleTextKey>(key);
        return {};
    }

    const Tables::TableText& text = row->*CurrentColumns().title;
    return (text.empty() ? row->TitleTextEng : text).str();
}

std::string Utility::GetLangForNotice() {
    return CurrentColumns().noticeCode;
}

std::string Utility::LanguagePushTopic() {
    return CurrentColumns().pushTopic;
}

std::string Utility::LanguageChatCode() {
    return CurrentColumns().chatCode;
}

std::string Utility::LanguageNewbieTag() {
    return CurrentColumns().newbieTag;
}

std::string Utility::PercentText(std::string_view number) {
    // The sign's place is a text of its own, so that every share on every screen follows the one choice per language.
    constexpr std::string_view kPlain = "{0}%";
    const TextKey* row = TextKey::Get("UI_PERCENT");
    const std::string form = row ? GetText("UI_PERCENT") : std::string(kPlain);
    return Format(form.find("{0}") == std::string::npos ? kPlain : std::string_view(form), number);
}

std::string Utility::PercentText(double percent, std::string_view pattern) {
    return PercentText(ToText(percent, pattern));
}

}  // namespace vorlane
