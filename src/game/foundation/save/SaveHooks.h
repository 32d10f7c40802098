#pragma once

#include <span>
#include <string>

namespace vorlane {

class AccountManager;

/// What features do as the account's files are loaded, saved and wiped, so that the saves name none of them. The
/// lists are in src/game/AccountHooks.cpp, beside the goods' lists, where a feature adds its own; each runs in order.
class SaveHooks {
public:
    using Step = void (*)();
    using AccountStep = void (*)(AccountManager& account);
    using LimitFilter = int (*)(int tableLimit);

    /// Run on a product's purchase limit before a saved count above it is cut to it; a filter may lift the limit, as
    /// the remote overrides do until they are loaded.
    static std::span<const LimitFilter> SavedLimitFilters();
    /// Run once the equipment's lists are read, before their records are checked.
    static std::span<const AccountStep> EquipmentLoaded();
    /// Run as a whole save starts, so that what a feature holds in memory is written with it.
    static std::span<const Step> BeforeWholeSave();
    /// Run at the daily reset, once the new day is stored.
    static std::span<const Step> NewDay();
    /// Run as a logout clears this device's copy of the account, before its files go.
    static std::span<const Step> LogoutWipes();

    /// The days of the special attendance's cycle on the day being started: a scheduled attendance event's while it
    /// runs, `shipped` otherwise.
    static int SpecialAttendanceDays(int shipped);

    /// The game's data are loaded and being played: a file that cannot be read then leaves its list as it is.
    static bool Playing();
    /// Tells the player of a save that failed, on whichever screen is up; false where none can.
    static bool TellPlayer(const std::string& text);
};

}  // namespace vorlane
