#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// Turns the light markup of help texts into a label's colours and links.
///
/// A line in square brackets is a title, one that begins with ※ a note, and ■ starts a bullet with a key. What follows
/// → is a result. Quoted spans and `**text**` stand out, and `^^text^^` is a cap. Code marks values with Cap and Val.
class HelpTextColor {
public:
    static constexpr std::string_view TITLE = "FFB347";
    static constexpr std::string_view KEY = "FFD966";
    static constexpr std::string_view RESULT = "8FE36A";
    static constexpr std::string_view CAP = "FF7B6B";
    static constexpr std::string_view NOTE = "A9B8C8";
    static constexpr std::string_view VALUE = "5AB4FF";

    static constexpr char CAP_OPEN = '\1';
    static constexpr char CAP_CLOSE = '\2';
    static constexpr char VAL_OPEN = '\3';
    static constexpr char VAL_CLOSE = '\4';
    static constexpr char LINK_OPEN = '\5';
    static constexpr char LINK_SEP = '\6';
    static constexpr char LINK_CLOSE = '\7';

    /// @param allowLinks off, a link keeps its colour but cannot be tapped.
    static std::string Apply(std::string_view text, bool allowLinks = true);
    /// Removes the links' tokens, the emphasis and the markers.
    static std::string Strip(std::string_view text);

    // A "%" or "×" beside a marked value takes its colour too.
    static std::string Cap(std::string_view v);
    static std::string Val(std::string_view v);
    static std::string Link(std::string_view id, std::string_view text);
    /// Makes a link of the first quoted span, quotes included.
    static std::string LinkFirstQuoted(std::string_view text, std::string_view id);
};

}  // namespace vorlane
