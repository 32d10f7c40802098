#pragma once

namespace vorlane {

class GuildManager;

/// The badges of the guild's daily actions.
class GuildDailyNoti {
public:
    static bool AnyPending();
    /// Once a second: the daily to-do badges, and a quiet member refresh when the day has changed.
    static void Tick(GuildManager& manager);
};

}  // namespace vorlane
