#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/store/Store.h"
#include "base/Log.h"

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

/// Pages in the write-ahead log beyond which it is moved into the database.
constexpr int kCheckpointPages = 1000;

Database Connect(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(handle, sqlite3_close);
    if (opened != SQLITE_OK) ThrowLastError(handle);
    return database;
}

/// Holds the file for this store alone: listeners hear only of this process's writes, so a second process must be
/// kept out. The lock is apart from SQLite's own, which lets the store's two connections share the file.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file) {
        if (file.empty()) return;
        // Made here for its mode, which the log inherits: the store holds password hashes.
        descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (descriptor < 0)
            throw std::runtime_error("store: cannot open " + file.string() + ": " + std::strerror(errno));
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(descriptor);
            throw std::runtime_error("store: " + file.string() + " is in use by another store");
        }
    }
    FileLock(const FileLock&) = delete;
    ~FileLock() {
        if (descriptor >= 0) close(descriptor);
    }

private:
    int descriptor = -1;
};

Database OpenDatabase(const std::filesystem::path& file, bool durable) {
    Database database = Connect(file);
    // A moment's meeting with the copier over the log's index waits, rather than failing the batch.
    sqlite3_busy_timeout(database.get(), 10'000);
    // A store that waits for no disk copies its log itself (see SqliteStore), so its one connection holds the file's
    // locks from its first transaction to its close and keeps the log's index in its own memory: no transaction
    // takes and drops the index's locks through the kernel. Set before the file is first read, or the index would be
    // shared.
    if (!file.empty() && !durable) Statement(database.get(), "PRAGMA locking_mode = EXCLUSIVE").Run();
    const char* const setUp[] = {
        durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF",
        "PRAGMA journal_mode = WAL",
        "PRAGMA temp_store = MEMORY",
        "PRAGMA cache_size = -32768",
        // Saves are large, so values live apart from the index of keys.
        "CREATE TABLE IF NOT EXISTS entries (key BLOB NOT NULL UNIQUE, value BLOB NOT NULL)",
    };
    for (const char* sql : setUp) Statement(database.get(), sql).Run();
    return database;
}

/// Moves the write-ahead log into the database on a connection and a thread of its own. SQLite would do it in the
/// commit that fills the log, and a commit on the store's thread would then copy a thousand pages and wait for the
/// disk twice, while every request behind it waits too. The copy never takes the writer's lock: the store's commits
/// go on meanwhile, and the log starts again from its beginning at the first commit after a copy that took it all.
class Checkpointer {
public:
    Checkpointer(const std::filesystem::path& file, bool durable) : database(Connect(file)) {
        Statement(database.get(), durable ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = OFF").Run();
        Statement(database.get(), "PRAGMA cache_size = -1024").Run();
        thread = std::thread([this] { Run(); });
    }
    Checkpointer(const Checkpointer&) = delete;
    ~Checkpointer() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            wake.notify_one();
        }
        thread.join();
    }

    /// Takes the log's hook from `writer`, whose commits then no longer copy it.
    void Follow(sqlite3* writer) { sqlite3_wal_hook(writer, &Checkpointer::Committed, this); }

private:
    static int Committed(void* self, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<Checkpointer*>(self)->Due();
        return SQLITE_OK;
    }

    void Due() {
        const std::lock_guard lock(mutex);
        due = true;
        wake.notify_one();
    }

    void Run() {
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [this] { return due || stopping; });
            if (stopping) return;
            due = false;
            lock.unlock();
            // Passive: it copies what no transaction still reads and never waits for one.
            const int result =
                sqlite3_wal_checkpoint_v2(database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // The log only grows until the next copy gets through; the commits in it are whole.
            if (result != SQLITE_OK && result != SQLITE_BUSY) {
                Log::Error("[Backend] store: the log was not moved into the database: {0}",
                           sqlite3_errmsg(database.get()));
            }
            lock.lock();
        }
    }

    const Database database;
    std::mutex mutex;
    std::condition_variable wake;
    bool due = false;
    bool stopping = false;
    /// Last, since it uses the rest.
    std::thread thread;
};

/// The store keeps in memory what it has read and what the running transaction has written, and writes the
/// transaction's changes to the database only when it commits, once per key. Only this process opens the file, so
/// what it read stays true until it writes again; a step that fails is undone in memory alone, and a transaction
/// that fails forgets everything that it did not read from the database.
class SqliteStore final : public Store {
public:
    SqliteStore(const std::filesystem::path& file, bool durable)
        : lock(file),
          database(OpenDatabase(file, durable)),
          // Without the waits for the disk a commit that fills the log copies it in a moment, and only a durable
          // store shares its file with a second connection.
          checkpointer(file.empty() || !durable ? nullptr : std::make_unique<Checkpointer>(file, durable)),
          file(file),
          durable(durable) {
        if (checkpointer) checkpointer->Follow(database.get());
    }
    SqliteStore(const SqliteStore&) = delete;
    ~SqliteStore() override {
        if (checkpointer) sqlite3_wal_hook(database.get(), nullptr, nullptr);
    }

    std::optional<std::string> Get(std::string_view key) override {
        Trim();
        if (const auto found = Find(key); found != known.end()) return found->second.value;
        if (IsCovered(key)) return std::nullopt;
        std::optional<std::string> value;
        get.Query({key}, [&] {
            value = get.Bytes(0);
            return false;
        });
        Learn(known.end(), key, value);
        return value;
    }

    void Scan(const KeyRange& range, Direction direction, const Visitor& visit) override {
        if (range.from >= range.to) return;
        Trim();
        const ScanGuard guard(scanning);
        // The remembered entries of the range, in the order of the scan. Those that a visitor's reads add meanwhile
        // are the database's own, which the scan meets there.
        std::vector<Entries::iterator> mine;
        // Most scans read one node, whose range begins at its own key: the hash finds it without comparing the long
        // beginnings that keys share.
        auto first = Find(range.from);
        if (first == known.end()) first = known.lower_bound(range.from);
        for (auto entry = first; entry != known.end() && entry->first < range.to; ++entry) mine.push_back(entry);
        const bool forward = direction == Direction::Forward;
        if (!forward) std::ranges::reverse(mine);
        if (IsComplete(range)) {
            for (const auto& entry : mine) {
                if (entry->second.value && !visit(entry->first, *entry->second.value)) return;
            }
            return;
        }

        const auto comesBefore = [forward](std::string_view a, std::string_view b) { return forward ? a < b : b < a; };
        size_t next = 0;
        bool stopped = false;
        bool learnedAll = true;
        Statement& scan = forward ? scanForward : scanBackward;
        scan.Query({range.from, range.to}, [&] {
            const std::string_view key = scan.Bytes(0);
            for (; next < mine.size() && comesBefore(mine[next]->first, key); ++next) {
                const auto& value = mine[next]->second.value;
                if (value && !visit(mine[next]->first, *value)) return !(stopped = true);
            }
            if (next < mine.size() && mine[next]->first == key) {
                Known& entry = mine[next++]->second;
                entry.stored = true;
                if (entry.value && !visit(key, *entry.value)) return !(stopped = true);
                return true;
            }
            const std::string_view value = scan.Bytes(1);
            learnedAll = Learn(known.lower_bound(key), key, std::string(value)) && learnedAll;
            if (!visit(key, value)) return !(stopped = true);
            return true;
        });
        if (stopped) return;
        for (; next < mine.size(); ++next) {
            const auto& value = mine[next]->second.value;
            if (value && !visit(mine[next]->first, *value)) return;
        }
        if (learnedAll) MarkComplete(range);
    }

    int64_t Count(const KeyRange& range) override {
        if (range.from >= range.to) return 0;
        Trim();
        const auto first = known.lower_bound(range.from);
        const auto last = known.lower_bound(range.to);
        int64_t total = 0;
        if (IsComplete(range)) {
            for (auto entry = first; entry != last; ++entry) total += entry->second.value ? 1 : 0;
            return total;
        }
        count.Query({range.from, range.to}, [&] {
            total = count.Integer(0);
            return false;
        });
        // The database counts what it holds; the transaction's own writes move that.
        for (auto entry = first; entry != last; ++entry) {
            if (entry->second.dirty) total += (entry->second.value ? 1 : 0) - (IsStored(entry) ? 1 : 0);
        }
        return total;
    }

    void Put(std::string_view key, std::string_view value) override { Write(key, std::string(value)); }
    void PutNew(std::string_view key, std::string_view value) override { Write(key, std::string(value), true); }
    void Erase(std::string_view key) override { Write(key, std::nullopt); }

    void Erase(const KeyRange& range) override {
        if (range.from >= range.to) return;
        if (depth == 0) return Transact([&] { Erase(range); });
        // Each entry of the range is read, so that the step can be undone, and written as erased.
        std::vector<std::string> keys;
        Scan(range, Direction::Forward, [&](std::string_view key, std::string_view) {
            keys.emplace_back(key);
            return true;
        });
        for (const std::string& key : keys) Write(key, std::nullopt);
    }

    void Transact(const std::function<void()>& work) override {
        const bool outermost = depth == 0;
        // After a full disk SQLite rolls everything back by itself; going on would commit half a batch.
        if (!outermost && !InTransaction()) throw std::runtime_error("store: the transaction was lost");

        if (outermost) {
            savepoint.Run();
        } else {
            marks.push_back(undo.size());
        }
        ++depth;
        try {
            work();
            if (outermost) {
                const int64_t changesBefore = sqlite3_total_changes64(database.get());
                WriteChanges();
                release.Run();
                written.clear();
                undo.clear();
                --depth;
                if (log && sqlite3_total_changes64(database.get()) != changesBefore) log->NoteCommit();
            } else {
                marks.pop_back();
                if (marks.empty()) undo.clear();
                --depth;
            }
        } catch (...) {
            --depth;
            if (outermost) {
                if (InTransaction()) rollback.Run();
                ForgetAll();
            } else {
                UndoStep();
            }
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
    /// What the store knows of one key.
    struct Known {
        /// As the running transaction sees it; none when the key is absent.
        std::optional<std::string> value;
        /// Written by the running transaction, and not yet in the database.
        bool dirty = false;
        /// Whether the database holds the key; unknown for one written without being read.
        std::optional<bool> stored;
    };
    using Entries = std::map<std::string, Known, std::less<>>;

    /// A step's write, and what it changed.
    struct Undo {
        std::string key;
        std::optional<Known> before;
    };

    /// Counts the scans under way: while one runs, nothing remembered may be forgotten.
    struct ScanGuard {
        explicit ScanGuard(int& scanning) : scanning(++scanning) {}
        ScanGuard(const ScanGuard&) = delete;
        ~ScanGuard() { --scanning; }
        int& scanning;
    };

    /// Beyond this many bytes of keys and values the entries read from the database are forgotten.
    static constexpr size_t kMaxKnownBytes = 16 << 20;

    bool InTransaction() const { return sqlite3_get_autocommit(database.get()) == 0; }

    Entries::iterator Find(std::string_view key) {
        const auto found = byKey.find(key);
        return found == byKey.end() ? known.end() : found->second;
    }

    /// Adds `key` unless it is there; gives its entry either way.
    Entries::iterator Insert(Entries::iterator hint, std::string_view key, Known entry) {
        const size_t before = known.size();
        const auto added = known.emplace_hint(hint, std::string(key), std::move(entry));
        if (known.size() != before) byKey.emplace(added->first, added);
        return added;
    }

    Entries::iterator Forget(Entries::iterator entry) {
        byKey.erase(entry->first);
        return known.erase(entry);
    }

    /// Remembers what the database holds under `key`, unless the memory is full; tells whether it is remembered.
    bool Learn(Entries::iterator hint, std::string_view key, std::optional<std::string> value) {
        if (knownBytes > trimAbove) return false;
        knownBytes += key.size() + (value ? value->size() : 0);
        const bool stored = value.has_value();
        Insert(hint, key, Known{.value = std::move(value), .stored = stored});
        return true;
    }

    /// `absent` tells that the database does not hold the key, where the transaction has not written it.
    void Write(std::string_view key, std::optional<std::string> value, bool absent = false) {
        if (depth == 0) return Transact([&] { Write(key, std::move(value), absent); });
        Trim();
        auto entry = Find(key);
        const bool isNew = entry == known.end();
        if (isNew) entry = Insert(known.lower_bound(key), key, {});
        Known& now = entry->second;
        if (!marks.empty()) {
            // The value that the step replaces moves into its undo record: it is not needed here any more.
            undo.push_back(
                {entry->first, isNew ? std::nullopt
                                     : std::optional<Known>(Known{
                                           .value = std::move(now.value), .dirty = now.dirty, .stored = now.stored})});
        }
        // Written and erased again within the transaction, such a key then costs the database nothing.
        if (isNew && (absent || IsCovered(key))) now.stored = false;
        knownBytes += key.size() + (value ? value->size() : 0);
        now.value = std::move(value);
        // A key is listed once until the commit writes it, however often the transaction writes it; one that an
        // undone step listed, and left clean or forgot, is passed over there.
        if (!std::exchange(now.dirty, true)) written.push_back(entry->first);
    }

    /// Whether the database holds the entry's key, asked of it when that is not known yet.
    bool IsStored(Entries::iterator entry) {
        if (!entry->second.stored) {
            bool found = false;
            get.Query({entry->first}, [&] {
                found = true;
                return false;
            });
            entry->second.stored = found;
        }
        return *entry->second.stored;
    }

    /// Writes each key that the transaction changed, once, and takes it for what the database holds: should the
    /// commit fail, everything is forgotten.
    void WriteChanges() {
        for (const std::string& key : written) {
            const auto entry = Find(key);
            if (entry == known.end() || !entry->second.dirty) continue;
            if (entry->second.value) {
                put.Run({entry->first, *entry->second.value});
            } else if (entry->second.stored != false) {
                erase.Run({entry->first});
            }
            entry->second.dirty = false;
            entry->second.stored = entry->second.value.has_value();
        }
        // What the transaction wrote is only remembered now, and may be forgotten at the next trim.
        trimAbove = kMaxKnownBytes;
    }

    /// Takes back the writes of the step that failed.
    void UndoStep() {
        const size_t mark = marks.back();
        marks.pop_back();
        for (size_t index = undo.size(); index > mark; --index) {
            Undo& change = undo[index - 1];
            const auto entry = Find(change.key);
            if (change.before) {
                if (entry != known.end()) {
                    entry->second = std::move(*change.before);
                } else {
                    Insert(known.lower_bound(change.key), change.key, std::move(*change.before));
                }
            } else if (entry != known.end()) {
                Forget(entry);
            }
        }
        undo.resize(mark);
        if (marks.empty()) undo.clear();
        // A range read whole may have been read with entries of the step in it.
        complete.clear();
        completeFrom.clear();
    }

    void ForgetAll() {
        known.clear();
        byKey.clear();
        complete.clear();
        completeFrom.clear();
        written.clear();
        undo.clear();
        marks.clear();
        knownBytes = 0;
        trimAbove = kMaxKnownBytes;
    }

    /// Forgets what was read, when it has grown too large and no scan is under way. What the running transaction
    /// wrote stays, so that a transaction that writes more than the bound would otherwise walk all of it again at
    /// every step: the next trim waits until as much again has been added.
    void Trim() {
        if (knownBytes <= trimAbove || scanning > 0) return;
        complete.clear();
        completeFrom.clear();
        knownBytes = 0;
        for (auto entry = known.begin(); entry != known.end();) {
            if (entry->second.dirty) {
                knownBytes += entry->first.size() + (entry->second.value ? entry->second.value->size() : 0);
                ++entry;
            } else {
                entry = Forget(entry);
            }
        }
        trimAbove = knownBytes + kMaxKnownBytes;
    }

    /// Whether `key` lies in a range that is remembered whole.
    bool IsCovered(std::string_view key) const {
        auto range = complete.upper_bound(key);
        if (range == complete.begin()) return false;
        --range;
        return key < range->second;
    }

    bool IsComplete(const KeyRange& range) {
        // A range stays complete until all are forgotten, so one asked before is found again by its first key.
        if (const auto asked = completeFrom.find(range.from); asked != completeFrom.end()) {
            if (range.to <= asked->second) return true;
        }
        auto held = complete.upper_bound(range.from);
        if (held == complete.begin()) return false;
        --held;
        if (range.to > held->second) return false;
        // Counted with what is remembered, so that it is forgotten with it.
        knownBytes += range.from.size() + held->second.size();
        completeFrom.insert_or_assign(range.from, held->second);
        return true;
    }

    /// Every key of `range` that the database holds is remembered now.
    void MarkComplete(const KeyRange& range) {
        std::string from = range.from;
        std::string to = range.to;
        auto held = complete.upper_bound(from);
        if (held != complete.begin() && std::prev(held)->second >= from) --held;
        while (held != complete.end() && held->first <= to) {
            from = std::min(from, held->first);
            to = std::max(to, held->second);
            held = complete.erase(held);
        }
        complete.emplace(std::move(from), std::move(to));
    }

    const FileLock lock;
    Database database;
    /// Gone before the connection whose log it copies.
    const std::unique_ptr<Checkpointer> checkpointer;
    const std::filesystem::path file;
    const bool durable;
    /// Once the syncs are deferred.
    std::shared_ptr<LogSync> log;
    int depth = 0;

    Entries known;
    /// The same entries by key alone: the keys share long beginnings, which each comparison of the ordered map reads
    /// again, and most reads and writes want one key.
    std::unordered_map<std::string_view, Entries::iterator> byKey;
    size_t knownBytes = 0;
    /// Beyond this `knownBytes` the next step trims: kMaxKnownBytes above what the last trim had to keep.
    size_t trimAbove = kMaxKnownBytes;
    /// Ranges whose every entry is in `known`, from their first key to the key past them, apart from each other.
    std::map<std::string, std::string, std::less<>> complete;
    /// The first keys of ranges found complete, each with where the complete range around it ends: the same few
    /// nodes are read again and again.
    std::unordered_map<std::string, std::string> completeFrom;
    /// The keys that the running transaction wrote, in the order of their first writes, each once while it is dirty.
    std::vector<std::string> written;
    /// The writes of the steps under way; each step begins at its mark.
    std::vector<Undo> undo;
    std::vector<size_t> marks;
    int scanning = 0;

    Statement get{database.get(), "SELECT value FROM entries WHERE key = ?"};
    Statement scanForward{database.get(), "SELECT key, value FROM entries WHERE key >= ? AND key < ? ORDER BY key"};
    Statement scanBackward{database.get(),
                           "SELECT key, value FROM entries WHERE key >= ? AND key < ? ORDER BY key DESC"};
    Statement count{database.get(), "SELECT count(*) FROM entries WHERE key >= ? AND key < ?"};
    Statement put{database.get(),
                  "INSERT INTO entries VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value"};
    Statement erase{database.get(), "DELETE FROM entries WHERE key = ?"};
    Statement savepoint{database.get(), "SAVEPOINT work"};
    Statement release{database.get(), "RELEASE work"};
    Statement rollback{database.get(), "ROLLBACK"};
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::filesystem::path& file, bool durable) {
    return std::make_unique<SqliteStore>(file, durable);
}

}  // namespace vorlane::backend
