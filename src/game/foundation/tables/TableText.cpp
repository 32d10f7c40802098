#include "game/foundation/tables/TableText.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/JsonMapping.h"

namespace vorlane::Tables {

namespace {

/// Texts are laid one after another in blocks of this size; a longer one gets a block of its own.
constexpr std::size_t kBlockBytes = 256 * 1024;

struct TextStore {
    std::mutex guard;
    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;
    std::size_t left = 0;

    char* Take(std::size_t bytes) {
        if (bytes > left) {
            const std::size_t size = std::max(bytes, kBlockBytes);
            blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            // A long text's block leaves the one being filled as it was.
            if (size > kBlockBytes) return blocks.back().get();
            free = blocks.back().get();
            left = size;
        }
        char* taken = free;
        free += bytes;
        left -= bytes;
        return taken;
    }
};

}  // namespace

const char* TableText::Store(std::string_view text) {
    if (text.empty()) return nullptr;
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("a table's text is too long");

    // Never destroyed, as the rows that point into it live until the process ends.
    static TextStore* const store = new TextStore;
    const auto length = static_cast<std::uint32_t>(text.size());
    // The length, the characters and a zero, rounded up so that the next length starts aligned.
    const std::size_t bytes =
        (sizeof length + text.size() + 1 + alignof(std::uint32_t) - 1) & ~(alignof(std::uint32_t) - 1);

    const std::scoped_lock lock(store->guard);
    char* place = store->Take(bytes);
    std::memcpy(place, &length, sizeof length);
    char* chars = place + sizeof length;
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    return chars;
}

}  // namespace vorlane::Tables

namespace vorlane {

Json JsonCodec<Tables::TableText>::Write(const Tables::TableText& value) {
    return Json(value.view());
}

bool JsonCodec<Tables::TableText>::Read(const Json& json, Tables::TableText& out, JsonError& error) {
    std::string text;
    if (!JsonCodec<std::string>::Read(json, text, error)) return false;
    out = text;
    return true;
}

}  // namespace vorlane
