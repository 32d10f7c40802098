#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "base/Enum.h"
#include "base/Json.h"
#include "base/JsonFields.h"

/// Conversion between C++ values and JSON: ToJson, FromJson, ToJsonText and FromJsonText below.
///
/// - Records (VORLANE_JSON_FIELDS) are objects. Unknown members are ignored and missing ones keep
///   their defaults; a list or map that is present replaces the one the record was made with.
/// - `optional` and `shared_ptr` keep null apart from empty. Text, lists and maps read null as
///   empty; any other value is left as it is.
/// - Enumerations are numbers as values and names as map keys; either form is read.
/// - Numbers and booleans are also read from text, and text from numbers. A number that does not
///   fit its field is an error.
/// - Specialise JsonCodec for any other type.
namespace vorlane {

/// Why a value could not be read, and where in the document.
struct JsonError {
    std::string path;
    std::string reason;

    /// Both return false, so that a codec can return the call.
    bool Expected(std::string_view what, const Json& found);
    bool Within(std::string_view step);

    std::string Message() const;
};

/// Has `static Json Write(const T&)` and `static bool Read(const Json&, T&, JsonError&)`.
template <class T>
struct JsonCodec;

namespace json_detail {

bool ReadSigned(const Json& json, std::int64_t min, std::int64_t max, std::int64_t& out, JsonError& error);
bool ReadUnsigned(const Json& json, std::uint64_t max, std::uint64_t& out, JsonError& error);

/// A field with its type erased, so that the loops over a record are compiled only once.
struct FieldSource {
    const void* address;
    Json (*write)(const void*);
};
struct FieldTarget {
    void* address;
    bool (*read)(const Json&, void*, JsonError&);
};

using FieldNames = std::vector<std::string_view>;
FieldNames SplitFieldList(std::string_view list);
Json WriteFields(const FieldNames& names, std::span<const FieldSource> fields);
bool ReadFields(const Json& json, const FieldNames& names, std::span<const FieldTarget> fields, JsonError& error);

template <class T>
Json WriteErased(const void* value) {
    return JsonCodec<T>::Write(*static_cast<const T*>(value));
}
template <class T>
bool ReadErased(const Json& json, void* value, JsonError& error) {
    return JsonCodec<T>::Read(json, *static_cast<T*>(value), error);
}

template <class T>
concept Record = requires { T::kJsonFieldList; };
template <class T>
concept Map = requires { typename T::mapped_type; };
template <class T>
concept Collection = !Map<T> && requires(T list, typename T::value_type item) { list.insert(list.end(), item); };

}  // namespace json_detail

#define VORLANE_DECLARE_JSON_CODEC(Type)                                 \
    template <>                                                          \
    struct JsonCodec<Type> {                                             \
        static Json Write(const Type& value);                            \
        static bool Read(const Json& json, Type& out, JsonError& error); \
    }
VORLANE_DECLARE_JSON_CODEC(bool);
VORLANE_DECLARE_JSON_CODEC(float);
VORLANE_DECLARE_JSON_CODEC(double);
VORLANE_DECLARE_JSON_CODEC(std::string);
VORLANE_DECLARE_JSON_CODEC(DateTime);
VORLANE_DECLARE_JSON_CODEC(Json);

template <std::integral T>
struct JsonCodec<T> {
    static Json Write(T value) { return value; }
    static bool Read(const Json& json, T& out, JsonError& error) {
        using Limits = std::numeric_limits<T>;
        if constexpr (std::is_signed_v<T>) {
            std::int64_t wide = out;
            if (!json_detail::ReadSigned(json, Limits::min(), Limits::max(), wide, error)) return false;
            out = static_cast<T>(wide);
        } else {
            std::uint64_t wide = out;
            if (!json_detail::ReadUnsigned(json, Limits::max(), wide, error)) return false;
            out = static_cast<T>(wide);
        }
        return true;
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    static Json Write(T value) { return static_cast<int>(value); }
    static bool Read(const Json& json, T& out, JsonError& error) {
        if constexpr (NamedEnum<T>) {
            if (const std::optional<T> named = ParseEnum<T>(json.AsText(), /*ignoreCase=*/true)) {
                out = *named;
                return true;
            }
        }
        int number = static_cast<int>(out);
        if (!JsonCodec<int>::Read(json, number, error)) return false;
        out = static_cast<T>(number);
        return true;
    }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static Json Write(const std::optional<T>& value) { return value ? JsonCodec<T>::Write(*value) : Json(); }
    static bool Read(const Json& json, std::optional<T>& out, JsonError& error) {
        out.reset();
        return json.IsNull() || JsonCodec<T>::Read(json, out.emplace(), error);
    }
};

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& value) { return value ? JsonCodec<T>::Write(*value) : Json(); }
    static bool Read(const Json& json, std::shared_ptr<T>& out, JsonError& error) {
        out = json.IsNull() ? nullptr : std::make_shared<T>();
        return !out || JsonCodec<T>::Read(json, *out, error);
    }
};

template <json_detail::Collection T>
struct JsonCodec<T> {
    using Item = typename T::value_type;

    static Json Write(const T& list) {
        std::vector<Json> items;
        if constexpr (requires { list.size(); }) items.reserve(list.size());
        for (const Item& item : list) items.push_back(JsonCodec<Item>::Write(item));
        return Json::ArrayOf(std::move(items));
    }
    static bool Read(const Json& json, T& out, JsonError& error) {
        if (!json.IsArray() && !json.IsNull()) return error.Expected("a list", json);
        out.clear();
        for (std::size_t i = 0; i < json.Size(); ++i) {
            Item item = Item();
            if (!JsonCodec<Item>::Read(json[i], item, error)) return error.Within(std::to_string(i));
            out.insert(out.end(), std::move(item));
        }
        return true;
    }
};

/// A fixed list takes as many items as both sides have; the rest return to their defaults.
template <class Item, std::size_t Count>
struct JsonCodec<std::array<Item, Count>> {
    static Json Write(const std::array<Item, Count>& list) {
        std::vector<Json> items;
        items.reserve(Count);
        for (const Item& item : list) items.push_back(JsonCodec<Item>::Write(item));
        return Json::ArrayOf(std::move(items));
    }
    static bool Read(const Json& json, std::array<Item, Count>& out, JsonError& error) {
        if (!json.IsArray() && !json.IsNull()) return error.Expected("a list", json);
        for (std::size_t i = 0; i < Count; ++i) {
            out[i] = Item();
            if (!JsonCodec<Item>::Read(json[i], out[i], error)) return error.Within(std::to_string(i));
        }
        return true;
    }
};

template <json_detail::Map T>
struct JsonCodec<T> {
    using Key = typename T::key_type;
    using Value = typename T::mapped_type;

    static Json Write(const T& map) {
        Json json = Json::ObjectWithRoom(map.size());
        for (const auto& [key, value] : map) json.Set(KeyText(key), JsonCodec<Value>::Write(value));
        return json;
    }
    static bool Read(const Json& json, T& out, JsonError& error) {
        if (!json.IsObject() && !json.IsNull()) return error.Expected("a map", json);
        out.clear();
        for (const JsonMember& member : json.Members()) {
            Key key = Key();
            if (!JsonCodec<Key>::Read(Json(member.key), key, error) ||
                !JsonCodec<Value>::Read(member.value, out[key], error)) {
                return error.Within(member.key);
            }
        }
        return true;
    }

private:
    static std::string KeyText(const Key& key) {
        if constexpr (NamedEnum<Key>) {
            return EnumName(key);
        } else {
            return JsonCodec<Key>::Write(key).ToText();
        }
    }
};

template <json_detail::Record T>
struct JsonCodec<T> {
    static Json Write(const T& record) {
        return record.VisitJsonFields([]<class... Fields>(const Fields&... fields) {
            const json_detail::FieldSource sources[] = {{&fields, &json_detail::WriteErased<Fields>}...};
            return json_detail::WriteFields(Names(), sources);
        });
    }
    static bool Read(const Json& json, T& out, JsonError& error) {
        return out.VisitJsonFields([&]<class... Fields>(Fields&... fields) {
            const json_detail::FieldTarget targets[] = {{&fields, &json_detail::ReadErased<Fields>}...};
            return json_detail::ReadFields(json, Names(), targets, error);
        });
    }

private:
    static const json_detail::FieldNames& Names() {
        static const json_detail::FieldNames names = json_detail::SplitFieldList(T::kJsonFieldList);
        return names;
    }
};

template <class T>
Json ToJson(const T& value) {
    return JsonCodec<T>::Write(value);
}

template <class T>
std::string ToJsonText(const T& value) {
    return ToJson(value).Dump();
}

/// Reads over an existing value, which may be left half filled on failure.
template <class T>
bool ReadJson(const Json& json, T& out, std::string* error = nullptr) {
    JsonError failure;
    if (JsonCodec<T>::Read(json, out, failure)) return true;
    if (error) *error = failure.Message();
    return false;
}

/// @param error receives the reason and the place when the result is empty.
template <class T>
std::optional<T> FromJson(const Json& json, std::string* error = nullptr) {
    T value = T();
    if (!ReadJson(json, value, error)) return std::nullopt;
    return std::optional<T>(std::in_place, std::move(value));
}

template <class T>
std::optional<T> FromJsonText(std::string_view text, std::string* error = nullptr) {
    const std::optional<Json> json = Json::Parse(text, error);
    return json ? FromJson<T>(*json, error) : std::nullopt;
}

}  // namespace vorlane
