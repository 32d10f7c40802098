#pragma once

namespace vorlane {

struct FileStatus;

/// The game's first step at each launch, before anything reads the preferences or the save files, and so before any
/// sign-in could change them: finishes a wipe that a kill interrupted, then an action (`SaveJournal.cpp`).
void RecoverSavesAtLaunch();

/// Counts and tells a save journal that could not be written, as a failing save file is (`SaveFiles.cpp`).
void ReportJournalFailure(const FileStatus& failure);

}  // namespace vorlane
