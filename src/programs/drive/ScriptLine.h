#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

/// One line of a script, which its command reads argument by argument. Every reader throws std::invalid_argument.
class ScriptLine {
public:
    explicit ScriptLine(std::string_view text) : rest(text) {}

    /// Whether nothing but blanks and a comment is left.
    bool AtEnd();
    void ExpectEnd();

    /// A word, or a text in double quotes in which \n, \" and \\ stand for a line feed, a quote and a backslash.
    std::string Text();
    /// A number that is not negative.
    double Number();
    std::int64_t WholeNumber();
    /// Everything that is left, as it is written.
    std::string_view Rest();

private:
    std::string Quoted();

    std::string_view rest;
};

}  // namespace vorlane
