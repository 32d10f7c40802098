#pragma once

#include "game/content/smithy/UISmithy.h"

namespace vorlane {

/// The smithy's page for enchanting.
class UIEnchant : public UISmithy {
public:
    static inline Ref<UIEnchant> Instance;

    void SetEnchantInfo(const std::shared_ptr<InvenItem>& item);
    bool isFirstSettingItem = false;
};

}  // namespace vorlane
