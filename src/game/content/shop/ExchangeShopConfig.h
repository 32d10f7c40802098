#pragma once

namespace vorlane {

/// The exchange shop's remote product list.
class ExchangeShopConfig {
public:
    static void EnsureSubscribed();
};

}  // namespace vorlane
