#pragma once

#include <string>
#include <vector>

#include "game/content/shop/BMSlotBase.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The paid shop.
class UIPayShop : public UIPopup {
public:
    static inline Ref<UIPayShop> Instance;

    /// Refreshes every product card of the current side tab.
    void UpdateSlot();

    /// When the shop exists, rebuilds its product lists from the tables and redraws the current tab if shown.
    static void RebuildListsIfPresent();
    static Ref<Node> CreateNotiBadge(Ref<Node> parent, const std::string& name);
    static bool HasUnseenPackage();
    void OnClickRefundGuide();

    /// The product cards of the hot tab.
    std::vector<Ref<BMSlotBase>> HotBMSlotList;
};

}  // namespace vorlane
