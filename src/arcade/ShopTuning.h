#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// Readers of the shop's and the market's tuning that the game and the console's check share: the exchange shop
/// (`config/exchangeShop`), the products' bonus rewards (`config/bmReward`), the market games' costs
/// (`config/hellMarketCost`) and the market's events (`config/hellMarketEvents`). Where a reader needs to know an item
/// or material, its caller says: the game asks its tables; without one (the console, which has no tables) every key of
/// the right form is taken. `problems`, where given, gets a sentence for each value that the reader leaves out or reads
/// as other than written, which the console refuses.

/// Whether a key names something the game knows; none to take every key.
using KnownKey = std::function<bool(int key)>;

/// `config/exchangeShop`: the exchange shop's catalogue.
struct ExchangeShopTuning {
    static constexpr int DEFAULT_CURRENCY = 2500;

    struct Item {
        int key = 0;
        int count = 0;
        bool operator==(const Item&) const = default;
    };
    struct Product {
        std::string id;
        std::optional<std::string> name;
        std::vector<Item> items;
        int price = 0;
        int currency = 0;
        /// "daily", "weekly", "monthly", or anything else for the whole game.
        std::string limit = "none";
        int max = 0;
        int order = 0;
        std::int64_t startMs = 0;
        std::int64_t endMs = 0;
        bool locked = false;
    };

    bool enabled = false;
    int currency = DEFAULT_CURRENCY;
    std::vector<Product> products;  ///< In the node's order; a product with nothing that can be granted is left out.
};
/// Epoch milliseconds, or a day or minute at UTC+9 ("2026-03-04", "2026-03-04 10:00", "2026-03-04 10:00:00").
std::int64_t ExchangeShopTime(const Json& value);
/// None for anything but a map, which closes the shop.
std::optional<ExchangeShopTuning> ReadExchangeShop(const Json& value, const KnownKey& grantable = {},
                                                   std::vector<std::string>* problems = nullptr);

/// `config/bmReward`: bonus items on shop products, and a description per language.
struct BmRewardTuning {
    static constexpr int MAX_QTY = 100'000'000;
    static constexpr std::size_t DESC_MAX = 200;

    struct Line {
        int key = 0;
        int qty = 0;
        bool operator==(const Line&) const = default;
    };
    struct Entry {
        int product = 0;
        /// None where the entry gives no items (only a description, or null).
        std::optional<std::vector<Line>> items;
        std::map<std::string, std::string> desc;
    };
    std::vector<Entry> entries;
};
/// Lines as [[key, qty], ...] or {key: qty}: a key of 1 or more and a whole quantity 1 to 100,000,000, each as a
/// number or its text; any other line is left out.
std::vector<BmRewardTuning::Line> ReadBmRewardLines(const Json& value, std::vector<std::string>* problems = nullptr,
                                                    const std::string& where = {});
BmRewardTuning ReadBmReward(const Json& value, const KnownKey& product = {},
                            std::vector<std::string>* problems = nullptr);

/// `config/hellMarketCost`: each market game's price of one play and of five, and what it is paid in.
struct HellMarketCostTuning {
    static constexpr int DEFAULT_CURRENCY = 4;
    static constexpr int DEFAULT_COST1 = 1000;
    static constexpr int DEFAULT_COST5 = 5000;

    struct Cost {
        int currency = DEFAULT_CURRENCY;
        int cost1 = DEFAULT_COST1;
        int cost5 = DEFAULT_COST5;
        bool operator==(const Cost&) const = default;
    };
    /// By game: "roulette", "dice", "bingo".
    std::map<std::string, Cost, std::less<>> costs;
};
/// The price rule: through single precision, limited to the int32 range, and 0 below 0.
int HellMarketClampCost(std::int64_t value);
/// Gold, diamonds and the other goods the market takes (1, 2, 3, 4, 6, 7), or a material the caller knows.
bool HellMarketKnownCurrency(std::int64_t key, const KnownKey& material);
HellMarketCostTuning ReadHellMarketCost(const Json& value, const KnownKey& material = {},
                                        std::vector<std::string>* problems = nullptr);

/// `config/hellMarketEvents`: each market tab's window, rounds and fields, all read as their text.
struct HellMarketEventTuning {
    std::string tab;
    std::int64_t start = 0;  ///< Epoch milliseconds, a whole number or its text; 0 for none.
    std::int64_t end = 0;    ///< Below 1, the tab has no window.
    std::int64_t round = 0;
    std::int64_t boxRound = 0;
    std::map<std::string, std::string> fields;  ///< Every field that is not null, as its text.
};
std::vector<HellMarketEventTuning> ReadHellMarketEvents(const Json& value,
                                                        std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
