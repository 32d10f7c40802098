#pragma once

namespace vorlane {

struct FileStatus;

/// The game's first step at each launch, before anything reads the preferences or the save files, and so before any
/// sign-in could change them: finishes a wipe that a kill interrupted, then an action, and drops what was staged and
/// never landed (`SaveJournal.cpp`).
void RecoverSavesAtLaunch();

/// Deletes each staged copy that stands beside its file: a write that a kill cut off before its move, or an action's
/// before its journal. Neither landed, so neither may stand in for the file if it is damaged later. A staged copy
/// without its file is kept: it is the newest content there is, and never half of an action, which stages a file that
/// is not there yet only once its journal is on the disk (`SaveFiles.cpp`).
void DropUnlandedStaging();

/// Counts and tells a save journal that could not be written, as a failing save file is (`SaveFiles.cpp`).
void ReportJournalFailure(const FileStatus& failure);

}  // namespace vorlane
