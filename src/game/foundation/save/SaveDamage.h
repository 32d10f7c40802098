#pragma once

#include <string>
#include <vector>

namespace vorlane {

/// Notices a save that lost files: one that the device wrote and that is now gone with its copies, or one whose every
/// copy is unreadable. A start on such a save would play on with empty lists and later put them over the cloud's whole
/// copy. While the damage stands, those files are not written and nothing is uploaded; a restore from the cloud, a
/// wipe or the player's word to play on ends it.
///
/// The device notes each save file that it has written in the preference `kFilesKey`, which is its own and never
/// synced.
class SaveDamage {
public:
    static constexpr const char* kFilesKey = "LocalSave_Files";

    /// Looks at the data folder once a launch, after its journals are applied and before anything loads. A file that
    /// is missing, on a device that uploaded or restored this character, has the next sign-in restore the cloud save.
    static void Inspect();

    /// Some file is missing or unreadable, and nothing has settled it yet.
    static bool Any();
    /// Missing files, as opposed to unreadable ones only.
    static bool AnyMissing();
    /// The bare names of the damaged files, in the folder's order.
    static const std::vector<std::string>& Names();
    /// The bare names of the files whose own copy could not be read, and which were read from their backup: the last
    /// changes to them may be missing. Not damage: they load and are written as before.
    static const std::vector<std::string>& OlderCopies();
    /// The player was told of them.
    static void ForgetOlderCopies();
    /// The path is a damaged file, which must not be written while the damage stands.
    static bool Holds(const std::string& path);

    /// Adds a save file that has landed to the device's list. True when it was not on it: the preferences must be
    /// flushed for the list to count.
    static bool NoteWritten(const std::string& path);
    /// The save files were replaced or deleted wholesale: what was damaged is gone.
    static void Forget();
    /// A wipe empties the folder, and the list with it. Does not flush.
    static void ClearList();
    /// The player plays on with what is left: the damaged files are written again from memory and may be uploaded.
    static void Accept();
};

}  // namespace vorlane
