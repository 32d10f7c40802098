#pragma once

#include <string>
#include <string_view>

#include "platform/Files.h"

/// The small files that carry an action across a kill until it has landed: the save journal, the wipe note and the
/// restore journal. A write or delete of one that fails once, as on a busy or full disk, often succeeds at once, so
/// each is tried twice; they are read with Files::ReadRetrying.
namespace vorlane::ActionJournal {

/// Atomically, so that a kill leaves the old journal or the new one and at most a staged copy beside it.
FileStatus Write(const std::string& path, std::string_view text);
/// True once no file is left at `path`.
bool Delete(const std::string& path);
/// Delete, for a journal that is finished: its file is kept under its staged copy's name, into which the next journal
/// is written, so that a journal neither makes nor frees a file. A start drops it as a journal cut short
/// (DropCutShort).
bool SetAside(const std::string& path);
/// Deletes the staged copy of a journal that a kill cut short while it was written: that journal never took effect.
void DropCutShort(const std::string& path);

}  // namespace vorlane::ActionJournal
