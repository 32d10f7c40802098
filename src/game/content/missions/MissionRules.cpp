#include "game/content/missions/MissionRules.h"

#include <algorithm>

#include "base/Numbers.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"

namespace vorlane {

MissionProgress MissionRules::Evaluate(const Tables::Quest& row, const QuestInfo& record) {
    MissionProgress progress;
    progress.goal = row.Value;
    if (record.clearCount > 0 && row.NextValue != 0) {
        progress.goal = SaturatingAdd<std::int64_t>(row.Value, std::int64_t{record.clearCount} * row.NextValue);
    }
    progress.finished = record.clearCount > 0 && row.NextValue == 0;

    progress.current = std::max<std::int64_t>(record.count, 0);
    if (progress.current > progress.goal) {
        progress.current = std::max<std::int64_t>(progress.goal, 0);
        progress.over = true;
    }
    // Without a goal there is nothing to reach: such a mission would otherwise pay at every press.
    if (progress.goal > 0) {
        progress.ratio = static_cast<float>(progress.current) / static_cast<float>(progress.goal);
        // Compared whole: in single precision a count just short of a large goal would read as reaching it.
        progress.complete = progress.current >= progress.goal;
    }
    return progress;
}

}  // namespace vorlane
