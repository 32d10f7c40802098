#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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

/// Ranges of keys, which tell whether one of them holds a key or a whole range without going through them all: those of
/// whole levels (IsLevelRange) are found from the levels of the key.
class RangeSet {
public:
    void Add(const KeyRange& range);
    void Clear();
    bool Holds(std::string_view key) const;
    bool HoldsWhole(const KeyRange& range) const;
    /// Every range added, in the order added.
    const std::vector<KeyRange>& All() const { return all; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<KeyRange> all;
    /// The levels' ranges, their ends by their first keys; and the other ranges.
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> levels;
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
    void Undone(std::vector<std::string>& used, std::optional<size_t> changed);

private:
    void ForgetOne(std::string_view from);
    /// Whether the level that begins with `from`, or one that holds it, met another process's change.
    bool IsContended(std::string_view from) const;

    KeyMap<KnownRange> ranges;
    int64_t bytes = 0;
    std::unordered_set<std::string> contended;
};

}  // namespace vorlane::backend::postgres
