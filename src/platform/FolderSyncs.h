#pragma once

namespace vorlane {

/// While one lives on a thread, a move made there through `Files` that would wait for the device to have the new name
/// leaves that wait to the scope instead, which syncs each folder so left once, as the last scope ends. For several
/// moves whose names need only reach the device together before some later step, as those of an action whose journal,
/// which holds all of them, is on the device already and goes only after they are.
class FolderSyncs {
public:
    FolderSyncs();
    ~FolderSyncs();
    FolderSyncs(const FolderSyncs&) = delete;
    FolderSyncs& operator=(const FolderSyncs&) = delete;
};

}  // namespace vorlane
