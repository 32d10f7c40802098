#pragma once

#include <string>

#include "game/ui/UIPopup.h"

namespace vorlane {

/// Enhances relics.
class UIRelicEnhancement : public UIPopup {
public:
    static inline Ref<UIRelicEnhancement> Instance;

    /// The relic's possession effects at that enhancement, one a line.
    static std::string GetItemOptionInfoTxt(const Tables::Hallows* row, int enhancement);
};

}  // namespace vorlane
