#pragma once

#include "game/content/smithy/UISmithy.h"

namespace vorlane {

/// The smithy's page for enhancing and awakening.
class UIEnhancement : public UISmithy {
public:
    static inline Ref<UIEnhancement> Instance;

    bool isAwakenMode = false;
    bool isCraftMode = false;

    void SetEnhanceInfo(const std::shared_ptr<InvenItem>& item, int result);
};

}  // namespace vorlane
