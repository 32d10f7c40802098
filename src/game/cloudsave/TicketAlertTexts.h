#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The ticket alert in one language. It is built in, since the alert can come before the text tables are loaded.
struct TicketAlertTexts {
    const char* lang;
    const char* title;
    const char* BTN_RESTORE;
    const char* BTN_DISCORD_MOVE;
    const char* TICKET_ALERT_MSG_COLLAPSE_FIX;  ///< An upload found the damage.
    const char* TICKET_ALERT_MSG_RESTORE;       ///< Loading found it.

    /// The player's language, as one of those that there are texts for.
    static std::string TicketAlertLang();
    /// English for an unknown language.
    static const TicketAlertTexts& Pick(std::string_view lang);
};

}  // namespace vorlane
