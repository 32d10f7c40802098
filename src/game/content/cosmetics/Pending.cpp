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

#include "game/content/cosmetics/Appearance.h"

namespace vorlane {

int Appearance::CostumeSlot() {
    return 0;
}

int Appearance::WingSlot() {
    return 0;
}

int Appearance::Costume() {
    return 0;
}

}  // namespace vorlane

#include "game/content/cosmetics/CostumeRevealGate.h"

namespace vorlane {

int CostumeRevealGate::DisplayGrade(int key, int grade) {
    return grade;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

int WingCostume::VisualKeyOfItem(int itemKey) {
    return 0;
}

}  // namespace vorlane

#include "game/content/cosmetics/WingCostume.h"

namespace vorlane {

bool WingCostume::IsEquippedCostumeOrWing(int key) {
    return false;
}

}  // namespace vorlane
