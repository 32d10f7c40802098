#pragma once

namespace vorlane {

/// The game's first step at each launch, before anything reads the preferences or the save files, and so before any
/// sign-in could change them: finishes a wipe that a kill interrupted, then an action (`SaveJournal.cpp`).
void RecoverSavesAtLaunch();

}  // namespace vorlane
