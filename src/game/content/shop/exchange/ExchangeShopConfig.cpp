#include "game/content/shop/ExchangeShopConfig.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "arcade/Tolerant.h"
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

constexpr std::int64_t kKoreaOffsetMs = 9LL * 3600 * 1000;

bool subscribed = false;
[[maybe_unused]] const bool kSubscribedKept = RunState::Keep(subscribed);

int IntOr(const Json& value, int fallback) {
    return value.IsNull() ? fallback : Tolerant::Int(value).value_or(fallback);
}

std::shared_ptr<ExchangeShopConfig::Product> ParseProduct(const std::string& id, const Json& object) {
    if (id.empty() || !object.IsObject()) return nullptr;
    auto product = std::make_shared<ExchangeShopConfig::Product>();
    product->id = id;
    if (object["name"].IsText()) product->name = object["name"].AsText();

    if (const Json& items = object["items"]; items.IsArray()) {
        for (const Json& pair : items.Items()) {
            if (!pair.IsArray() || pair.Size() < 2) continue;
            const int key = IntOr(pair[0], 0);
            const int count = IntOr(pair[1], 0);
            if (key >= 1 && count >= 1) product->items.push_back({key, count});
        }
    } else {
        const int key = IntOr(object["item"], 0);
        const int count = IntOr(object["count"], 1);
        if (key >= 1 && count >= 1) product->items.push_back({key, count});
    }
    std::erase_if(product->items, [](const auto& item) { return !ExchangeShopConfig::IsGrantableKey(item.key); });
    if (product->items.empty()) return nullptr;

    product->price = std::max(0, IntOr(object["price"], 0));
    product->currency = IntOr(object["currency"], 0);
    product->limit = object["limit"].IsNull() ? "none" : ToLower(object["limit"].ToText());
    product->max = std::max(0, IntOr(object["max"], 0));
    product->order = IntOr(object["order"], 0);
    product->startMs = ExchangeShopConfig::ReadTime(object["start"]);
    product->endMs = ExchangeShopConfig::ReadTime(object["end"]);
    product->locked = Tolerant::Bool(object["locked"]).value_or(false);
    return product;
}

}  // namespace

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
    if (value.IsNumber()) return RoundToInt64(value.AsDouble());
    if (!value.IsText()) return 0;
    const std::string_view text = TrimView(value.AsText());
    for (const std::string_view pattern : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        if (text.size() != pattern.size()) continue;
        if (const std::optional<DateTime> at = DateTime::ParseExact(text, pattern)) {
            return at->WithKind(DateTimeKind::Utc).ToUnixMs() - kKoreaOffsetMs;
        }
    }
    return ParseInt64(text).value_or(0);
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
    if (!parsed) {
        Enabled = false;
        Products.clear();
    }
    Loaded = true;
    try {
        Changed().Raise();
    } catch (const std::exception& error) {
        Debug::LogWarning("[ExchangeShop] a listener failed: {0}", error.what());
    }
}

bool ExchangeShopConfig::Parse(const Json& document) {
    if (!document.IsObject()) return false;
    Enabled = Tolerant::Bool(document["enabled"]).value_or(false);
    Currency = document.Has("currency") ? std::max(1, IntOr(document["currency"], DEFAULT_CURRENCY)) : DEFAULT_CURRENCY;

    ProductList products;
    if (const Json& list = document["products"]; list.IsObject()) {
        for (const auto& [id, object] : list.Members()) {
            if (auto product = ParseProduct(std::string(id), object)) products.push_back(std::move(product));
        }
    } else if (list.IsArray()) {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const Json& object = list[i];
            if (!object.IsObject()) continue;
            const std::string id = object["id"].IsNull() ? "p" + std::to_string(i) : object["id"].ToText();
            if (auto product = ParseProduct(id, object)) products.push_back(std::move(product));
        }
    }
    for (const Product& preview : PREVIEW()) {
        const int key = preview.items.front().key;
        const bool offered = std::ranges::any_of(products, [key](const auto& product) {
            return std::ranges::any_of(product->items, [key](const Item& item) { return item.key == key; });
        });
        if (IsGrantableKey(key) && !offered) products.push_back(std::make_shared<Product>(preview));
    }
    std::ranges::stable_sort(products, [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->id < b->id;
    });
    Products = std::move(products);
    return true;
}

int ExchangeShopConfig::CurrencyOf(const Product& p) {
    return p.currency > 0 ? p.currency : Currency;
}

bool ExchangeShopConfig::IsGrantableKey(int key) {
    if (key < 1) return false;
    return Tables::Material::Get(key) || Tables::Goods::Get(key) || Tables::Ticket::Get(key) ||
           Tables::Item::Get(key) || Tables::CostumeItem::Get(key) || Tables::UseItem::Get(key) ||
           Tables::Jewel::Get(key) || Tables::Piece::Get(key) || Tables::Skill::Get(key) || Tables::Party::Get(key);
}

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

bool ExchangeShopConfig::Product::IsActiveNow() const {
    const std::int64_t now = NowMs();
    if (startMs > 0 && now < startMs) return false;
    return endMs < 1 || now < endMs;
}

bool ExchangeShopConfig::Offers(int itemKey) {
    return std::ranges::any_of(Products, [itemKey](const auto& product) {
        return product &&
               std::ranges::any_of(product->items, [itemKey](const Item& item) { return item.key == itemKey; });
    });
}

std::shared_ptr<ExchangeShopConfig::Product> ExchangeShopConfig::Find(const std::string& id) {
    const auto found =
        std::ranges::find_if(Products, [&id](const auto& product) { return product && product->id == id; });
    return found == Products.end() ? nullptr : *found;
}

}  // namespace vorlane
