#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an `enum class` whose members can be named, parsed and listed:
///
///     VORLANE_ENUM(GOODS_TYPE, NONE = -1, GOLD = 1, DIA, PURIFIED_STONE);
///
/// A value is an integer literal, `1 << n`, or an earlier member.
#define VORLANE_ENUM(Name, ...)                                   \
    enum class Name { __VA_ARGS__ };                              \
    [[maybe_unused]] constexpr const char* EnumMemberList(Name) { \
        return #__VA_ARGS__;                                      \
    }                                                             \
    static_assert(true)

/// The same, inside a class.
#define VORLANE_NESTED_ENUM(Name, ...)                                   \
    enum class Name { __VA_ARGS__ };                                     \
    [[maybe_unused]] friend constexpr const char* EnumMemberList(Name) { \
        return #__VA_ARGS__;                                             \
    }                                                                    \
    static_assert(true)

namespace vorlane {

/// The names and values of one enumeration, read from the text of its declaration.
class EnumInfo {
public:
    struct Member {
        std::string_view name;
        int value;
    };

    /// @param memberList must live as long as this object.
    explicit EnumInfo(std::string_view memberList);

    std::span<const Member> Members() const { return members; }
    /// The first member with that value, if any.
    const Member* Find(std::int64_t value) const;
    /// The member's name, or the number when no member has it.
    std::string NameOf(std::int64_t value) const;
    /// Takes a member's name or any decimal number.
    std::optional<int> Parse(std::string_view text, bool ignoreCase) const;

private:
    int Evaluate(std::string_view expression) const;

    std::vector<Member> members;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumMemberList(value); };

template <NamedEnum E>
const EnumInfo& EnumInfoOf() {
    static const EnumInfo info(EnumMemberList(E{}));
    return info;
}

/// The member's name, or its number when the value has none.
template <NamedEnum E>
std::string EnumName(E value) {
    return EnumInfoOf<E>().NameOf(static_cast<int>(value));
}

/// Takes a member's name or a decimal number, which need not be a member's.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    const std::optional<int> value = EnumInfoOf<E>().Parse(text, ignoreCase);
    return value ? std::optional<E>(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
bool IsEnumDefined(E value) {
    return EnumInfoOf<E>().Find(static_cast<int>(value)) != nullptr;
}

/// Every member, in declaration order.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumInfo::Member& member : EnumInfoOf<E>().Members()) {
        values.push_back(static_cast<E>(member.value));
    }
    return values;
}

template <class E>
    requires std::is_enum_v<E>
constexpr int ToInt(E value) {
    return static_cast<int>(value);
}

}  // namespace vorlane
