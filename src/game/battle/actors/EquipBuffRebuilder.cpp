/*
 * Strips the hero, mercenary and pet of their equipment buffs and sends them again from what the
 * account says they wear. The hero's list holds the items themselves, while a companion's holds
 * keys that are looked up in the inventory, so two of its slots can name one stack. Team power is
 * worked out only once the buffs are back, so that it counts them.
 */
#include "game/battle/actors/EquipBuffRebuilder.h"

#include <algorithm>

#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/cosmetics/WingHoldBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"

namespace vorlane {
namespace {

void EquipHero(Ref<PlayerControl> hero, AccountManager& account) {
    for (const auto& item : account.EquipList) {
        hero->AddEnchantBuff(item, hero);
        hero->AddItemBuff(item);
    }
    WingHoldBonus::AddBuffs(hero, account);
}

void EquipCompanion(Ref<ObjectControl> actor, const std::vector<int>& worn, const AccountManager& account) {
    for (int slot = 0; slot < std::ssize(worn); ++slot) {
        const int key = worn[slot];
        const auto stack = EquipBuffRebuilder::FindInvenItem(account, key);
        if (!stack) continue;

        // Enchant buffs are kept by item key, so the slots that share a stack must send theirs as one.
        if (EquipDupRule::CountIn(worn, key) <= 1 && !EquipSlotMods::Enabled) {
            actor->AddEnchantBuff(stack, actor);
        } else if (std::ranges::find(worn, key) == worn.begin() + slot) {
            // The first slot with the key sends for the rest. With keys {7, 0, 7}, slot 0 sends a
            // copy built from the whole list, slot 1 has no stack and is skipped, and slot 2 finds
            // the key first at 0 and sends nothing.
            actor->AddEnchantBuff(EquipSlotMods::EnchantCopyForRebuild(worn, stack, EquipDupRule::Coef(actor)), actor);
        }
        // Unlike the enchant options, this goes out for each filled slot, repeats included, with a
        // scale of its own.
        EquipDupRule::AddItemBuffScaled(actor, EquipSlotMods::ItemForCalc(worn, slot, stack),
                                        EquipDupRule::SlotScale(worn, slot, actor));
    }
}

void SendPetPassive(Ref<ObjectControl> pet, int petKey) {
    const Tables::Party* row = Tables::Party::Get(petKey);
    const Tables::Skill* skill = row ? Tables::Skill::Get(row->skill) : nullptr;
    const Tables::BuffData* buff = skill ? Tables::BuffData::Get(skill->BuffKey) : nullptr;
    if (buff && IsPermanent(*buff)) pet->SetBuffToTarget(buff, {}, skill->key, pet);
}

}  // namespace

void EquipBuffRebuilder::RebuildAll(bool updateTeamPower) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Leaves before anything is cleared, so without an account the actors keep the buffs they
    // have.
    if (!account) return;
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const Ref<ObjectControl> mercenary = MercenaryControl::Instance;
    const Ref<ObjectControl> pet = PetControl::Instance;

    // All first, since what one of them wears can act on the others.
    for (const Ref<ObjectControl>& actor : {Ref<ObjectControl>(hero), mercenary, pet}) {
        if (actor) actor->ClearEquipItemBuffs();
    }
    if (hero) EquipHero(hero, *account);
    // A companion that the account has no entry for was cleared above and gets nothing back.
    if (mercenary && account->Mercenary) EquipCompanion(mercenary, account->Mercenary->EquipList, *account);
    if (pet && account->Pet) {
        EquipCompanion(pet, account->Pet->EquipList, *account);
        SendPetPassive(pet, account->Pet->PetKey);
    }

    if (updateTeamPower && GameManager::Instance) GameManager::Instance->CalculateTeamPower();
    WingCostume::Sync(nullptr, false);
    MountCostume::Sync(nullptr);
}

std::shared_ptr<InvenItem> EquipBuffRebuilder::FindInvenItem(const AccountManager& account, int key) {
    // Key 0 gives null without a search, and EquipCompanion skips the slot just as it does for a
    // key that is not in the inventory.
    if (key == 0) return nullptr;
    const auto found = std::ranges::find(account.ItemList, key, &InvenItem::ItemKey);
    return found == account.ItemList.end() ? nullptr : *found;
}

}  // namespace vorlane
