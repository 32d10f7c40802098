#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct JsonMember;

/// A JSON value that keeps member order and tells integers, reals, booleans and text apart.
///
/// Reading never fails: a missing member is null, and a value of another kind gives the fallback,
/// so `config["craft"]["rate"].AsDouble(1.0)` is safe on any document. Copies are deep.
class Json {
public:
    /// `UInt` holds only what `Int` cannot: whole numbers above the signed 64-bit range.
    enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Double, Text, Array, Object };

    /// Text nested deeper than this is refused by Parse.
    static constexpr std::size_t kMaxDepth = 64;

    Json() = default;
    Json(std::nullptr_t) {}
    template <std::same_as<bool> T>
    Json(T value) : kind(Kind::Bool), payload{.flag = value} {}
    template <std::signed_integral T>
    Json(T value) : kind(Kind::Int), payload{.whole = value} {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : Json(FromUnsigned(value)) {}
    Json(double value) : kind(Kind::Double), payload{.real = value} {}
    /// Keeps the float's shortest decimal form, so that 0.1f is written as 0.1.
    Json(float value);
    Json(std::string text);
    Json(std::string_view text);
    Json(const char* text);

    static Json Array(std::initializer_list<Json> items = {});
    static Json ArrayOf(std::vector<Json> items);
    /// `Json::Object({{"ok", true}, {"cid", cid}})`
    static Json Object(std::initializer_list<JsonMember> members);
    static Json Object();
    /// An empty object with room for that many members, which then come without the list growing.
    static Json ObjectWithRoom(std::size_t members);

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    /// Reads one UTF-8 document. Of a repeated key the last value wins.
    /// @param error receives the reason when the text is malformed or nested too deeply.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    /// Compact UTF-8. A whole real keeps its ".0"; one that is not finite is written as null.
    std::string Dump() const;
    /// Indented, for people to read.
    std::string DumpPretty() const;

    Kind GetKind() const { return kind; }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsInteger() const { return kind == Kind::Int || kind == Kind::UInt; }
    bool IsDouble() const { return kind == Kind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsText() const { return kind == Kind::Text; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }

    // Numbers convert among themselves (truncating and saturating); no other kind converts.
    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    std::uint64_t AsUInt64(std::uint64_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    /// Empty unless the value is text.
    const std::string& AsText() const;
    std::string AsText(std::string_view fallback) const;

    /// Any value as text: text as it is, null as "", "True" or "False", a number in its shortest
    /// form, a container as JSON.
    std::string ToText() const;

    /// The number of items or members; 0 for every other kind.
    std::size_t Size() const;

    /// The items of an array; empty for every other kind.
    std::span<const Json> Items() const;
    std::span<Json> Items();
    /// Null when out of range.
    const Json& operator[](std::size_t index) const;
    /// Appends, first turning any other kind into an empty array.
    Json& Push(Json item);
    void EraseAt(std::size_t index);

    /// The members of an object in insertion order; empty for every other kind.
    std::span<const JsonMember> Members() const;
    /// Null when absent. Never inserts: write with Set or Slot.
    const Json& operator[](std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    /// Constant time. The pointer lasts until the object gains or loses a member.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    /// The member, added as null when absent, first turning any other kind into an empty object.
    Json& Slot(std::string_view key);
    /// Replaces a member in its place or appends it. Returns this object, for chaining.
    Json& Set(std::string_view key, Json value);
    bool Erase(std::string_view key);

    /// Follows a slash-separated path through objects and arrays. Null when it leads nowhere.
    const Json& AtPath(std::string_view path) const;
    /// An object's members, or an array's non-null items keyed by index: the realtime database
    /// may deliver a map with numeric keys as either.
    std::vector<JsonMember> Children() const;

    /// Member order does not matter; numbers compare by value, whatever their kind.
    bool operator==(const Json& other) const;

private:
    class Table;

    union Payload {
        std::int64_t whole;
        std::uint64_t large;
        double real;
        bool flag;
        std::string* text;
        std::vector<Json>* items;
        Table* table;
    };

    static Json FromUnsigned(std::uint64_t value);

    Kind kind = Kind::Null;
    Payload payload{};
};

/// One member of a JSON object: `for (const auto& [key, value] : json.Members())`.
struct JsonMember {
    std::string key;
    Json value;
};

std::ostream& operator<<(std::ostream& out, const Json& json);

/// Adds `text` to `out` as a JSON string, quoted and escaped as Dump writes a text.
void AppendJsonText(std::string& out, std::string_view text);

}  // namespace vorlane
