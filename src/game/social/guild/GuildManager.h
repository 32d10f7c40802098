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
};

}  // namespace vorlane
