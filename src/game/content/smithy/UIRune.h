#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The smithy's page for runes.
class UIRune : public UIPopup {
public:
    static inline Ref<UIRune> Instance;
};

}  // namespace vorlane
