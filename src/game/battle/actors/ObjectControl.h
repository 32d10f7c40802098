#pragma once

#include <span>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

/// Base of every actor on the field.
class ObjectControl : public Component {
public:
    void ChangeSize(float size);

    /// `value` after the holder's buffs on that stat.
    double BuffValueCalculation(double value, BUFF_STAT stat, Ref<ObjectControl> holder, BUFF_TARGET_MONSTER grade);

    /// The coefficient at the first position where `targetStat` holds `stat`, else the first one; 0 without any.
    static float AwakeCoefAt(std::span<const float> coef, std::span<const int> targetStat, int stat);
};

}  // namespace vorlane
