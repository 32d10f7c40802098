#include "backend/store/PostgresRanges.h"

#include "base/Encoding.h"

namespace vorlane::backend::postgres {
namespace {

// What the store remembers of the ranges that its transactions read whole, for the transactions after.
constexpr int64_t kMostKnownRangeBytes = 128 << 20;
constexpr size_t kMostContended = 100'000;

constexpr size_t kMostSpareRanges = 256;

/// A row as kExpectRangeBody names it: its key in hexadecimal, then its version.
void AppendRowName(std::string& rows, std::string_view key, std::string_view version) {
    constexpr char kDigits[] = "0123456789abcdef";
    if (!rows.empty()) rows.push_back(' ');
    for (const char byte : key) {
        const auto bits = static_cast<unsigned char>(byte);
        rows.push_back(kDigits[bits >> 4]);
        rows.push_back(kDigits[bits & 15]);
    }
    rows.append(version);
}

}  // namespace

std::string RowVersion(std::string_view place, std::string_view writer) {
    return std::string(place).append(writer);
}

bool IsLevelRange(const KeyRange& range) {
    return range.from.size() > 1 && range.from.back() == '/' && range.to.size() == range.from.size() &&
           range.to.compare(0, range.to.size() - 1, range.from, 0, range.from.size() - 1) == 0 &&
           range.to.back() == '/' + 1;
}

void RangeSet::Add(const KeyRange& range) {
    if (count == all.size()) {
        all.push_back(range);
    } else {
        all[count].from.assign(range.from);
        all[count].to.assign(range.to);
    }
    ++count;
    if (!IsLevelRange(range)) {
        others.push_back(range);
    } else if (!levels.contains(range.from)) {
        atLevels |= LevelBit(LevelsOf(range.from));
        if (spareLevels.empty()) {
            levels.try_emplace(range.from, range.to);
        } else {
            Levels::node_type node = std::move(spareLevels.back());
            spareLevels.pop_back();
            node.key().assign(range.from);
            node.mapped().assign(range.to);
            levels.insert(std::move(node));
        }
    }
}

void RangeSet::Clear() {
    count = 0;
    atLevels = 0;
    while (!levels.empty() && spareLevels.size() < kMostSpares) spareLevels.push_back(levels.extract(levels.begin()));
    levels.clear();
    others.clear();
}

bool RangeSet::Holds(std::string_view key) const {
    bool holds = false;
    size_t count = 0;
    if (!levels.empty()) {
        ForEachLevel(key, [&](std::string_view level) {
            holds = holds || ((atLevels & LevelBit(++count)) != 0 && levels.contains(level));
        });
    }
    return holds ||
           std::ranges::any_of(others, [&](const KeyRange& range) { return range.from <= key && key < range.to; });
}

bool RangeSet::HoldsWhole(const KeyRange& range) const {
    const auto holds = [&](const KeyRange& kept) { return kept.from <= range.from && range.to <= kept.to; };
    // A range that holds a key holds it at one of its levels; an empty one may lie anywhere.
    if (range.to <= range.from) return std::ranges::any_of(All(), holds);
    bool held = false;
    size_t count = 0;
    if (!levels.empty()) {
        ForEachLevel(range.from, [&](std::string_view level) {
            if (held || (atLevels & LevelBit(++count)) == 0) return;
            const auto found = levels.find(level);
            held = found != levels.end() && range.to <= found->second;
        });
    }
    return held || std::ranges::any_of(others, holds);
}

bool RangeSet::MayOverlap(const KeyRange& range) const {
    if (count == 0 || range.to <= range.from) return false;
    // A level range that holds none of the range's first key's levels and overlaps it lies inside it, deeper.
    const size_t levels = LevelsOf(range.from);
    const bool deeper = levels >= kLastLevelBit || (atLevels >> (levels + 1)) != 0;
    return !others.empty() || !IsLevelRange(range) || Holds(range.from) || deeper;
}

const KnownRange* KnownRanges::Holding(const KeyRange& range, std::string& from) const {
    const KnownRange* holding = nullptr;
    size_t levels = 0;
    ForEachLevel(range.from, [&](std::string_view level) {
        if (holding || !HasAt(++levels)) return;
        const auto found = ranges.find(level);
        if (found != ranges.end() && range.to <= found->second.to) {
            holding = &found->second;
            from = found->first;
        }
    });
    return holding;
}

void KnownRanges::Forget(std::string_view key) {
    if (ranges.empty()) return;
    // The levels that `key` shares with the key forgotten last hold no range since: an upload's fields share every
    // level but their own, and each is erased and then written.
    const size_t shared = static_cast<size_t>(std::ranges::mismatch(key, cleared).in1 - key.begin());
    size_t levels = 0;
    ForEachLevel(key, [&](std::string_view level) {
        if (HasAt(++levels) && level.size() > shared) ForgetOne(level);
    });
    cleared.assign(key);
}

void KnownRanges::Forget(const KeyRange& range) {
    if (ranges.empty()) return;
    Forget(range.from);
    if (IsLevelRange(range)) {
        // The ranges within one of a level begin deeper.
        const size_t below = LevelsOf(range.from) + 1;
        if (std::all_of(byLevels.begin() + static_cast<ptrdiff_t>(std::min(below, byLevels.size())), byLevels.end(),
                        [](size_t count) { return count == 0; })) {
            return;
        }
    }
    while (true) {
        const auto inside = ranges.lower_bound(range.from);
        if (inside == ranges.end() || inside->first >= range.to) break;
        bytes -= inside->second.bytes;
        Count(inside->first, -1);
        Retire(inside->second);
        ranges.erase(inside);
    }
}

void KnownRanges::ForgetOne(std::string_view from) {
    const auto found = ranges.find(from);
    if (found == ranges.end()) return;
    bytes -= found->second.bytes;
    Count(found->first, -1);
    Retire(found->second);
    ranges.erase(found);
}

void KnownRanges::Count(std::string_view from, int change) {
    const size_t levels = LevelsOf(from);
    if (byLevels.size() <= levels) byLevels.resize(levels + 1);
    byLevels[levels] = static_cast<size_t>(static_cast<int64_t>(byLevels[levels]) + change);
}

void KnownRanges::Retire(KnownRange& range) {
    if (spares.size() >= kMostSpareRanges) return;
    for (Entry& entry : range.entries) entry.second.reset();
    spares.push_back(std::move(range));
}

void KnownRanges::Remember(const Read& read) {
    for (const KeyRange& range : read.ranges.All()) {
        if (!IsLevelRange(range) || ranges.contains(range.from) || IsContended(range.from)) continue;
        // In the room of one forgotten, where there is one: its entries' keys and versions are assigned in place.
        KnownRange remembered;
        if (!spares.empty()) {
            remembered = std::move(spares.back());
            spares.pop_back();
        }
        remembered.to.assign(range.to);
        remembered.rows.clear();
        remembered.bytes = 0;
        size_t count = 0;
        bool isWhole = true;
        for (auto entry = read.entries.lower_bound(range.from); entry != read.entries.end() && entry->first < range.to;
             ++entry) {
            // The version that this transaction wrote, or else the one that it read.
            const auto written = read.written.find(entry->first);
            const auto seen = read.seen.find(entry->first);
            if (written == read.written.end() && seen == read.seen.end()) {
                isWhole = false;
                break;
            }
            const std::string& version = written != read.written.end() ? written->second : seen->second;
            if (count < remembered.entries.size()) {
                remembered.entries[count].first.assign(entry->first);
                remembered.entries[count].second = entry->second;
                remembered.versions[count].assign(version);
                remembered.written[count] = written != read.written.end();
            } else {
                remembered.entries.emplace_back(entry->first, entry->second);
                remembered.versions.push_back(version);
                remembered.written.push_back(written != read.written.end());
            }
            ++count;
            AppendRowName(remembered.rows, entry->first, version);
            remembered.bytes += static_cast<int64_t>(entry->first.size() + entry->second->size() + version.size());
        }
        remembered.entries.resize(count);
        remembered.versions.resize(count);
        remembered.written.resize(count);
        if (!isWhole) {
            Retire(remembered);
            continue;
        }
        remembered.bytes += static_cast<int64_t>(range.from.size() + range.to.size() + remembered.rows.size());
        if (bytes + remembered.bytes > kMostKnownRangeBytes) {
            // As for the entries, everything is read again rather than keeping track of what was used last.
            ranges.clear();
            byLevels.clear();
            bytes = 0;
        }
        bytes += remembered.bytes;
        Count(range.from, 1);
        ranges.try_emplace(range.from, std::move(remembered));
        cleared.clear();
    }
}

void KnownRanges::Undone(std::span<const std::string> used, std::optional<size_t> changed) {
    // Another process may write there often, and each change would undo a batch: such a range is read in the
    // database again, as the transactions see it. Only the range whose check failed is known to have changed: a
    // conflict found elsewhere, over the pages that two transactions both read, tells nothing of the others, which
    // a transaction that reads them anew would meet as often.
    if (changed && *changed < used.size()) {
        if (contended.size() >= kMostContended) contended.clear();
        contended.insert(used[*changed]);
    }
    for (const std::string& from : used) ForgetOne(from);
}

bool KnownRanges::IsContended(std::string_view from) const {
    bool isContended = false;
    if (!contended.empty())
        ForEachLevel(
            from, [&](std::string_view level) { isContended = isContended || contended.contains(std::string(level)); });
    return isContended;
}

}  // namespace vorlane::backend::postgres
