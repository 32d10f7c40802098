/*
 * Reads the operators' shop settings from JSON: the exchange shop's products, the extra rewards of
 * purchasable products, and the prices and event windows of the market's games. Each public reader
 * goes entry by entry, drops or defaults what it cannot use, and adds a sentence with the path to
 * `problems`, so one bad entry does not cost the others. Keys are checked against predicates that
 * the caller passes in, which keeps the readers free of any item table.
 */
#include "arcade/ShopTuning.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane {
namespace {

constexpr std::int64_t kKoreaOffsetMs = 9LL * 3600 * 1000;
constexpr int kFirstMaterialKey = 9;

void Tell(std::vector<std::string>* problems, const std::string& where, std::string_view what) {
    if (problems) problems->push_back(where + ": " + std::string(what));
}

// An empty predicate accepts each key, so a caller without a catalogue can still read the
// document; unknown keys then go unnoticed.
bool Knows(const KnownKey& known, int key) {
    return !known || known(key);
}

/// A whole number, or its text; the fallback where absent, told where present and unread.
int IntOr(const Json& value, int fallback, const std::string& where, std::vector<std::string>* problems) {
    if (value.IsNull()) return fallback;
    const std::optional<int> number = Tolerant::Int(value);
    if (!number) Tell(problems, where, "it is a whole number");
    return number.value_or(fallback);
}

// Gives none where there is no id, no map or no usable item. Any other fault is told and replaced
// by a default, and the product stays.
std::optional<ExchangeShopTuning::Product> ReadProduct(const std::string& id, const Json& object,
                                                       const KnownKey& grantable, std::vector<std::string>* problems) {
    const std::string where = "products/" + id;
    if (id.empty() || !object.IsObject()) {
        Tell(problems, where, "a product is a map with an id");
        return std::nullopt;
    }
    ExchangeShopTuning::Product product{.id = id};
    if (object["name"].IsText()) {
        product.name = object["name"].AsText();
    } else if (!object["name"].IsNull()) {
        Tell(problems, where + "/name", "it is a text");
    }
    // Adds one item or tells why not. A refused item does not end the product; whether anything is
    // left is checked once, after all of them.
    const auto add = [&](int key, int count, const std::string& at) {
        if (key < 1 || count < 1) {
            Tell(problems, at, "an item is a key and a count, both 1 or more");
        } else if (!Knows(grantable, key)) {
            Tell(problems, at, Format("{0} is no item that the game can grant", key));
        } else {
            product.items.push_back({key, count});
        }
    };
    // A product lists its items under `items`, or names a single one by `item` and `count`. Where
    // `items` is a list, the single form is not looked at.
    if (const Json& items = object["items"]; items.IsArray()) {
        int index = 0;
        for (const Json& pair : items.Items()) {
            const std::string at = Format("{0}/items/{1}", where, index++);
            if (!pair.IsArray() || pair.Size() < 2) {
                Tell(problems, at, "an item is [key, count]");
                continue;
            }
            // An unreadable key or count becomes 0, which `add` then refuses, so a half-read pair
            // cannot enter the product. Such a pair is told twice, once by each step.
            add(IntOr(pair[0], 0, at, problems), IntOr(pair[1], 0, at, problems), at);
        }
    } else {
        // The count may be left out and is then 1, but a missing item becomes 0 and is refused.
        add(IntOr(object["item"], 0, where + "/item", problems), IntOr(object["count"], 1, where + "/count", problems),
            where);
    }
    if (product.items.empty()) {
        Tell(problems, where, "it offers nothing, and is left out");
        return std::nullopt;
    }
    product.price = std::max(0, IntOr(object["price"], 0, where + "/price", problems));
    product.currency = IntOr(object["currency"], 0, where + "/currency", problems);
    // The word is stored in lower case even when it is none of the four, so the reader of `limit`
    // must expect other texts.
    product.limit = object["limit"].IsNull() ? "none" : ToLower(object["limit"].ToText());
    if (!object["limit"].IsNull() && product.limit != "daily" && product.limit != "weekly" &&
        product.limit != "monthly" && product.limit != "none") {
        Tell(problems, where + "/limit", "it is daily, weekly, monthly or none: anything else is for the whole game");
    }
    product.max = std::max(0, IntOr(object["max"], 0, where + "/max", problems));
    product.order = IntOr(object["order"], 0, where + "/order", problems);
    product.startMs = ExchangeShopTime(object["start"]);
    product.endMs = ExchangeShopTime(object["end"]);
    for (const char* key : {"start", "end"}) {
        const Json& time = object[key];
        // ExchangeShopTime returns 0 both for an unreadable time and for a written 0, so the text
        // is compared as well, and only the unreadable one is told.
        if (!time.IsNull() && ExchangeShopTime(time) == 0 && time.ToText() != "0") {
            Tell(problems, where + "/" + key, "it is Unix milliseconds or a day as \"2026-03-04 10:00\" at UTC+9");
        }
    }
    // The order is checked only where both times are set, as 0 stands for a side left open. The
    // product is kept even so, and equal times pass.
    if (product.startMs > 0 && product.endMs > 0 && product.endMs < product.startMs) {
        Tell(problems, where, "it ends before it starts");
    }
    const std::optional<bool> locked = Tolerant::Bool(object["locked"]);
    if (!object["locked"].IsNull() && !locked) Tell(problems, where + "/locked", "it is true or false");
    product.locked = locked.value_or(false);
    return product;
}

void AddLine(std::vector<BmRewardTuning::Line>& lines, const Json& key, const Json& qty, const std::string& where,
             std::vector<std::string>* problems) {
    // Key and count are both read from their text, so a pair from a list, with numbers, and a
    // member of a map, whose key is text, go the same way.
    const std::optional<int> item = ParseInt(key.ToText());
    const std::optional<double> amount = ParseDouble(qty.ToText());
    // A count such as 5.0 is taken and 2.5 is refused. NaN fails as it is unequal to itself, and
    // infinity fails at the upper limit; that limit also lets the cast to int below hold the
    // value.
    if (!item || *item < 1 || !amount || *amount != std::floor(*amount) || *amount < 1 ||
        *amount > BmRewardTuning::MAX_QTY) {
        Tell(problems, where, "a line is an item key and a whole count from 1 to 100,000,000");
        return;
    }
    lines.push_back({*item, static_cast<int>(*amount)});
}

}  // namespace

// A number is taken as Unix milliseconds. A text is tried as a date at UTC+9 and then as
// milliseconds, and what fits neither gives 0.
std::int64_t ExchangeShopTime(const Json& value) {
    if (value.IsNumber()) return RoundToInt64(value.AsDouble());
    if (!value.IsText()) return 0;
    const std::string_view text = TrimView(value.AsText());
    for (const std::string_view pattern : {"yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        // The lengths must agree, so "2026-3-4" is not taken as a date and goes on to the
        // whole-number reading at the end.
        if (text.size() != pattern.size()) continue;
        if (const std::optional<DateTime> at = DateTime::ParseExact(text, pattern)) {
            // The text is first read as if it were UTC, then moved back nine hours: "2026-03-04
            // 10:00" is 01:00 UTC that day, and a bare "2026-03-04" is 15:00 UTC the day before.
            return at->WithKind(DateTimeKind::Utc).ToUnixMs() - kKoreaOffsetMs;
        }
    }
    return ParseInt64(text).value_or(0);
}

// None means only that the node is no map. A map always gives a tuning, even if no product in it
// could be read.
std::optional<ExchangeShopTuning> ReadExchangeShop(const Json& value, const KnownKey& grantable,
                                                   std::vector<std::string>* problems) {
    if (!value.IsObject()) return std::nullopt;
    ExchangeShopTuning tuning;
    const std::optional<bool> enabled = Tolerant::Bool(value["enabled"]);
    if (!value["enabled"].IsNull() && !enabled) Tell(problems, "enabled", "it is true or false: anything else is off");
    tuning.enabled = enabled.value_or(false);
    // Left out, the currency keeps the default of the struct. A number below 1 is raised to 1,
    // while an unreadable one gives the default.
    if (value.Has("currency")) {
        tuning.currency =
            std::max(1, IntOr(value["currency"], ExchangeShopTuning::DEFAULT_CURRENCY, "currency", problems));
    }
    if (const Json& list = value["products"]; list.IsObject()) {
        for (const auto& [id, object] : list.Members()) {
            if (auto product = ReadProduct(std::string(id), object, grantable, problems)) {
                tuning.products.push_back(std::move(*product));
            }
        }
    } else if (list.IsArray()) {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const Json& object = list[i];
            if (!object.IsObject()) {
                Tell(problems, Format("products/{0}", i), "a product is a map");
                continue;
            }
            // A list entry without an id is named by its position, counting skipped entries too:
            // the second entry is "p1" even if the first was refused. Moving such an entry changes
            // its id.
            const std::string id = object["id"].IsNull() ? "p" + std::to_string(i) : object["id"].ToText();
            if (auto product = ReadProduct(id, object, grantable, problems))
                tuning.products.push_back(std::move(*product));
        }
    } else if (!list.IsNull()) {
        Tell(problems, "products", "it is a map or a list of products");
    }
    return tuning;
}

// Returns the lines in document order and leaves out bad ones. A key that occurs twice in a list
// gives two lines; they are not summed.
std::vector<BmRewardTuning::Line> ReadBmRewardLines(const Json& value, std::vector<std::string>* problems,
                                                    const std::string& where) {
    std::vector<BmRewardTuning::Line> lines;
    if (value.IsArray()) {
        int index = 0;
        for (const Json& pair : value.Items()) {
            const std::string at = Format("{0}/{1}", where, index++);
            if (pair.IsArray() && pair.Size() >= 2) {
                AddLine(lines, pair[0], pair[1], at, problems);
            } else {
                Tell(problems, at, "a line is [key, count]");
            }
        }
    } else if (value.IsObject()) {
        for (const auto& [key, qty] : value.Members())
            AddLine(lines, Json(std::string(key)), qty, where + "/" + key, problems);
    } else if (!value.IsNull()) {
        Tell(problems, where, "it is a list of [key, count] or a map of key to count");
    }
    return lines;
}

// An entry with an unreadable or unknown key is skipped whole. Otherwise it is kept even without
// usable items, and `items` shows which case it was: none where nothing was written, an empty list
// where nothing written could be used.
BmRewardTuning ReadBmReward(const Json& value, const KnownKey& product, std::vector<std::string>* problems) {
    BmRewardTuning tuning;
    for (const auto& [keyText, entry] : value.Members()) {
        const std::optional<int> bmKey = ParseInt(keyText);
        if (!bmKey) {
            Tell(problems, keyText, "it is not a product's key");
            continue;
        }
        if (!Knows(product, *bmKey)) {
            Tell(problems, keyText, "no such product");
            continue;
        }
        BmRewardTuning::Entry read{.product = *bmKey};
        const Json* items = &entry;
        std::string where = keyText;
        // An entry has two forms: the items themselves, or a map holding `items` and `desc`. One
        // of those two names marks the second form; any other map, such as {"2505": 3}, is read as
        // key to count.
        if (entry.IsObject() && (entry.Has("items") || entry.Has("desc"))) {
            items = &entry["items"];
            where += "/items";
            const Json& desc = entry["desc"];
            if (desc.IsObject()) {
                for (const auto& [language, text] : desc.Members()) {
                    read.desc[std::string(language)] = text.ToText();
                    // The length is counted in decoded characters after trimming, not in bytes, so
                    // text in a script that needs several bytes a letter has the same room.
                    if (DecodeUtf8(Trim(text.ToText())).size() > BmRewardTuning::DESC_MAX) {
                        Tell(problems, keyText + "/desc/" + language, "it is cut to 200 characters");
                    }
                }
            } else if (!desc.IsNull()) {
                Tell(problems, keyText + "/desc", "it is a map of language to text");
            }
        }
        if (!items->IsNull()) {
            read.items = ReadBmRewardLines(*items, problems, where);
            if (read.items->empty()) Tell(problems, where, "it gives nothing");
        }
        tuning.entries.push_back(std::move(read));
    }
    return tuning;
}

int HellMarketClampCost(std::int64_t value) {
    // Single precision, as the operators' tool has always priced: above 2^24 a price rounds to a float's step.
    constexpr float kLimit = 2147483648.0f;
    // A price above the int range is first held to 2^31, which the saturating cast then turns into
    // 2147483647. Within the range the float step shows: 16777217 becomes 16777216.
    const float single = std::min(static_cast<float>(value), kLimit);
    const int clamped = SaturatingCast<int>(single);
    return value < 0 ? 0 : clamped;
}

// The fixed currencies pass without a look at the predicate. Keys 5 and 8 are refused even if it
// knows them, and from 9 on it decides.
bool HellMarketKnownCurrency(std::int64_t key, const KnownKey& material) {
    switch (key) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 7: return true;
        default: break;
    }
    if (key >= 1 && key < kFirstMaterialKey) return false;
    // The range test comes before the cast, or a large 64-bit key could wrap to a small one that
    // is known.
    return key >= kFirstMaterialKey && std::in_range<int>(key) && Knows(material, static_cast<int>(key));
}

// A game that is missing or no map gets no entry in `costs`, whereas one written as an empty map
// gets an entry with all the defaults.
HellMarketCostTuning ReadHellMarketCost(const Json& value, const KnownKey& material,
                                        std::vector<std::string>* problems) {
    using Tuning = HellMarketCostTuning;
    Tuning tuning;
    for (const auto& [game, node] : value.Members()) {
        if (game != "roulette" && game != "dice" && game != "bingo") {
            Tell(problems, game, "the market's games are roulette, dice and bingo");
            continue;
        }
        if (!node.IsObject()) {
            Tell(problems, game, "it is a map of currency, cost1 and cost5");
            continue;
        }
        const auto whole = [&](std::string_view key, std::int64_t fallback) {
            const Json& field = node[key];
            const std::optional<std::int64_t> number = Tolerant::Int64(field);
            if (!field.IsNull() && !number) Tell(problems, game + "/" + std::string(key), "it is a whole number");
            return number.value_or(fallback);
        };
        Tuning::Cost cost;
        // Saturating keeps a huge number huge; plain narrowing could turn it into a valid
        // currency.
        const std::int64_t currency = SaturatingCast<int>(whole("currency", Tuning::DEFAULT_CURRENCY));
        cost.currency =
            HellMarketKnownCurrency(currency, material) ? static_cast<int>(currency) : Tuning::DEFAULT_CURRENCY;
        if (cost.currency != currency) {
            Tell(problems, game + "/currency", "it is 1, 2, 3, 4, 6, 7 or a material's key: anything else is 4");
        }
        for (const auto& [key, fallback, into] : {std::tuple{"cost1", Tuning::DEFAULT_COST1, &cost.cost1},
                                                  std::tuple{"cost5", Tuning::DEFAULT_COST5, &cost.cost5}}) {
            const std::int64_t asked = whole(key, fallback);
            *into = HellMarketClampCost(asked);
            // Compares with the price as written, so a negative one, one too large and one moved
            // by float rounding are all told.
            if (*into != asked) Tell(problems, game + "/" + key, Format("{0} is read as {1}", asked, *into));
        }
        tuning.costs[game] = cost;
    }
    return tuning;
}

// Each tab gives one event, even where its window is unreadable or its node is no map; those cases
// are told and the times read as 0.
std::vector<HellMarketEventTuning> ReadHellMarketEvents(const Json& value, std::vector<std::string>* problems) {
    std::vector<HellMarketEventTuning> events;
    for (const JsonMember& tab : value.Children()) {
        const Json& node = tab.value;
        if (!node.IsObject()) Tell(problems, tab.key, "a tab's event is a map");
        const auto whole = [&](std::string_view key) {
            const Json& field = node[key];
            // Reading through the text lets 5 and "5" give the same number. A missing field is 0
            // and is not told.
            const std::optional<std::int64_t> number = ParseInt64(field.ToText());
            if (!field.IsNull() && !number) {
                Tell(problems, tab.key + "/" + std::string(key), "it is a whole number, as a number or its text");
            }
            return number.value_or(0);
        };
        HellMarketEventTuning event{.tab = tab.key,
                                    .start = whole("start"),
                                    .end = whole("end"),
                                    .round = whole("round"),
                                    .boxRound = whole("boxRound")};
        if (event.start > 0 && event.end > 0 && event.end < event.start)
            Tell(problems, tab.key, "it ends before it starts");
        // Keeps each field that is not null as text, including the four already read as numbers,
        // so `fields` holds what was written even where the number fell back to 0.
        for (const JsonMember& field : node.Children()) {
            if (!field.value.IsNull()) event.fields[field.key] = field.value.ToText();
        }
        // This is the field named "tab" inside the event, not the key of the tab. The word is only
        // checked here: it stays stored as written, and a blank one passes without a problem.
        if (const auto word = event.fields.find("tab"); word != event.fields.end()) {
            const std::string text = ToLower(Trim(word->second));
            if (text != "on" && text != "true" && text != "1" && text != "off" && text != "false" && text != "0" &&
                !text.empty()) {
                Tell(problems, tab.key + "/tab", "it is on or off: anything else leaves the tab to its window");
            }
        }
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace vorlane
