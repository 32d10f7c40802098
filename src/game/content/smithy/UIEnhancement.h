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

    /// Opens the slots that the item's enhancement has reached.
    static void CheckItemComponent(const std::shared_ptr<InvenItem>& item);
    void SetAwakenMode(bool on);
    void SetCraftMode(bool on);
};

}  // namespace vorlane
