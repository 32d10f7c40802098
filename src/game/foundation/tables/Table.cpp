#include "game/foundation/tables/Table.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "game/foundation/tables/DataTableLoader.h"

namespace vorlane::Tables {

namespace {

/// Slots of an open table are kept at most three quarters full.
bool Crowded(std::size_t count, std::size_t slots) {
    return (count + 1) * 4 > slots * 3;
}

/// Every bit of the key moves the low bits, which pick the slot: keys often step by tens or hundreds.
std::uint32_t HashOf(int key) {
    auto hash = static_cast<std::uint32_t>(key);
    hash ^= hash >> 16;
    hash *= 0x85EBCA6BU;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35U;
    hash ^= hash >> 16;
    return hash;
}

std::uint32_t HashOf(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

/// Two open tables, probed in turn from the key's hash: a table of thousands of rows would otherwise spend a node, and
/// for a long text key a copy of its own, on each.
struct KeyIndex::Maps {
    static constexpr int kEmpty = -1;

    struct NumberSlot {
        int key = 0;
        int position = kEmpty;
    };
    struct TextSlot {
        std::uint32_t hash = 0;
        std::uint32_t offset = 0;  ///< Where the key starts in `keys`.
        std::uint32_t length = 0;
        int position = kEmpty;
    };

    std::vector<NumberSlot> numbers;
    std::size_t numberCount = 0;
    std::vector<TextSlot> texts;
    std::size_t textCount = 0;
    /// Every text key, one after another.
    std::string keys;

    std::string_view KeyOf(const TextSlot& slot) const {
        return std::string_view(keys).substr(slot.offset, slot.length);
    }

    template <class Slot, class Matches>
    static Slot& Probe(std::vector<Slot>& slots, std::uint32_t hash, Matches matches) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.position == kEmpty || matches(slot)) return slot;
        }
    }

    NumberSlot* FindNumber(int key) {
        if (numbers.empty()) return nullptr;
        NumberSlot& slot = Probe(numbers, HashOf(key), [key](const NumberSlot& s) { return s.key == key; });
        return &slot;
    }

    TextSlot* FindText(std::string_view key, std::uint32_t hash) {
        if (texts.empty()) return nullptr;
        return &Probe(texts, hash, [&](const TextSlot& s) { return s.hash == hash && KeyOf(s) == key; });
    }

    void GrowNumbers() {
        std::vector<NumberSlot> old(std::max<std::size_t>(16, numbers.size() * 2));
        old.swap(numbers);
        for (const NumberSlot& slot : old) {
            if (slot.position != kEmpty)
                Probe(numbers, HashOf(slot.key), [](const NumberSlot&) { return false; }) = slot;
        }
    }

    void GrowTexts() {
        std::vector<TextSlot> old(std::max<std::size_t>(16, texts.size() * 2));
        old.swap(texts);
        for (const TextSlot& slot : old) {
            if (slot.position != kEmpty) Probe(texts, slot.hash, [](const TextSlot&) { return false; }) = slot;
        }
    }
};

KeyIndex::KeyIndex() : maps(std::make_unique<Maps>()) {}

KeyIndex::~KeyIndex() = default;

int KeyIndex::Find(int key) const {
    const Maps::NumberSlot* slot = maps->FindNumber(key);
    return slot ? slot->position : -1;
}

int KeyIndex::Find(std::string_view key) const {
    const Maps::TextSlot* slot = maps->FindText(key, HashOf(key));
    return slot ? slot->position : -1;
}

int KeyIndex::Insert(int key, int position) {
    if (const Maps::NumberSlot* known = maps->FindNumber(key); known && known->position != Maps::kEmpty) {
        return known->position;
    }
    if (Crowded(maps->numberCount, maps->numbers.size())) maps->GrowNumbers();
    *maps->FindNumber(key) = {key, position};
    ++maps->numberCount;
    return position;
}

int KeyIndex::Insert(std::string_view key, int position) {
    const std::uint32_t hash = HashOf(key);
    if (const Maps::TextSlot* known = maps->FindText(key, hash); known && known->position != Maps::kEmpty) {
        return known->position;
    }
    if (maps->keys.size() + key.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a table's keys are too long");
    }
    if (Crowded(maps->textCount, maps->texts.size())) maps->GrowTexts();
    const auto offset = static_cast<std::uint32_t>(maps->keys.size());
    maps->keys.append(key);
    *maps->FindText(key, hash) = {hash, offset, static_cast<std::uint32_t>(key.size()), position};
    ++maps->textCount;
    return position;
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

namespace {

/// One table at a time, and a table read while another loads on the same thread waits for nothing.
std::recursive_mutex& FirstReadGuard() {
    static std::recursive_mutex guard;
    return guard;
}

}  // namespace

void LeavePending(std::atomic<const char*>& pending, const char* name, void (*empty)()) {
    const std::scoped_lock lock(FirstReadGuard());
    pending.store(name, std::memory_order_release);
    empty();
}

void* LoadPendingAndRead(std::atomic<const char*>& pending, void* (*read)()) {
    const std::scoped_lock lock(FirstReadGuard());
    // The name stays until the rows are in, so that a reader who comes meanwhile waits here rather than find none.
    if (const char* name = pending.load(std::memory_order_acquire)) {
        DataTableLoader::LoadOnFirstRead(name);
        pending.store(nullptr, std::memory_order_release);
    }
    return read();
}

}  // namespace vorlane::Tables
