#pragma once

#include "game/content/smithy/UISmithy.h"

namespace vorlane {

/// The smithy's page for gems.
class UIGem : public UISmithy {
public:
    static inline Ref<UIGem> Instance;

    void SetTargetItemInfo(const std::shared_ptr<InvenItem>& item);
    void ChangeJewel(const std::shared_ptr<InvenJewel>& jewel);
};

}  // namespace vorlane
