#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

[[noreturn]] void ThrowLastError(sqlite3* database) {
    throw std::runtime_error(std::string("store: ") + sqlite3_errmsg(database));
}

/// A prepared statement whose parameters are all byte strings.
class Statement {
public:
    Statement(sqlite3* database, const char* sql) {
        if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr) != SQLITE_OK) {
            ThrowLastError(database);
        }
    }
    Statement(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }

    /// Calls `onRow` for each row of the result until it returns false.
    template <class OnRow>
    void Query(std::initializer_list<std::string_view> parameters, OnRow onRow) {
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> resetAtEnd(handle, sqlite3_reset);
        int position = 0;
        for (const std::string_view bytes : parameters) {
            // A null pointer would bind SQL's NULL.
            const char* data = bytes.empty() ? "" : bytes.data();
            if (sqlite3_bind_blob64(handle, ++position, data, bytes.size(), SQLITE_STATIC) != SQLITE_OK) Throw();
        }
        for (int step = sqlite3_step(handle); step != SQLITE_DONE; step = sqlite3_step(handle)) {
            if (step != SQLITE_ROW) Throw();
            if (!onRow()) return;
        }
    }

    void Run(std::initializer_list<std::string_view> parameters = {}) {
        Query(parameters, [] { return true; });
    }

    std::string_view Bytes(int column) const {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(handle, column));
        return {data, static_cast<size_t>(sqlite3_column_bytes(handle, column))};
    }
    int64_t Integer(int column) const { return sqlite3_column_int64(handle, column); }

private:
    [[noreturn]] void Throw() const { ThrowLastError(sqlite3_db_handle(handle)); }

    sqlite3_stmt* handle = nullptr;
};

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

/// Waits for the disk to hold the write-ahead log, through a descriptor of its own, so that it may run on another
/// thread beside the connection's work: a commit has written its pages to the log before it returns. A checkpoint,
/// which moves the log into the database and starts it again from its beginning, waits for the disk itself.
class LogSync {
public:
    explicit LogSync(std::filesystem::path log) : log(std::move(log)) {}
    LogSync(const LogSync&) = delete;
    ~LogSync() {
        if (descriptor >= 0) close(descriptor);
    }

    /// A transaction that wrote something has committed.
    void NoteCommit() { committed.fetch_add(1, std::memory_order_release); }

    void Sync() {
        const std::lock_guard lock(mutex);
        // A wait with nothing new to hold would only keep the disk busy.
        const uint64_t target = committed.load(std::memory_order_acquire);
        if (target == synced) return;
        struct stat named{};
        if (stat(log.c_str(), &named) != 0) {
            // Nothing was ever committed to a log.
            if (errno == ENOENT && descriptor < 0) return;
            Fail("cannot find the log");
        }
        struct stat held{};
        if (descriptor >= 0 &&
            (fstat(descriptor, &held) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev)) {
            close(std::exchange(descriptor, -1));
        }
        if (descriptor < 0) {
            descriptor = open(log.c_str(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0) Fail("cannot open the log");
            // A new file is found after a power cut only once its folder is on disk.
            const int folder = open(log.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = folder >= 0 && fsync(folder) == 0;
            if (folder >= 0) close(folder);
            if (!synced) Fail("the disk did not take the log's folder");
        }
        if (fdatasync(descriptor) != 0) Fail("the disk did not take the log");
        synced = target;
    }

private:
    [[noreturn]] static void Fail(const char* what) {
        throw std::runtime_error(std::string("store: ") + what + ": " + std::strerror(errno));
    }

    const std::filesystem::path log;
    std::atomic<uint64_t> committed{0};
    std::mutex mutex;
    int descriptor = -1;
    uint64_t synced = 0;
};

Database OpenDatabase(const std::filesystem::path& file, bool durable) {
    if (!file.empty()) {
        // Made here for its mode, which the journal inherits: the store holds password hashes.
        const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor >= 0) close(descriptor);
    }

    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(handle, sqlite3_close);
    if (opened != SQLITE_OK) ThrowLastError(handle);

    const char* const setUp[] = {
        // Listeners hear only of this process's writes, so a second process must be kept out.
        "PRAGMA locking_mode = EXCLUSIVE",
        durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF",
        "PRAGMA journal_mode = WAL",
        "PRAGMA temp_store = MEMORY",
        "PRAGMA cache_size = -32768",
        // Saves are large, so values live apart from the index of keys.
        "CREATE TABLE IF NOT EXISTS entries (key BLOB NOT NULL UNIQUE, value BLOB NOT NULL)",
    };
    for (const char* sql : setUp) Statement(handle, sql).Run();
    return database;
}

class SqliteStore final : public Store {
public:
    SqliteStore(Database opened, std::filesystem::path file, bool durable)
        : database(std::move(opened)), file(std::move(file)), durable(durable) {}

    std::optional<std::string> Get(std::string_view key) override {
        std::optional<std::string> value;
        get.Query({key}, [&] {
            value = get.Bytes(0);
            return false;
        });
        return value;
    }

    void Scan(const KeyRange& range, Direction direction, const Visitor& visit) override {
        Statement& scan = direction == Direction::Forward ? scanForward : scanBackward;
        scan.Query({range.from, range.to}, [&] { return visit(scan.Bytes(0), scan.Bytes(1)); });
    }

    int64_t Count(const KeyRange& range) override {
        int64_t total = 0;
        count.Query({range.from, range.to}, [&] {
            total = count.Integer(0);
            return false;
        });
        return total;
    }

    void Put(std::string_view key, std::string_view value) override { put.Run({key, value}); }
    void Erase(std::string_view key) override { erase.Run({key}); }
    void Erase(const KeyRange& range) override { eraseRange.Run({range.from, range.to}); }

    void Transact(const std::function<void()>& work) override {
        const bool outermost = depth == 0;
        // After a full disk SQLite rolls everything back by itself; going on would commit half a batch.
        if (!outermost && !InTransaction()) throw std::runtime_error("store: the transaction was lost");

        savepoint.Run();
        ++depth;
        const int64_t changesBefore = outermost ? sqlite3_total_changes64(database.get()) : 0;
        try {
            work();
            release.Run();
            --depth;
            if (outermost && log && sqlite3_total_changes64(database.get()) != changesBefore) log->NoteCommit();
        } catch (...) {
            --depth;
            Undo(outermost);
            throw;
        }
    }

    std::function<void()> DeferSyncs() override {
        if (file.empty() || !durable) return {};
        if (depth != 0) throw std::logic_error("store: the syncs are deferred between transactions");
        // The log stays whole without a wait at each commit; only the last commits may be missing after a power cut.
        Statement(database.get(), "PRAGMA synchronous = NORMAL").Run();
        log = std::make_shared<LogSync>(std::string(sqlite3_db_filename(database.get(), "main")) + "-wal");
        return [log = log] { log->Sync(); };
    }

private:
    bool InTransaction() const { return sqlite3_get_autocommit(database.get()) == 0; }

    void Undo(bool outermost) {
        if (!InTransaction()) return;
        if (outermost) {
            rollback.Run();
        } else {
            rollbackToSavepoint.Run();
            release.Run();
        }
    }

    Database database;
    const std::filesystem::path file;
    const bool durable;
    /// Once the syncs are deferred.
    std::shared_ptr<LogSync> log;
    int depth = 0;

    Statement get{database.get(), "SELECT value FROM entries WHERE key = ?"};
    Statement scanForward{database.get(), "SELECT key, value FROM entries WHERE key >= ? AND key < ? ORDER BY key"};
    Statement scanBackward{database.get(),
                           "SELECT key, value FROM entries WHERE key >= ? AND key < ? ORDER BY key DESC"};
    Statement count{database.get(), "SELECT count(*) FROM entries WHERE key >= ? AND key < ?"};
    Statement put{database.get(),
                  "INSERT INTO entries VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value"};
    Statement erase{database.get(), "DELETE FROM entries WHERE key = ?"};
    Statement eraseRange{database.get(), "DELETE FROM entries WHERE key >= ? AND key < ?"};
    Statement savepoint{database.get(), "SAVEPOINT work"};
    Statement release{database.get(), "RELEASE work"};
    Statement rollbackToSavepoint{database.get(), "ROLLBACK TO work"};
    Statement rollback{database.get(), "ROLLBACK"};
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, bool durable) {
    return std::make_unique<SqliteStore>(OpenDatabase(file, durable), file, durable);
}

}  // namespace vorlane::backend
