/*
 * Carries out journal writes, deletes and renames through Files; when a first write or delete
 * fails, the second attempt's result is the answer.
 */
#include "game/foundation/save/ActionJournal.h"

namespace vorlane {

FileStatus ActionJournal::Write(const std::string& path, std::string_view text) {
    if (FileStatus written = Files::WriteAtomic(path, text); written) return written;
    return Files::WriteAtomic(path, text);
}

bool ActionJournal::Delete(const std::string& path) {
    return Files::Delete(path) || Files::Delete(path);
}

bool ActionJournal::SetAside(const std::string& path) {
    // Deleting still ends the journal when the rename fails.
    return Files::MoveAside(path, path + ".tmp") || Delete(path);
}

void ActionJournal::DropCutShort(const std::string& path) {
    if (const std::string staged = path + ".tmp"; Files::Exists(staged)) Files::Delete(staged);
}

}  // namespace vorlane
