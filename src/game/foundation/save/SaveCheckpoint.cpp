/*
 * Flushes the preferences before asking SaveSync for an upload, and answers the equipment question
 * by passing the item's table row to ItemProtect.
 */
#include "game/foundation/save/SaveCheckpoint.h"

#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/tables/ItemTables.h"
#include "platform/Preferences.h"

namespace vorlane {

void SaveCheckpoint::Commit(const std::string& reason) {
    Preferences::Flush();
    SaveSync::UploadCriticalIfRunning(reason);
}

bool SaveCheckpoint::IsMythS(int itemKey) {
    return ItemProtect::IsMythicS(Tables::Item::Get(itemKey));
}

}  // namespace vorlane
