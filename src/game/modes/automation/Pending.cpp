// Neutral bodies of what automated play calls but that is not built yet.

#include "game/modes/automation/AiDailyMode.h"

namespace vorlane {

bool AiDailyMode::GuildPending() {
    return false;
}

Routine AiDailyMode::Guild() {
    co_return;
}

Routine AiDailyMode::GuildConfirm(Ref<UIGuild> /*ui*/) {
    co_return;
}

}  // namespace vorlane
