/*
 * Copies a text from left to right and wraps each bracketed cap note in a colour tag: "HP (Max
 * 30%)" becomes "HP [FF7B6B](Max 30%)[-]".
 */
#include "game/content/inventory/CapNoteColor.h"

#include <algorithm>
#include <array>

#include "base/Unicode.h"

namespace vorlane {
namespace {

constexpr std::array kWordsForMaximum = {"최대",     "Max",      "max",  "最大",   "最高",   "Máx",
                                         "máx",      "Maks",     "maks", "Tối đa", "tối đa", "สูงสุด",
                                         "En fazla", "en fazla", "Макс", "макс",   "अधिकतम"};

// The word must open the note, with its case as listed, and a digit must follow somewhere: "(Max)"
// stays plain.
bool IsCapNote(std::string_view inside) {
    return std::ranges::any_of(kWordsForMaximum, [inside](const char* word) { return inside.starts_with(word); }) &&
           std::ranges::any_of(DecodeUtf8(inside), IsDigit);
}

}  // namespace

std::string CapNoteColor::Red(const std::string& text) {
    std::string result;
    std::size_t copied = 0;
    for (std::size_t open = text.find('('); open != std::string::npos; open = text.find('(', open + 1)) {
        if (open > 0 && text[open - 1] == ']') continue;
        // The nearest bracket must close the note. In "(a (Max 5))" the outer one is skipped and
        // the inner one is found next.
        const std::size_t close = text.find_first_of("()[]", open + 1);
        if (close == std::string::npos || text[close] != ')') continue;
        if (!IsCapNote(std::string_view(text).substr(open + 1, close - open - 1))) continue;

        result += text.substr(copied, open - copied) + "[FF7B6B]" + text.substr(open, close + 1 - open) + "[-]";
        copied = close + 1;
    }
    return result + text.substr(copied);
}

}  // namespace vorlane
