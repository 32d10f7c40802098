#pragma once

namespace vorlane {

/// The badges of the guild's daily actions.
class GuildDailyNoti {
public:
    static bool AnyPending();
};

}  // namespace vorlane
