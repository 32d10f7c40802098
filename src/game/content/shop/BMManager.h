#pragma once

#include <string>
#include "engine/Ref.h"

namespace vorlane {

class Label;
struct BMProductInfo;

/// Sells the shop's products.
class BMManager {
public:
    /// Notes the time of each unit bought.
    static void RecordBuyTimes(BMProductInfo& purchases, int units);

    static void BuyPaidProduct(int bmKey, int qty);
    /// Records a product as owned without a payment, as a mail's entitlement does.
    static void GrantOwnedProduct(int bmKey, int qty);
    /// The price as the store shows it.
    static std::string StorePriceText(int bmKey);
    static void SetRefundGuide(Ref<Label> label);
};

}  // namespace vorlane
