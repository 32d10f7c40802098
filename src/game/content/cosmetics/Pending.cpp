// Neutral bodies of classes that are declared but not built yet.

#include "game/content/cosmetics/CostumeRevealGate.h"

namespace vorlane {

bool CostumeRevealGate::IsImmortalParty(int partyKey) {
    return partyKey == 109005 || partyKey == 209006;
}

bool CostumeRevealGate::CraftExcluded(int key) {
    return false;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"

namespace vorlane {

void WingCostume::TrimLegacySlots(AccountManager& account) {
    if (account.EquipList.size() < AccountManager::kEquipSlots) account.EquipList.resize(AccountManager::kEquipSlots);
}

}  // namespace vorlane
