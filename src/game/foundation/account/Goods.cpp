#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ClawbackDebt.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/shop/MileageLogger.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr const char* kDiamondsSpentKey = "gem";

std::int64_t Negated(std::int64_t amount) {
    return SaturatingSub<std::int64_t>(0, amount);
}

/// The field of a currency with a signed balance; null for gold and for a key without a balance.
std::int64_t AccountManager::* SignedBalanceOf(GOODS_TYPE goods) {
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

bool CanBeOwed(GOODS_TYPE goods) {
    return goods == GOODS_TYPE::DIA || goods == GOODS_TYPE::PURIFIED_STONE || goods == GOODS_TYPE::MILEAGE;
}

void ChangeGold(std::uint64_t& gold, std::int64_t amount) {
    if (amount > 0) {
        gold = SaturatingAdd(gold, static_cast<std::uint64_t>(amount));
        return;
    }
    const std::int64_t spent = Negated(amount);
    if (GameManager::Instance) GameManager::Instance->AddQuestCount(QUEST_TYPE::USE_GOLD, spent);
    gold = SaturatingSub(gold, static_cast<std::uint64_t>(spent));
}

void ChangeSignedBalance(GOODS_TYPE goods, std::int64_t& balance, std::int64_t amount) {
    const std::int64_t before = balance;
    balance = std::max<std::int64_t>(0, SaturatingAdd(balance, amount));

    if (goods == GOODS_TYPE::DIA && amount < 0) {
        const int spent = SaturatingCast<int>(Negated(amount));
        Preferences::SetInt(kDiamondsSpentKey, SaturatingAdd(Preferences::GetInt(kDiamondsSpentKey), spent));
    }
    if (goods == GOODS_TYPE::MILEAGE) MileageLogger::Log(amount, before, balance);
}

}  // namespace

void AccountManager::AddGoods(int goodsKey, std::int64_t amount) {
    const auto goods = static_cast<GOODS_TYPE>(goodsKey);

    // The counter caps a spending at the balance, so it must see the old one.
    if (amount < 0) UsageCounter::SpendGoods(goodsKey, Negated(amount));
    if (CanBeOwed(goods)) amount = ClawbackDebt::PayFrom(Concat('g', goodsKey), amount);
    if (amount > 0) AccountViews::PlayGainSound(goods);

    if (goods == GOODS_TYPE::GOLD) {
        ChangeGold(Gold, amount);
    } else if (const auto balance = SignedBalanceOf(goods)) {
        ChangeSignedBalance(goods, this->*balance, amount);
    }
    AccountViews::GoodsChanged(goods, amount, GoodsBalance(goodsKey));
}

std::uint64_t AccountManager::GoodsBalance(int goodsKey) const {
    const auto goods = static_cast<GOODS_TYPE>(goodsKey);
    if (goods == GOODS_TYPE::GOLD) return Gold;
    const auto balance = SignedBalanceOf(goods);
    return balance ? SaturatingCast<std::uint64_t>(this->*balance) : 0;
}

}  // namespace vorlane
