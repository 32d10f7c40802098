#pragma once

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class ObjectControl;

/// The player's guild.
class GuildManager : public SingletonGameObject<GuildManager> {
public:
    /// The fraction that the guild's buff adds to a stat.
    static double Percent(BUFF_STAT stat, Ref<ObjectControl> target);
    static void ClearForServerSwitch();

    /// Whether the guild client runs.
    static bool Exists();
    /// Whether the guild is offered to this player at all.
    static bool Open();
    static bool InGuild();
    /// Shows or hides the guild's entry of the main menu.
    static void SetMenuEntryVisible(bool visible);
    /// Asks for the member state again, forced and not quietly.
    static void Touch();
};

}  // namespace vorlane
