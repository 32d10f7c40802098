#include "game/stats/balance/EquipDupRule.h"

#include <algorithm>

#include "game/foundation/account/AccountManager.h"

namespace vorlane {

int EquipDupRule::EquippedCount(const std::shared_ptr<InvenItem>& item) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!item || !account) return 0;

    const int key = item->ItemKey;
    auto count =
        std::ranges::count_if(account->EquipList, [&](const auto& worn) { return worn && worn->ItemKey == key; });
    for (const auto& mercenary : account->MercenaryList) count += std::ranges::count(mercenary->EquipList, key);
    for (const auto& pet : account->PetList) count += std::ranges::count(pet->EquipList, key);
    return static_cast<int>(count);
}

}  // namespace vorlane
