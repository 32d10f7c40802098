#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class BuffSlot;
class ObjectControl;

/// The active buffs of one holder. Never saved.
struct Buff {
    /// One live buff on one stat.
    struct State {
        int buffKey = 0;     ///< `Tables::BuffData` key.
        int SenderKey = 0;   ///< Key of the thing that granted it.
        Ref<BuffSlot> Slot;  ///< Its icon on the HUD.
        Ref<ObjectControl> SenderObj;
        float Offset = 0;   ///< Its value.
        float CurTime = 0;  ///< Seconds that it has run.
        int TickCount = 0;
    };

    /// A bonus that comes from owning something.
    struct RetentionBuff {
        int buffKey = 0;
        int senderKey = 0;
        float offset = 0;
    };

    /// What equipment options add to one stat. Stones come and go one at a time, in the order the player puts them in,
    /// while a start enters them all in the order they are worn: the sums are kept in double precision, in which the
    /// single-precision values of a few dozen stones add up exactly in either order, so that the power shown does not
    /// change with a restart.
    struct EquipItemBuff {
        double constantValue = 0;
        double percentageValue = 0;
    };

    std::vector<std::shared_ptr<State>> states;
};

}  // namespace vorlane
