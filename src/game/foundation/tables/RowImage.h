#pragma once

// A table's rows as a load of its document left them, laid out to be read back with no parsing. The build makes one
// for each shipped document that streams into rows (`vorlane-rows`), and a load takes it in place of the document
// only where it was made from the very same text by rows of the same fields: its header holds prints of the
// document, of its own body and of the rows' fields, so that a changed, missing or damaged file falls back to the
// document, never to other rows.
//
// Numbers are stored as their bits, texts and lists by their length, in the order of the row's fields, each row
// after its key: a load puts each key and reads its fields as the document's load left them.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/foundation/tables/TableText.h"

namespace vorlane::Tables {

/// A print of bytes, for telling whether they are the ones an image was made of. Not for secrets.
std::uint64_t PrintOf(std::string_view bytes);

/// Where the image of the document at `path` (under "ScriptTables/DataTables", without its extension) lies among the
/// resources; empty for a document elsewhere.
std::string RowImagePathOf(std::string_view path);

/// What an image's header says about what it was made of.
struct RowImageHeader {
    std::string_view table;
    std::uint64_t documentPrint = 0;
    std::uint64_t documentSize = 0;
    std::uint64_t layoutPrint = 0;
    std::uint32_t rows = 0;
};

/// Writes an image: the header, then each row's key and fields.
class RowImageWriter {
public:
    void Number(const void* bits, std::size_t size) { body.append(static_cast<const char*>(bits), size); }
    template <class T>
        requires std::is_arithmetic_v<T>
    void Number(T value) {
        Number(&value, sizeof value);
    }
    void Text(std::string_view text) {
        Number(static_cast<std::uint32_t>(text.size()));
        body.append(text);
    }

    template <class T>
    void Field(const T& field) {
        if constexpr (std::is_arithmetic_v<T>) {
            Number(field);
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TableText>) {
            Text(field);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            Number(static_cast<std::uint32_t>(field.size()));
            for (const std::string& item : field) Text(item);
        } else {
            static_assert(std::is_arithmetic_v<typename T::value_type>, "a field of a kind that rows do not hold");
            Number(static_cast<std::uint32_t>(field.size()));
            if (!field.empty()) Number(field.data(), field.size() * sizeof(typename T::value_type));
        }
    }

    /// The whole image, its header first.
    std::string Finish(const RowImageHeader& header) const;

private:
    std::string body;
};

/// Reads an image's body. Every read is checked against what is left: a short or damaged body fails the load.
class RowImageReader {
public:
    explicit RowImageReader(std::string_view body) : left(body) {}

    bool Bytes(void* into, std::size_t size) {
        if (size > left.size()) return Fail();
        if (size != 0) std::memcpy(into, left.data(), size);
        left.remove_prefix(size);
        return true;
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    bool Number(T& value) {
        return Bytes(&value, sizeof value);
    }
    bool Text(std::string_view& text) {
        std::uint32_t size = 0;
        if (!Number(size) || size > left.size()) return Fail();
        text = left.substr(0, size);
        left.remove_prefix(size);
        return true;
    }

    /// Reads a field into `field`, or past it where `keep` is false.
    template <class T>
    bool Field(T& field, bool keep) {
        if constexpr (std::is_same_v<T, bool>) {
            std::uint8_t bits = 0;
            if (!Number(bits) || bits > 1) return Fail();
            if (keep) field = bits != 0;
            return true;
        } else if constexpr (std::is_arithmetic_v<T>) {
            T value{};
            if (!Number(value)) return false;
            if (keep) field = value;
            return true;
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TableText>) {
            std::string_view text;
            if (!Text(text)) return false;
            if (keep) field = text;
            return true;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            std::uint32_t count = 0;
            if (!Number(count) || count > left.size() / sizeof count) return Fail();
            std::vector<std::string> items(keep ? count : 0);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::string_view text;
                if (!Text(text)) return false;
                if (keep) items[i] = text;
            }
            if (keep) field = std::move(items);
            return true;
        } else {
            using Item = typename T::value_type;
            std::uint32_t count = 0;
            if (!Number(count) || count > left.size() / sizeof(Item)) return Fail();
            if (keep) {
                field.resize(count);
                if (count != 0) std::memcpy(field.data(), left.data(), count * sizeof(Item));
            }
            left.remove_prefix(count * sizeof(Item));
            return true;
        }
    }

    bool AtEnd() const { return left.empty() && !failed; }

private:
    bool Fail() {
        failed = true;
        left = {};
        return false;
    }

    std::string_view left;
    bool failed = false;
};

/// The header of an image and its body, where the image is whole: its body's print is the one its header holds.
struct RowImageParts {
    RowImageHeader header;
    std::string_view body;
};
std::optional<RowImageParts> OpenRowImage(std::string_view image);

}  // namespace vorlane::Tables
