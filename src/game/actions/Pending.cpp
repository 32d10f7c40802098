// Neutral bodies of classes that are declared but not built yet.

#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerClock.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"

namespace vorlane {

void NetworkManager::AddEquipItem(int itemKey, int count,
                                  const std::function<void(std::shared_ptr<InvenItem>)>& success) {
    const auto stack = FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, itemKey);
    stack->Count += count;
    if (success) success(stack);
}

void NetworkManager::RenewalEquipItem(const std::shared_ptr<InvenItem>& item,
                                      const std::function<void(std::int64_t)>& success) {
    if (success) success(0);
}

void NetworkManager::GetServerTime(const std::function<void()>& success) {
    AccountManager::Instance()->SetServerTime(ServerClock::LocalNow());
    if (success) success();
}

void NetworkManager::RenewalGoods(const std::function<void()>& success) {
    LocalDataManager::Instance()->RenewalGoods(success);
}

void NetworkManager::RenewalMercenary(const std::vector<std::shared_ptr<MercenaryInfo>>& mercenaryList,
                                      const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalPet(const std::vector<std::shared_ptr<PetInfo>>& petList,
                                const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalSkill(const std::vector<std::shared_ptr<SkillInfo>>& skillList,
                                  const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::CollectionSlotUpdate(int type, int collectionListKey, const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalScore(const std::string& boardId, std::int64_t score,
                                  const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalExtraRanks() {}

}  // namespace vorlane
