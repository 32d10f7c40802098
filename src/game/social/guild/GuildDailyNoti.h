#pragma once

namespace vorlane {

class GuildManager;
class UIGuild;

/// The badges of the guild's daily actions.
class GuildDailyNoti {
public:
    static bool AnyPending();
    /// Once a second: the daily to-do badges, and a quiet member refresh when the day has changed.
    static void Tick(GuildManager& manager);
    /// The badges of the popup's tabs and of its daily buttons.
    static void ApplyTabs(UIGuild& popup);
};

}  // namespace vorlane
