#pragma once

#include <string>

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The exchange shop.
class UIExchangeShop : public UIPopup {
public:
    /// The name of anything but equipment, companions, relics and skills; else "#" and the key.
    static std::string ItemName(int key);
    /// Fills the market's exchange tab, whose panel has just been shown.
    static void OpenMarketTab(Ref<Node> panel);
};

}  // namespace vorlane
