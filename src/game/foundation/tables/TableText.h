#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorlane {

class Json;
struct JsonError;
template <class T>
struct JsonCodec;

namespace Tables {

/// A text in a table's row, held as one pointer. The characters are copied once into a store that lasts for the
/// process, as the rows do: a table of thousands of texts in many languages would otherwise spend a string's 32
/// bytes and an allocation of its own on each.
///
/// It reads as a `std::string_view`; `str()` makes a string of it.
class TableText {
public:
    TableText() = default;
    explicit TableText(std::string_view text) : chars(Store(text)) {}

    TableText& operator=(std::string_view text) {
        chars = Store(text);
        return *this;
    }

    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    bool empty() const { return chars == nullptr; }
    std::size_t size() const {
        if (!chars) return 0;
        std::uint32_t length = 0;
        std::memcpy(&length, chars - sizeof length, sizeof length);
        return length;
    }
    /// Ends with a zero, as the characters of a string do.
    const char* data() const { return chars ? chars : ""; }
    const char* c_str() const { return data(); }
    void clear() { chars = nullptr; }

    friend bool operator==(const TableText& text, std::string_view other) { return text.view() == other; }
    friend bool operator==(const TableText& text, const TableText& other) { return text.view() == other.view(); }

private:
    /// The stored copy, after its length; null for an empty text. Safe on any thread.
    static const char* Store(std::string_view text);

    const char* chars = nullptr;
};

}  // namespace Tables

/// Read and written as text.
template <>
struct JsonCodec<Tables::TableText> {
    static Json Write(const Tables::TableText& value);
    static bool Read(const Json& json, Tables::TableText& out, JsonError& error);
};

}  // namespace vorlane
