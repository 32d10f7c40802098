#pragma once

// A print of a value as ToJsonText would write it, found without writing it: the walk over the value that the codecs
// make, hashing what they would write. Values with equal prints write the same text, but for a collision of 64-bit
// hashes. A type with a codec of its own is printed by its text, unless JsonPrinter is specialised for it too.

#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/JsonMapping.h"

namespace vorlane {

class JsonPrint {
public:
    void Add(std::uint64_t word) {
        // A step of splitmix64 over the running state, so that order and position count.
        std::uint64_t mixed = state + word + 0x9e3779b97f4a7c15ULL;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
        state = mixed ^ (mixed >> 31);
    }
    void AddBytes(std::string_view bytes) {
        Add(bytes.size());
        Add(std::hash<std::string_view>()(bytes));
    }
    std::uint64_t Value() const { return state; }

private:
    std::uint64_t state = 0;
};

/// Adds a value to a print. The primary template prints the text that the value's codec writes.
template <class T>
struct JsonPrinter {
    static void Add(const T& value, JsonPrint& print) { print.AddBytes(ToJsonText(value)); }
};

template <std::integral T>
struct JsonPrinter<T> {
    static void Add(T value, JsonPrint& print) { print.Add(static_cast<std::uint64_t>(value)); }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonPrinter<T> {
    static void Add(T value, JsonPrint& print) { print.Add(static_cast<std::uint64_t>(static_cast<int>(value))); }
};

template <>
struct JsonPrinter<float> {
    static void Add(float value, JsonPrint& print) { print.Add(std::bit_cast<std::uint32_t>(value)); }
};

template <>
struct JsonPrinter<double> {
    static void Add(double value, JsonPrint& print) { print.Add(std::bit_cast<std::uint64_t>(value)); }
};

template <>
struct JsonPrinter<std::string> {
    static void Add(const std::string& value, JsonPrint& print) { print.AddBytes(value); }
};

template <class T>
struct JsonPrinter<std::optional<T>> {
    static void Add(const std::optional<T>& value, JsonPrint& print) {
        print.Add(value.has_value());
        if (value) JsonPrinter<T>::Add(*value, print);
    }
};

template <class T>
struct JsonPrinter<std::shared_ptr<T>> {
    static void Add(const std::shared_ptr<T>& value, JsonPrint& print) {
        print.Add(value != nullptr);
        if (value) JsonPrinter<T>::Add(*value, print);
    }
};

template <json_detail::Collection T>
struct JsonPrinter<T> {
    static void Add(const T& list, JsonPrint& print) {
        print.Add(list.size());
        for (const auto& item : list) JsonPrinter<typename T::value_type>::Add(item, print);
    }
};

template <class Item, std::size_t Count>
struct JsonPrinter<std::array<Item, Count>> {
    static void Add(const std::array<Item, Count>& list, JsonPrint& print) {
        for (const Item& item : list) JsonPrinter<Item>::Add(item, print);
    }
};

template <json_detail::Map T>
struct JsonPrinter<T> {
    static void Add(const T& map, JsonPrint& print) {
        print.Add(map.size());
        for (const auto& [key, value] : map) {
            JsonPrinter<typename T::key_type>::Add(key, print);
            JsonPrinter<typename T::mapped_type>::Add(value, print);
        }
    }
};

template <json_detail::Record T>
struct JsonPrinter<T> {
    static void Add(const T& record, JsonPrint& print) {
        record.VisitJsonFields([&print]<class... Fields>(const Fields&... fields) {
            (JsonPrinter<Fields>::Add(fields, print), ...);
            return 0;
        });
    }
};

template <class T>
std::uint64_t JsonPrintOf(const T& value) {
    JsonPrint print;
    JsonPrinter<T>::Add(value, print);
    return print.Value();
}

}  // namespace vorlane
