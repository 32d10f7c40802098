#pragma once

namespace vorlane {

struct BMProductInfo;

/// Sells the shop's products.
class BMManager {
public:
    /// Notes the time of each unit bought.
    static void RecordBuyTimes(BMProductInfo& purchases, int units);
};

}  // namespace vorlane
