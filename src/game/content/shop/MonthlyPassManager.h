#pragma once

#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// The monthly passes and their daily mails.
class MonthlyPassManager {
public:
    static void GrantDailyIfDue();

    /// The fraction that the pass adds to a stat.
    static double Percent(BUFF_STAT stat, Ref<ObjectControl> target);

    static bool IsMonthlyPass(int bmKey);
    /// Ignores a product that is not a pass.
    static void OnPurchased(int bmKey);
    static float GoblinTimerMul();
};

}  // namespace vorlane
