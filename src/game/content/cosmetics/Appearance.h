#pragma once

#include <string>

#include "base/RunState.h"

namespace vorlane {

/// The look that the player has chosen to show, which may differ from the costume and wing worn for their stats.
class Appearance {
public:
    static constexpr const char* PREF_COSTUME = "Local_AppearanceCostume";
    static constexpr const char* PREF_WING = "Local_AppearanceWing";

    /// The chosen costume or wing; 0 for none. A choice that is no longer owned is erased on the way.
    static int CostumeSlot();
    static int WingSlot();
    /// What the hero shows: the choice, else what it wears.
    static int Costume();
    static int Wing();
    /// The chosen costume's profile picture, else `equippedImg`.
    static std::string ProfileCostumeImage(const std::string& equippedImg);

    /// Chooses a look, or drops it if it is the one chosen. False for one that the player cannot choose.
    static bool ToggleCostume(int key);
    static bool ToggleWing(int visualKey);
    /// Shows the look on the hero and in the character panel.
    static void Refresh();
    /// Posts the player's rankings again, if the look has changed since they last were.
    static void PublishIfChanged();

    /// The character panel's line about the look; empty without a chosen costume.
    static std::string InfoLine();
    static std::string NameOf(int costumeKey);

    /// Neither a wing nor a mount.
    static bool IsDressCostume(int key);
    static bool OwnsCostume(int key);
    /// Whether its item is worn or listed in the inventory, even with a count of 0.
    static bool OwnsWing(int visualKey);

private:
    static void Set(const char* pref, int value);
    static void Clear(const char* pref);
    static bool Toggle(const char* pref, int key, bool (*mayChoose)(int));

    static inline bool _publishDirty = false;
    static inline const bool kRunKept = RunState::Keep(_publishDirty);
};

}  // namespace vorlane
