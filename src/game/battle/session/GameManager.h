#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

/// The battle session. It exists only while the in-game scene runs.
class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;

    GAME_MODE CurrentGameMode = GAME_MODE::NORMAL;
    float m_gameSpeed = 0;
    float baseGameSpeedBeforeFever = 2.9f;
    int MaxFever = 0;  ///< The gauge's full value and, during a fever, its length.
    bool isFever = false;

    void AddQuestCount(QUEST_TYPE questType, std::int64_t count);
    void CalculateTeamPower();

    /// `baseStat` raised by the player's upgrade of that kind.
    double GetUpgradeStatValue(UPGRADE_TYPE type, double baseStat) const;
};

}  // namespace vorlane
