#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/store/KeyMap.h"
#include "backend/store/Store.h"

namespace vorlane::backend::postgres {

/// A value as the store keeps it, shared by the places that hold it (a transaction's reads and held-back writes, the
/// ranges that the store remembers), so that a 50 KB save is not copied from one to the next. Never changed once made.
using Value = std::shared_ptr<const std::string>;

inline Value MakeValue(std::string_view bytes) {
    return std::make_shared<const std::string>(bytes);
}
inline Value MakeValue(std::string&& bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}
/// Whether two values, either of them none, hold the same bytes.
inline bool SameValue(const Value& a, const Value& b) {
    return a == b || (a && b && *a == *b);
}

/// An entry: its key and its value.
using Entry = std::pair<std::string, Value>;

/// A row's version: its place and the transaction that wrote it, which no other version of any entry shares.
std::string RowVersion(std::string_view place, std::string_view writer);

/// Whether `range` holds every key that begins with its first, which ends a level of the tree: the ranges that the
/// store remembers, so that those holding a key are found from the key's levels.
bool IsLevelRange(const KeyRange& range);

/// The number of levels of `key`: its '/'s.
inline size_t LevelsOf(std::string_view key) {
    return static_cast<size_t>(std::ranges::count(key, '/'));
}

/// Calls `each` with every beginning of `key` that ends with '/', the shortest first.
template <typename Each>
void ForEachLevel(std::string_view key, const Each& each) {
    for (size_t slash = key.find('/'); slash != std::string_view::npos; slash = key.find('/', slash + 1)) {
        each(key.substr(0, slash + 1));
    }
}

/// Gives `visit` the key and value of each entry from `begin` up to `end`, in order or else the last first, while it
/// asks to go on.
template <typename Iterator, typename Visit>
void Walk(Iterator begin, Iterator end, bool forward, const Visit& visit) {
    if (forward) {
        for (auto entry = begin; entry != end; ++entry) {
            if (!visit(entry->first, *entry->second)) return;
        }
        return;
    }
    for (auto entry = end; entry != begin;) {
        --entry;
        if (!visit(entry->first, *entry->second)) return;
    }
}

/// Keys in the order added. Emptied, its strings keep their room for the keys after: the store lists every key that a
/// batch touches, and each would be a string made and freed at every batch.
class KeyList {
public:
    void push_back(std::string_view key) {
        if (count == keys.size()) {
            keys.emplace_back(key);
        } else {
            keys[count].assign(key);
        }
        ++count;
    }
    /// Keeps the first `size` keys.
    void resize(size_t size) { count = std::min(size, count); }
    void clear() { count = 0; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const std::string& operator[](size_t index) const { return keys[index]; }
    const std::string* begin() const { return keys.data(); }
    const std::string* end() const { return keys.data() + count; }
    void swap(KeyList& other) noexcept {
        keys.swap(other.keys);
        std::swap(count, other.count);
    }

private:
    std::vector<std::string> keys;
    size_t count = 0;
};

inline void swap(KeyList& a, KeyList& b) noexcept {
    a.swap(b);
}

/// Ranges of keys, which tell whether one of them holds a key or a whole range without going through them all: those of
/// whole levels (IsLevelRange) are found from the levels of the key.
class RangeSet {
public:
    void Add(const KeyRange& range);
    void Clear();
    bool Holds(std::string_view key) const;
    bool HoldsWhole(const KeyRange& range) const;
    /// Whether a range of the set may hold a key of `range`: false only where none does.
    bool MayOverlap(const KeyRange& range) const;
    /// Every range added, in the order added.
    std::span<const KeyRange> All() const { return {all.data(), count}; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Levels = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    static constexpr size_t kMostSpares = 1024;

    /// The ranges added are the first `count` of `all`; the rest keep their strings' room, as the spare nodes of
    /// `levels` do, for the next transaction's ranges.
    std::vector<KeyRange> all;
    size_t count = 0;
    /// The levels' ranges, their ends by their first keys; and the other ranges.
    Levels levels;
    std::vector<Levels::node_type> spareLevels;
    /// The numbers of levels of the level ranges' first keys, a bit each, the last for that many or more: the other
    /// levels of a key need not be looked up.
    static constexpr size_t kLastLevelBit = 63;
    static uint64_t LevelBit(size_t levels) { return uint64_t{1} << std::min(levels, kLastLevelBit); }
    uint64_t atLevels = 0;
    std::vector<KeyRange> others;
};

/// A range that a committed transaction of the store read whole, as that left it: its end, its entries in order, the
/// version of each entry's row, and the names of those rows, by which the database checks the range in a later
/// transaction (kExpectRangeBody).
struct KnownRange {
    std::string to;
    std::vector<Entry> entries;
    std::vector<std::string> versions;
    /// Whether the store wrote each entry last, so that the database holds its stored form in pieces.
    std::vector<bool> written;
    std::string rows;
    int64_t bytes = 0;

    /// The walk over the entries from `from` up to `to`, as Walk.
    template <typename Visit>
    void Walk(std::string_view from, std::string_view to, bool forward, const Visit& visit) const {
        const auto begin = std::ranges::lower_bound(entries, from, {}, &Entry::first);
        const auto end = std::ranges::lower_bound(entries, to, {}, &Entry::first);
        postgres::Walk(begin, end, forward, visit);
    }
};

/// What the store remembers of the ranges that its committed transactions read whole, by their first keys: ranges of
/// whole levels only (IsLevelRange), so much of them at most. Inside a transaction each is checked in the database all
/// the same, by its rows, and the levels where that met another process's change are read there again from then on.
class KnownRanges {
public:
    /// The entries of a range that a committed transaction read whole, as it left them, and the versions of their
    /// rows: those that it wrote, else those that it read.
    struct Read {
        const RangeSet& ranges;
        const KeyMap<Value>& entries;
        const KeyMap<std::string>& written;
        const KeyMap<std::string>& seen;
    };

    /// The remembered range that holds `range`, and its first key; none where no range holds it.
    const KnownRange* Holding(const KeyRange& range, std::string& from) const;

    /// A write of `key`, or of `range`, makes what the store remembers of the ranges that hold it of no more use.
    void Forget(std::string_view key);
    void Forget(const KeyRange& range);

    /// Once a transaction commits: the ranges that it read whole, as it left them, for the transactions after. Those
    /// that it read from what the store remembers and left alone are remembered still.
    void Remember(const Read& read);

    /// Once a transaction is undone: the remembered ranges that it read (`used`) are no more of use, and the one whose
    /// check failed, the `changed`th, if any, is not remembered again.
    void Undone(std::span<const std::string> used, std::optional<size_t> changed);

private:
    void ForgetOne(std::string_view from);
    /// A forgotten range's room, kept for one remembered later; its values let go of.
    void Retire(KnownRange& range);
    /// Whether the level that begins with `from`, or one that holds it, met another process's change.
    bool IsContended(std::string_view from) const;

    void Count(std::string_view from, int change);
    /// Whether a range begins with a key of `levels` levels: the others need not be looked up.
    bool HasAt(size_t levels) const { return levels < byLevels.size() && byLevels[levels] > 0; }

    KeyMap<KnownRange> ranges;
    /// How many ranges there are whose first keys have each number of levels: a level's range holds no other where
    /// none lies deeper.
    std::vector<size_t> byLevels;
    /// A key none of whose levels holds a range, as the last one forgotten.
    std::string cleared;
    std::vector<KnownRange> spares;
    int64_t bytes = 0;
    std::unordered_set<std::string> contended;
};

}  // namespace vorlane::backend::postgres
