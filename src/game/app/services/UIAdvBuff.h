#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Offers the buffs that ads pay for.
class UIAdvBuff : public UIPopup {
public:
    static inline Ref<UIAdvBuff> Instance;
};

}  // namespace vorlane
