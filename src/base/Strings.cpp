/*
 * Trims, splits, joins, pads and compares UTF-8 text. Trimming and case mapping decode whole code
 * points, while splitting, searching and replacing match bytes, which suffices because in valid
 * UTF-8 one character's bytes never occur inside another's. Trimming narrows a view of the
 * caller's text, and the string-returning forms copy what is left. The case-insensitive tests
 * upper-case both sides and then compare bytes.
 */
#include "base/Strings.h"

#include <algorithm>

#include "base/Numbers.h"
#include "base/Unicode.h"

namespace vorlane {
namespace {

std::string_view WithoutLeadingSpace(std::string_view text) {
    while (!text.empty()) {
        // Decoding starts at offset 0 of the shrinking view, so `length` ends as the byte size of
        // its first code point.
        std::size_t length = 0;
        if (!IsWhiteSpace(NextCodePoint(text, length))) break;
        text.remove_prefix(length);
    }
    return text;
}

bool IsContinuationByte(char byte) {
    return (byte & 0xC0) == 0x80;
}

// Steps back over continuation bytes to a lead byte and decodes from there. With "a" and U+3000
// (E3 80 80), `last` goes from 3 to 1, the decoding ends at 4, the text's size, and "a" is left.
std::string_view WithoutTrailingSpace(std::string_view text) {
    while (!text.empty()) {
        std::size_t last = text.size() - 1;
        while (last > 0 && IsContinuationByte(text[last])) --last;
        std::size_t end = last;
        // The decoded character must reach the end: in a space followed by a stray 0x80 it ends at
        // 1 of 2 bytes, and cutting there would drop the stray byte too.
        if (!IsWhiteSpace(NextCodePoint(text, end)) || end != text.size()) break;
        text = text.substr(0, last);
    }
    return text;
}

template <class Part>
std::vector<Part> SplitInto(std::string_view text, std::string_view separator, EmptyParts empty) {
    std::vector<Part> parts;
    while (true) {
        // An empty separator would be found at 0 forever, so it leaves the text as one part.
        const std::size_t end = separator.empty() ? std::string_view::npos : text.find(separator);
        const std::string_view part = text.substr(0, end);
        // "a,,b" gives "a", "", "b" with Keep and "a", "b" with Skip; an empty text gives one
        // empty part or none.
        if (!part.empty() || empty == EmptyParts::Keep) parts.emplace_back(part);
        if (end == std::string_view::npos) return parts;
        text.remove_prefix(end + separator.size());
    }
}

std::string MapCodePoints(std::string_view text, char32_t (*map)(char32_t)) {
    std::string mapped;
    mapped.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) AppendUtf8(mapped, map(NextCodePoint(text, offset)));
    return mapped;
}

std::string Padding(std::string_view text, std::size_t width, char fill) {
    // The minimum keeps the unsigned subtraction from wrapping: width 5 and a text of 7 units give
    // 5 - 5 = 0 fill characters.
    return std::string(width - std::min(width, Utf16Length(text)), fill);
}

std::int64_t VersionPart(const std::vector<std::string_view>& parts, std::size_t index) {
    return index < parts.size() ? ParseInt64(parts[index]).value_or(0) : 0;
}

}  // namespace

std::string_view TrimView(std::string_view text) {
    return WithoutTrailingSpace(WithoutLeadingSpace(text));
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string TrimStart(std::string_view text) {
    return std::string(WithoutLeadingSpace(text));
}

std::string TrimEnd(std::string_view text) {
    return std::string(WithoutTrailingSpace(text));
}

bool IsBlank(std::string_view text) {
    return WithoutLeadingSpace(text).empty();
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty) {
    return SplitInto<std::string>(text, {&separator, 1}, empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
    return SplitInto<std::string>(text, separator, empty);
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator, EmptyParts empty) {
    return SplitInto<std::string_view>(text, {&separator, 1}, empty);
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        // The first part is told by its address, not by `joined` being empty, so "" and "a" still
        // join to ",a".
        if (&part != parts.data()) joined += separator;
        joined += part;
    }
    return joined;
}

std::string Join(std::span<const int> numbers, std::string_view separator) {
    std::vector<std::string> parts;
    for (const int number : numbers) parts.push_back(std::to_string(number));
    return Join(parts, separator);
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Empty parts are kept, so neighbouring matches survive: replacing "X" by "-" in "aXXb" joins
    // "a", "", "b" to "a--b". An empty `from` changes nothing.
    return Join(Split(text, from), to);
}

std::string ToLower(std::string_view text) {
    // The parameter type of `map` picks the overload that takes a single code point.
    return MapCodePoints(text, ToLower);
}

std::string ToUpper(std::string_view text) {
    return MapCodePoints(text, ToUpper);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return ToUpper(a) == ToUpper(b);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToUpper(text), ToUpper(part));
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return ToUpper(text).starts_with(ToUpper(prefix));
}

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
    return Padding(text, width, fill).append(text);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
    return std::string(text) + Padding(text, width, fill);
}

// Parts compare as numbers, so "1.10" is above "1.9", and the shorter version is filled with
// zeros, so "1.2" equals "1.2.0".
int CompareVersions(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> partsA = SplitViews(a, '.');
    const std::vector<std::string_view> partsB = SplitViews(b, '.');
    for (std::size_t i = 0; i < std::max(partsA.size(), partsB.size()); ++i) {
        const std::int64_t partA = VersionPart(partsA, i);
        const std::int64_t partB = VersionPart(partsB, i);
        if (partA != partB) return partA < partB ? -1 : 1;
    }
    return 0;
}

}  // namespace vorlane
