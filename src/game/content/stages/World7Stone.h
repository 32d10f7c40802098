#pragma once

#include <memory>
#include <vector>

#include "game/content/shop/ExchangeShopConfig.h"

namespace vorlane {

class Json;

/// The stone of the seventh world. It is withdrawn, whatever the remote tuning says: nothing grants it, its shop is
/// closed, and what is priced in it is not offered. An amount of 0 tells the caller to show and grant no stone line.
class World7Stone {
public:
    using Products = std::vector<std::shared_ptr<ExchangeShopConfig::Product>>;

    static constexpr int MATERIAL_KEY = 2509;

    static bool Enabled() { return false; }
    static bool ShopOpen() { return Enabled(); }

    static int RestPreview(int /*totalMin*/) { return 0; }
    static int GrantRest(int /*totalMin*/) { return 0; }
    static int GrantQuick() { return 0; }
    static void OnBossKilled() {}
    static void ApplyRemote(const Json& /*map*/) {}

    /// The products that are not priced in the stone, in their order.
    static Products FilterShop(Products products) {
        std::erase_if(products, [](const auto& product) {
            return product && ExchangeShopConfig::CurrencyOf(*product) == MATERIAL_KEY;
        });
        return products;
    }
};

}  // namespace vorlane
