#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

struct RankerInfo;

/// The profile of a ranked player.
class UIRankerInfo : public UIPopup {
public:
    static inline Ref<UIRankerInfo> Instance;

    void SetRankerInfo(std::shared_ptr<RankerInfo> entry);
};

}  // namespace vorlane
