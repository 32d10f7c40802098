#pragma once

#include <string>

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The rift boss's cycle.
class CrystalManager : public SingletonGameObject<CrystalManager> {
public:
    static std::string HelpText();

    static bool IsCrystalBattle();
    /// The least share of a normal attack that gets through the raid boss's defence.
    static float RaidDefFloor();
    static float RaidDebuffCap();
    static float RaidStunResist();
    void ReturnLobbyAfterBattle();
};

}  // namespace vorlane
