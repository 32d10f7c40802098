#pragma once

#include "engine/Ref.h"

namespace vorlane {

class UIAdvBuff;

/// The monthly passes' blessings, as rows of the ad buff popup.
class MonthlyBlessUi {
public:
    static void Ensure(Ref<UIAdvBuff> popup);
    static void Refresh(Ref<UIAdvBuff> popup);
};

}  // namespace vorlane
