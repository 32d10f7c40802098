#pragma once

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/store/KeyMap.h"
#include "backend/store/PostgresConnection.h"
#include "backend/store/PostgresRanges.h"
#include "backend/store/PostgresStatements.h"
#include "backend/store/PostgresSyncs.h"
#include "backend/store/Store.h"

/// The store on PostgreSQL, inside the store alone: the rest of the server opens it by OpenPostgresStore.
namespace vorlane::backend::postgres {

// Writes sent before their outcome is read. While libpq waits to send, it reads what the database answers, so neither
// side waits on the other's full socket, and the database writes what came while the store goes on with the next
// requests: a batch waits for it at its next read or its commit, not at each megabyte of 50 KB saves. The statements'
// answers wait in libpq until read, and most of them are a row or none. A batch sends a check of each remembered entry
// that it reads, several a request: a lower count made it wait for the database mid-batch, the longer the busier the
// database.
inline constexpr int kMostInPipeline = 4096;
inline constexpr int64_t kMostBytesInPipeline = 16 << 20;
// The writes that a transaction holds back, to send them together in two statements, up to this size.
inline constexpr int64_t kMostStagedBytes = 1 << 20;
// The most bytes over which a value that the store wrote and writes again may differ and still be sent only where its
// pieces change: beyond, they are compared at no gain, since most pieces then change.
inline constexpr size_t kMostComparedBytes = 16 * 1024;
// What the store remembers of the entries that it read and wrote: values up to this size, this much of them at most.
inline constexpr size_t kMostKnownValueBytes = 16 * 1024;
inline constexpr int64_t kMostKnownBytes = 64 << 20;
// What a transaction keeps of the ranges that it read whole, for reading them again.
inline constexpr int64_t kMostReadBytes = 16 << 20;
// What one read ahead takes at most: ranges and entries, and rows of a range (kReadAhead), beyond which it is read as
// it comes.
inline constexpr size_t kMostReadAhead = 1024;
inline constexpr int kMostRowsReadAhead = 64;

/// Writes that a transaction, or one of its steps, has made and not yet sent: `ranges` erased first, then each entry
/// of `entries` written, or erased where it holds none. Their effect is that of the writes in the order made.
struct Staged {
    std::vector<KeyRange> ranges;
    /// Each entry's value, none where it is erased.
    KeyMap<Value> entries;
    int64_t bytes = 0;
    /// For a step: whether the database has its savepoint, which is set only once its writes must reach the database
    /// before the step ends.
    bool savepointed = false;

    bool Empty() const { return ranges.empty() && entries.empty(); }

    /// Holds nothing, as made, its room kept for the next writes.
    void Clear() {
        ranges.clear();
        entries.clear();
        bytes = 0;
        savepointed = false;
    }
    void Write(std::string_view key, Value value) {
        bytes += static_cast<int64_t>(key.size() + (value ? value->size() : 0));
        entries.insert_or_assign(key, std::move(value));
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
        inner.Clear();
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
inline std::optional<std::string> Copied(const Value& value) {
    if (!value) return std::nullopt;
    return *value;
}

/// Entries in one table of the database, in parts, shared by every node; see docs/server.md.
class PostgresStore final : public Store {
public:
    explicit PostgresStore(std::string url);
    ~PostgresStore() override;

    std::optional<std::string> Get(std::string_view key) override;
    void Scan(const KeyRange& range, Direction direction, const Visitor& visit) override;
    int64_t Count(const KeyRange& range) override;

    void Put(std::string_view key, std::string_view value) override { Write(key, MakeValue(value)); }
    void PutMoved(std::string_view key, std::string value) override { Write(key, MakeValue(std::move(value))); }
    void Erase(std::string_view key) override { Write(key, nullptr); }
    void Erase(const KeyRange& range) override;
    void Transact(const std::function<void()>& work) override;
    void TransactOnSnapshot(const std::function<void()>& work) override;
    void ReadAhead(const Foreseen& foreseen) override;
    bool ReadsAhead() const override { return true; }

    void Announce(std::string_view news) override;
    void Follow(std::function<void(std::string news)> heard) override;
    /// The commits no longer wait for the database's disk; what the node answers waits for it in Syncs.
    std::function<void()> DeferSyncs() override;
    std::optional<int64_t> ClockMs() override;
    /// The commit of a transaction goes ahead while the next one runs; see Ahead.
    bool CommitAhead() override;
    void Settle() override;

private:
    // The connection, the table and the news: PostgresStore.cpp.
    /// What the schema holds: a node that may only read and write the table starts when the table and the functions
    /// are there and current, and none starts on a form that it does not know.
    static Form FormOf(PGconn* connection);
    void Adopt(Connection opened);
    void Defer(PGconn* opened);
    /// Outside a transaction a lost connection is made again; inside one, what it wrote is gone with it.
    void Reconnect();
    void StopFollowing();
    /// Waits up to `milliseconds` for the socket, if any, to have something; false when it is time to stop.
    bool Wait(const std::stop_token& stop, int socket, int milliseconds) const;
    /// A connection that listens to the channel, if the database can be reached.
    std::optional<Connection> Listen() const;
    void FollowUntil(const std::stop_token& stop, const std::function<void(std::string)>& heard,
                     std::optional<Connection> listening) const;

    // Transactions, their steps and the writes that they hold back: PostgresTransactions.cpp.
    /// Gives whether the commit went ahead, its outcome unread (CommitAhead).
    bool Commit();
    /// The running transaction's error, once it can only be undone whole.
    [[noreturn]] void ThrowDoomed() const;
    /// Leaves the error of the work to be thrown: one of the undoing is of no more use.
    /// After a `conflict` with another process, the remembered ranges that the work read are not remembered again.
    void Undo(bool outermost, bool conflict = false) noexcept;
    void LeavePipeline() noexcept;
    /// Whether the running transaction holds its writes back, to send them together. Where a failure that was not a
    /// conflict showed after its step had ended, the transaction runs again with each write sent as it is made, and
    /// each step's outcome read before the step ends, so that the failure is the step's own.
    bool IsStaging() const { return depth > 0 && !stepsApart; }
    /// Before the running transaction first holds back a write of `key`: what the database has there, as the
    /// transaction sees it, where the store knows that, so that a write which would leave the entry so is not sent.
    void NoteStored(std::string_view key) { NoteStored(key, IsInReadRange(key)); }
    /// The same where the caller knows whether a range that the transaction read whole holds the key.
    void NoteStored(std::string_view key, bool isInReadRange);
    /// Whether the held-back write of `key` at `level` would leave the entry as the database has it: the write is the
    /// only one of the key held back, and no erased range that goes first holds it.
    bool LeavesAsStored(size_t level, const std::string& key, const Value& value);
    /// A write of `key`, or its erasing where `value` is none.
    void Write(std::string_view key, const Value& value);
    void Stage(std::string_view key, Value value);
    /// A step's level of held-back writes, made or in the room of one that ended; and the room of one ended.
    void OpenLevel();
    void KeepLevel(Staged&& level);
    void SendStagedIfLarge();
    /// Before a read of `range` in the database: what the transaction holds back there goes first.
    void SendStagedOver(const KeyRange& range);
    void OpenSavepoint(size_t level);
    /// Puts every write held back in the pipeline, each step's after its savepoint: from here on an undo of the
    /// step has to undo them in the database too.
    void SendStaged();
    void SendTogether(const Sql& sql, std::initializer_list<std::string_view> parameters);
    /// Whether the held-back write of `key` at `level` is the only one of the key held back, with no erased range that
    /// goes first holding it: the database then has what `stored` says until the write.
    bool IsOnlyWriteOf(size_t level, const std::string& key) const;
    struct ReadForm;
    /// How the database holds `key`, where the running transaction knows its bytes there and the write at `level`
    /// goes onto those.
    const ReadForm* LaidBefore(size_t level, const std::string& key) const;
    /// Adds the pieces of `text` that change what the database holds, `before`, to the written pieces: false where
    /// the text takes another number of pieces, and is written whole.
    bool AddChangedPieces(const std::string& key, std::string_view text, const ReadForm& before);

    // Statements, their parameters and the pipeline: PostgresPipeline.cpp.
    /// Runs a statement and gives its rows. In a transaction it goes after what waits in the pipeline, in the same
    /// round trip.
    Result Run(const Sql& sql, std::initializer_list<std::string_view> parameters);
    /// Sends a write. In a transaction it waits in the pipeline for the next read or the end of the step, and its
    /// outcome is read with theirs.
    void Send(const Sql& sql, std::initializer_list<std::string_view> parameters);
    /// Puts a prepared statement, by its name, or one of `text` without parameters in the pipeline.
    void Queue(const char* name, const char* text, std::initializer_list<std::string_view> parameters);
    /// Reads the outcome of what waits in the pipeline, throws the first failure among it, and gives the last
    /// statement's result. The transaction whose commit went ahead answers first.
    Result Flush();
    /// What the database answered to the statements up to the next sync, which `owners` sent. The places and versions
    /// of the rows written go to `written`, if any; `older` where they belong to a transaction before the running one.
    struct Answers {
        Result last{nullptr, PQclear};
        Result failure{nullptr, PQclear};
        /// The step that sent the failed statement, and where that statement stood among them.
        uint64_t failed = 0;
        size_t failedStatement = 0;
        bool broken = false;
    };
    Answers ReadAnswers(const std::vector<uint64_t>& owners, KeyMap<std::string>* written, bool older);
    /// Reads the outcome of the transaction whose commit went ahead, if that is still unread: what it got through is
    /// learned, or what it read and wrote forgotten.
    void ReadAhead();
    /// Where the running transaction runs behind one whose commit failed: it is undone too.
    void ThrowIfBehindFailed();
    /// Outside a transaction: the outcome of the commit ahead is read, and the connection leaves the pipeline, so that
    /// a statement may run alone.
    void Quiet();

    // Reads, and what the store remembers of what it read and wrote: PostgresReads.cpp.
    /// The rows of the entries that ReadAhead read, by the ranges and keys that it asked for, in that order.
    void TakeReadAhead(const PGresult* rows, const std::vector<KeyRange>& ranges, size_t keys);
    /// Reads a range within one that the running transaction read whole, from what it keeps of that: the database
    /// would give the same, since the transaction sees one moment and its own writes, and it locked the range for
    /// others' writes at the first read. False where no such range holds it.
    bool ScanRead(const KeyRange& range, bool forward, const Visitor& visit) const;
    /// Reads a range within one that the store remembers from an earlier transaction: the database checks the
    /// remembered entries in the running transaction, without the store waiting for it, and fails it as a conflict
    /// where another process changed them since. The range is then the transaction's, as if it had read it there.
    /// False where no remembered range holds it.
    bool ScanKnown(const KeyRange& range, bool forward, const Visitor& visit);
    /// Once the running transaction commits: the ranges that it read whole, as it left them, for the transactions
    /// after, where the versions of their rows are sure.
    void RememberRead();
    /// The running transaction's writes, in what it keeps of the ranges that it read whole.
    void EraseRead(const KeyRange& range);
    bool IsWithinReadRange(const KeyRange& range) const { return readRanges.HoldsWhole(range); }
    bool IsInReadRange(std::string_view key) const { return readRanges.Holds(key); }
    void WriteRead(std::string_view key, const Value& value);
    /// After an undo what the database has is read again.
    void ForgetRead();
    /// Reads a remembered entry in the running transaction, as Get would, and leaves its answer to be read with the
    /// step's writes: when the entry differs, the transaction ends in a StoreConflict.
    void Expect(const std::string& key, const Known& entry);
    /// The entry is as the running transaction sees it: read there, expected, or written. Each time, so that the
    /// undo of a step that wrote an entry read before it forgets the entry too.
    void Vouch(const std::string& key);
    /// Remembers an entry, as the running transaction sees it or as the database has it outside one.
    void Learn(std::string key, Known entry);
    /// The same for an entry read in the database, whose row holds `stored`: remembered only where a check of it
    /// would send the same (Expect).
    void LearnRead(std::string key, Known entry, std::string_view stored);
    /// The place of the row that a write made, from the write's answer, and its version in `written`, if any. Where
    /// the entry was forgotten since, nothing; where it was written again, the later answer comes after this one. An
    /// `older` transaction's answer leaves alone what the running one has touched.
    void LearnWritten(const PGresult* result, KeyMap<std::string>* written, bool older);
    void Forget(std::string_view key);
    /// Forgets what was read or written since the `mark`th entry of `touched`: as the database has it after an undo.
    void ForgetTouched(size_t mark);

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
    /// The checks of remembered ranges among it: each statement's place there, and the range's in `rangesUsed`.
    std::vector<std::pair<size_t, size_t>> rangeChecks;
    /// The open steps, the transaction first, each numbered anew.
    std::vector<uint64_t> steps;
    /// The owner of a statement that carries the writes of several steps: none of them.
    static constexpr uint64_t kManySteps = 0;
    /// What each open step, the transaction first, has written and not yet sent; and the room of the steps that ended,
    /// for the next.
    std::vector<Staged> staged;
    std::vector<Staged> spareLevels;
    uint64_t lastStep = 0;
    /// Why the running transaction can only be undone whole, once a failure of an ended step was read.
    std::optional<std::string> doomed;
    /// Whether the running transaction reads each step's outcome before the step ends, as the one after a step's
    /// failure that showed only later does.
    bool stepsApart = false;
    bool stepsApartNext = false;
    /// Whether the next outermost transaction begins on its snapshot (TransactOnSnapshot).
    bool onSnapshotNext = false;

    /// What the database had, as this store last read or wrote it: a value, or none where the entry was absent.
    /// Inside a transaction each is read from the database all the same (Expect), once, without waiting for it.
    KeyMap<Known> known;
    int64_t knownBytes = 0;
    /// The entries that the running transaction has read, expected or written, and which need no expectation more;
    /// `touched` in the order they came, with where each open step began in `marks`.
    /// Each vouched entry's last place in `touched`: an entry that the running step has touched already is not added
    /// again, as an upload's fields are each erased and then written.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> vouched;
    KeyList touched;
    std::vector<size_t> marks;

    /// The ranges that the running transaction read whole, and their entries as it sees them.
    RangeSet readRanges;
    KeyMap<Value> read;
    int64_t readBytes = 0;
    /// What the store remembers of the ranges that its committed transactions read whole.
    KnownRanges knownRanges;
    /// The remembered ranges that the running transaction read, to forget should it be undone, and those that an
    /// undone transaction had read, which are not remembered again.
    KeyList rangesUsed;
    /// The range of `rangesUsed` whose check failed, where that is what undoes the running transaction.
    std::optional<size_t> changedRange;
    /// The versions of the rows that the running transaction read in the ranges that it keeps, and of those that it
    /// wrote, the last write's: what it remembers of those ranges at its commit. Unsure once a step was undone, whose
    /// writes the database then undid.
    KeyMap<std::string> readVersions;
    KeyMap<std::string> writtenVersions;
    bool versionsSure = true;
    /// What the database has, as the running transaction sees it, of entries whose writes it holds back: a write that
    /// would leave one as it is there is not sent.
    KeyMap<Known> stored;
    /// The parameters of the held-back writes as they are sent, kept from one transaction to the next.
    BytesArray erasedKeys;
    BytesArray writtenKeys;
    BytesArray writtenValues;
    BytesArray pieceKeys;
    std::string pieceNumbers;
    BytesArray pieceValues;
    /// Of the entries that the running transaction read, those whose rows lie in pieces as their length makes, by the
    /// value read: the bytes that a read ahead gave, or the stored form of a value that the store wrote last (a
    /// remembered range's). The value is held with them, so that no other value takes its place in memory meanwhile.
    struct ReadForm {
        Value value;
        std::string_view stored;
        bool written = false;
    };
    std::unordered_map<const std::string*, ReadForm> readForms;
    /// The rows of the running transaction's reads ahead, which the stored bytes of readForms are in.
    std::vector<Result> readAheadRows;
    /// How the database holds the entry beneath each held-back write that may change only pieces, by the write,
    /// while they are sent.
    std::vector<std::pair<const void*, const ReadForm*>> laidBefore;
    /// The known entries that an erased range holds, while Erase goes through them.
    KeyList erasing;
    std::vector<KeyMap<Known>::iterator> erasingPlaces;
    /// Where a value sent alone is packed (StoredForm), kept from one statement to the next.
    std::string packing;

    /// A transaction whose commit went ahead (CommitAhead) while the next one runs behind it, on its writes: it
    /// answers before that one's statements, which the database runs after its commit. What it leaves to learn once
    /// it got through, and to forget should it have failed, is kept until its outcome is read; the one behind it
    /// commits only after that, and is undone where it failed.
    struct Ahead {
        /// Its outermost step, and the steps that sent what it sent after its last read, whose answers are unread.
        uint64_t step = 0;
        std::vector<uint64_t> owners;
        std::vector<std::pair<size_t, size_t>> rangeChecks;
        Session session;
        /// What it read and wrote, as `touched`, `rangesUsed`, `readRanges`, `read`, `readVersions`,
        /// `writtenVersions` and `versionsSure` of the running transaction.
        KeyList touched;
        KeyList rangesUsed;
        RangeSet readRanges;
        KeyMap<Value> read;
        KeyMap<std::string> readVersions;
        KeyMap<std::string> writtenVersions;
        bool versionsSure = true;
        /// Whether its outcome was read, and how it failed, if it did.
        bool told = false;
        std::exception_ptr failure;
    };
    bool commitsAhead = false;
    std::optional<Ahead> ahead;
    /// Whether the running transaction began before the outcome of the one ahead was read, and so runs on its writes;
    /// whether that one failed under it.
    bool runsBehind = false;
    bool behindFailed = false;
    /// What the running transaction wrote before the outcome of the one ahead was read: the ranges that that one read
    /// whole no longer hold these.
    KeyList writtenBehind;
    std::vector<KeyRange> erasedBehind;

    int wake = -1;
    std::jthread follower;
};

}  // namespace vorlane::backend::postgres
