#pragma once

#include <filesystem>

namespace vorlane {

/// The folder of resources that a program reads: `resources` beside the program's own folder in a build tree
/// (`build/<preset>/bin/../resources`), and otherwise `share/vorlane` there, where the packages install it
/// (`/usr/bin/../share/vorlane`). `program` is the program's own path; empty, the running one's.
std::filesystem::path ResourceFolderOf(const std::filesystem::path& program = {});

}  // namespace vorlane
