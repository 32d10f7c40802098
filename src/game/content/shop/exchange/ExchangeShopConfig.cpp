/*
 * Holds the product list of the exchange shop, read from a remote document. OnConfig passes the
 * document to Parse, which builds and sorts a new list before replacing the old one, and then
 * tells listeners. The other functions look products up in that list or check item keys against
 * the game tables. Since those checks need the tables, the subscription waits for them.
 */
#include "game/content/shop/ExchangeShopConfig.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "arcade/ShopTuning.h"
#include "base/DateTime.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

bool subscribed = false;
[[maybe_unused]] const bool kSubscribedKept = RunState::Keep(subscribed);

}  // namespace

// Products shown locked when the document doesn't offer their item. Parse reads the first item of
// each, so an entry here must have at least one.
const std::vector<ExchangeShopConfig::Product>& ExchangeShopConfig::PREVIEW() {
    static const std::vector<Product> preview = {Product{.id = "preview_costume_810311",
                                                         .items = {{810311, 1}},
                                                         .price = 3000,
                                                         .max = 1,
                                                         .order = 9999,
                                                         .locked = true}};
    return preview;
}

Event<>& ExchangeShopConfig::Changed() {
    static Event<> changed;
    return changed;
}

std::int64_t ExchangeShopConfig::ReadTime(const Json& value) {
    return ExchangeShopTime(value);
}

void ExchangeShopConfig::EnsureSubscribed() {
    if (std::exchange(subscribed, true)) return;
    RemoteDocument::Follow(PATH, OnConfig, {.retrySeconds = RemoteDocument::RETRY_SEC, .waitForTables = true});
}

void ExchangeShopConfig::OnConfig(const Json& node) {
    bool parsed = false;
    try {
        parsed = Parse(node);
    } catch (const std::exception& error) {
        Debug::LogWarning("[ExchangeShop] parse: {0}", error.what());
    }
    // Covers both a refused document and an exception. Parse may have set Enabled before throwing,
    // so it is switched off again and the list emptied.
    if (!parsed) {
        Enabled = false;
        Products.clear();
    }
    // Set after a failure too: it means a document has been handled, not that the shop is open.
    Loaded = true;
    try {
        Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[ExchangeShop] a listener failed: {0}", error.what());
    }
}

// Returns false before touching the shared fields if the document can't be read. New Product
// objects are made for each document, so a shared pointer obtained earlier keeps its old data.
bool ExchangeShopConfig::Parse(const Json& document) {
    std::optional<ExchangeShopTuning> read = ReadExchangeShop(document, IsGrantableKey);
    if (!read) return false;
    Enabled = read->enabled;
    Currency = read->currency;

    ProductList products;
    for (ExchangeShopTuning::Product& product : read->products) {
        products.push_back(std::make_shared<Product>(Product{.id = std::move(product.id),
                                                             .name = std::move(product.name),
                                                             .items = std::move(product.items),
                                                             .price = product.price,
                                                             .currency = product.currency,
                                                             .limit = std::move(product.limit),
                                                             .max = product.max,
                                                             .order = product.order,
                                                             .startMs = product.startMs,
                                                             .endMs = product.endMs,
                                                             .locked = product.locked}));
    }
    for (const Product& preview : PREVIEW()) {
        const int key = preview.items.front().key;
        const bool offered = std::ranges::any_of(products, [key](const auto& product) {
            return std::ranges::any_of(product->items, [key](const Item& item) { return item.key == key; });
        });
        // Skipped when the item isn't in the tables or when some product already contains it, even
        // as part of a bundle.
        if (IsGrantableKey(key) && !offered) products.push_back(std::make_shared<Product>(preview));
    }
    // Sorts by order, then by id as text, so "10" comes before "9". Order 5 "b", order 5 "a" and
    // order 1 "c" become c, a, b.
    std::ranges::stable_sort(products, [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->id < b->id;
    });
    Products = std::move(products);
    return true;
}

// A product's own currency wins when it is above 0; otherwise the shop-wide one applies.
int ExchangeShopConfig::CurrencyOf(const Product& p) {
    return p.currency > 0 ? p.currency : Currency;
}

// A key is grantable when one of these tables has a row for it. A reward kind kept in another
// table must be added here, or its items are turned down.
bool ExchangeShopConfig::IsGrantableKey(int key) {
    if (key < 1) return false;
    return Tables::Material::Get(key) || Tables::Goods::Get(key) || Tables::Ticket::Get(key) ||
           Tables::Item::Get(key) || Tables::CostumeItem::Get(key) || Tables::UseItem::Get(key) ||
           Tables::Jewel::Get(key) || Tables::Piece::Get(key) || Tables::Skill::Get(key) || Tables::Party::Get(key);
}

// One jewel of a grade that isn't open locks the whole product, whatever else it contains. Items
// that aren't jewels don't count, and a null product is not locked.
bool ExchangeShopConfig::IsGradeLocked(const Product* product) {
    if (!product) return false;
    return std::ranges::any_of(product->items, [](const Item& item) {
        const Tables::Jewel* jewel = Tables::Jewel::Get(item.key);
        return jewel && !GradeGate::IsOpen(jewel->JewelGrade);
    });
}

bool ExchangeShopConfig::NeedsInventory(int key) {
    return Tables::Item::Get(key) || Tables::CostumeItem::Get(key);
}

std::int64_t ExchangeShopConfig::NowMs() {
    return ServerClock::UtcNowMs();
}

// A start or end below 1 leaves that side open. With 100 and 200 the product is active from 100
// through 199.
bool ExchangeShopConfig::Product::IsActiveNow() const {
    const std::int64_t now = NowMs();
    if (startMs > 0 && now < startMs) return false;
    return endMs < 1 || now < endMs;
}

// Searches the whole list, so locked previews and products outside their time window count as
// offered.
bool ExchangeShopConfig::Offers(int itemKey) {
    return std::ranges::any_of(Products, [itemKey](const auto& product) {
        return product &&
               std::ranges::any_of(product->items, [itemKey](const Item& item) { return item.key == itemKey; });
    });
}

// Returns null for an unknown id. The result shares ownership, so it stays valid after a new
// document replaces the list.
std::shared_ptr<ExchangeShopConfig::Product> ExchangeShopConfig::Find(const std::string& id) {
    const auto found =
        std::ranges::find_if(Products, [&id](const auto& product) { return product && product->id == id; });
    return found == Products.end() ? nullptr : *found;
}

}  // namespace vorlane
