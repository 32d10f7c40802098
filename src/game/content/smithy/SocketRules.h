#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

namespace Tables {
struct BuffData;
struct Jewel;
}  // namespace Tables

/// The rules of the three socket pages, apart from their widgets: which stone fits, what a slot holds, and what
/// putting in and taking out cost. Every amount is kept in its own currency.
class SocketRules {
public:
    /// An amount of one currency (a goods key).
    struct Price {
        int goods = 0;
        std::int64_t amount = 0;
        bool operator==(const Price&) const = default;
    };
    /// Amounts of several currencies, each currency once, in the order they first came.
    using Bill = std::vector<Price>;

    /// What taking out every filled slot returns and costs.
    struct TakeOutAll {
        std::vector<int> keys;
        std::vector<int> counts;
        Bill bill;
    };

    /// Whether a stone may go into gear of that wearer (`Tables::Item::Job`).
    static bool Fits(int itemJob, const Tables::Jewel& jewel);

    // ---- Slots, of any kind ----

    static int SlotCount(const InvenItem& item, EquipSlotUnlock::Kind kind);
    /// -1 locked, 0 empty, else the stone's key; -1 too for a slot beyond the list.
    static int SlotValue(const InvenItem& item, EquipSlotUnlock::Kind kind, int index);
    /// Fills or empties a slot. A jewel socket keeps only the key.
    static void SetSlot(InvenItem& item, EquipSlotUnlock::Kind kind, int index, const OptionData& line);
    static bool AnyFilled(const InvenItem& item, EquipSlotUnlock::Kind kind);

    /// What a gem or rune stores when it goes in: a gem's values rolled within its range, a rune's fixed ones.
    static OptionData NewLine(const Tables::Jewel& stone, EquipSlotUnlock::Kind kind);
    /// One rolled value, to two decimals.
    static float RollGemValue(float low, float high);

    // ---- Prices ----

    /// The price row of that key, or none.
    static std::optional<Price> PriceOf(std::string_view priceKey);
    /// The balance of a currency that the pages take: gold, diamonds or purified stones. None for another.
    static std::optional<std::int64_t> Balance(int goods);
    static void Add(Bill& bill, Price price);
    /// Whether every amount is covered, in a currency that the pages take.
    static bool CanPay(const Bill& bill);
    /// Takes every amount from the wallet.
    static void Charge(const Bill& bill);

    /// Putting `stone` in where `oldKey` lies (0 for an empty slot): its own price, and the old stone's removal in
    /// the removal's currency. None without the stone's price row.
    static std::optional<Bill> PutInBill(const Tables::Jewel& stone, int oldKey);
    /// The removal of every filled slot; a slot without a removal price is returned for nothing.
    static TakeOutAll TakeOutAllOf(const InvenItem& item, EquipSlotUnlock::Kind kind);
};

}  // namespace vorlane
