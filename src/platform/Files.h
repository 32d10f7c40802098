#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"

namespace vorlane {

VORLANE_ENUM(FileError, None, NotFound, AccessDenied, DiskFull, AlreadyExists, Io);
VORLANE_ENUM(FileOperation, Read, Write, Append, Move, Copy, Delete, CreateDirectory, List);

/// How a file operation ended. Tests true on success.
struct FileStatus {
    FileError error = FileError::None;
    std::string message;

    explicit operator bool() const { return error == FileError::None; }
    /// The kind of failure as a word, for logs and reports.
    std::string KindName() const { return EnumName(error); }
};

/// The one door to the device's files. A relative path is taken from the data folder. Nothing here
/// throws, new files are for their owner only, and any thread may call.
class Files {
public:
    static bool Exists(const std::string& path);
    static bool DirectoryExists(const std::string& path);
    static std::optional<std::uint64_t> Size(const std::string& path);
    /// The sorted names, without the folder, of the files directly in it that match a pattern of
    /// `*` and `?`. The folder "" is the data folder.
    /// @param status receives the reason when the folder could not be read to its end; the names are then only those
    ///     that were found before.
    static std::vector<std::string> List(const std::string& folder, const std::string& pattern = "*",
                                         FileStatus* status = nullptr);

    /// The file's bytes. @param status receives the reason when there are none.
    static std::optional<std::string> Read(const std::string& path, FileStatus* status = nullptr);
    /// Read, and read again when that fails: a read that fails once, as on a busy disk, often succeeds at once.
    static std::optional<std::string> ReadRetrying(const std::string& path, FileStatus* status = nullptr);

    /// Creates or truncates the file, and returns once the bytes are on the device.
    static FileStatus Write(const std::string& path, std::string_view bytes);
    /// Writes "<path>.tmp" and moves it into place: a crash leaves the old content or the new. A file that holds the
    /// bytes already (see Holds) is left as it is.
    static FileStatus WriteAtomic(const std::string& path, std::string_view bytes);
    /// Creates or truncates the file, without waiting for the device: for a spare copy whose own check tells whether it
    /// came through a power cut whole.
    static FileStatus WriteLazily(const std::string& path, std::string_view bytes);
    /// Adds to the end, creating the file if need be, without waiting for the device.
    static FileStatus Append(const std::string& path, std::string_view bytes);

    /// Whether the file holds these bytes because this process wrote them there, through Write, Copy or a move of such
    /// a file, and saw them land; and it is still the file that they landed in, with its status unchanged since. The
    /// file is read back until a read finds it whole after its status time's tick, which any later change would move;
    /// from then on its status and the bytes' hash tell. Any other change through this door forgets it. False whenever
    /// in doubt: a missing file, one written or replaced by another program, or one that this process has not written.
    static bool Holds(const std::string& path, std::string_view bytes);
    /// Holds, for bytes known by their size and `std::hash<std::string_view>` alone: the same but for a collision.
    static bool HoldsHashed(const std::string& path, std::uint64_t size, std::size_t hash);

    /// While one stands on a thread, the status that Holds and HoldsHashed read of a file there, and the bytes that
    /// they read back, stand for that file's later checks on the thread until it ends: for one step that checks the
    /// same files twice, as a whole save and the snapshot that follows it. A change made through this door is seen as
    /// ever, since the file then no longer stands as it landed; another program's change within the step is taken as
    /// one made just after it. Scopes may nest; the outermost keeps what was read.
    class SameStep {
    public:
        SameStep();
        ~SameStep();
        SameStep(const SameStep&) = delete;
        SameStep& operator=(const SameStep&) = delete;

    private:
        bool outermost = false;
    };

    /// Writes the file that a later Replace moves over `to`, as Write does. While `to` stands whole as this process
    /// landed it (as Holds would tell), the file of its backup is taken for it, and Replace makes the backup again from
    /// the old `to`: a save then neither makes nor frees a file on the device. Until that Replace, `to` alone holds the
    /// old content. Beside any other `to`, damaged, missing or changed by another program, the backup is left alone, as
    /// it may be the only whole copy, and the staging file is a file of its own.
    static FileStatus WriteStaging(const std::string& path, std::string_view bytes, const std::string& to,
                                   const std::string& backup);

    /// Renames in one step, over any file at `to`.
    static FileStatus Move(const std::string& from, const std::string& to);
    /// Move, returning before the device has the new name, as Delete does: for a file that is done with, whose
    /// staying on under its old name a power cut could undo only together with every later change of the folder.
    static FileStatus MoveAside(const std::string& from, const std::string& to);
    /// Moves `from` over `to`, which must exist and whose old content becomes `backup`. At no moment
    /// is `to` missing, and a crash at any point leaves it whole, with the old content or the new.
    static FileStatus Replace(const std::string& from, const std::string& to, const std::string& backup);
    /// Copies over any file at `to`.
    static FileStatus Copy(const std::string& from, const std::string& to);
    /// A file that is not there counts as deleted.
    static FileStatus Delete(const std::string& path);
    /// With its parents. One that exists counts as made.
    static FileStatus CreateDirectory(const std::string& path);

    /// The absolute form of a path.
    static std::string Resolve(const std::string& path);
    /// What follows the last slash.
    static std::string NameOf(std::string_view path);
    /// Whether a name from outside is one file's name, which cannot lead out of its folder.
    static bool IsPlainName(std::string_view name);

    /// Asked before each operation, with the absolute path that it reads or changes. Any answer but
    /// `None` fails the operation in that way. For tests; an empty function ends it.
    using FaultInjector = std::function<FileError(FileOperation operation, const std::string& path)>;
    static void SetFaultInjector(FaultInjector injector);
    /// For tests: Replace goes the way that it takes on a file system that cannot swap two names in one step.
    static void SetSwapRefused(bool refused);
    /// How many changes of files (writes, moves, copies, deletions) this process has made through this door, counted as
    /// each ends, failed ones too. A reader that notes the count before it reads a file knows that the file is as it
    /// read it for as long as the count stays the same, where nothing else writes the data folder.
    static std::uint64_t Changes();
    /// Changes, of those changes alone that made, altered, moved away or deleted this file (and of some others': files
    /// share the counts by their names' hash). For a record read on every question whose own file changes seldom
    /// while others change all the time.
    static std::uint64_t ChangesOf(const std::string& path);

    /// Turns waiting for the device off or on, for runs whose files are thrown away. With a
    /// temporary data folder nothing waits.
    static void SetDurable(bool durable);
};

}  // namespace vorlane
