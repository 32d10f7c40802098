#pragma once

#include <cstdint>
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The result of a dungeon or boss fight.
class UIStageReward : public UIPopup {
public:
    static inline Ref<UIStageReward> Instance;
    /// Whether a cleared stage leads on to the next.
    bool IsNextStage() const;
    void SetIsNextStage(bool on);
    void PopupOpenFailure();
    void SetRewardExp(int exp);
    bool isStageClear = false;
    std::int64_t _bossGold = -1;  ///< What the stage's boss paid; -1 for nothing.
    void SetToggleDirect(bool on);
};

}  // namespace vorlane
