#include "platform/DataFolder.h"

#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/Format.h"
#include "base/RunState.h"
#include "platform/FileHandle.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = "vorlane.lock";

struct FolderState {
    std::mutex mutex;
    std::string opened;
    FileHandle lock;
    std::string temporary;
    /// A forked child must not remove its parent's temporary folder.
    pid_t temporaryOwner = 0;
};

FolderState& State() {
    static auto* state = new FolderState();  // never destroyed: saves can run during exit
    return *state;
}

void RemoveTemporaryFolder() {
    std::error_code ignored;
    if (State().temporaryOwner == ::getpid()) fs::remove_all(State().temporary, ignored);
}

const std::string& TemporaryFolder(FolderState& state) {
    if (!state.temporary.empty()) return state.temporary;

    std::string path = fs::temp_directory_path() / "vorlane-XXXXXX";
    if (!::mkdtemp(path.data())) throw std::system_error(errno, std::generic_category(), path);
    state.temporary = path;
    state.temporaryOwner = ::getpid();
    std::atexit(RemoveTemporaryFolder);
    return state.temporary;
}

// A new run in the same process finds its temporary folder as a start does: empty.
const bool kEmptied = RunState::OnNewRun([] {
    FolderState& state = State();
    const std::lock_guard guard(state.mutex);
    if (state.temporary.empty() || !state.opened.empty()) return;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(state.temporary, ignored)) fs::remove_all(entry.path(), ignored);
});

/// Gives what is wrong, or nothing when `folder` has become the current one.
std::string TryOpen(const std::string& path) {
    const std::string unwritable = "cannot write to the data folder " + path + ": ";
    std::error_code error;
    if (fs::create_directories(path, error)) fs::permissions(path, fs::perms::owner_all, error);
    const std::string folder = error ? "" : fs::canonical(path, error);
    if (error) return unwritable + error.message();

    FolderState& state = State();
    const std::lock_guard guard(state.mutex);
    if (folder == state.opened) return {};

    // An empty folder in the lock's place is a stale entry, which no copy of the game can be holding.
    const std::string lockPath = folder + "/" + kLockName;
    if (fs::is_directory(fs::symlink_status(lockPath, error))) fs::remove(lockPath, error);
    FileHandle lock(lockPath, O_RDWR | O_CREAT);
    if (!lock) return Concat("cannot write the lock file ", lockPath, ": ", std::generic_category().message(errno));
    if (::access(folder.c_str(), W_OK) != 0) return unwritable + std::generic_category().message(errno);
    if (::flock(lock.Descriptor(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return "another copy of the game is using the data folder " + folder;
    }
    state.opened = folder;
    state.lock = std::move(lock);
    return {};
}

}  // namespace

std::string DataFolder::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/vorlane";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/vorlane";
}

bool DataFolder::Open(const std::string& path, std::string* error) {
    const std::string problem = TryOpen(path);
    if (error) *error = problem;
    if (problem.empty()) Preferences::Reload();
    return problem.empty();
}

void DataFolder::Close() {
    {
        const std::lock_guard guard(State().mutex);
        State().opened.clear();
        State().lock = FileHandle();
    }
    Preferences::Reload();
}

bool DataFolder::IsTemporary() {
    const std::lock_guard guard(State().mutex);
    return State().opened.empty();
}

std::string DataFolder::Path() {
    FolderState& state = State();
    const std::lock_guard guard(state.mutex);
    return state.opened.empty() ? TemporaryFolder(state) : state.opened;
}

std::string DataFolder::PathOf(std::string_view name) {
    FolderState& state = State();
    const std::lock_guard guard(state.mutex);
    const std::string& folder = state.opened.empty() ? TemporaryFolder(state) : state.opened;
    // Made at its whole size at once: the saves ask for some thirty thousand paths an hour.
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(1, '/').append(name);
    return path;
}

}  // namespace vorlane
