/*
 * Holds the slot, fitting and price arithmetic for gems, runes, option lines and jewel sockets.
 * Slot access goes through SlotCount, SlotValue and SetSlot, which hide that sockets store bare
 * keys while the other kinds store whole OptionData lines. Prices are read from table rows into a
 * Bill with one entry per currency; a caller builds the bill, asks CanPay and then calls Charge,
 * which does no check of its own.
 */
#include "game/content/smithy/SocketRules.h"

#include <algorithm>
#include <limits>

#include "base/Numbers.h"
#include "base/Random.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"

namespace vorlane {

namespace {

using Kind = EquipSlotUnlock::Kind;

constexpr int kAnyWearer = 4;

const std::vector<OptionData>* LinesOf(const InvenItem& item, Kind kind) {
    switch (kind) {
        case Kind::Gem: return &item.GemOptionList;
        case Kind::Rune: return &item.RuneOptionList;
        case Kind::Option: return &item.OptionList;
        default: return nullptr;
    }
}

// Casting const away is sound here because the item came in as non-const, so the choice by kind is
// written once, in the const overload.
std::vector<OptionData>* LinesOf(InvenItem& item, Kind kind) {
    return const_cast<std::vector<OptionData>*>(LinesOf(std::as_const(item), kind));
}

const Tables::BuffData* BuffOf(const Tables::Jewel& stone) {
    return Tables::BuffData::Get(stone.JewelryBuff);
}

}  // namespace

// Job 1 takes UseType 1, jobs 2 to 5 take UseType 2 and job 6 takes UseType 3; the last two groups
// also take whatever IsZrJewel accepts. A job outside 1 to 6, such as 0, accepts every stone.
bool SocketRules::Fits(int itemJob, const Tables::Jewel& jewel) {
    if (jewel.UseType == kAnyWearer) return true;
    if (itemJob == 1) return jewel.UseType == 1;
    if (itemJob >= 2 && itemJob <= 5) return jewel.UseType == 2 || ZrTargetOptions::IsZrJewel(&jewel);
    if (itemJob == 6) return jewel.UseType == 3 || ZrTargetOptions::IsZrJewel(&jewel);
    return true;
}

int SocketRules::SlotCount(const InvenItem& item, Kind kind) {
    if (kind == Kind::Socket) return static_cast<int>(item.SocketList.size());
    const auto* lines = LinesOf(item, kind);
    return lines ? static_cast<int>(lines->size()) : 0;
}

int SocketRules::SlotValue(const InvenItem& item, Kind kind, int index) {
    if (index < 0 || index >= SlotCount(item, kind)) return kLockedSlot;
    if (kind == Kind::Socket) return item.SocketList.at(index);
    // LinesOf is not null here: a kind without a list has SlotCount 0, so the range test above has
    // already returned.
    return LinesOf(item, kind)->at(index).OptionKey;
}

void SocketRules::SetSlot(InvenItem& item, Kind kind, int index, const OptionData& line) {
    if (index < 0 || index >= SlotCount(item, kind)) return;
    if (kind == Kind::Socket) {
        item.SocketList.at(index) = line.OptionKey;
    } else {
        LinesOf(item, kind)->at(index) = line;
    }
}

bool SocketRules::AnyFilled(const InvenItem& item, Kind kind) {
    for (int i = 0; i < SlotCount(item, kind); ++i) {
        if (SlotValue(item, kind, i) > 0) return true;
    }
    return false;
}

// Scales by 100, rounds and scales back: a roll of 1.237 becomes 124 and then 1.24.
float SocketRules::RollGemValue(float low, float high) {
    const float rolled = Random::Range(low, high);
    return static_cast<float>(RoundHalfEven(static_cast<double>(rolled) * 100) / 100);
}

// A gem rolls each stat separately, but from the first coefficient pair alone, while a rune takes
// the maximum at the stat's own index and skips a stat that has none. Values are added, so a stat
// listed twice gets the sum. Without a buff row the line keeps the key and no stats.
OptionData SocketRules::NewLine(const Tables::Jewel& stone, Kind kind) {
    OptionData line;
    line.OptionKey = stone.key;
    const Tables::BuffData* buff = BuffOf(stone);
    if (!buff) return line;
    for (std::size_t j = 0; j < buff->referenceStat.size(); ++j) {
        float value = 0;
        if (kind == Kind::Gem) {
            if (buff->coefficientMin.empty() || buff->coefficientMax.empty()) continue;
            value = RollGemValue(buff->coefficientMin.front(), buff->coefficientMax.front());
        } else {
            if (j >= buff->coefficientMax.size()) continue;
            value = buff->coefficientMax.at(j);
        }
        line.OptionDic[static_cast<BUFF_STAT>(buff->referenceStat.at(j))] += value;
    }
    return line;
}

std::optional<SocketRules::Price> SocketRules::PriceOf(std::string_view priceKey) {
    const Tables::InGamePrice* row = Tables::InGamePrice::Get(std::string(priceKey));
    if (!row) return std::nullopt;
    return Price{row->demandGoodsType, std::max<std::int64_t>(row->demandGoodsQty, 0)};
}

std::optional<std::int64_t> SocketRules::Balance(int goods) {
    const AccountManager& account = *AccountManager::Instance();
    switch (static_cast<GOODS_TYPE>(goods)) {
        case GOODS_TYPE::GOLD: return SaturatingCast<std::int64_t>(account.Gold);
        case GOODS_TYPE::DIA: return account.Dia;
        case GOODS_TYPE::PURIFIED_STONE: return account.PurifiedStone;
        default: return std::nullopt;
    }
}

void SocketRules::Add(Bill& bill, Price price) {
    const auto same = std::ranges::find(bill, price.goods, &Price::goods);
    if (same == bill.end()) {
        bill.push_back(price);
    } else {
        same->amount = SaturatingAdd(same->amount, price.amount);
    }
}

// Each entry is compared with the full balance, so a bill must hold a currency only once: two
// entries of 60 against 100 held would both pass. Add keeps that rule. An empty bill is payable.
bool SocketRules::CanPay(const Bill& bill) {
    return std::ranges::all_of(bill, [](const Price& price) {
        const std::optional<std::int64_t> held = Balance(price.goods);
        return held && *held >= price.amount;
    });
}

void SocketRules::Charge(const Bill& bill) {
    for (const Price& price : bill) {
        if (price.amount > 0) AccountManager::Instance()->AddGoods(price.goods, -price.amount);
    }
}

std::optional<SocketRules::Bill> SocketRules::PutInBill(const Tables::Jewel& stone, int oldKey) {
    const std::optional<Price> own = PriceOf(stone.mountingCost);
    if (!own) return std::nullopt;
    Bill bill{*own};
    const Tables::Jewel* old = oldKey > 0 ? Tables::Jewel::Get(oldKey) : nullptr;
    if (old) {
        if (const std::optional<Price> removal = PriceOf(old->clearCost)) Add(bill, *removal);
    }
    return bill;
}

// The lists keys and counts run in parallel: slots holding 7, 0, 7, 9 give keys 7, 9 and counts 2,
// 1. The price is added per slot, so both stones of key 7 are charged.
SocketRules::TakeOutAll SocketRules::TakeOutAllOf(const InvenItem& item, Kind kind) {
    TakeOutAll result;
    for (int i = 0; i < SlotCount(item, kind); ++i) {
        const int key = SlotValue(item, kind, i);
        if (key <= 0) continue;
        if (const auto listed = std::ranges::find(result.keys, key); listed != result.keys.end()) {
            ++result.counts.at(listed - result.keys.begin());
        } else {
            result.keys.push_back(key);
            result.counts.push_back(1);
        }
        const Tables::Jewel* stone = Tables::Jewel::Get(key);
        const std::optional<Price> removal = stone ? PriceOf(stone->clearCost) : std::nullopt;
        // A removal priced in a currency that the pages do not take is left out of the bill, as ever.
        if (removal && Balance(removal->goods)) Add(result.bill, *removal);
    }
    return result;
}

}  // namespace vorlane
