#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The missions popup.
class UIMission : public UIPopup {
public:
    static inline Ref<UIMission> Instance;

    void RenewalQuestInfo(int questKey);
    Ref<Node> InGameSceneMissionSlotGrid;
};

}  // namespace vorlane
