#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arcade/ShopTuning.h"
#include "base/Event.h"
#include "base/RunState.h"

namespace vorlane {

class Json;

/// The exchange shop's catalogue, a remote document that trades an exchange currency for items.
class ExchangeShopConfig {
public:
    static constexpr const char* PATH = "config/exchangeShop";
    static constexpr int DEFAULT_CURRENCY = ExchangeShopTuning::DEFAULT_CURRENCY;
    /// The market's exchange tab may be shown.
    static constexpr bool BuildOpen = true;

    using Item = ExchangeShopTuning::Item;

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

        bool IsActiveNow() const;
    };
    using ProductList = std::vector<std::shared_ptr<Product>>;

    static void EnsureSubscribed();
    /// Applies one value of the node; anything but a readable object closes the shop.
    static void OnConfig(const Json& node);
    /// Reads the document into the catalogue; false when it is not an object.
    static bool Parse(const Json& document);

    /// The product's own currency key, or else the catalogue's.
    static int CurrencyOf(const Product& p);
    /// Whether a table knows the key, so that it can be granted.
    static bool IsGrantableKey(int key);
    static bool IsGradeLocked(const Product* product);
    /// Equipment and costumes, which are granted through the inventory.
    static bool NeedsInventory(int key);
    static std::int64_t NowMs();
    /// Whether any product holds the item.
    static bool Offers(int itemKey);
    /// The product with that id in the current catalogue.
    static std::shared_ptr<Product> Find(const std::string& id);
    /// Reads a time value: epoch milliseconds, or a date text at UTC+9.
    static std::int64_t ReadTime(const Json& value);

    static const std::vector<Product>& PREVIEW();

    static Event<>& Changed();

    static constinit inline bool Enabled = false;
    static constinit inline bool Loaded = false;
    static constinit inline int Currency = DEFAULT_CURRENCY;
    static inline ProductList Products;
    static inline const bool kKept = RunState::Keep(Enabled, Loaded, Currency, Products);
};

/// How many times each exchange product was bought in its current limit period, in "exchangeshop.json".
class ExchangeShopSave {
public:
    static constexpr int MAX_ENTRIES = 400;
    static constexpr const char* FILE_NAME = "exchangeshop.json";

    struct Entry {
        std::string id;
        std::string period;
        int count = 0;
    };
    struct FileData {
        int v = 1;
        std::vector<Entry> list;
    };

    static int Count(const std::string& id, const std::string& limit);
    static void Add(const std::string& id, const std::string& limit, int n);
    /// Forgets the cached content, so that the next access reads the file again.
    static void Invalidate();
    static FileData& Data();
    static std::string FilePath();
    static std::string PeriodKey(const std::string& limit);
};

}  // namespace vorlane
