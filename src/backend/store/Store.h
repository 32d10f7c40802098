#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::backend {

/// The keys from `from` up to, but without, `to`, compared as unsigned bytes.
struct KeyRange {
    std::string from;
    std::string to;

    /// Every key that begins with `prefix`, which must hold a byte below 0xFF.
    static KeyRange WithPrefix(std::string_view prefix);
};

/// What a batch of requests is foreseen to read, before it runs: whole ranges, and entries by their keys.
struct Foreseen {
    std::vector<KeyRange> ranges;
    std::vector<std::string> keys;

    bool Empty() const { return ranges.empty() && keys.empty(); }
};

/// Thrown when a transaction met a concurrent one of another process over the same database and was undone: run it
/// again, and it sees the other's writes.
class StoreConflict : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Thrown by a transaction that ran behind one whose commit was still on its way (Store::CommitAhead) once that one
/// failed: it ran on writes that the database does not have, so it was undone too. Store::Settle then gives the earlier
/// one's failure. A conflict, so that it passes through whatever lets conflicts through to the one who runs them again.
class StoreBehindFailed : public StoreConflict {
public:
    using StoreConflict::StoreConflict;
};

/// Thrown by a wait for the disk that cannot tell whether the commits before it are there, as when the database went
/// away meanwhile: they count as lost, but the waits after it may be trusted again.
class StoreUnsure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An ordered map of bytes with transactions: all that the backend asks of a database. One thread at a time.
/// Every method throws std::runtime_error when the database fails, and StoreConflict when a concurrent writer won.
class Store {
public:
    enum class Direction { Forward, Backward };
    /// The longest news that Announce takes.
    static constexpr size_t kMaxNewsBytes = 7000;
    /// Returns whether to go on. It may Get, but must not scan or write.
    using Visitor = std::function<bool(std::string_view key, std::string_view value)>;

    virtual ~Store() = default;

    virtual std::optional<std::string> Get(std::string_view key) = 0;
    virtual void Scan(const KeyRange& range, Direction direction, const Visitor& visit) = 0;
    virtual int64_t Count(const KeyRange& range) = 0;

    virtual void Put(std::string_view key, std::string_view value) = 0;
    /// Put for a key that the caller knows the database not to hold, unless the running transaction wrote it: a
    /// store may then leave out erasing it from the database, should the transaction erase it again.
    virtual void PutNew(std::string_view key, std::string_view value) { Put(key, value); }
    /// Put of a value that the caller gives up, which a store may then keep without copying it.
    virtual void PutMoved(std::string_view key, std::string value) { Put(key, value); }
    virtual void Erase(std::string_view key) = 0;
    virtual void Erase(const KeyRange& range) = 0;

    /// Runs `work` so that all its writes happen or, when it throws, none. Calls nest; the writes are on disk when
    /// the outermost returns.
    virtual void Transact(const std::function<void()>& work) = 0;
    /// Transact for work that other processes' transactions must meet only where they write the same entries: it
    /// reads the database as it was when it began, and of it and another that overlap it, one is undone where both
    /// write one entry, but not because the other changed an entry that it only read. Work whose outcome hangs on an
    /// entry that it reads and does not write, which another process may change meanwhile, must not run so. A store
    /// that keeps every transaction apart from all others runs it as Transact. Not inside a transaction.
    virtual void TransactOnSnapshot(const std::function<void()>& work) { Transact(work); }

    /// Inside a transaction, before the work that is `foreseen` to read there: a store that reads in round trips may
    /// read all of it at once, in the transaction, so that those reads find it. A hint only: what is read ahead is
    /// read as the transaction would read it, and what is not foreseen is read as ever.
    virtual void ReadAhead(const Foreseen& foreseen) { (void)foreseen; }
    /// Whether ReadAhead reads anything, and so is worth foreseeing for.
    virtual bool ReadsAhead() const { return false; }
    /// Where the wait for the disk may be taken out of the commit: from this call on, a transaction commits without
    /// waiting for the disk, and what it gives waits until the disk holds every transaction committed before that
    /// wait began, throwing std::runtime_error when the disk fails, or StoreUnsure when it cannot tell. That may run on
    /// any thread, beside the store's own work, and outlive the store. Empty where each commit waits for the disk
    /// itself, or none does. Not inside a transaction.
    virtual std::function<void()> DeferSyncs() { return {}; }

    /// Where a store can, and gives whether it does: from this call on, an outermost Transact may return once its
    /// commit is on its way, before the database has told its outcome, so that the caller goes on with the next
    /// transaction meanwhile. That one sees the earlier one's writes, and learns its outcome before it commits itself:
    /// a Transact that returns means that the one before it committed. Where the earlier one failed, the later one is
    /// undone too and throws StoreBehindFailed. Not inside a transaction.
    virtual bool CommitAhead() { return false; }
    /// Waits for the outcome of the last transaction whose commit went ahead, unless a later Transact has returned
    /// since, and throws what its Transact would have thrown had it waited; then that outcome is told. Not inside a
    /// transaction.
    virtual void Settle() {}

    /// Where several processes share the database: `news` reaches the others that follow it, once the running
    /// transaction commits, and never if it is undone. A store of one process ignores it.
    virtual void Announce(std::string_view news) { (void)news; }
    /// Calls `heard`, on a thread of the store's own, with each news of the other processes, and with an empty text
    /// when some may have been missed. An empty function stops following; the call returns once `heard` has ended.
    virtual void Follow(std::function<void(std::string news)> heard) { (void)heard; }
    /// Where several processes share the database: its clock in Unix milliseconds, which they all read alike, so
    /// that the times that they give agree. None for a store of one process. Not inside a transaction.
    virtual std::optional<int64_t> ClockMs() { return std::nullopt; }
};

/// Runs `work`, a whole transaction, again while it ends in a StoreConflict, up to a bound, waiting a little longer
/// each time; then the last conflict is thrown.
void RetryConflicts(const std::function<void()>& work);

/// Opens or creates a store in `file`, or in memory for an empty path. Without `durable` nothing waits for the disk.
std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, bool durable);

/// Whether `location` names a PostgreSQL database: postgresql://USER@HOST:PORT/DATABASE.
bool IsPostgresUrl(std::string_view location);
/// Connects to a PostgreSQL database, which several processes may share, and creates its table if it is missing.
/// Every write is acknowledged only once the database has it on disk.
std::unique_ptr<Store> OpenPostgresStore(const std::string& url);

}  // namespace vorlane::backend
