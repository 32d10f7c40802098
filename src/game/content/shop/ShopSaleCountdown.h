#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

class Label;

/// Counts a product card's sale down on its buy-count label, once a second, until the sale window closes.
class ShopSaleCountdown : public Component {
public:
    /// After the card has written its own buy-count text into the label.
    static void Apply(Ref<Label> target, int key);
    /// "bought/limit", or empty without a limit.
    static std::string BuyCountText(int key);
    static std::string Compose(int key, const std::string& buy);

    void OnFrame() override;

private:
    Ref<Label> _label;
    int _bmKey = 0;
    std::string _buyText;
    double _next = 0;
};

}  // namespace vorlane
