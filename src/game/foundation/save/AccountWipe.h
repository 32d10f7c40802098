#pragma once

#include <string>

#include "base/ScopeGuard.h"

namespace vorlane {

/// Makes a wipe of the account reach the disk whole, so that a kill never leaves the old account's preferences beside
/// emptied save files, nor its files under the new preferences:
///
///     const auto whole = AccountWipe::Scope();
///     Preferences::DeleteKey(...);
///     LocalDataManager::DeleteAllSaveFiles();
///
/// While the outermost scope lives, the preferences are not flushed and the save files stay on the disk. Its end writes
/// the preferences as the wipe leaves them to one note, then deletes the save files, flushes, and deletes the note; a
/// start that finds the note finishes the wipe before anything is loaded (`Wipes.cpp`). A scope must end in the call
/// that opened it.
class AccountWipe {
public:
    static bool IsOpen();
    static void Begin();
    /// The end of the outermost scope puts the wipe on the disk.
    static void End();

    /// Keeps a scope open for as long as it lives.
    using Token = ScopeToken<&Begin, &End>;
    static Token Scope() { return {}; }

    /// Where the note is. No ".json" file, so uploads and the wipe's own patterns leave it out.
    static std::string NotePath();
    /// At launch: puts a note's preferences back and deletes the files again, unless the wipe reached the disk whole.
    static void FinishInterrupted();
    /// Deletes this run's note once its preferences are on the disk.
    static void Settle();

private:
    static void Land();
    /// The journals and the save files, from the disk.
    static void DeleteSaveFilesNow();
};

}  // namespace vorlane
