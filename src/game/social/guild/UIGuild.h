#pragma once

namespace vorlane {

/// The guild popup, as the guild client sees it.
class UIGuild {
public:
    /// Whether the popup exists and is shown.
    static bool IsShown();
    /// Closes the popup before a guild battle, when it is open.
    static void CloseForBattle();
};

}  // namespace vorlane
