#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Everyday work on UTF-8 text. Code points and their classes are in Unicode.h.
namespace vorlane {

/// Without the white space at its ends, Unicode's included. The result points into `text`.
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
/// Empty or all white space.
bool IsBlank(std::string_view text);

enum class EmptyParts { Keep, Skip };

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);
/// The parts point into `text`.
std::vector<std::string_view> SplitViews(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::string Join(std::span<const std::string> parts, std::string_view separator);
std::string Join(std::span<const int> numbers, std::string_view separator);

bool Contains(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Letter case is mapped one code point at a time, the same in every language.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

// The width is in UTF-16 units.
std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');

/// Compares dotted integers such as "0.0.141": negative, zero or positive. A part that is missing
/// or no number counts as 0.
int CompareVersions(std::string_view a, std::string_view b);

}  // namespace vorlane
