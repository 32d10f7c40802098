#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

class Json;

/// The languages of the operators' texts and of those built into the services, which must not wait for a table.
enum class TextLanguage { ko, en, ja, zht, zh, de, es, fr, id, vi, th, pt, tr, ru };
inline constexpr std::size_t kTextLanguages = 14;

/// The language of a notice code, such as "ko" or "zh-chs". English for any other.
TextLanguage TextLanguageOf(std::string_view noticeCode);
/// The language in which notices are shown now.
TextLanguage NoticeLanguage();

/// A text of the program's own, in the order of TextLanguage.
struct BuiltInText {
    /// The English entry stands in for an empty one.
    std::string Pick(TextLanguage language) const;

    std::array<std::string_view, kTextLanguages> entries;
};

/// A text that an operator wrote, in any of the languages.
struct LangText {
    /// Reads a map from language code to text. Documents differ in how they name the two forms of Chinese.
    static LangText FromJson(const Json& map, std::string_view simplifiedKey, std::string_view traditionalKey);

    /// In that language, else in English, else in Korean.
    const std::string& Pick(TextLanguage language) const;

    std::array<std::string, kTextLanguages> entries;
};

/// Whether the device's clock lies in an operator's window of Unix milliseconds. A bound below 1 is open.
bool IsInsideWindow(std::int64_t startAt, std::int64_t endAt);

}  // namespace vorlane
