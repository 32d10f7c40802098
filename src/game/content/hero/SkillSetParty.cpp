/*
 * Keeps, for each skill set, the mercenary and pet that were in the party and the gear the
 * mercenary wore, and brings them back when the player changes sets. OnSetApplied stores the party
 * under the set being left, swaps in the companions of the one entered, and writes the file. The
 * swaps go through UICharInfo and work on the account's own records. What could not be done is
 * gathered in the notes and shown in one message at the end.
 */
#include "game/content/hero/SkillSetParty.h"

#include "base/Strings.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/DataFolder.h"

namespace vorlane {
namespace {

using Entry = SkillSetParty::Entry;
using Gear = std::vector<int>;
/// What to tell the player about a swap.
using Notes = std::vector<std::string>;

constexpr int kAnyMercenaryJob = 5;

/// Appends the entry if the set has none.
Entry& Find(SkillSetParty::FileData& data, int set) {
    const auto entry = std::ranges::find(data.sets, set, &Entry::set);
    // The reference points into the vector, and appending can move its elements. Do not hold one
    // entry across a Find for another set.
    return entry != data.sets.end() ? *entry : data.sets.emplace_back(Entry{.set = set});
}

// Key 0 stands for nobody. The gear is stored as a copy, so later changes to the mercenary do not
// reach the entry.
void Record(Entry& entry) {
    const AccountManager& account = *AccountManager::Instance();
    entry.mer = account.Mercenary ? account.Mercenary->MercenaryKey : 0;
    entry.pet = account.Pet ? account.Pet->PetKey : 0;
    entry.merGear = account.Mercenary ? std::optional(account.Mercenary->EquipList) : std::nullopt;
}

std::string NameOf(int partyKey) {
    const Tables::Party* row = Tables::Party::Get(partyKey);
    return row ? UiManager::GetText(row->Name) : Concat("#", partyKey);
}

bool InDispatch(int partyKey) {
    return std::ranges::any_of(AccountManager::Instance()->DispatchInfos, [partyKey](const auto& expedition) {
        return FindRecord(expedition->mercenaryList, &MercenaryInfo::MercenaryKey, partyKey) ||
               FindRecord(expedition->petList, &PetInfo::PetKey, partyKey);
    });
}

bool CanJoin(const CompanionInfo& companion, int partyKey, Notes& notes) {
    // PutInParty needs this instance, so without it the swap is dropped without a note.
    if (!UICharInfo::Instance) return false;
    if (!companion.isDispatch && !InDispatch(partyKey)) return true;
    notes.push_back(Utility::FmtSafe(UiText::Get("UiMsg_SkillSet_PartyBusy", "{0}: 탐색 중이라 교체하지 못했습니다",
                                                 "{0} is on an expedition and was not swapped"),
                                     NameOf(partyKey)));
    return false;
}

/// One of the two is null. The companion who leaves the party loses its gear.
void PutInParty(std::shared_ptr<MercenaryInfo> mercenary, std::shared_ptr<PetInfo> pet) {
    // Both targets are set, one of them to null, so that a companion chosen earlier is not acted
    // on as well.
    UICharInfo::Instance->targetMer = std::move(mercenary);
    UICharInfo::Instance->targetPet = std::move(pet);
    UICharInfo::Instance->OnClickEquipColleague();
}

void AfterGear(OBJ_TYPE wearer) {
    EquipBuffRebuilder::RebuildAll(true);
    UICharInfo::Instance->SetEquipList(wearer);
    UiManager::Instance->SetPlayerHpUI();
}

bool Fits(int itemKey, const MercenaryInfo& mercenary) {
    const Tables::Item* item = Tables::Item::Get(itemKey);
    const Tables::Party* row = Tables::Party::Get(mercenary.MercenaryKey);
    // Item jobs are numbered one above party jobs: a mercenary whose row has Job 2 wears items
    // with Job 3. Items with Job 5 fit all of them.
    return item && row && (item->Job == kAnyMercenaryJob || item->Job == row->Job + 1);
}

/// Fills the empty slots with what was worn in them, as far as the bag still has the copies.
void RestoreRemembered(MercenaryInfo& mercenary, const Gear& remembered) {
    Gear& worn = mercenary.EquipList;
    for (std::size_t slot = 0; slot < std::min(worn.size(), remembered.size()); ++slot) {
        const int key = remembered[slot];
        if (worn[slot] != 0 || !Fits(key, mercenary)) continue;
        const std::shared_ptr<InvenItem> stack = UIInventory::GetItem(key);
        // Copies already worn count against the stack: with a count of 2, a second copy may be put
        // on but not a third.
        if (stack && std::ranges::count(worn, key) < stack->Count) worn[slot] = key;
    }
}

void SwapMercenary(int key, const Gear& remembered, Notes& notes) {
    AccountManager& account = *AccountManager::Instance();
    const std::shared_ptr<MercenaryInfo> mercenary = account.GetMerInfo(key);
    // Nothing to do when the mercenary is not owned or is already in the party.
    if (!mercenary || account.IsEquipMer(key) || !CanJoin(*mercenary, key, notes)) return;

    // Copied before PutInParty, which strips the mercenary who leaves.
    Gear handedOver = account.Mercenary ? account.Mercenary->EquipList : Gear();
    PutInParty(mercenary, nullptr);
    // The change may not have gone through, and then no gear may be moved.
    if (!account.IsEquipMer(key)) return;

    Gear& worn = mercenary->EquipList;
    // Padded with zeros or cut to the newcomer's slots, so one index serves both lists below.
    handedOver.resize(worn.size());
    for (std::size_t slot = 0; slot < worn.size(); ++slot) {
        if (Fits(handedOver[slot], *mercenary)) worn[slot] = handedOver[slot];
    }
    // Runs after the handed-over gear, which thus takes precedence over the remembered pieces.
    RestoreRemembered(*mercenary, remembered);
    NetworkManager::Instance()->RenewalMercenary({mercenary}, [] { AfterGear(OBJ_TYPE::MERCENARY); });

    // Counted last, so a slot refilled from the remembered gear is not reported. If three pieces
    // were handed over and one of those slots is still empty, the note says 1.
    int dropped = 0;
    for (std::size_t slot = 0; slot < worn.size(); ++slot) {
        if (handedOver[slot] != 0 && worn[slot] == 0) ++dropped;
    }
    if (dropped == 0) return;
    notes.push_back(
        Utility::FmtSafe(UiText::Get("UiMsg_SkillSet_GearDropped", "{0}: 직업이 맞지 않는 장비 {1}개를 해제했습니다",
                                     "{0}: {1} gear pieces did not fit the class and were unequipped"),
                         NameOf(key), dropped));
}

void SwapPet(int key, Notes& notes) {
    AccountManager& account = *AccountManager::Instance();
    const std::shared_ptr<PetInfo> pet = account.GetPetInfo(key);
    if (!pet || account.IsEquipPet(key) || !CanJoin(*pet, key, notes)) return;

    const Gear handedOver = account.Pet ? account.Pet->EquipList : Gear();
    PutInParty(nullptr, pet);
    if (!account.IsEquipPet(key) || handedOver.empty()) return;

    for (std::size_t slot = 0; slot < pet->EquipList.size(); ++slot) {
        // Pet gear has no job check: each piece handed over replaces what is in its slot, and an
        // empty slot leaves the pet's own piece in place.
        if (const int item = ValueAt(handedOver, slot); item != 0) pet->EquipList[slot] = item;
    }
    NetworkManager::Instance()->RenewalPet({pet}, [] { AfterGear(OBJ_TYPE::PET); });
}

}  // namespace

SkillSetParty::FileData SkillSetParty::Load() {
    return LocalDataManager::LoadJson<FileData>(DataFolder::PathOf(FILE_NAME)).value_or(FileData());
}

void SkillSetParty::Save(const FileData& data) {
    LocalDataManager::WriteTextAtomic(DataFolder::PathOf(FILE_NAME), ToJsonText(data));
}

SkillSetParty::Entry SkillSetParty::Get(int set) {
    FileData data = Load();
    // Returns a copy. An entry that Find appends for an unknown set is not saved, so asking does
    // not alter the file.
    return Find(data, set);
}

void SkillSetParty::OnSetApplied(int left, int entered) {
    FileData data = Load();
    // Must come before the swaps, which change the party being recorded. When both sets are the
    // same, this is all that happens before saving.
    Record(Find(data, left));

    Notes notes;
    if (entered != left) {
        Entry& entry = Find(data, entered);
        // A copy, because Record overwrites the entry with the party as it turned out, and the
        // wished keys are still needed after that.
        const Entry wanted = entry;
        SwapMercenary(wanted.mer, wanted.merGear.value_or(Gear()), notes);
        SwapPet(wanted.pet, notes);

        // A companion who could not come stays wished for; one who is no longer owned is forgotten.
        Record(entry);
        if (AccountManager::Instance()->GetMerInfo(wanted.mer)) entry.mer = wanted.mer;
        if (AccountManager::Instance()->GetPetInfo(wanted.pet)) entry.pet = wanted.pet;
    }
    Save(data);
    if (!notes.empty()) UISystem::Instance->SetMsg(Join(notes, "\n"));
}

}  // namespace vorlane
