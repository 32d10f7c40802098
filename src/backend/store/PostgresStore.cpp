#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "backend/store/PostgresConnection.h"
#include "backend/store/PostgresRanges.h"
#include "backend/store/PostgresStatements.h"
#include "backend/store/PostgresSyncs.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

using namespace postgres;

// Writes sent before their outcome is read. While libpq waits to send, it reads what the database answers, so neither
// side waits on the other's full socket, and the database writes what came while the store goes on with the next
// requests: a batch waits for it at its next read or its commit, not at each megabyte of 50 KB saves. The statements'
// answers wait in libpq until read, and most of them are a row or none. A batch sends a check of each remembered entry
// that it reads, several a request: a lower count made it wait for the database mid-batch, the longer the busier the
// database.
constexpr int kMostInPipeline = 4096;
constexpr int64_t kMostBytesInPipeline = 16 << 20;
// The writes that a transaction holds back, to send them together in two statements, up to this size.
constexpr int64_t kMostStagedBytes = 1 << 20;
// What the store remembers of the entries that it read and wrote: values up to this size, this much of them at most.
constexpr size_t kMostKnownValueBytes = 16 * 1024;
constexpr int64_t kMostKnownBytes = 64 << 20;
// What a transaction keeps of the ranges that it read whole, for reading them again.
constexpr int64_t kMostReadBytes = 16 << 20;

/// Writes that a transaction, or one of its steps, has made and not yet sent: `ranges` erased first, then each entry
/// of `entries` written, or erased where it holds none. Their effect is that of the writes in the order made.
struct Staged {
    std::vector<KeyRange> ranges;
    /// Each entry's value, none where it is erased.
    std::map<std::string, Value, std::less<>> entries;
    int64_t bytes = 0;
    /// For a step: whether the database has its savepoint, which is set only once its writes must reach the database
    /// before the step ends.
    bool savepointed = false;

    bool Empty() const { return ranges.empty() && entries.empty(); }

    void Write(std::string_view key, Value value) {
        bytes += static_cast<int64_t>(key.size() + (value ? value->size() : 0));
        const auto found = entries.find(key);
        if (found == entries.end()) {
            entries.emplace(key, std::move(value));
        } else {
            found->second = std::move(value);
        }
    }
    void EraseRange(const KeyRange& range) {
        entries.erase(entries.lower_bound(range.from), entries.lower_bound(range.to));
        bytes += static_cast<int64_t>(range.from.size() + range.to.size());
        ranges.push_back(range);
    }
    /// What an ended step left, as the step around it then wrote it.
    void Take(Staged& inner) {
        for (const KeyRange& range : inner.ranges) EraseRange(range);
        for (auto& [key, value] : inner.entries) Write(key, std::move(value));
        inner = {};
    }
    bool Holds(std::string_view key) const {
        return entries.contains(key) || std::ranges::any_of(ranges, [&](const KeyRange& erased) {
                   return erased.from <= key && key < erased.to;
               });
    }
    bool Overlaps(const KeyRange& range) const {
        const auto first = entries.lower_bound(range.from);
        if (first != entries.end() && first->first < range.to) return true;
        return std::ranges::any_of(
            ranges, [&](const KeyRange& erased) { return erased.from < range.to && range.from < erased.to; });
    }
};

struct Known {
    Value value;
    std::string place;

    size_t Size() const { return (value ? value->size() : 0) + place.size(); }
};

/// A value as Get gives it.
std::optional<std::string> Copied(const Value& value) {
    if (!value) return std::nullopt;
    return *value;
}

class PostgresStore final : public Store {
public:
    explicit PostgresStore(std::string url) : url(std::move(url)) {
        std::string why;
        std::optional<Connection> opened = TryConnect(this->url, why);
        if (!opened) throw std::runtime_error("store: cannot reach the database: " + why);
        if (!Ready(opened->get())) {
            try {
                Execute(opened->get(), CreateStatement().c_str());
            } catch (const StoreConflict&) {
                throw;
            } catch (const std::runtime_error& failure) {
                throw std::runtime_error(std::string(failure.what()) +
                                         " (the table \"entries\" or the function \"vorlane_expect\" is missing or "
                                         "older than this server, and making it needs the right to create in the "
                                         "schema)");
            }
        }
        Execute(opened->get(), TuneStatement().c_str());
        channel = std::string(Bytes(Execute(opened->get(), kChannel).get(), 0, 0));
        Adopt(std::move(*opened));
    }

    ~PostgresStore() override {
        StopFollowing();
        if (wake >= 0) close(wake);
    }

    std::optional<std::string> Get(std::string_view key) override {
        if (depth > 0) {
            if (const auto found = known.find(key); found != known.end()) {
                if (!vouched.contains(found->first)) Expect(found->first, found->second);
                return Copied(found->second.value);
            }
        }
        SendStagedOver(KeyRange{std::string(key), std::string(key) + '\0'});
        const Result rows = Run(kGet, {key});
        Known read;
        if (PQntuples(rows.get()) > 0) {
            read.value = MakeValue(Bytes(rows.get(), 0, 0));
            read.place = Bytes(rows.get(), 0, 1);
        }
        std::optional<std::string> value = Copied(read.value);
        Learn(std::string(key), std::move(read));
        return value;
    }

    void Scan(const KeyRange& range, Direction direction, const Visitor& visit) override {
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
        for (bool first = true;; first = false) {
            const Result rows = first     ? Run(forward ? kForwardFirst : kBackwardFirst, {range.from, range.to})
                                : forward ? Run(kForwardNext, {last, range.to})
                                          : Run(kBackwardNext, {range.from, last});
            const int count = PQntuples(rows.get());
            for (int row = 0; row < count; ++row) {
                const std::string_view key = Bytes(rows.get(), row, 0);
                const std::string_view value = Bytes(rows.get(), row, 1);
                if (!visit(key, value)) return;
                if (!whole) continue;
                wholeBytes += static_cast<int64_t>(key.size() + value.size());
                if (readBytes + wholeBytes > kMostReadBytes) {
                    whole.reset();
                } else {
                    whole->emplace_back(key, MakeValue(value));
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

    /// Reads a range within one that the running transaction read whole, from what it keeps of that: the database
    /// would give the same, since the transaction sees one moment and its own writes, and it locked the range for
    /// others' writes at the first read. False where no such range holds it.
    bool ScanRead(const KeyRange& range, bool forward, const Visitor& visit) const {
        if (!IsWithinReadRange(range)) return false;
        Walk(read.lower_bound(range.from), read.lower_bound(range.to), forward, visit);
        return true;
    }

    /// Reads a range within one that the store remembers from an earlier transaction: the database checks the
    /// remembered entries in the running transaction, without the store waiting for it, and fails it as a conflict
    /// where another process changed them since. The range is then the transaction's, as if it had read it there.
    /// False where no remembered range holds it.
    bool ScanKnown(const KeyRange& range, bool forward, const Visitor& visit) {
        std::string from;
        const KnownRange* holding = knownRanges.Holding(range, from);
        if (!holding) return false;
        const KeyRange whole{from, holding->to};
        // The transaction's own writes there forgot it, so it holds none of them.
        Send(kExpectRange, {whole.from, whole.to, holding->rows});
        rangesUsed.push_back(whole.from);
        if (readBytes + holding->bytes > kMostReadBytes) {
            holding->Walk(range.from, range.to, forward, visit);
            return true;
        }
        EraseRead(whole);
        for (size_t entry = 0; entry < holding->entries.size(); ++entry) {
            const auto& [key, value] = holding->entries[entry];
            read.insert_or_assign(key, value);
            readVersions.insert_or_assign(key, holding->versions[entry]);
        }
        readBytes += holding->bytes;
        readRanges.Add(whole);
        return ScanRead(range, forward, visit);
    }

    /// Once the running transaction commits: the ranges that it read whole, as it left them, for the transactions
    /// after, where the versions of their rows are sure.
    void RememberRead() {
        if (!versionsSure) return;
        knownRanges.Remember({.ranges = readRanges, .entries = read, .written = writtenVersions, .seen = readVersions});
    }

    /// The running transaction's writes, in what it keeps of the ranges that it read whole.
    void EraseRead(const KeyRange& range) {
        const auto begin = read.lower_bound(range.from);
        const auto end = read.lower_bound(range.to);
        for (auto entry = begin; entry != end; ++entry) {
            readBytes -= static_cast<int64_t>(entry->first.size() + entry->second->size());
        }
        read.erase(begin, end);
    }
    bool IsWithinReadRange(const KeyRange& range) const { return readRanges.HoldsWhole(range); }
    bool IsInReadRange(std::string_view key) const { return readRanges.Holds(key); }
    void WriteRead(std::string_view key, const Value& value) {
        if (depth == 0 || !IsInReadRange(key)) return;
        if (const auto found = read.find(key); found != read.end()) {
            readBytes -= static_cast<int64_t>(found->first.size() + found->second->size());
            read.erase(found);
        }
        if (!value) return;
        readBytes += static_cast<int64_t>(key.size() + value->size());
        read.try_emplace(key, value);
    }
    /// After an undo what the database has is read again.
    void ForgetRead() {
        read.clear();
        readVersions.clear();
        readRanges.Clear();
        readBytes = 0;
    }

    int64_t Count(const KeyRange& range) override {
        SendStagedOver(range);
        const Result rows = Run(kCount, {range.from, range.to});
        const std::string_view bytes = Bytes(rows.get(), 0, 0);
        uint64_t total = 0;
        for (const char byte : bytes) total = total << 8 | static_cast<unsigned char>(byte);
        return static_cast<int64_t>(total);
    }

    void Put(std::string_view key, std::string_view value) override { Write(key, MakeValue(value)); }
    void PutMoved(std::string_view key, std::string value) override { Write(key, MakeValue(std::move(value))); }
    void Erase(std::string_view key) override { Write(key, nullptr); }
    void Erase(const KeyRange& range) override {
        std::vector<std::string> erased;
        for (auto entry = known.lower_bound(range.from); entry != known.end() && entry->first < range.to; ++entry) {
            erased.push_back(entry->first);
        }
        if (IsStaging() && IsWithinReadRange(range)) {
            for (auto entry = read.lower_bound(range.from); entry != read.end() && entry->first < range.to; ++entry) {
                NoteStored(entry->first);
            }
        }
        for (const std::string& key : erased) Forget(key);
        knownRanges.Forget(range);
        if (!IsStaging()) {
            if (depth > 0) EraseRead(range);
            Send(kEraseRange, {range.from, range.to});
        } else if (IsWithinReadRange(range)) {
            // The transaction sees every entry of the range, and no entry that another adds later: erasing those it
            // sees is the same, and lets an entry that is written again change in place.
            const auto begin = read.lower_bound(range.from);
            const auto end = read.lower_bound(range.to);
            for (auto entry = begin; entry != end; ++entry) staged.back().Write(entry->first, nullptr);
            EraseRead(range);
        } else {
            EraseRead(range);
            staged.back().EraseRange(range);
        }
        SendStagedIfLarge();
        if (depth > 0) {
            for (std::string& key : erased) Learn(std::move(key), Known{});
        }
    }

    void Transact(const std::function<void()>& work) override {
        const bool outermost = depth == 0;
        if (outermost) {
            Reconnect();
            if (PQenterPipelineMode(connection.get()) != 1) ThrowFailure(connection.get(), nullptr);
            doomed.reset();
            stepsApart = std::exchange(stepsApartNext, false);
        } else if (doomed) {
            throw StoreConflict(*doomed);
        }
        steps.push_back(++lastStep);
        if (outermost) {
            staged.assign(1, {});
            Queue(nullptr, kBegin, {});
            owners.back() = steps.back();
        } else {
            staged.emplace_back();
            // A step's writes wait with the transaction's, and the step needs a savepoint only once they must reach
            // the database before it ends; but see stepsApart.
            if (!IsStaging()) OpenSavepoint(staged.size() - 1);
        }
        marks.push_back(touched.size());
        ++depth;
        try {
            work();
            if (outermost) {
                Commit();
                RememberRead();
                rangesUsed.clear();
                writtenVersions.clear();
                versionsSure = true;
                touched.clear();
                vouched.clear();
                ForgetRead();
                staged.clear();
                stored.clear();
            } else {
                // Its outcome is read with the next read or the commit, which saves a round trip a step; but
                // see stepsApart.
                if (staged.back().savepointed) Queue(nullptr, "RELEASE work", {});
                if (stepsApart) Flush();
                Staged ended = std::move(staged.back());
                staged.pop_back();
                staged.back().Take(ended);
            }
            marks.pop_back();
            steps.pop_back();
            --depth;
        } catch (const StoreConflict&) {
            --depth;
            Undo(outermost, true);
            throw;
        } catch (...) {
            --depth;
            Undo(outermost);
            throw;
        }
    }
    void Announce(std::string_view news) override {
        if (news.size() > kMaxNewsBytes) throw std::length_error("store: the news is too long");
        Send(kNotify, {channel, news});
    }

    void Follow(std::function<void(std::string news)> heard) override {
        StopFollowing();
        if (!heard) return;
        if (wake < 0 && (wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0) {
            throw std::runtime_error("store: cannot make an event");
        }
        // Listening before this returns, so that no news of a write made after it is missed.
        auto listening = std::make_shared<std::optional<Connection>>(Listen());
        follower = std::jthread([this, heard = std::move(heard), listening](const std::stop_token& stop) {
            FollowUntil(stop, heard, std::move(*listening));
        });
    }

    /// The commits no longer wait for the database's disk; what the node answers waits for it in Syncs.
    std::function<void()> DeferSyncs() override {
        if (depth != 0) throw std::logic_error("store: the syncs are deferred between transactions");
        syncs = std::make_shared<Syncs>(url);
        if (connection && PQstatus(connection.get()) == CONNECTION_OK) Defer(connection.get());
        return [syncs = syncs] { syncs->Wait(); };
    }

    std::optional<int64_t> ClockMs() override {
        if (depth > 0) throw std::logic_error("store: the clock is read outside transactions");
        Reconnect();
        const Result rows = Execute(connection.get(), kClock);
        return std::stoll(std::string(Bytes(rows.get(), 0, 0)));
    }

private:
    /// A node that may only read and write the table starts when the table and the function are there and current.
    static bool Ready(PGconn* connection) {
        const std::array<const char*, 3> bodies{kExpectBody, kExpectVersionBody, kExpectRangeBody};
        const Result rows = Check(connection, PQexecParams(connection, kReady.text, kReady.parameterCount,
                                                           kReady.types.data(), bodies.data(), nullptr, nullptr, 0));
        return std::string_view(PQgetvalue(rows.get(), 0, 0)) == "t";
    }

    void Adopt(Connection opened) {
        queued = 0;
        queuedBytes = 0;
        owners.clear();
        for (const Sql& sql : kStatements) {
            Check(opened.get(), PQprepare(opened.get(), sql.name, sql.text, sql.parameterCount, sql.types.data()));
        }
        if (syncs) Defer(opened.get());
        ownProcess = PQbackendPID(opened.get());
        connection = std::move(opened);
    }

    void Defer(PGconn* opened) {
        const Result rows = Execute(opened, kDeferSyncs);
        if (PQntuples(rows.get()) != 1) throw std::runtime_error("store: the database does not show its own session");
        session = {std::string(Bytes(rows.get(), 0, 0)), std::string(Bytes(rows.get(), 0, 1))};
    }

    /// Outside a transaction a lost connection is made again; inside one, what it wrote is gone with it.
    void Reconnect() {
        if (connection && PQstatus(connection.get()) == CONNECTION_OK) return;
        if (depth > 0) throw std::runtime_error("store: the database is unreachable, and the transaction was lost");
        std::string why;
        std::optional<Connection> opened = TryConnect(url, why);
        if (!opened) throw std::runtime_error("store: the database is unreachable: " + why);
        Adopt(std::move(*opened));
    }

    /// Whether the running transaction holds its writes back, to send them together. Where a failure that was not a
    /// conflict showed after its step had ended, the transaction runs again with each write sent as it is made, and
    /// each step's outcome read before the step ends, so that the failure is the step's own.
    bool IsStaging() const { return depth > 0 && !stepsApart; }

    /// Before the running transaction first holds back a write of `key`: what the database has there, as the
    /// transaction sees it, where the store knows that, so that a write which would leave the entry so is not sent.
    void NoteStored(std::string_view key) {
        if (!IsStaging() || stored.contains(key)) return;
        if (std::ranges::any_of(staged, [&](const Staged& level) { return level.Holds(key); })) return;
        const auto remembered = known.find(key);
        const bool isVouched = remembered != known.end() && vouched.contains(remembered->first);
        std::optional<Known> now;
        if (IsInReadRange(key)) {
            now.emplace();
            if (const auto found = read.find(key); found != read.end()) now->value = found->second;
        } else if (isVouched) {
            now.emplace(remembered->second);
        }
        if (!now) return;
        // The row's place, where the transaction has checked it, is still the entry's if the write is left out.
        if (isVouched && SameValue(remembered->second.value, now->value)) now->place = remembered->second.place;
        stored.emplace(key, std::move(*now));
    }

    /// Whether the held-back write of `key` at `level` would leave the entry as the database has it: the write is the
    /// only one of the key held back, and no erased range that goes first holds it.
    bool LeavesAsStored(size_t level, const std::string& key, const Value& value) {
        const auto found = stored.find(key);
        if (found == stored.end() || !SameValue(found->second.value, value)) return false;
        for (size_t other = 0; other < staged.size(); ++other) {
            const Staged& writes = staged[other];
            if (other != level && writes.entries.contains(key)) return false;
            if (std::ranges::any_of(writes.ranges,
                                    [&](const KeyRange& erased) { return erased.from <= key && key < erased.to; })) {
                return false;
            }
        }
        // As no write answers with the row's place, the place that the transaction checked stands.
        if (const auto remembered = known.find(key); remembered != known.end() &&
                                                     SameValue(remembered->second.value, value) &&
                                                     remembered->second.place.empty()) {
            knownBytes += static_cast<int64_t>(found->second.place.size());
            remembered->second.place = found->second.place;
        }
        return true;
    }

    /// A write of `key`, or its erasing where `value` is none.
    void Write(std::string_view key, const Value& value) {
        NoteStored(key);
        Forget(key);
        knownRanges.Forget(key);
        WriteRead(key, value);
        Stage(key, value);
        // Its version is learned once the database has answered.
        if (depth > 0) Learn(std::string(key), Known{.value = value});
    }

    void Stage(std::string_view key, Value value) {
        if (!IsStaging()) {
            if (value) {
                Send(kPut, {key, *value});
            } else {
                Send(kErase, {key});
            }
            return;
        }
        staged.back().Write(key, std::move(value));
        SendStagedIfLarge();
    }

    void SendStagedIfLarge() {
        int64_t bytes = 0;
        for (const Staged& level : staged) bytes += level.bytes;
        if (bytes > kMostStagedBytes) SendStaged();
    }

    /// Before a read of `range` in the database: what the transaction holds back there goes first.
    void SendStagedOver(const KeyRange& range) {
        if (depth == 0) return;
        if (std::ranges::any_of(staged, [&](const Staged& level) { return level.Overlaps(range); })) SendStaged();
    }

    void OpenSavepoint(size_t level) {
        Queue(nullptr, "SAVEPOINT work", {});
        owners.back() = steps[level];
        staged[level].savepointed = true;
    }

    /// Puts every write held back in the pipeline, each step's after its savepoint: from here on an undo of the
    /// step has to undo them in the database too.
    void SendStaged() {
        size_t last = 0;
        for (size_t level = 0; level < staged.size(); ++level) {
            if (!staged[level].Empty()) last = level;
        }
        // Told apart before any level goes, since whether a write leaves its entry so depends on the other levels.
        std::set<std::string, std::less<>> leftAsStored;
        for (size_t level = 0; level < staged.size(); ++level) {
            for (const auto& [key, value] : staged[level].entries) {
                if (LeavesAsStored(level, key, value)) leftAsStored.insert(key);
            }
        }
        for (size_t level = 0; level < staged.size(); ++level) {
            if (level > 0 && level <= last && !staged[level].savepointed) OpenSavepoint(level);
            Staged& writes = staged[level];
            if (writes.Empty()) continue;
            // Which step's writes these are is no more known once they are together: a failure among them is
            // taken as one of a step that has ended (see Flush).
            for (const KeyRange& range : writes.ranges) SendTogether(kEraseRange, {range.from, range.to});
            // Each value is copied once, into the statement's parameter, and that on into the connection's buffer.
            erasedKeys.Clear();
            writtenKeys.Clear();
            writtenValues.Clear();
            for (const auto& [key, value] : writes.entries) {
                if (leftAsStored.contains(key)) continue;
                if (!value) {
                    erasedKeys.Add(key);
                    continue;
                }
                writtenKeys.Add(key);
                writtenValues.Add(*value);
            }
            if (!erasedKeys.Empty()) SendTogether(kEraseMany, {erasedKeys.Encoded()});
            if (!writtenKeys.Empty()) SendTogether(kPutMany, {writtenKeys.Encoded(), writtenValues.Encoded()});
            const bool savepointed = writes.savepointed;
            writes = {};
            writes.savepointed = savepointed;
        }
        stored.clear();
    }

    void SendTogether(const Sql& sql, std::initializer_list<std::string_view> parameters) {
        Queue(sql.name, nullptr, parameters);
        owners.back() = kManySteps;
        if (queued >= kMostInPipeline || queuedBytes > kMostBytesInPipeline) Flush();
    }

    void Commit() {
        if (doomed) throw StoreConflict(*doomed);
        SendStaged();
        Queue(nullptr, "COMMIT", {});
        const Result result = Flush();
        LeavePipeline();
        // A failed statement that nobody rolled back makes COMMIT a silent ROLLBACK.
        if (!result || std::strcmp(PQcmdStatus(result.get()), "COMMIT") != 0) {
            throw std::runtime_error("store: the transaction was undone");
        }
        if (syncs) syncs->Committed(session);
    }

    /// Leaves the error of the work to be thrown: one of the undoing is of no more use.
    /// After a `conflict` with another process, the remembered ranges that the work read are not remembered again.
    void Undo(bool outermost, bool conflict = false) noexcept {
        // What the undone work read and wrote is read from the database again.
        stored.clear();
        if (outermost) {
            knownRanges.Undone(rangesUsed, conflict);
            writtenVersions.clear();
            versionsSure = true;
        } else {
            versionsSure = false;
        }
        ForgetTouched(marks.back());
        ForgetRead();
        marks.pop_back();
        if (!outermost) {
            // What it held back is dropped; what it sent is undone behind what waits in the pipeline, read with the
            // next read or the commit. Where a statement before it failed, the database skips it and the failure
            // dooms the transaction when it is read, which no undoing of this step could mend.
            const bool savepointed = staged.back().savepointed;
            staged.pop_back();
            try {
                if (savepointed && !doomed) {
                    Queue(nullptr, "ROLLBACK TO work", {});
                    Queue(nullptr, "RELEASE work", {});
                }
            } catch (const std::exception&) {
                // The connection is broken, and COMMIT fails.
            }
            steps.pop_back();
            return;
        }
        staged.clear();
        // What waits is read first: a failure among it would make the database skip the rollback.
        doomed.reset();
        try {
            Flush();
        } catch (const std::exception&) {
            // Undone below.
        }
        steps.pop_back();
        doomed.reset();
        try {
            Queue(nullptr, "ROLLBACK", {});
            Flush();
        } catch (const std::exception&) {
            // The connection is broken; the next outermost transaction makes a new one, and COMMIT fails meanwhile.
        }
        LeavePipeline();
    }

    void LeavePipeline() noexcept {
        if (connection && PQpipelineStatus(connection.get()) != PQ_PIPELINE_OFF &&
            PQexitPipelineMode(connection.get()) != 1) {
            connection.reset();
        }
    }

    /// The parameters of a statement, all bytes.
    struct Parameters {
        explicit Parameters(std::initializer_list<std::string_view> parameters) {
            size_t position = 0;
            for (const std::string_view bytes : parameters) {
                // A null pointer would send SQL's NULL.
                values[position] = bytes.empty() ? "" : bytes.data();
                lengths[position] = static_cast<int>(bytes.size());
                formats[position++] = 1;
            }
        }
        std::array<const char*, 3> values{};
        std::array<int, 3> lengths{};
        std::array<int, 3> formats{};
    };

    /// Runs a statement and gives its rows. In a transaction it goes after what waits in the pipeline, in the same
    /// round trip.
    Result Run(const Sql& sql, std::initializer_list<std::string_view> parameters) {
        if (depth > 0) {
            Queue(sql.name, nullptr, parameters);
            return Flush();
        }
        Reconnect();
        const Parameters bound(parameters);
        Result rows =
            Check(connection.get(), PQexecPrepared(connection.get(), sql.name, sql.parameterCount, bound.values.data(),
                                                   bound.lengths.data(), bound.formats.data(), 1));
        // A statement alone commits as it ends.
        if (syncs) syncs->Committed(session);
        return rows;
    }

    /// Sends a write. In a transaction it waits in the pipeline for the next read or the end of the step, and its
    /// outcome is read with theirs.
    void Send(const Sql& sql, std::initializer_list<std::string_view> parameters) {
        if (depth == 0) {
            Run(sql, parameters);
            return;
        }
        Queue(sql.name, nullptr, parameters);
        // Bounded, so that neither side waits on the other's full socket.
        if (queued >= kMostInPipeline || queuedBytes > kMostBytesInPipeline) Flush();
    }

    /// Reads a remembered entry in the running transaction, as Get would, and leaves its answer to be read with the
    /// step's writes: when the entry differs, the transaction ends in a StoreConflict.
    void Expect(const std::string& key, const Known& entry) {
        if (entry.value && !entry.place.empty()) {
            Send(kExpectVersion, {key, entry.place, *entry.value});
        } else if (entry.value) {
            Send(kExpect, {key, *entry.value});
        } else {
            Send(kExpectAbsent, {key});
        }
        Vouch(key);
    }

    /// The entry is as the running transaction sees it: read there, expected, or written. Each time, so that the
    /// undo of a step that wrote an entry read before it forgets the entry too.
    void Vouch(const std::string& key) {
        if (depth == 0) return;
        vouched.insert(key);
        touched.push_back(key);
    }

    /// Remembers an entry, as the running transaction sees it or as the database has it outside one.
    void Learn(std::string key, Known entry) {
        Vouch(key);
        if (entry.value && entry.value->size() > kMostKnownValueBytes) return;
        if (knownBytes > kMostKnownBytes) {
            // Rather than keep track of what was used last, everything is read again.
            known.clear();
            knownBytes = 0;
        }
        knownBytes += static_cast<int64_t>(key.size() + entry.Size());
        known.insert_or_assign(std::move(key), std::move(entry));
    }

    /// The place of the row that a write of this transaction made, from the write's answer. Where the entry was
    /// forgotten since, nothing; where it was written again, the later answer comes after this one.
    void LearnWritten(const PGresult* result) {
        // A scan's rows hold values too.
        if (PQnfields(result) != 3 || std::strcmp(PQfname(result, 0), "key") != 0 ||
            std::strcmp(PQfname(result, 1), "ctid") != 0 || std::strcmp(PQfname(result, 2), "xmin") != 0) {
            return;
        }
        for (int row = 0; row < PQntuples(result); ++row) {
            if (depth > 0) {
                writtenVersions.insert_or_assign(std::string(Bytes(result, row, 0)),
                                                 RowVersion(Bytes(result, row, 1), Bytes(result, row, 2)));
            }
            const auto found = known.find(Bytes(result, row, 0));
            if (found == known.end() || !found->second.value) continue;
            knownBytes -= static_cast<int64_t>(found->second.Size());
            found->second.place = Bytes(result, row, 1);
            knownBytes += static_cast<int64_t>(found->second.Size());
        }
    }

    void Forget(std::string_view key) {
        const auto found = known.find(key);
        if (found == known.end()) return;
        knownBytes -= static_cast<int64_t>(found->first.size() + found->second.Size());
        known.erase(found);
    }

    /// Forgets what was read or written since the `mark`th entry of `touched`: as the database has it after an undo.
    void ForgetTouched(size_t mark) {
        for (size_t index = mark; index < touched.size(); ++index) {
            Forget(touched[index]);
            vouched.erase(touched[index]);
        }
        touched.resize(mark);
    }

    /// Puts a prepared statement, by its name, or one of `text` without parameters in the pipeline.
    void Queue(const char* name, const char* text, std::initializer_list<std::string_view> parameters) {
        PGconn* const raw = connection.get();
        const Parameters bound(parameters);
        const int count = static_cast<int>(parameters.size());
        const int sent = name ? PQsendQueryPrepared(raw, name, count, bound.values.data(), bound.lengths.data(),
                                                    bound.formats.data(), 1)
                              : PQsendQueryParams(raw, text, 0, nullptr, nullptr, nullptr, nullptr, 1);
        if (sent != 1) ThrowFailure(raw, nullptr);
        owners.push_back(steps.empty() ? 0 : steps.back());
        ++queued;
        queuedBytes += bound.lengths[0] + bound.lengths[1] + bound.lengths[2];
    }

    /// Reads the outcome of what waits in the pipeline, throws the first failure among it, and gives the last
    /// statement's result.
    Result Flush() {
        Result last(nullptr, PQclear);
        if (doomed) throw StoreConflict(*doomed);
        if (queued == 0) return last;
        PGconn* const raw = connection.get();
        Result failure(nullptr, PQclear);
        // The step that sent the failed statement.
        uint64_t failed = 0;
        bool broken = PQpipelineSync(raw) != 1;
        for (size_t statement = 0, ends = 0; !broken;) {
            PGresult* result = PQgetResult(raw);
            if (!result) {
                // The end of one statement's results; two in a row mean that no more come.
                if (++ends > 1 || PQstatus(raw) != CONNECTION_OK) broken = true;
                ++statement;
                continue;
            }
            ends = 0;
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_PIPELINE_SYNC) {
                PQclear(result);
                break;
            }
            if (status == PGRES_FATAL_ERROR && !failure) {
                failure.reset(result);
                failed = statement < owners.size() ? owners[statement] : 0;
            } else {
                if (status == PGRES_TUPLES_OK) LearnWritten(result);
                last.reset(result);
            }
        }
        queued = 0;
        queuedBytes = 0;
        owners.clear();
        if (broken) {
            // What is left unread belongs to a connection that is no more of use.
            connection.reset();
            throw std::runtime_error("store: the database is unreachable: the connection broke amid a transaction");
        }
        if (!failure) return last;
        // A step that has ended, or one that encloses the running one, failed: the database skipped everything
        // after it, the steps' savepoints among it, so only the whole transaction can be undone. It is to run again,
        // with each step's outcome read within it, so that a failure which is not a conflict is its step's own.
        if (!steps.empty() && failed != steps.back()) {
            const char* state = PQresultErrorField(failure.get(), PG_DIAG_SQLSTATE);
            if (!state || (std::strcmp(state, "40001") != 0 && std::strcmp(state, "40P01") != 0)) {
                stepsApartNext = true;
            }
            doomed = "store: " + Trimmed(PQresultErrorMessage(failure.get()));
            throw StoreConflict(*doomed);
        }
        ThrowFailure(raw, failure.get());
    }
    void StopFollowing() {
        if (!follower.joinable()) return;
        follower.request_stop();
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake, &one, sizeof one);
        follower.join();
        uint64_t drained = 0;
        [[maybe_unused]] const ssize_t read = ::read(wake, &drained, sizeof drained);
    }

    /// Waits up to `milliseconds` for the socket, if any, to have something; false when it is time to stop.
    bool Wait(const std::stop_token& stop, int socket, int milliseconds) const {
        std::array<pollfd, 2> waits{{{.fd = wake, .events = POLLIN}, {.fd = socket, .events = POLLIN}}};
        poll(waits.data(), socket >= 0 ? 2 : 1, milliseconds);
        return !stop.stop_requested();
    }

    /// A connection that listens to the channel, if the database can be reached.
    std::optional<Connection> Listen() const {
        std::string why;
        std::optional<Connection> listening = TryConnect(url, why);
        if (!listening) return std::nullopt;
        const Result listened(PQexec(listening->get(), ("LISTEN " + channel).c_str()), PQclear);
        if (PQresultStatus(listened.get()) != PGRES_COMMAND_OK) return std::nullopt;
        return listening;
    }

    void FollowUntil(const std::stop_token& stop, const std::function<void(std::string)>& heard,
                     std::optional<Connection> listening) const {
        constexpr int kRetryMs = 250;
        bool missed = !listening;
        while (!stop.stop_requested()) {
            if (!listening && !(listening = Listen())) {
                missed = true;
                if (!Wait(stop, -1, kRetryMs)) return;
                continue;
            }
            // From here on nothing is missed, so what came while no connection listened is told now.
            if (std::exchange(missed, true)) heard({});
            PGconn* const listener = listening->get();
            while (Wait(stop, PQsocket(listener), 1000) && PQconsumeInput(listener) == 1) {
                while (PGnotify* note = PQnotifies(listener)) {
                    const bool isOwn = note->be_pid == ownProcess.load();
                    std::string news = note->extra;
                    PQfreemem(note);
                    if (!isOwn) heard(std::move(news));
                }
            }
            listening.reset();
        }
    }

    const std::string url;
    Connection connection{nullptr, PQfinish};
    /// Where the commits leave the wait for the disk to the node (DeferSyncs), and the session of `connection`.
    std::shared_ptr<Syncs> syncs;
    Session session;
    /// The database's process that serves `connection`, whose news are this store's own.
    std::atomic<int> ownProcess{0};
    std::string channel;
    int depth = 0;
    /// What waits in the pipeline of the running transaction, its outcome unread.
    int queued = 0;
    int64_t queuedBytes = 0;
    /// The step that sent each statement of it: the transaction itself, or one of its nested calls.
    std::vector<uint64_t> owners;
    /// The open steps, the transaction first, each numbered anew.
    std::vector<uint64_t> steps;
    /// The owner of a statement that carries the writes of several steps: none of them.
    static constexpr uint64_t kManySteps = 0;
    /// What each open step, the transaction first, has written and not yet sent.
    std::vector<Staged> staged;
    uint64_t lastStep = 0;
    /// Why the running transaction can only be undone whole, once a failure of an ended step was read.
    std::optional<std::string> doomed;
    /// Whether the running transaction reads each step's outcome before the step ends, as the one after a step's
    /// failure that showed only later does.
    bool stepsApart = false;
    bool stepsApartNext = false;

    /// What the database had, as this store last read or wrote it: a value, or none where the entry was absent.
    /// Inside a transaction each is read from the database all the same (Expect), once, without waiting for it.
    KeyMap<Known> known;
    int64_t knownBytes = 0;
    /// The entries that the running transaction has read, expected or written, and which need no expectation more;
    /// `touched` in the order they came, with where each open step began in `marks`.
    std::unordered_set<std::string> vouched;
    std::vector<std::string> touched;
    std::vector<size_t> marks;

    /// The ranges that the running transaction read whole, and their entries as it sees them.
    RangeSet readRanges;
    KeyMap<Value> read;
    int64_t readBytes = 0;
    /// What the store remembers of the ranges that its committed transactions read whole.
    KnownRanges knownRanges;
    /// The remembered ranges that the running transaction read, to forget should it be undone, and those that an
    /// undone transaction had read, which are not remembered again.
    std::vector<std::string> rangesUsed;
    /// The versions of the rows that the running transaction read in the ranges that it keeps, and of those that it
    /// wrote, the last write's: what it remembers of those ranges at its commit. Unsure once a step was undone, whose
    /// writes the database then undid.
    KeyMap<std::string> readVersions;
    KeyMap<std::string> writtenVersions;
    bool versionsSure = true;
    /// What the database has, as the running transaction sees it, of entries whose writes it holds back: a write that
    /// would leave one as it is there is not sent.
    std::map<std::string, Known, std::less<>> stored;
    /// The parameters of the held-back writes as they are sent, kept from one transaction to the next.
    BytesArray erasedKeys;
    BytesArray writtenKeys;
    BytesArray writtenValues;

    int wake = -1;
    std::jthread follower;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url) {
    return std::make_unique<PostgresStore>(url);
}

}  // namespace vorlane::backend
