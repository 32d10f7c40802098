#pragma once

#include <string>

namespace vorlane {

/// Secures a valuable moment, such as a crafted item or a socketed gem.
class SaveCheckpoint {
public:
    /// Flushes the preferences and asks for an upload at once.
    static void Commit(const std::string& reason);
    /// Whether wearing this equipment deserves a checkpoint.
    static bool IsMythS(int itemKey);
};

}  // namespace vorlane
