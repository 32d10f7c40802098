#pragma once

#include <string_view>

#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class Label;

/// One row of the hero's detailed stats. By itself it adds up one stat's flat and percent parts.
class DetailStatSlot : public Component {
public:
    static constexpr Vec2 kCellSize{472, 36};

    static Ref<DetailStatSlot> Create(Ref<Node> parent, std::string name);
    /// The colour of a value: six hex digits, which warn when it is above its cap.
    static const char* ValueColor(double value, double cap);

    void SetStat();
    double GetDetailStatContantValue() const;
    /// As a fraction.
    double GetDetailStatPercentValue() const;
    void SetName(std::string_view name);
    /// Writes a flat value and a fraction.
    void SetParts(double flat, double fraction);

    Ref<Label> StatName, StatValue;
    ITEM_OPTION BuffList = ITEM_OPTION::ATTACK_UP;  ///< Names the row.
    BUFF_STAT Option = BUFF_STAT::NONE;             ///< NONE for a row that is filled by other means.
    BUFF_TARGET_MONSTER TargetMonster = BUFF_TARGET_MONSTER::ALL;
};

}  // namespace vorlane
