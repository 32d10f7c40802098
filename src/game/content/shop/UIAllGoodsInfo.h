#pragma once

#include <vector>

#include "game/content/shop/AllGoodsInfoSlot.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class ScrollView;

/// Lists every currency and ticket held. Its rows are made once; the account pushes count changes into them.
class UIAllGoodsInfo : public UIPopup {
public:
    static inline Ref<UIAllGoodsInfo> Instance;

    /// The row that each entry copies.
    Ref<Node> GoodsInfoSlotObj;
    Ref<ScrollView> ScrollView;
    Ref<Grid> GoodsInfoSlotGrid;
    /// The rows in display order: the listed currencies in table order, then the listed tickets.
    std::vector<Ref<AllGoodsInfoSlot>> AllGoodsInfoSlotList;

    void OnCreate() override;
    void PopupOpen() override;
    void PopupClose() override;
    /// Rewrites every row's count, as plain numbers.
    void UpdateCount();

private:
    void BuildLayout() override;
    Ref<AllGoodsInfoSlot> AddRow();
};

}  // namespace vorlane
