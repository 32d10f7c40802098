/*
 * Chooses the wording for a language, from texts built in or written by operators, and tests time
 * windows. Both kinds of text are arrays indexed by TextLanguage, and a notice code becomes such
 * an index through its position in kNoticeCodes.
 */
#include "game/app/services/LangText.h"

#include <algorithm>
#include "base/Clock.h"
#include "base/Json.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

namespace {

// Must keep the order of TextLanguage, since positions are cast to it and back.
constexpr std::array<std::string_view, kTextLanguages> kNoticeCodes = {
    "ko", "en", "ja", "zh-cht", "zh-chs", "de", "es", "fr", "id", "vi", "th", "pt", "tr", "ru"};

constexpr std::size_t IndexOf(TextLanguage language) {
    return static_cast<std::size_t>(language);
}

}  // namespace

TextLanguage TextLanguageOf(std::string_view noticeCode) {
    const auto found = std::ranges::find(kNoticeCodes, noticeCode);
    return found == kNoticeCodes.end() ? TextLanguage::en : static_cast<TextLanguage>(found - kNoticeCodes.begin());
}

// A language already held in langForNotice goes before a fresh lookup.
TextLanguage NoticeLanguage() {
    return TextLanguageOf(Utility::langForNotice.empty() ? Utility::GetLangForNotice() : Utility::langForNotice);
}

std::string BuiltInText::Pick(TextLanguage language) const {
    const std::string_view text = entries.at(IndexOf(language));
    return std::string(text.empty() ? entries.at(IndexOf(TextLanguage::en)) : text);
}

// The two given keys replace "zh-chs" and "zh-cht" for this map; the other languages are read
// under their notice codes.
LangText LangText::FromJson(const Json& map, std::string_view simplifiedKey, std::string_view traditionalKey) {
    auto keys = kNoticeCodes;
    keys.at(IndexOf(TextLanguage::zh)) = simplifiedKey;
    keys.at(IndexOf(TextLanguage::zht)) = traditionalKey;

    LangText text;
    for (std::size_t i = 0; i < kTextLanguages; ++i) text.entries.at(i) = map[keys.at(i)].AsText();
    return text;
}

// The Korean entry is returned even when empty, so a caller may need its own fallback. The
// reference points into this object.
const std::string& LangText::Pick(TextLanguage language) const {
    for (const TextLanguage candidate : {language, TextLanguage::en}) {
        const std::string& text = entries.at(IndexOf(candidate));
        if (!text.empty()) return text;
    }
    return entries.at(IndexOf(TextLanguage::ko));
}

// Both bounds are inclusive, and 0 for both is always inside.
bool IsInsideWindow(std::int64_t startAt, std::int64_t endAt) {
    const std::int64_t now = Clock::UnixMs();
    return (startAt < 1 || now >= startAt) && (endAt < 1 || now <= endAt);
}

}  // namespace vorlane
