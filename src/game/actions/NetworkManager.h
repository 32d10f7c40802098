#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/util/Singleton.h"

namespace vorlane {

struct InvenItem;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;

/// The one door through which features change the account.
class NetworkManager : public SingletonGameObject<NetworkManager> {
public:
    bool canUseNetwork = false;
    std::string PlayerToken;
    bool gameDataReady = false;  ///< The whole account is loaded.

    void AddEquipItem(int itemKey, int count, const std::function<void(std::shared_ptr<InvenItem>)>& success = {});
    void RenewalEquipItem(const std::shared_ptr<InvenItem>& item,
                          const std::function<void(std::int64_t)>& success = {});
    void GetServerTime(const std::function<void()>& success = {});
    void RenewalGoods(const std::function<void()>& success = {});
    void RenewalMercenary(const std::vector<std::shared_ptr<MercenaryInfo>>& mercenaryList,
                          const std::function<void()>& success = {});
    void RenewalPet(const std::vector<std::shared_ptr<PetInfo>>& petList, const std::function<void()>& success = {});
    void RenewalSkill(const std::vector<std::shared_ptr<SkillInfo>>& skillList,
                      const std::function<void()>& success = {});
    void CollectionSlotUpdate(int type, int collectionListKey, const std::function<void()>& success = {});
    void RenewalScore(const std::string& boardId, std::int64_t score, const std::function<void()>& success = {});
    void RenewalExtraRanks();
};

}  // namespace vorlane
