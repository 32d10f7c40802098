#pragma once

#include <functional>

namespace vorlane {

/// While one lives on a thread, a move made there through `Files` that would wait for the device to have the new name
/// leaves that wait to the scope instead, which syncs each folder so left once, as the last scope ends. For several
/// moves whose names need only reach the device together before some later step, as those of an action whose journal,
/// which holds all of them, is on the device already and goes only after they are.
///
/// A file system that journals the changes of a folder keeps them in their order through a power cut: a later name
/// is never on the device without an earlier one. So moves that must land in order, as an action's journal before its
/// files, need no wait between them, only one after the last. Nothing that tells another device or a server what was
/// saved may run inside a scope: until it ends, what was saved there is not yet on the device.
class FolderSyncs {
public:
    FolderSyncs();
    ~FolderSyncs();
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;

    /// Runs `then` once the names left to this thread's scopes are on the device: as the last scope ends, after its
    /// syncs, or at once where none is open. For what may be dropped only once those names have landed. What it throws
    /// is logged.
    static void AfterSync(std::function<void()> then);
};

}  // namespace vorlane
