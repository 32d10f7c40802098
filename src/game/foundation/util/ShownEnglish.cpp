#include "game/foundation/util/ShownEnglish.h"

#include <algorithm>

#include "base/Unicode.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

constexpr std::size_t kShortestWord = 2;

bool IsAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

/// A letter of the Latin script beyond ASCII's: of Latin-1, Latin Extended-A and -B, and Latin Extended Additional.
bool IsAccentedLatin(char32_t c) {
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF);
}

/// Calls `take` with each English word of the text: a run of two or more ASCII letters. A run that holds a digit, an
/// underscore or an accented letter is a code, an id or a word of another language written in Latin letters.
template <class Take>
void EachWord(std::string_view text, Take&& take) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t start = offset;
        bool english = true;
        std::size_t letters = 0;
        std::size_t end = offset;
        while (offset < text.size()) {
            const char32_t c = NextCodePoint(text, offset);
            if (IsAsciiLetter(c)) {
                ++letters;
            } else if ((c >= U'0' && c <= U'9') || c == U'_' || IsAccentedLatin(c)) {
                english = false;
            } else {
                break;
            }
            end = offset;
        }
        if (english && letters >= kShortestWord) take(text.substr(start, end - start));
        if (end == start) continue;  // the code point that ended no run was read past already
        offset = end;
    }
}

}  // namespace

bool ShownEnglish::Applies() {
    switch (Utility::Language()) {
        case SystemLanguage::Japanese:
        case SystemLanguage::Korean:
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::Thai:
        case SystemLanguage::Russian:
        case SystemLanguage::Hindi: return true;
        default: return false;
    }
}

ShownEnglish::ShownEnglish() {
    // A unit or the hero's name that a translation keeps is the language's own word.
    const auto add = [this](std::string_view text) { EachWord(text, [this](auto word) { used.emplace(word); }); };
    for (const std::string_view literal : kFixedLiterals) add(literal);
    for (const Tables::TextKey& row : Tables::TextKey::data()) add(Utility::GetText(row.key.str()));
    for (const Tables::TitleTextKey& row : Tables::TitleTextKey::data()) add(Utility::GetTitleText(row.key.str()));
}

std::vector<std::string> ShownEnglish::Words(std::string_view shown) const {
    std::vector<std::string> english;
    EachWord(shown, [&](std::string_view word) {
        if (!used.contains(std::string(word)) && std::ranges::find(english, word) == english.end()) {
            english.emplace_back(word);
        }
    });
    return english;
}

}  // namespace vorlane
