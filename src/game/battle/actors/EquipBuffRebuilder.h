#pragma once

#include <memory>

namespace vorlane {

class AccountManager;
struct InvenItem;

/// Rebuilds the buffs that worn equipment gives.
class EquipBuffRebuilder {
public:
    /// For the hero, the mercenary and the pet. Call it after any change of equipment.
    static void RebuildAll(bool updateTeamPower = true);
    /// The account's stack of that equipment, or null.
    static std::shared_ptr<InvenItem> FindInvenItem(const AccountManager& account, int key);
};

}  // namespace vorlane
