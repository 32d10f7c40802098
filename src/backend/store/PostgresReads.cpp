#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <stdexcept>

#include "backend/store/PostgresStore.h"
#include "backend/store/PostgresValues.h"
#include "base/Encoding.h"

// The store's reads, and what it remembers of the entries and ranges that it read and wrote, so that a transaction
// checks them in the database without waiting for it.

namespace vorlane::backend::postgres {

std::optional<std::string> PostgresStore::Get(std::string_view key) {
    if (depth > 0) {
        // Within a range that the transaction read whole, as it sees it.
        if (IsInReadRange(key)) {
            const auto found = read.find(key);
            return found == read.end() ? std::nullopt : Copied(found->second);
        }
        if (const auto found = known.find(key); found != known.end()) {
            if (!vouched.contains(found->first)) Expect(found->first, found->second);
            return Copied(found->second.value);
        }
    }
    SendStagedOver(KeyRange{std::string(key), std::string(key) + '\0'});
    const Result rows = Run(InPart(kGet, PartOf(key)), {key});
    Known read;
    std::string_view stored;
    if (PQntuples(rows.get()) > 0) {
        stored = Bytes(rows.get(), 0, 0);
        read.value = ValueOf(stored);
        read.place = Bytes(rows.get(), 0, 1);
    }
    std::optional<std::string> value = Copied(read.value);
    LearnRead(std::string(key), std::move(read), stored);
    return value;
}

void PostgresStore::Scan(const KeyRange& range, Direction direction, const Visitor& visit) {
    const bool forward = direction == Direction::Forward;
    if (depth > 0 && ScanRead(range, forward, visit)) return;
    if (depth > 0 && ScanKnown(range, forward, visit)) return;
    SendStagedOver(range);
    // A range read to its end in a transaction is kept, as the transaction sees it, for the reads after.
    std::optional<std::vector<Entry>> whole;
    std::vector<std::string> versions;
    if (depth > 0) whole.emplace();
    int64_t wholeBytes = 0;
    std::string last;
    const std::optional<int> part = PartOf(range);
    for (bool first = true;; first = false) {
        const Result rows = first ? Run(InPart(forward ? kForwardFirst : kBackwardFirst, part), {range.from, range.to})
                            : forward ? Run(InPart(kForwardNext, part), {last, range.to})
                                      : Run(InPart(kBackwardNext, part), {range.from, last});
        const int count = PQntuples(rows.get());
        for (int row = 0; row < count; ++row) {
            const std::string_view key = Bytes(rows.get(), row, 0);
            const std::string_view stored = Bytes(rows.get(), row, 1);
            std::optional<std::string> unpacked = UnpackedText(stored);
            const std::string_view value = unpacked ? std::string_view(*unpacked) : stored;
            if (!visit(key, value)) return;
            if (!whole) continue;
            wholeBytes += static_cast<int64_t>(key.size() + value.size());
            if (readBytes + wholeBytes > kMostReadBytes) {
                whole.reset();
            } else {
                whole->emplace_back(key, unpacked ? MakeValue(std::move(*unpacked)) : MakeValue(value));
                versions.push_back(RowVersion(Bytes(rows.get(), row, 2), Bytes(rows.get(), row, 3)));
            }
        }
        if (count < (first ? kFirstPage : kNextPage)) break;
        last = Bytes(rows.get(), count - 1, 0);
    }
    if (!whole) return;
    EraseRead(range);
    for (size_t entry = 0; entry < whole->size(); ++entry) {
        auto& [key, value] = (*whole)[entry];
        readVersions.insert_or_assign(key, std::move(versions[entry]));
        read.insert_or_assign(std::move(key), std::move(value));
    }
    readBytes += wholeBytes;
    readRanges.Add(range);
}

void PostgresStore::ReadAhead(const Foreseen& foreseen) {
    if (depth == 0 || doomed) return;
    // What the transaction would read in a round trip of its own: not what it has read, nor what the store
    // remembers, which the transaction checks in the database without waiting for it.
    std::vector<KeyRange> ranges;
    std::set<std::string, std::less<>> asked;
    for (const KeyRange& range : foreseen.ranges) {
        if (ranges.size() >= kMostReadAhead) break;
        std::string from;
        // Nor what the transaction ahead read whole, which the store remembers once that one got through.
        const bool aheadRead = ahead && !ahead->told && ahead->readRanges.HoldsWhole(range);
        if (range.from >= range.to || aheadRead || IsWithinReadRange(range) || knownRanges.Holding(range, from) ||
            !asked.insert(range.from + '\xFF' + range.to).second) {
            continue;
        }
        SendStagedOver(range);
        ranges.push_back(range);
    }
    const size_t wholeRanges = ranges.size();
    for (const std::string& key : foreseen.keys) {
        if (ranges.size() >= kMostReadAhead) break;
        const auto within = [&](const KeyRange& range) { return range.from <= key && key < range.to; };
        if (known.contains(key) || IsInReadRange(key) ||
            std::any_of(ranges.begin(), ranges.begin() + static_cast<ptrdiff_t>(wholeRanges), within) ||
            !asked.insert(key).second) {
            continue;
        }
        KeyRange alone{key, key + '\0'};
        SendStagedOver(alone);
        ranges.push_back(std::move(alone));
    }
    if (ranges.empty()) return;
    BytesArray lows;
    BytesArray highs;
    std::string parts;
    for (const KeyRange& range : ranges) {
        lows.Add(range.from);
        highs.Add(range.to);
        if (!parts.empty()) parts += ',';
        parts += std::to_string(PartOf(range).value_or(-1));
    }
    Result rows = Run(kReadAhead, {lows.Encoded(), highs.Encoded(), parts});
    TakeReadAhead(rows.get(), ranges, ranges.size() - wholeRanges);
    // The stored bytes that readForms names lie in these rows.
    readAheadRows.push_back(std::move(rows));
}

namespace {

/// Whether the rows of a read entry, `stored` joined from `pieces` of them, lie as a write of this form leaves them:
/// a row of a form before holds a whole value in its piece 0.
bool LiesInPieces(std::string_view stored, std::string_view pieces) {
    size_t count = 0;
    for (const char digit : pieces) count = count * 10 + static_cast<size_t>(digit - '0');
    return count == PiecesOf(stored.size());
}

}  // namespace

void PostgresStore::TakeReadAhead(const PGresult* rows, const std::vector<KeyRange>& ranges, size_t keys) {
    const size_t wholeRanges = ranges.size() - keys;
    // Each range's rows, by the number that each row gives.
    std::vector<std::vector<int>> rowsOf(ranges.size());
    for (int row = 0; row < PQntuples(rows); ++row) {
        size_t number = 0;
        for (const char digit : Bytes(rows, row, 0)) number = number * 10 + static_cast<size_t>(digit - '0');
        if (number < 1 || number > ranges.size()) throw std::runtime_error("store: a read ahead came back garbled");
        rowsOf[number - 1].push_back(row);
    }
    for (size_t index = 0; index < ranges.size(); ++index) {
        const std::vector<int>& its = rowsOf[index];
        if (index >= wholeRanges) {
            // An entry, as Get reads it.
            Known entry;
            std::string_view stored;
            if (!its.empty()) {
                stored = Bytes(rows, its.front(), 2);
                entry.value = ValueOf(stored);
                entry.place = Bytes(rows, its.front(), 3);
                if (LiesInPieces(stored, Bytes(rows, its.front(), 5))) {
                    readForms.insert_or_assign(entry.value.get(), ReadForm{.value = entry.value, .stored = stored});
                }
            }
            LearnRead(ranges[index].from, std::move(entry), stored);
            continue;
        }
        // A range with more rows than were read is read as it comes.
        if (its.size() > static_cast<size_t>(kMostRowsReadAhead)) continue;
        int64_t bytes = 0;
        std::vector<Value> values;
        values.reserve(its.size());
        for (const int row : its) {
            values.push_back(ValueOf(Bytes(rows, row, 2)));
            bytes += static_cast<int64_t>(Bytes(rows, row, 1).size() + values.back()->size());
        }
        if (readBytes + bytes > kMostReadBytes) continue;
        EraseRead(ranges[index]);
        for (size_t entry = 0; entry < its.size(); ++entry) {
            const int row = its[entry];
            const std::string key(Bytes(rows, row, 1));
            readVersions.insert_or_assign(key, RowVersion(Bytes(rows, row, 3), Bytes(rows, row, 4)));
            if (const std::string_view stored = Bytes(rows, row, 2); LiesInPieces(stored, Bytes(rows, row, 5))) {
                readForms.insert_or_assign(values[entry].get(), ReadForm{.value = values[entry], .stored = stored});
            }
            read.insert_or_assign(key, std::move(values[entry]));
        }
        readBytes += bytes;
        readRanges.Add(ranges[index]);
    }
}

int64_t PostgresStore::Count(const KeyRange& range) {
    SendStagedOver(range);
    const Result rows = Run(kCount, {range.from, range.to});
    const std::string_view bytes = Bytes(rows.get(), 0, 0);
    uint64_t total = 0;
    for (const char byte : bytes) total = total << 8 | static_cast<unsigned char>(byte);
    return static_cast<int64_t>(total);
}

bool PostgresStore::ScanRead(const KeyRange& range, bool forward, const Visitor& visit) const {
    if (!IsWithinReadRange(range)) return false;
    Walk(read.lower_bound(range.from), read.lower_bound(range.to), forward, visit);
    return true;
}

bool PostgresStore::ScanKnown(const KeyRange& range, bool forward, const Visitor& visit) {
    std::string from;
    const KnownRange* holding = knownRanges.Holding(range, from);
    if (!holding) return false;
    const KeyRange whole{std::move(from), holding->to};
    // The transaction's own writes there forgot it, so it holds none of them. Where the check fails, this range met
    // another process's change.
    rangesUsed.push_back(whole.from);
    rangeChecks.emplace_back(owners.size(), rangesUsed.size() - 1);
    Send(InPart(kExpectRange, PartOf(whole)), {whole.from, whole.to, holding->rows});
    if (readBytes + holding->bytes > kMostReadBytes) {
        holding->Walk(range.from, range.to, forward, visit);
        return true;
    }
    EraseRead(whole);
    // In order, each beside the one before.
    auto lastRead = read.cend();
    auto lastVersion = readVersions.cend();
    for (size_t entry = 0; entry < holding->entries.size(); ++entry) {
        const auto& [key, value] = holding->entries[entry];
        lastRead = read.insert_or_assign(lastRead, key, value);
        lastVersion = readVersions.insert_or_assign(lastVersion, key, holding->versions[entry]);
        if (holding->written[entry]) readForms.insert_or_assign(value.get(), ReadForm{.value = value, .written = true});
    }
    readBytes += holding->bytes;
    readRanges.Add(whole);
    return ScanRead(range, forward, visit);
}

void PostgresStore::RememberRead() {
    if (!versionsSure) return;
    knownRanges.Remember({.ranges = readRanges, .entries = read, .written = writtenVersions, .seen = readVersions});
}

void PostgresStore::EraseRead(const KeyRange& range) {
    const auto begin = read.lower_bound(range.from);
    const auto end = read.lower_bound(range.to);
    for (auto entry = begin; entry != end; ++entry) {
        readBytes -= static_cast<int64_t>(entry->first.size() + entry->second->size());
    }
    read.erase(begin, end);
}

void PostgresStore::WriteRead(std::string_view key, const Value& value) {
    if (depth == 0 || !IsInReadRange(key)) return;
    if (const auto found = read.find(key); found != read.end()) {
        readBytes -= static_cast<int64_t>(found->first.size() + found->second->size());
        read.erase(found);
    }
    if (!value) return;
    readBytes += static_cast<int64_t>(key.size() + value->size());
    read.try_emplace(key, value);
}

void PostgresStore::ForgetRead() {
    readForms.clear();
    readAheadRows.clear();
    read.clear();
    readVersions.clear();
    readRanges.Clear();
    readBytes = 0;
}

void PostgresStore::Expect(const std::string& key, const Known& entry) {
    const int part = PartOf(key);
    const std::string_view stored = entry.value ? StoredForm(*entry.value, packing) : std::string_view();
    // A row's place names piece 0 alone: a value of more than that is checked whole, by its key.
    if (entry.value && !entry.place.empty() && stored.size() < kPieceBytes) {
        Send(InPart(kExpectVersion, part), {key, entry.place, stored});
    } else if (entry.value) {
        Send(InPart(kExpect, part), {key, stored});
    } else {
        Send(InPart(kExpectAbsent, part), {key});
    }
    Vouch(key);
}

void PostgresStore::Vouch(const std::string& key) {
    if (depth == 0) return;
    // Once in the running step is enough: its undo forgets what it touched from its mark on.
    if (const auto found = vouched.find(key); found != vouched.end()) {
        if (found->second >= marks.back()) return;
        found->second = touched.size();
    } else {
        vouched.emplace(key, touched.size());
    }
    touched.push_back(key);
}

void PostgresStore::Learn(std::string key, Known entry) {
    Vouch(key);
    if (entry.value && entry.value->size() > kMostKnownValueBytes) {
        Forget(key);
        return;
    }
    if (knownBytes > kMostKnownBytes) {
        // Rather than keep track of what was used last, everything is read again.
        known.clear();
        knownBytes = 0;
    }
    // An entry that the map holds, as an erased field of an upload before it is written again, changes in place.
    if (const auto found = known.find(key); found != known.end()) {
        knownBytes += static_cast<int64_t>(entry.Size()) - static_cast<int64_t>(found->second.Size());
        found->second = std::move(entry);
        return;
    }
    knownBytes += static_cast<int64_t>(key.size() + entry.Size());
    known.insert_or_assign(std::move(key), std::move(entry));
}

void PostgresStore::LearnRead(std::string key, Known entry, std::string_view stored) {
    // A row that a node of the form before wrote holds its text, where this store would send the text packed: the
    // check of it would fail, so it is read again until it is written.
    if (entry.value && entry.value->size() <= kMostKnownValueBytes && !PacksAsItself(*entry.value) &&
        StoredForm(*entry.value, packing) != stored) {
        Vouch(key);
        return;
    }
    Learn(std::move(key), std::move(entry));
}

void PostgresStore::LearnWritten(const PGresult* result, KeyMap<std::string>* written, bool older) {
    // A scan's rows hold values too.
    if (PQnfields(result) != 3 || std::strcmp(PQfname(result, 0), "key") != 0 ||
        std::strcmp(PQfname(result, 1), "ctid") != 0 || std::strcmp(PQfname(result, 2), "xmin") != 0) {
        return;
    }
    for (int row = 0; row < PQntuples(result); ++row) {
        if (written) {
            // The version is put together in the room of the one that it replaces.
            std::string& version = written->try_emplace(Bytes(result, row, 0)).first->second;
            version.assign(Bytes(result, row, 1)).append(Bytes(result, row, 2));
        }
        const auto found = known.find(Bytes(result, row, 0));
        if (found == known.end() || !found->second.value) continue;
        // The running transaction may have written it again, its answer still to come.
        if (older && vouched.contains(found->first)) continue;
        knownBytes -= static_cast<int64_t>(found->second.Size());
        found->second.place = Bytes(result, row, 1);
        knownBytes += static_cast<int64_t>(found->second.Size());
    }
}

void PostgresStore::Forget(std::string_view key) {
    const auto found = known.find(key);
    if (found == known.end()) return;
    knownBytes -= static_cast<int64_t>(found->first.size() + found->second.Size());
    known.erase(found);
}

void PostgresStore::ForgetTouched(size_t mark) {
    for (size_t index = mark; index < touched.size(); ++index) {
        Forget(touched[index]);
        vouched.erase(touched[index]);
    }
    touched.resize(mark);
}

}  // namespace vorlane::backend::postgres
