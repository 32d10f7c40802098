#pragma once

#include "game/content/smithy/UISmithy.h"

namespace vorlane {

/// The smithy's page for jewel sockets.
class UIJewel : public UISmithy {
public:
    static inline Ref<UIJewel> Instance;

    void SetJewelInfo(const std::shared_ptr<InvenItem>& item);
    void ChangeJewel(const std::shared_ptr<InvenJewel>& jewel);
};

}  // namespace vorlane
