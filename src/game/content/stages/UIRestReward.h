#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Pays the time spent away.
class UIRestReward : public UIPopup {
public:
    static inline Ref<UIRestReward> Instance;

    static constexpr const char* KEY_PENDING_MIN = "Local_RestPendingMin";
    static constexpr const char* KEY_PENDING_UID = "Local_RestPendingUid";

    int totalMin = 0;  ///< Rest minutes waiting to be claimed.

    void SetItemInfo();
    bool SkipAutoOpenForNewUser();
};

}  // namespace vorlane
