#include "backend/store/PostgresRanges.h"

#include "base/Encoding.h"

namespace vorlane::backend::postgres {
namespace {

// What the store remembers of the ranges that its transactions read whole, for the transactions after.
constexpr int64_t kMostKnownRangeBytes = 128 << 20;
constexpr size_t kMostContended = 100'000;

/// A row as kExpectRangeBody names it: its key in hexadecimal, then its version.
void AppendRowName(std::string& rows, std::string_view key, std::string_view version) {
    if (!rows.empty()) rows.push_back(' ');
    rows.append(HexEncode(key));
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
    all.push_back(range);
    if (IsLevelRange(range)) {
        levels.try_emplace(range.from, range.to);
    } else {
        others.push_back(range);
    }
}

void RangeSet::Clear() {
    all.clear();
    levels.clear();
    others.clear();
}

bool RangeSet::Holds(std::string_view key) const {
    bool holds = false;
    if (!levels.empty()) ForEachLevel(key, [&](std::string_view level) { holds = holds || levels.contains(level); });
    return holds ||
           std::ranges::any_of(others, [&](const KeyRange& range) { return range.from <= key && key < range.to; });
}

bool RangeSet::HoldsWhole(const KeyRange& range) const {
    const auto holds = [&](const KeyRange& kept) { return kept.from <= range.from && range.to <= kept.to; };
    // A range that holds a key holds it at one of its levels; an empty one may lie anywhere.
    if (range.to <= range.from) return std::ranges::any_of(all, holds);
    bool held = false;
    if (!levels.empty()) {
        ForEachLevel(range.from, [&](std::string_view level) {
            if (held) return;
            const auto found = levels.find(level);
            held = found != levels.end() && range.to <= found->second;
        });
    }
    return held || std::ranges::any_of(others, holds);
}

const KnownRange* KnownRanges::Holding(const KeyRange& range, std::string& from) const {
    const KnownRange* holding = nullptr;
    ForEachLevel(range.from, [&](std::string_view level) {
        if (holding) return;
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
    ForEachLevel(key, [&](std::string_view level) { ForgetOne(level); });
}

void KnownRanges::Forget(const KeyRange& range) {
    if (ranges.empty()) return;
    Forget(range.from);
    while (true) {
        const auto inside = ranges.lower_bound(range.from);
        if (inside == ranges.end() || inside->first >= range.to) break;
        bytes -= inside->second.bytes;
        ranges.erase(inside);
    }
}

void KnownRanges::ForgetOne(std::string_view from) {
    const auto found = ranges.find(from);
    if (found == ranges.end()) return;
    bytes -= found->second.bytes;
    ranges.erase(found);
}

void KnownRanges::Remember(const Read& read) {
    for (const KeyRange& range : read.ranges.All()) {
        if (!IsLevelRange(range) || ranges.contains(range.from) || IsContended(range.from)) continue;
        KnownRange remembered{.to = range.to};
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
            remembered.entries.emplace_back(entry->first, entry->second);
            remembered.versions.push_back(version);
            remembered.written.push_back(written != read.written.end());
            AppendRowName(remembered.rows, entry->first, version);
            remembered.bytes += static_cast<int64_t>(entry->first.size() + entry->second->size() + version.size());
        }
        if (!isWhole) continue;
        remembered.bytes += static_cast<int64_t>(range.from.size() + range.to.size() + remembered.rows.size());
        if (bytes + remembered.bytes > kMostKnownRangeBytes) {
            // As for the entries, everything is read again rather than keeping track of what was used last.
            ranges.clear();
            bytes = 0;
        }
        bytes += remembered.bytes;
        ranges.try_emplace(range.from, std::move(remembered));
    }
}

void KnownRanges::Undone(std::vector<std::string>& used, std::optional<size_t> changed) {
    // Another process may write there often, and each change would undo a batch: such a range is read in the
    // database again, as the transactions see it. Only the range whose check failed is known to have changed: a
    // conflict found elsewhere, over the pages that two transactions both read, tells nothing of the others, which
    // a transaction that reads them anew would meet as often.
    if (changed && *changed < used.size()) {
        if (contended.size() >= kMostContended) contended.clear();
        contended.insert(used[*changed]);
    }
    for (const std::string& from : used) ForgetOne(from);
    used.clear();
}

bool KnownRanges::IsContended(std::string_view from) const {
    bool isContended = false;
    if (!contended.empty())
        ForEachLevel(
            from, [&](std::string_view level) { isContended = isContended || contended.contains(std::string(level)); });
    return isContended;
}

}  // namespace vorlane::backend::postgres
