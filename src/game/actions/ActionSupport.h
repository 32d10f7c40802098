#pragma once

// What the source files of NetworkManager share. Nothing outside this folder includes it.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "game/actions/NetworkManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/PriceTables.h"

namespace vorlane::actions {

inline constexpr int kFirstStage = 1010101;
/// The material that immortal things are made of.
inline constexpr int kImmortalStone = 2504;
/// The mark of a claimed slot in the account's lists of claims.
inline constexpr int kClaimed = 1;

inline AccountManager& Account() {
    return *AccountManager::Instance();
}

inline LocalDataManager& Store() {
    return *LocalDataManager::Instance();
}

/// Calls a callback, if one was given.
template <class... Results, class... Values>
void Reply(const std::function<void(Results...)>& callback, Values&&... values) {
    if (callback) callback(std::forward<Values>(values)...);
}

/// The entry at an index, which a short list is padded with zeros to reach. A negative index throws.
template <class Value>
Value& GrowTo(std::vector<Value>& list, int index) {
    if (index >= 0) PadTo(list, static_cast<std::size_t>(index) + 1);
    return list.at(index);
}

/// Item keys with their counts, in the form that the reward grant takes.
struct RewardLines {
    std::vector<int> keys;
    std::vector<int> counts;

    void Add(int key, int count) {
        keys.push_back(key);
        counts.push_back(count);
    }
};

/// Calls `visit(key, quantity)` for each line of a reward that has both. A missing row has no lines.
template <class Visit>
void ForEachLine(const Tables::Reward* reward, Visit visit) {
    if (!reward) return;
    for (std::size_t i = 0; i < std::min(reward->ItemKey.size(), reward->ItemQty.size()); ++i) {
        visit(reward->ItemKey[i], reward->ItemQty[i]);
    }
}

inline void AddReward(NetworkManager::RewardMap& rewards, int key, int count) {
    int& total = rewards[key];
    total = SaturatingAdd(total, count);
}

/// The purchases of a product. The record is made if there is none.
inline BMProductInfo& PurchasesOf(int productKey) {
    std::shared_ptr<BMProductInfo>& purchases = Account().BoughtProductDic[productKey];
    if (!purchases) purchases = std::make_shared<BMProductInfo>();
    return *purchases;
}

}  // namespace vorlane::actions
