#pragma once

#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

/// The extension of stat upgrades past their table's limits.
class StatExtConfig {
public:
    static double Percent(BUFF_STAT stat);
};

}  // namespace vorlane
