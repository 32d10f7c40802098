/*
 * Turns the text of an enumeration's declaration into a table of names and values, and answers
 * look-ups on it in both directions. The constructor reads the entries from left to right and
 * hands each explicit value to Evaluate, which looks names up in the part of the table built so
 * far. The table does not change afterwards.
 */
#include "base/Enum.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

/// Reads a C++ integer literal, decimal or hexadecimal, with any digit separators.
std::optional<int> ParseLiteral(std::string_view literal) {
    const std::string text = ReplaceAll(ReplaceAll(literal, "'", ""), " ", "");
    if (!text.starts_with("0x")) return ParseInt(text);

    int value = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data() + 2, end, value, 16).ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Counts as the language does: `NONE = -1, GOLD = 1, DIA` gives -1, 1 and 2. The names are views
// into `memberList`.
EnumInfo::EnumInfo(std::string_view memberList) {
    int next = 0;
    for (const std::string_view entry : SplitViews(memberList, ',')) {
        // A trailing comma leaves a blank entry, which must neither become a member nor advance
        // the count.
        if (IsBlank(entry)) continue;
        const std::size_t equals = entry.find('=');
        const int value = equals == std::string_view::npos ? next : Evaluate(entry.substr(equals + 1));
        members.push_back({TrimView(entry.substr(0, equals)), value});
        next = value + 1;
    }
}

const EnumInfo::Member* EnumInfo::Find(std::int64_t value) const {
    const auto found = std::ranges::find(members, value, &Member::value);
    return found == members.end() ? nullptr : &*found;
}

std::string EnumInfo::NameOf(std::int64_t value) const {
    const Member* member = Find(value);
    return member ? std::string(member->name) : std::to_string(value);
}

std::optional<int> EnumInfo::Parse(std::string_view text, bool ignoreCase) const {
    const std::string_view name = TrimView(text);
    if (name.empty()) return std::nullopt;

    auto found = std::ranges::find(members, name, &Member::name);
    // An exact match goes first, so that members that differ only in case stay apart.
    if (found == members.end() && ignoreCase) {
        found =
            std::ranges::find_if(members, [&](const Member& member) { return EqualsIgnoreCase(member.name, name); });
    }
    return found == members.end() ? ParseInt(name) : found->value;
}

int EnumInfo::Evaluate(std::string_view expression) const {
    if (const std::size_t shift = expression.find("<<"); shift != std::string_view::npos) {
        // Either side may be a literal or a name: `1 << 3` is read as 1 and 3 and gives 8.
        return Evaluate(expression.substr(0, shift)) << Evaluate(expression.substr(shift + 2));
    }
    if (const std::optional<int> value = ParseLiteral(expression)) return *value;
    if (const std::optional<int> value = Parse(expression, /*ignoreCase=*/false)) return *value;
    throw std::logic_error("VORLANE_ENUM cannot read the value" + std::string(expression));
}

}  // namespace vorlane
