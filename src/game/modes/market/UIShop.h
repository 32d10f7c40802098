#pragma once

#include "base/RunState.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The market.
class UIShop : public UIPopup {
public:
    static inline Ref<UIShop> Instance;

    /// Whether the market may open now; tells the player why not.
    bool HellDataReady();

    Ref<UIPopup> rewardPanel;
    static inline bool HellMarketDisabled = false;
    static inline const bool kKept = RunState::Keep(HellMarketDisabled);

    static bool IsTabOff(int tab);
    void OpenGameObj(int index);
    std::vector<Ref<Node>> SideTabList, gamePanels;
};

}  // namespace vorlane
