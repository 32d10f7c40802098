#pragma once

#include <cstdint>
#include <vector>

#include "base/OrderedMap.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/records/Buff.h"

namespace vorlane {

namespace Tables {
struct BuffData;
}

/// The hero.
class PlayerControl : public ObjectControl {
public:
    static inline Ref<PlayerControl> Instance;

    OrderedMap<BUFF_STAT, std::vector<Buff::RetentionBuff>> RetentionBuffList;  ///< Bonuses of everything owned.
    Ref<Node> FeverEff;
    std::int64_t beforeTeamPower = 0;  ///< The party's power as last computed.

    std::int64_t GetPower();

    /// Stores the power, shows it and submits it to the ranking.
    void SetBeforeTeamPower(std::int64_t power);
    static std::string GemEnemyStackNote(const Tables::BuffData* buff);
};

}  // namespace vorlane
