#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/OrderedMap.h"
#include "base/RunState.h"

namespace vorlane {

class AccountManager;
namespace Tables {
struct Manager;
}

/// The gate of three late contents: the guild, gear awakening and the rift. Besides the guide, a best stage opens
/// them, and an account older than this installation never finds them shut. Unlike the locks it fails open.
class ContentUnlocks {
public:
    static constexpr std::string_view GUILD = "OpenGuild";
    static constexpr std::string_view AWAKEN = "OpenEqAwaken";
    static constexpr std::string_view CRYSTAL = "OpenCrystal";
    static constexpr std::array<std::string_view, 3> ALL{GUILD, AWAKEN, CRYSTAL};
    /// A best stage of this key or above opens the guild.
    static constexpr int GUILD_STAGE = 1030101;
    static constexpr std::string_view FIRST_RUN_KEY = "ContentUnlocks_FirstRun";
    static constexpr double LEGACY_MARGIN_SEC = 3600.0;
    static constexpr double GUILD_AGE_SEC = 86400.0;

    static bool IsOpen(std::string_view key);
    /// `IsOpen`, and when shut, toasts what opens it.
    static bool CheckOrToast(std::string_view key);
    /// Announces the contents that opened since the last call. The first call only takes note.
    static void Tick();

    /// When this installation first ran, in seconds since 1970; 0 after an error.
    static double FirstRunSec();
    /// When the signed-in account was made, in seconds since 1970; 0 when unknown.
    static double CreatedSec();
    /// Whether the account is older than this installation by more than the margin, or either time is unknown.
    static bool IsLegacyAccount();
    static int CurrentGuideKey(const AccountManager* account);

private:
    static bool GuildOpenByItsOwnRules(const AccountManager& account);
    static void AnnounceOpened();
    /// The key's row in the table, looked up once for each set of rows: a set, once installed, stays for the process.
    static const Tables::Manager* RowOf(std::string_view key);

    static inline double _firstRun = -1;
    static inline OrderedMap<std::string, bool> _last;
    static inline const bool kKept = RunState::Keep(_firstRun, _last);
};

}  // namespace vorlane
