#pragma once

namespace vorlane {

/// The exchange shop's remote product list.
class ExchangeShopConfig {
public:
    struct Product;

    /// The product's own currency key, or else the catalogue's.
    static int CurrencyOf(const Product& p);
    static void EnsureSubscribed();

    /// Whether any product holds the item.
    static bool Offers(int itemKey);
};

}  // namespace vorlane
