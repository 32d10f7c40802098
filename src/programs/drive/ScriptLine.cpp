/*
 * Reads a line from its front: `rest` views what is unread, and each reader cuts its part off. The
 * view owns nothing, so the line's text must outlive this object.
 */
#include "programs/drive/ScriptLine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {

bool ScriptLine::AtEnd() {
    // The trim is kept, and Text relies on it to find its argument at the very front.
    rest = TrimView(rest);
    return rest.empty() || rest.front() == '#';
}

void ScriptLine::ExpectEnd() {
    if (!AtEnd()) throw std::invalid_argument("too many arguments; quote a text that has spaces");
}

std::string ScriptLine::Text() {
    if (AtEnd()) throw std::invalid_argument("an argument is missing");
    if (rest.front() == '"') return Quoted();
    // Without a blank the search gives npos and the word is all that is left. A # inside a word,
    // as in a#b, belongs to it.
    const std::string_view word = rest.substr(0, rest.find_first_of(" \t"));
    rest.remove_prefix(word.size());
    return std::string(word);
}

std::string ScriptLine::Quoted() {
    std::string text;
    for (std::size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] == '"') {
            rest.remove_prefix(at + 1);
            return text;
        }
        const bool escaped = rest[at] == '\\' && at + 1 < rest.size();
        if (escaped) ++at;
        text += escaped && rest[at] == 'n' ? '\n' : rest[at];
    }
    throw std::invalid_argument("a quote is not closed");
}

double ScriptLine::Number() {
    const std::string word = Text();
    // -1 stands for a word that is no number, so that it fails the same check as a negative one.
    const double number = ParseDouble(word).value_or(-1);
    if (number < 0) throw std::invalid_argument('"' + word + "\" is not a number from 0 up");
    return number;
}

std::int64_t ScriptLine::WholeNumber() {
    const std::string word = Text();
    const std::int64_t number = ParseInt64(word).value_or(-1);
    if (number < 0) throw std::invalid_argument('"' + word + "\" is not a whole number from 0 up");
    return number;
}

std::string_view ScriptLine::Rest() {
    return TrimView(std::exchange(rest, {}));
}

}  // namespace vorlane
