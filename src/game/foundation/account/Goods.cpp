/*
 * Applies a change to one currency balance and reports it. AddGoods runs the amount through the
 * filters, plays the gain sound if the result is positive, changes gold or the signed field that
 * the key selects, then tells the listeners and last the views. A spend larger than the balance is
 * not refused: the balance stops at 0, so a caller that must not overspend checks GoodsBalance
 * first.
 */
#include <algorithm>

#include "base/Numbers.h"
#include "game/foundation/account/AccountHooks.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/save/SaveTransaction.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kDiamondsSpentKey = "gem";

// The lowest 64-bit value has no positive counterpart, so plain negation would overflow;
// saturation gives the largest value instead.
std::int64_t Negated(std::int64_t amount) {
    return SaturatingSub<std::int64_t>(0, amount);
}

/// The field of a currency with a signed balance; null for gold and for a key without a balance.
std::int64_t AccountManager::* SignedBalanceOf(GOODS_TYPE goods) {
    // A currency left out of this switch has no balance: AddGoods stores nothing for it, and
    // listeners hear 0 before and after.
    switch (goods) {
        case GOODS_TYPE::DIA: return &AccountManager::Dia;
        case GOODS_TYPE::PURIFIED_STONE: return &AccountManager::PurifiedStone;
        case GOODS_TYPE::DUNGEON_COIN: return &AccountManager::DungeonCoin;
        case GOODS_TYPE::MEMORYPIECE: return &AccountManager::MemoryPiece;
        case GOODS_TYPE::FLASHBACKORB: return &AccountManager::FlashbackOrb;
        case GOODS_TYPE::MILEAGE: return &AccountManager::Mileage;
        default: return nullptr;
    }
}

/// The balance as its listeners hear it: a currency's own field, which a stored save may have left below 0.
std::int64_t ListenedBalance(const AccountManager& account, GOODS_TYPE goods) {
    if (goods == GOODS_TYPE::GOLD) return SaturatingCast<std::int64_t>(account.Gold);
    const auto balance = SignedBalanceOf(goods);
    return balance ? account.*balance : 0;
}

void ChangeGold(std::uint64_t& gold, std::int64_t amount) {
    if (amount > 0) {
        gold = SaturatingAdd(gold, static_cast<std::uint64_t>(amount));
        return;
    }
    gold = SaturatingSub(gold, static_cast<std::uint64_t>(Negated(amount)));
}

void ChangeSignedBalance(GOODS_TYPE goods, std::int64_t& balance, std::int64_t amount) {
    // The sum is held at 0 from below, whatever the balance was: 10 with -30 gives 0, and a stored
    // -5 with +3 also gives 0.
    balance = std::max<std::int64_t>(0, SaturatingAdd(balance, amount));

    if (goods == GOODS_TYPE::DIA && amount < 0) {
        const int spent = SaturatingCast<int>(Negated(amount));
        Preferences::SetInt(kDiamondsSpentKey, SaturatingAdd(Preferences::GetInt(kDiamondsSpentKey), spent));
    }
}

}  // namespace

void AccountManager::AddGoods(int goodsKey, std::int64_t amount) {
    // Every change of the goods comes through here, so here it is held to an action.
    SaveTransaction::CheckChange("goods");
    const auto goods = static_cast<GOODS_TYPE>(goodsKey);

    // Each filter gets the previous one's result, so the sound, the balance, the listeners and the
    // views all work from the final amount.
    for (const AccountHooks::GoodsFilter filter : AccountHooks::GoodsFilters()) amount = filter(goodsKey, amount);
    if (amount > 0) AccountViews::PlayGainSound(goods);

    const std::int64_t before = ListenedBalance(*this, goods);
    if (goods == GOODS_TYPE::GOLD) {
        ChangeGold(Gold, amount);
    } else if (const auto balance = SignedBalanceOf(goods)) {
        ChangeSignedBalance(goods, this->*balance, amount);
    }
    // The amount is the filtered request, not the difference between the balances: -30 against 10
    // reports -30, 10 and 0.
    const GoodsChange change{goodsKey, amount, before, ListenedBalance(*this, goods)};
    for (const AccountHooks::GoodsListener listener : AccountHooks::GoodsListeners()) listener(change);
    AccountViews::GoodsChanged(goods, amount, GoodsBalance(goodsKey));
}

std::uint64_t AccountManager::GoodsBalance(int goodsKey) const {
    const auto goods = static_cast<GOODS_TYPE>(goodsKey);
    if (goods == GOODS_TYPE::GOLD) return Gold;
    const auto balance = SignedBalanceOf(goods);
    // A stored balance below 0 reads as 0 here, whereas ListenedBalance passes it on as it is.
    return balance ? SaturatingCast<std::uint64_t>(this->*balance) : 0;
}

}  // namespace vorlane
