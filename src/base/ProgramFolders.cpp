#include "base/ProgramFolders.h"

namespace vorlane {

namespace fs = std::filesystem;

fs::path ResourceFolderOf(const fs::path& program) {
    std::error_code ignored;
    const fs::path self = program.empty() ? fs::read_symlink("/proc/self/exe", ignored) : program;
    // By the program's real path, so that a link to it from elsewhere finds the same folder.
    const fs::path prefix = fs::weakly_canonical(self, ignored).parent_path().parent_path();
    fs::path built = prefix / "resources";
    if (fs::is_directory(built, ignored)) return built;
    return prefix / "share" / "vorlane";
}

}  // namespace vorlane
