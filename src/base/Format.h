#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/Enum.h"

/// Composite formatting, the same in every language: `Format("{0} has {1:#,0} gold", name, gold)`.
///
/// A hole is `{index[,width][:pattern]}`; `{{` and `}}` are braces. Number patterns are a letter
/// with an optional precision (`D2`, `N0`, `F1`, `P1`, `X2`, `E3`, `G`, `R`) or a picture of
/// `0 # , . %` with literals and `;` sections (`#,0.##`, `00`, `+0;-0`). Shown digits round half
/// away from zero. With no pattern a real takes its shortest form and a boolean is "True" or
/// "False". Dates and spans take the patterns of their ToString.
namespace vorlane {

class DateTime;
class Json;
class TimeSpan;

/// One argument of a format. It refers to text and objects, so it must not outlive them.
class FormatArg {
public:
    template <std::same_as<bool> T>
    FormatArg(T value) : FormatArg(value ? "True" : "False") {}
    FormatArg(char value) : kind(Kind::Character), whole(value) {}
    template <std::signed_integral T>
    FormatArg(T value) : kind(Kind::Signed), byteCount(sizeof(T)), whole(value) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : kind(Kind::Unsigned), whole(static_cast<std::int64_t>(value)) {}
    FormatArg(float value) : kind(Kind::Float), real(value) {}
    FormatArg(double value) : kind(Kind::Double), real(value) {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}
    FormatArg(const char* value) : kind(Kind::Text), text(value ? value : "") {}
    FormatArg(const DateTime& value) : kind(Kind::Date), object(&value) {}
    FormatArg(const TimeSpan& value) : kind(Kind::Span), object(&value) {}
    template <std::same_as<Json> T>
    FormatArg(const T& value) : kind(Kind::Value), object(&value) {}
    /// A member's name when the enumeration has names, else its number.
    template <class E>
        requires std::is_enum_v<E>
    FormatArg(E value) : FormatArg(static_cast<int>(value)) {
        if constexpr (NamedEnum<E>) {
            kind = Kind::Member;
            object = &EnumInfoOf<E>();
        }
    }

    /// Empty when the pattern does not suit the value.
    std::optional<std::string> Render(std::string_view pattern) const;

private:
    enum class Kind : std::uint8_t { Text, Character, Signed, Unsigned, Float, Double, Date, Span, Member, Value };

    Kind kind;
    std::uint8_t byteCount = sizeof(std::int64_t);
    std::int64_t whole = 0;
    double real = 0;
    std::string_view text;
    const void* object = nullptr;
};

/// Empty when the format is malformed or names an argument that is not there.
std::optional<std::string> TryFormatList(std::string_view format, std::span<const FormatArg> args);
/// A malformed format comes back as it is.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::optional<std::string> TryFormat(std::string_view format, const Args&... args) {
    return TryFormatList(format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

/// A malformed format comes back as it is; TryFormat tells.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::initializer_list<FormatArg>{FormatArg(args)...});
}

/// One value by one pattern: `ToText(gold, "#,0")`. An unsuitable pattern is ignored.
std::string ToText(const FormatArg& value, std::string_view pattern = {});

std::string ConcatList(std::initializer_list<FormatArg> args);

/// The values' plain texts, joined: `Concat("Stage_", chapter, '_', floor)`.
template <class... Args>
std::string Concat(const Args&... args) {
    return ConcatList({FormatArg(args)...});
}

}  // namespace vorlane
