#include "platform/Files.h"
#include "platform/FolderSyncs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/RunState.h"

#include "platform/DataFolder.h"
#include "platform/FileHandle.h"

namespace vorlane {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kMaxNameLength = 255;

std::atomic<bool> waitForDevice = true;
std::atomic<bool> swapRefused = false;
std::atomic<std::uint64_t> changes = 0;

/// The changes of the files whose absolute paths share each counter by their hash.
constexpr std::size_t kPathCounters = 256;
constinit std::array<std::atomic<std::uint64_t>, kPathCounters> pathChanges{};

std::size_t PathCounterOf(std::string_view path) {
    return std::hash<std::string_view>{}(path) % kPathCounters;
}

/// Counts a change once it has ended, so that a reader who noted the count before reading sees it move: the count of
/// every change, and those of the names whose files it touched.
class CountsChange {
public:
    CountsChange() = default;
    CountsChange(const CountsChange&) = delete;
    CountsChange& operator=(const CountsChange&) = delete;
    ~CountsChange() {
        for (std::size_t i = 0; i < count; ++i) pathChanges[touched[i]].fetch_add(1, std::memory_order_release);
        changes.fetch_add(1, std::memory_order_release);
    }

    /// An absolute path whose file the change makes, alters, moves away or deletes.
    void Touch(std::string_view path) {
        if (count < touched.size()) touched[count++] = PathCounterOf(path);
    }

private:
    std::array<std::size_t, 3> touched{};
    std::size_t count = 0;
};

struct Faults {
    std::mutex mutex;
    Files::FaultInjector injector;
};

Faults& TheFaults() {
    static auto* faults = new Faults();  // never destroyed: saves can run during exit
    return *faults;
}

/// What this process last wrote to a file and saw land there, with how the file stood then: a file that another program
/// replaced or changed since, or that is gone, no longer matches.
struct Landed {
    std::size_t hash = 0;
    std::uint64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    /// Read back and found whole after the status time's tick had passed: a later change would move that time.
    bool verified = false;
};

/// How long after a file's status time any change of it moves that time, on the coarsest file systems that the game
/// runs on.
constexpr std::int64_t kStampGrainSeconds = 2;

/// The file systems (by their magic number) that stamp a change with the system's coarse clock as it reads, to the
/// nanosecond: there a change made once that clock has passed a file's status time stamps a later one. Any other, as a
/// FAT's two seconds, an exFAT's ten milliseconds or a network's server clock, waits out `kStampGrainSeconds`.
constexpr std::array<std::int64_t, 5> kFineStampFileSystems = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x01021994,  // tmpfs
    0xF2F52010,  // F2FS
};

struct LandedFiles {
    std::mutex mutex;
    std::unordered_map<std::string, Landed> byPath;  ///< By absolute path.
    /// Whether each device seen so far stamps finely, asked of its file system once.
    std::unordered_map<dev_t, bool> fineStamps;
};

LandedFiles& TheLanded() {
    static auto* landed = new LandedFiles();  // never destroyed: saves can run during exit
    return *landed;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool StandsAsLanded(const Landed& landed, const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_dev == landed.device && info.st_ino == landed.inode &&
           static_cast<std::uint64_t>(info.st_size) == landed.size && SameTime(info.st_mtim, landed.modified) &&
           SameTime(info.st_ctim, landed.changed);
}

void TakeStand(Landed& landed, const struct stat& info) {
    landed.device = info.st_dev;
    landed.inode = info.st_ino;
    landed.modified = info.st_mtim;
    landed.changed = info.st_ctim;
}

/// Called before any change of the file, so that a change that fails halfway leaves nothing remembered.
void ForgetLanded(const std::string& path) {
    const std::lock_guard lock(TheLanded().mutex);
    TheLanded().byPath.erase(path);
}

/// After a whole write, from the open file: nothing else has had the chance to change it yet.
void RememberLanded(const std::string& path, std::string_view bytes, int descriptor) {
    struct stat info{};
    if (::fstat(descriptor, &info) != 0) return;
    Landed landed{.hash = std::hash<std::string_view>()(bytes), .size = bytes.size()};
    TakeStand(landed, info);
    const std::lock_guard lock(TheLanded().mutex);
    TheLanded().byPath.insert_or_assign(path, landed);
}

/// A rename carries the content to its new name, and changes the file's status time.
void CarryLanded(const std::string& from, const std::string& to) {
    const std::lock_guard lock(TheLanded().mutex);
    auto& byPath = TheLanded().byPath;
    const auto found = byPath.find(from);
    if (found == byPath.end()) {
        byPath.erase(to);
        return;
    }
    Landed landed = found->second;
    landed.verified = false;  // the rename set a new status time, whose tick is not over yet
    byPath.erase(found);
    struct stat info{};
    if (::stat(to.c_str(), &info) != 0 || static_cast<std::uint64_t>(info.st_size) != landed.size ||
        info.st_ino != landed.inode) {
        byPath.erase(to);
        return;
    }
    TakeStand(landed, info);
    byPath.insert_or_assign(to, landed);
}

const bool kLandedForgotten = RunState::OnNewRun([] {
    const std::lock_guard lock(TheLanded().mutex);
    TheLanded().byPath.clear();
});

bool MustReachDevice() {
    return waitForDevice && !DataFolder::IsTemporary();
}

FileStatus InjectedFault(FileOperation operation, const std::string& path) {
    std::unique_lock lock(TheFaults().mutex);
    const Files::FaultInjector injector = TheFaults().injector;
    lock.unlock();

    const FileError error = injector ? injector(operation, path) : FileError::None;
    if (error == FileError::None) return {};
    return {error, path + ": injected failure"};
}

FileError Classify(int systemError) {
    switch (systemError) {
        case ENOENT:
        case ENOTDIR: return FileError::NotFound;
        case EACCES:
        case EPERM:
        case EROFS: return FileError::AccessDenied;
        case ENOSPC:
        case EDQUOT: return FileError::DiskFull;
        case EEXIST: return FileError::AlreadyExists;
        default: return FileError::Io;
    }
}

FileStatus Failure(const std::string& path, int systemError = errno) {
    return {Classify(systemError), path + ": " + std::generic_category().message(systemError)};
}

/// Whether a folder's entry is a regular file, or a link to one.
bool IsRegularFile(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_REG) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status{};
    const std::string path =
        folder.empty() || folder.ends_with('/') ? folder + entry.d_name : folder + '/' + entry.d_name;
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat info{};
    if (::stat(Files::Resolve(path).c_str(), &info) != 0) return std::nullopt;
    return info;
}

FileStatus ReadAll(const std::string& path, std::string& bytes) {
    if (FileStatus fault = InjectedFault(FileOperation::Read, path); !fault) return fault;
    const FileHandle file(path, O_RDONLY);
    if (!file) return Failure(path);

    // Read into the bytes themselves, with room for the size that the file has now and one byte more, so that the
    // read that finds the end needs no room of its own; one that grows meanwhile is read on to its end.
    struct stat info{};
    const bool sized = ::fstat(file.Descriptor(), &info) == 0 && S_ISREG(info.st_mode);
    std::size_t length = bytes.size();
    bytes.resize(length + (sized ? static_cast<std::size_t>(info.st_size) + 1 : kReadChunk));
    while (true) {
        if (length == bytes.size()) bytes.resize(length + std::max(length, kReadChunk));
        const ssize_t count = ::read(file.Descriptor(), bytes.data() + length, bytes.size() - length);
        if (count > 0) length += static_cast<std::size_t>(count);
        if (count == 0 || (count < 0 && errno != EINTR)) {
            const int error = errno;
            bytes.resize(length);
            return count == 0 ? FileStatus() : Failure(path, error);
        }
    }
}

/// `over` is the size of a file whose content is of no more use, written over in place rather than emptied first:
/// emptied and written again, it gives up its room on the device and takes new room, and the file system writes it
/// out at its close (as it does for a file that a program empties to replace), in the writer's time.
FileStatus WriteAll(FileOperation operation, const std::string& path, std::string_view bytes,
                    std::optional<std::uint64_t> over = std::nullopt, bool wait = true) {
    const std::string_view whole = bytes;
    CountsChange counted;
    counted.Touch(path);
    ForgetLanded(path);
    if (FileStatus fault = InjectedFault(operation, path); !fault) return fault;
    const bool appending = operation == FileOperation::Append;
    const FileHandle file(path, O_WRONLY | O_CREAT | (appending ? O_APPEND : over ? 0 : O_TRUNC));
    if (!file) return Failure(path);
    // Cut to the new size first, which is no emptying: the room that the new content needs stays the file's.
    if (over && *over > whole.size() && ::ftruncate(file.Descriptor(), static_cast<off_t>(whole.size())) != 0) {
        return Failure(path);
    }

    while (!bytes.empty()) {
        const ssize_t count = ::write(file.Descriptor(), bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR) return Failure(path);
        if (count > 0) bytes.remove_prefix(count);
    }
    if (appending) return {};
    if (wait && MustReachDevice() && ::fdatasync(file.Descriptor()) != 0) return Failure(path);
    RememberLanded(path, whole, file.Descriptor());
    return {};
}

/// Whether the file stands as this process last landed content there, whole, and nothing has changed it since.
bool StandsLanded(const std::string& path) {
    Landed landed;
    {
        const std::lock_guard lock(TheLanded().mutex);
        const auto found = TheLanded().byPath.find(path);
        if (found == TheLanded().byPath.end()) return false;
        landed = found->second;
    }
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && StandsAsLanded(landed, info);
}

/// The folders whose syncs a thread's open `FolderSyncs` scopes have taken over.
struct HeldFolderSyncs {
    int depth = 0;
    std::vector<std::string> folders;
    /// What waits for those folders' syncs, in the order it came.
    std::vector<std::function<void()>> after;
};

HeldFolderSyncs& TheHeldFolderSyncs() {
    thread_local HeldFolderSyncs held;
    return held;
}

/// A scope's end runs in a destructor, where nothing may leave.
void RunAfterSync(const std::function<void()>& then) {
    try {
        then();
    } catch (const std::exception& error) {
        Log::Warning(std::string("[Files] after the folders' syncs: ") + error.what());
    }
}

void SyncFolder(const std::string& path) {
    const FileHandle folder(path, O_RDONLY | O_DIRECTORY);
    if (folder) ::fsync(folder.Descriptor());
}

/// Makes a rename outlast a power cut. Some file systems cannot, which is no reason to fail it.
void SyncFolderOf(const std::string& path) {
    if (!MustReachDevice()) return;
    std::string folder = std::filesystem::path(path).parent_path();
    if (HeldFolderSyncs& held = TheHeldFolderSyncs(); held.depth > 0) {
        if (std::ranges::find(held.folders, folder) == held.folders.end()) held.folders.push_back(std::move(folder));
        return;
    }
    SyncFolder(folder);
}

}  // namespace

bool Files::Exists(const std::string& path) {
    const auto info = StatOf(path);
    return info && S_ISREG(info->st_mode);
}

bool Files::DirectoryExists(const std::string& path) {
    const auto info = StatOf(path);
    return info && S_ISDIR(info->st_mode);
}

std::optional<std::uint64_t> Files::Size(const std::string& path) {
    const auto info = StatOf(path);
    return info ? std::optional<std::uint64_t>(info->st_size) : std::nullopt;
}

namespace {

/// The end that every name matched by a pattern of a star and then plain characters has, as "*.json": there matching is
/// only a look at the name's end, which is what the pattern's general matching finds, a star taking any characters.
std::optional<std::string_view> EndOfStarPattern(std::string_view pattern) {
    if (!pattern.starts_with('*')) return std::nullopt;
    const std::string_view end = pattern.substr(1);
    if (end.find_first_of("*?[\\") != std::string_view::npos) return std::nullopt;
    return end;
}

}  // namespace

std::vector<std::string> Files::List(const std::string& folder, const std::string& pattern, FileStatus* status) {
    std::vector<std::string> names;
    const std::string path = Resolve(folder);
    const std::optional<std::string_view> end = EndOfStarPattern(pattern);
    const auto matches = [&](const char* name) {
        return end ? std::string_view(name).ends_with(*end) : ::fnmatch(pattern.c_str(), name, 0) == 0;
    };
    FileStatus result = InjectedFault(FileOperation::List, path);
    // Read with the system's own calls: a folder iterator makes a whole path of each entry, with its parts, which
    // cost ten times the rest of the listing.
    DIR* const dir = result ? ::opendir(path.c_str()) : nullptr;
    if (result && !dir) result = Failure(path);
    if (dir) {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) result = Failure(path);
                break;
            }
            const std::string_view name = entry->d_name;
            if (name == "." || name == ".." || !matches(entry->d_name)) continue;
            // The kind that the folder gives with the name, where it gives one, spares asking the file's status; a
            // link counts as what it leads to.
            if (IsRegularFile(path, *entry)) names.emplace_back(name);
        }
        ::closedir(dir);
    }
    if (status) *status = std::move(result);
    std::ranges::sort(names);
    return names;
}

std::optional<std::string> Files::Read(const std::string& path, FileStatus* status) {
    std::string bytes;
    const FileStatus result = ReadAll(Resolve(path), bytes);
    if (status) *status = result;
    return result ? std::optional(std::move(bytes)) : std::nullopt;
}

std::optional<std::string> Files::ReadRetrying(const std::string& path, FileStatus* status) {
    if (std::optional<std::string> text = Read(path, status)) return text;
    return Read(path, status);
}

FileStatus Files::Write(const std::string& path, std::string_view bytes) {
    return WriteAll(FileOperation::Write, Resolve(path), bytes);
}

FileStatus Files::WriteLazily(const std::string& path, std::string_view bytes) {
    // Written over in place rather than emptied first: a file emptied and written again is sent to the device at its
    // close by some file systems, which is the wait that this write is spared.
    return WriteAll(FileOperation::Write, Resolve(path), bytes, Size(path).value_or(0), false);
}

FileStatus Files::WriteAtomic(const std::string& path, std::string_view bytes) {
    if (Holds(path, bytes)) return {};
    const std::string temporary = path + ".tmp";
    // A staging file left there, as a journal set aside, is written over and cut rather than emptied: the room that it
    // holds is taken again, not freed and found anew, and a file whose room stays needs no change of its own recorded
    // to reach the device.
    struct stat left{};
    const bool overLeft = ::lstat(Resolve(temporary).c_str(), &left) == 0 && S_ISREG(left.st_mode);
    FileStatus status =
        overLeft ? WriteAll(FileOperation::Write, Resolve(temporary), bytes, static_cast<std::uint64_t>(left.st_size))
                 : Write(temporary, bytes);
    if (status) status = Move(temporary, path);
    if (!status) Delete(temporary);
    return status;
}

FileStatus Files::Append(const std::string& path, std::string_view bytes) {
    return WriteAll(FileOperation::Append, Resolve(path), bytes);
}

namespace {

FileStatus Rename(const std::string& from, const std::string& to, bool waitForTheName) {
    const std::string target = Files::Resolve(to);
    const std::string source = Files::Resolve(from);
    CountsChange counted;
    counted.Touch(target);
    counted.Touch(source);
    ForgetLanded(target);
    if (FileStatus fault = InjectedFault(FileOperation::Move, target); !fault) return fault;
    if (std::rename(source.c_str(), target.c_str()) != 0) return Failure(target);
    CarryLanded(source, target);
    if (waitForTheName) SyncFolderOf(target);
    return {};
}

}  // namespace

FolderSyncs::FolderSyncs() {
    ++TheHeldFolderSyncs().depth;
}

FolderSyncs::~FolderSyncs() {
    HeldFolderSyncs& held = TheHeldFolderSyncs();
    if (--held.depth > 0) return;
    // Synced even where waiting was turned off meanwhile: each was left here when a wait was due.
    for (const std::string& folder : std::exchange(held.folders, {})) SyncFolder(folder);
    // Taken first: what runs may open a scope of its own.
    for (const std::function<void()>& then : std::exchange(held.after, {})) RunAfterSync(then);
}

void FolderSyncs::AfterSync(std::function<void()> then) {
    if (!then) return;
    if (HeldFolderSyncs& held = TheHeldFolderSyncs(); held.depth > 0) {
        held.after.push_back(std::move(then));
        return;
    }
    RunAfterSync(then);
}

FileStatus Files::Move(const std::string& from, const std::string& to) {
    return Rename(from, to, true);
}

FileStatus Files::MoveAside(const std::string& from, const std::string& to) {
    return Rename(from, to, false);
}

namespace {

/// Replaces where two names cannot be swapped: `to` is linked as the backup first.
FileStatus ReplaceByLink(const std::string& from, const std::string& to, const std::string& backup) {
    // The backup is staged under another name: until the move succeeds it is the same file as `to`,
    // and a later write to either would change both.
    const std::string staged = Files::Resolve(backup) + ".new";
    const std::string kept = Files::Resolve(backup);
    CountsChange counted;
    counted.Touch(staged);
    counted.Touch(kept);
    ForgetLanded(staged);
    ForgetLanded(kept);
    FileStatus status = InjectedFault(FileOperation::Move, staged);
    if (status) {
        ::unlink(staged.c_str());
        status = ::link(Files::Resolve(to).c_str(), staged.c_str()) == 0 ? FileStatus() : Files::Copy(to, staged);
    }
    if (status) status = Files::Move(from, to);
    // The new content is in place by now, so a failure here only leaves an older backup.
    if (!status || !InjectedFault(FileOperation::Move, kept) || std::rename(staged.c_str(), kept.c_str()) != 0) {
        ::unlink(staged.c_str());
    }
    ForgetLanded(staged);
    return status;
}

}  // namespace

namespace {

/// Renames where nothing has the new name yet, a staging file left there included, and asks for it in the same step
/// where the file system can.
bool MoveUnlessTaken(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
#endif
    struct stat info{};
    return ::lstat(to.c_str(), &info) != 0 && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

FileStatus Files::WriteStaging(const std::string& path, std::string_view bytes, const std::string& to,
                               const std::string& backup) {
    const std::string staging = Resolve(path);
    const std::string spare = Resolve(backup);
    // Only while `to` stands as this process landed it, whole: beside a file that is there but damaged, the backup may
    // be all that is left of its content, and a write that failed halfway would cut it. And only a backup that no other
    // name shares, as a link of `to` left by an interrupted replacement would.
    struct stat info{};
    if (StandsLanded(Resolve(to)) && ::lstat(spare.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_nlink == 1) {
        CountsChange counted;
        counted.Touch(spare);
        counted.Touch(staging);
        ForgetLanded(spare);
        ForgetLanded(staging);
        // Not made durable by itself: the replacement that follows syncs the folder, and until then a power cut only
        // brings the backup back under its own name, cut or not, beside a whole `to`.
        if (InjectedFault(FileOperation::Move, staging) && MoveUnlessTaken(spare, staging)) {
            // What the backup held is written over: until Replace, `to` alone holds the old content.
            return WriteAll(FileOperation::Write, staging, bytes, static_cast<std::uint64_t>(info.st_size));
        }
    }
    return WriteAll(FileOperation::Write, staging, bytes);
}

FileStatus Files::Replace(const std::string& from, const std::string& to, const std::string& backup) {
#ifdef RENAME_EXCHANGE
    const std::string source = Resolve(from);
    const std::string target = Resolve(to);
    if (!swapRefused) {
        // Swapped in one step: `to` takes the new content and `from` the old, which then becomes the backup. No file
        // is made or freed, and `to` is never missing. The swap itself asks whether both are there, and changes
        // nothing where one is not.
        CountsChange counted;
        counted.Touch(target);
        counted.Touch(source);
        counted.Touch(Resolve(backup));
        ForgetLanded(target);
        ForgetLanded(Resolve(backup));
        if (FileStatus fault = InjectedFault(FileOperation::Move, target); !fault) return fault;
        if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            CarryLanded(source, target);
            SyncFolderOf(target);
            // The new content is in place by now, so a failure here only leaves an older backup.
            if (FileStatus kept = InjectedFault(FileOperation::Move, Resolve(backup));
                !kept || std::rename(source.c_str(), Resolve(backup).c_str()) != 0) {
                ::unlink(source.c_str());
            }
            return {};
        }
        // A file system that cannot swap two names replaces by a link, below.
        if (errno == ENOENT) return Failure(Exists(from) ? target : source, ENOENT);
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Failure(target);
    }
#endif
    for (const std::string& needed : {from, to}) {
        if (!Exists(needed)) return Failure(Resolve(needed), ENOENT);
    }
    return ReplaceByLink(from, to, backup);
}

FileStatus Files::Copy(const std::string& from, const std::string& to) {
    std::string bytes;
    if (FileStatus status = ReadAll(Resolve(from), bytes); !status) return status;
    return WriteAll(FileOperation::Copy, Resolve(to), bytes);
}

FileStatus Files::Delete(const std::string& path) {
    const std::string target = Resolve(path);
    CountsChange counted;
    counted.Touch(target);
    ForgetLanded(target);
    if (FileStatus fault = InjectedFault(FileOperation::Delete, target); !fault) return fault;
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) return Failure(target);
    return {};
}

FileStatus Files::CreateDirectory(const std::string& path) {
    const std::string target = Resolve(path);
    if (FileStatus fault = InjectedFault(FileOperation::CreateDirectory, target); !fault) return fault;
    std::error_code error;
    // A new folder's name is in its parent, which a power cut could otherwise lose with everything in it.
    if (std::filesystem::create_directories(target, error)) SyncFolderOf(target);
    return error ? Failure(target, error.value()) : FileStatus();
}

namespace {

/// Whether the device's file system stamps a change as the coarse clock reads, to the nanosecond.
bool StampsFinely(const std::string& path, dev_t device) {
    {
        const std::lock_guard lock(TheLanded().mutex);
        if (const auto found = TheLanded().fineStamps.find(device); found != TheLanded().fineStamps.end()) {
            return found->second;
        }
    }
    struct statfs system{};
    const bool fine = ::statfs(path.c_str(), &system) == 0 &&
                      std::ranges::find(kFineStampFileSystems, static_cast<std::int64_t>(system.f_type)) !=
                          kFineStampFileSystems.end();
    const std::lock_guard lock(TheLanded().mutex);
    TheLanded().fineStamps.insert_or_assign(device, fine);
    return fine;
}

/// One tick of the coarse clock, in nanoseconds.
std::int64_t CoarseTick() {
    static const std::int64_t tick = [] {
        timespec resolution{};
        if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
            return std::int64_t{kStampGrainSeconds} * 1'000'000'000;
        return std::max<std::int64_t>(resolution.tv_sec * 1'000'000'000 + resolution.tv_nsec, 1);
    }();
    return tick;
}

/// Whether at `now`, read from the coarse clock, any later change of the file stamps it with another status time. A
/// stamp without nanoseconds is taken for a file system that keeps whole seconds, as an ext4 of small inodes does.
bool SettledAt(const std::string& path, const struct stat& info, const timespec& now) {
    const auto nanoseconds = [](const timespec& time) {
        return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    const bool fine = info.st_ctim.tv_nsec != 0 && StampsFinely(path, info.st_dev);
    const std::int64_t grain = fine ? CoarseTick() : std::int64_t{kStampGrainSeconds} * 1'000'000'000;
    return nanoseconds(now) > nanoseconds(info.st_ctim) + grain;
}

/// What a `Files::SameStep` has read of each file, by absolute path.
struct StepReads {
    struct Seen {
        struct stat info{};
        /// The bytes read back beside that status, as a size and a hash; none where they were not read.
        std::optional<std::pair<std::uint64_t, std::size_t>> held;
    };
    std::unordered_map<std::string, Seen> byPath;
};

thread_local StepReads* stepReads = nullptr;

/// The file's status as the running step has read it, or read now; none where it cannot be read.
StepReads::Seen* StatusInStep(const std::string& target, const Landed& landed, StepReads::Seen& alone) {
    if (stepReads) {
        // A status that no longer matches what landed may be older than this process's own change: read it again.
        if (const auto found = stepReads->byPath.find(target);
            found != stepReads->byPath.end() && StandsAsLanded(landed, found->second.info)) {
            return &found->second;
        }
    }
    StepReads::Seen seen;
    if (::stat(target.c_str(), &seen.info) != 0) {
        if (stepReads) stepReads->byPath.erase(target);
        return nullptr;
    }
    if (!stepReads) return &(alone = seen);
    return &stepReads->byPath.insert_or_assign(target, seen).first->second;
}

/// Whether the file stands as this process landed content of this size and hash there, and holds it: the bytes
/// themselves when they are given.
bool HoldsLanded(const std::string& path, std::uint64_t size, std::size_t hash, const std::string_view* bytes) {
    const std::string target = Files::Resolve(path);
    Landed landed;
    {
        const std::lock_guard lock(TheLanded().mutex);
        const auto found = TheLanded().byPath.find(target);
        if (found == TheLanded().byPath.end()) return false;
        landed = found->second;
    }
    if (landed.size != size || landed.hash != hash) return false;
    StepReads::Seen alone;
    StepReads::Seen* const seen = StatusInStep(target, landed, alone);
    if (!seen || !StandsAsLanded(landed, seen->info)) return false;
    const struct stat info = seen->info;
    if (landed.verified) return true;
    // Read back in this step beside the same status: the bytes are the landed ones, whose size and hash were asked.
    if (seen->held == std::pair(size, hash)) return true;

    // A change from outside within the tick of the status time leaves the status as it was, so the bytes have the
    // last word until that tick is over. A read costs far less than the write that it spares. The clock is read before
    // the bytes: a change after the read, once the tick was over, moved the status time.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const bool settled = SettledAt(target, info, now);
    std::string stored;
    if (!ReadAll(target, stored)) return false;
    if (bytes ? stored != *bytes : stored.size() != size || std::hash<std::string_view>()(stored) != hash) return false;
    if (stepReads) seen->held = std::pair(size, hash);
    if (settled) {
        const std::lock_guard lock(TheLanded().mutex);
        const auto found = TheLanded().byPath.find(target);
        if (found != TheLanded().byPath.end() && StandsAsLanded(found->second, info)) found->second.verified = true;
    }
    return true;
}

}  // namespace

Files::SameStep::SameStep() : outermost(stepReads == nullptr) {
    if (outermost) stepReads = new StepReads();
}

Files::SameStep::~SameStep() {
    if (outermost) delete std::exchange(stepReads, nullptr);
}

bool Files::Holds(const std::string& path, std::string_view bytes) {
    return HoldsLanded(path, bytes.size(), std::hash<std::string_view>()(bytes), &bytes);
}

bool Files::HoldsHashed(const std::string& path, std::uint64_t size, std::size_t hash) {
    return HoldsLanded(path, size, hash, nullptr);
}

std::uint64_t Files::Changes() {
    return changes.load(std::memory_order_acquire);
}

std::uint64_t Files::ChangesOf(const std::string& path) {
    // An absolute path, as the callers that ask most often hold, is hashed as it stands.
    const std::size_t counter = path.starts_with('/') ? PathCounterOf(path) : PathCounterOf(Resolve(path));
    return pathChanges[counter].load(std::memory_order_acquire);
}

std::string Files::Resolve(const std::string& path) {
    if (path.empty()) return DataFolder::Path();
    return path.starts_with('/') ? path : DataFolder::PathOf(path);
}

std::string Files::NameOf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

bool Files::IsPlainName(std::string_view name) {
    const auto isForbidden = [](char c) { return c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' '; };
    return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." &&
           std::ranges::none_of(name, isForbidden);
}

void Files::SetFaultInjector(FaultInjector injector) {
    const std::lock_guard lock(TheFaults().mutex);
    TheFaults().injector = std::move(injector);
}

void Files::SetSwapRefused(bool refused) {
    swapRefused = refused;
}

void Files::SetDurable(bool durable) {
    waitForDevice = durable;
}

}  // namespace vorlane
