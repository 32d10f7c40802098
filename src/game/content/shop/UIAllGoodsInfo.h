#pragma once

#include <vector>

#include "game/content/shop/AllGoodsInfoSlot.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// Lists every currency and ticket held.
class UIAllGoodsInfo : public UIPopup {
public:
    static inline Ref<UIAllGoodsInfo> Instance;

    std::vector<Ref<AllGoodsInfoSlot>> AllGoodsInfoSlotList;
};

}  // namespace vorlane
