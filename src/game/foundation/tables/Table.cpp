#include "game/foundation/tables/Table.h"

#include <functional>
#include <mutex>
#include <unordered_map>

namespace vorlane::Tables {

namespace {

/// Lets the text map be searched with a view, so that a lookup allocates nothing.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

struct KeyIndex::Maps {
    std::unordered_map<int, int> byNumber;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> byText;
};

KeyIndex::KeyIndex() : maps(std::make_unique<Maps>()) {}

KeyIndex::~KeyIndex() = default;

int KeyIndex::Find(int key) const {
    const auto found = maps->byNumber.find(key);
    return found == maps->byNumber.end() ? -1 : found->second;
}

int KeyIndex::Find(std::string_view key) const {
    const auto found = maps->byText.find(key);
    return found == maps->byText.end() ? -1 : found->second;
}

int KeyIndex::Insert(int key, int position) {
    return maps->byNumber.try_emplace(key, position).first->second;
}

int KeyIndex::Insert(std::string_view key, int position) {
    return maps->byText.try_emplace(std::string(key), position).first->second;
}

void KeepForProcess(std::shared_ptr<void> rows) {
    struct Keeper {
        std::mutex mutex;
        std::vector<std::shared_ptr<void>> kept;
    };
    // Never destroyed: a loader thread may still be running at exit, and freeing the rows would only slow it.
    static Keeper* const keeper = new Keeper;

    const std::scoped_lock lock(keeper->mutex);
    keeper->kept.push_back(std::move(rows));
}

}  // namespace vorlane::Tables
