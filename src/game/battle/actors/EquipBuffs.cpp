// What worn equipment gives: enchant options as live buffs, and gems, runes and jewels as sums in tables.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/ZrTargetOptions.h"
#include "game/foundation/account/AccountManager.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/balance/StatusEnchantMods.h"

namespace vorlane {
namespace {

using Actors = std::vector<Ref<ObjectControl>>;
using Item = std::shared_ptr<InvenItem>;

// Gives null for an index outside the list, negative ones included. The pointer leads into the
// list itself, so it holds only until the list changes.
template <class Entry>
const Entry* EntryAt(const std::vector<Entry>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

// ---- Enchant options ----

/// One line for each option key, with the values of its repeats added up.
std::vector<OptionData> MergedOptions(const InvenItem& item) {
    std::vector<OptionData> merged;
    for (const OptionData& line : item.OptionList) {
        const Tables::BuffData* buff = Tables::BuffData::Get(line.OptionKey);
        // Options without a row are dropped here, which is why AddEnchantBuff can dereference the
        // row of each merged option unchecked.
        if (!buff) continue;

        const auto first = std::ranges::find(merged, line.OptionKey, &OptionData::OptionKey);
        if (first == merged.end()) {
            merged.push_back(line);
            continue;
        }
        // Adds to the copy in the merged list. Two lines of one option with 3 and 4 on the same
        // stat come out as one line with 7.
        for (const int number : buff->referenceStat) {
            const auto stat = static_cast<BUFF_STAT>(number);
            first->OptionDic[stat] += line.OptionDic.ValueOr(stat);
        }
    }
    return merged;
}

/// Each target stat takes the value of the reference stat at its own position, or failing that the last value.
std::vector<float> OffsetsOf(const OptionData& option, const Tables::BuffData& buff) {
    std::vector<float> offsets;
    for (std::size_t i = 0; i < buff.targetStat.size(); ++i) {
        const auto reference = static_cast<BUFF_STAT>(EntryOf(buff.referenceStat, i));
        // The fallback is read even when the stat is found, so the option must hold at least one
        // value. AddEnchantBuff skips empty options before it calls this.
        offsets.push_back(option.OptionDic.ValueOr(reference, option.OptionDic.back().second));
    }
    return offsets;
}

Ref<ObjectControl> WearerByJob(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    if (!row) return nullptr;

    const auto job = static_cast<ITEM_JOB>(row->Job);
    if (job == ITEM_JOB::CHAR) return PlayerControl::Instance;
    if (job == ITEM_JOB::PET) return PetControl::Instance;
    // Relies on the mercenary jobs being numbered in one run from MER_BOW to MER_ALL.
    if (job >= ITEM_JOB::MER_BOW && job <= ITEM_JOB::MER_ALL) return MercenaryControl::Instance;
    return nullptr;
}

// Picks the receivers from the buff's row; the item matters only for a buff of use type ALL that
// is aimed at one ally. Entries are null for actors that are not present, so the caller must check
// each one.
Actors ReceiversOf(const Tables::BuffData& buff, int itemKey) {
    const Ref<ObjectControl> hero = PlayerControl::Instance;
    const Ref<ObjectControl> mercenary = MercenaryControl::Instance;
    const Ref<ObjectControl> pet = PetControl::Instance;
    const bool forAll = TargetOf(buff) == BUFF_TARGET_TYPE::ALLY_ALL;

    switch (static_cast<BUFF_USETYPE>(buff.useType)) {
        case BUFF_USETYPE::CHARACTER: return forAll ? Actors{hero, pet, mercenary} : Actors{hero};
        case BUFF_USETYPE::MER: return forAll ? Actors{mercenary, pet, hero} : Actors{mercenary};
        case BUFF_USETYPE::PET: return forAll ? Actors{pet, mercenary, hero} : Actors{pet};
        case BUFF_USETYPE::ALL:
            // Tested before the target type, so such an option stays with the hero even when its
            // row is aimed at all allies.
            if (ZrTargetOptions::IsZrEnchant(&buff)) return {hero};
            if (forAll || ZrTargetOptions::IsTeamGold(&buff)) return {hero, pet, mercenary};
            if (TargetOf(buff) == BUFF_TARGET_TYPE::ALLY_ONE) return {WearerByJob(itemKey)};
            return {};
        default: return {};
    }
}

/// What a member of the player's party wears, as it counts for each slot.
std::vector<Item> EquipmentOf(const ObjectControl& actor) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return {};
    // The hero's list is handed over as it is, so it may hold null entries. A companion's empty
    // slots are left out further down.
    if (actor.ObjectType == OBJ_TYPE::PLAYER) return account->EquipList;

    // Stays null for an attacker outside the party, which then counts as wearing nothing.
    const CompanionInfo* companion = nullptr;
    if (actor.ObjectType == OBJ_TYPE::MERCENARY) companion = account->Mercenary.get();
    if (actor.ObjectType == OBJ_TYPE::PET) companion = account->Pet.get();

    std::vector<Item> worn;
    for (int slot = 0; companion && slot < std::ssize(companion->EquipList); ++slot) {
        const Item stack = EquipBuffRebuilder::FindInvenItem(*account, companion->EquipList[slot]);
        if (stack) worn.push_back(EquipSlotMods::ItemForCalc(companion->EquipList, slot, stack));
    }
    return worn;
}

// ---- Gems, runes and jewels ----

enum class Socket { Gem, Rune, Jewel };
enum class Change { Add, Remove };

// Returns the actor's own table, not a copy, so a change through the reference takes effect at
// once.
ObjectControl::EquipBuffTable& TableOf(ObjectControl& actor, Socket kind) {
    if (kind == Socket::Gem) return actor.GemBuffList;
    return kind == Socket::Rune ? actor.RuneBuffList : actor.JewelBuffList;
}

/// Enters a socketed stone in the table of whoever it serves, or takes it out.
/// @param line the values rolled for a gem or rune. A jewel has none, and gives its row's value to every stat.
void ChangeSocket(Ref<ObjectControl> wearer, Socket kind, Change change, int jewelKey, const OptionData* line) {
    const Tables::Jewel* jewel = Tables::Jewel::Get(jewelKey);
    const Tables::BuffData* buff = jewel ? Tables::BuffData::Get(jewel->JewelryBuff) : nullptr;
    // Gems that weaken enemies act through the hero's hits instead.
    if (!buff || (kind == Socket::Gem && IsDebuff(*buff))) return;

    // The table can belong to someone other than the wearer. Adding and removing both ask
    // SocketOwner, so that a stone is taken out of the table it was entered in.
    ObjectControl::EquipBuffTable& table = TableOf(*ZrTargetOptions::SocketOwner(wearer, jewel), kind);
    for (const int number : buff->referenceStat) {
        const auto stat = static_cast<BUFF_STAT>(number);
        // Without this, the lookup below would create an entry for a stat that was never added and
        // leave it with a negative value.
        if (change == Change::Remove && !table.contains(stat)) continue;

        const float value = line ? ObjectControl::DicVal(line->OptionDic, stat) : EntryOf(buff->coefficientMax);
        Buff::EquipItemBuff& entry = table[stat];
        (IsFlat(*buff) ? entry.constantValue : entry.percentageValue) += change == Change::Add ? value : -value;
        // Flat and percentage values of a stat share an entry, so it goes only when both are zero.
        // With 10 flat and 5 percent, removing the flat stone leaves the entry in place with its
        // 5. The entry must not be used after the erase.
        if (change == Change::Remove && entry.constantValue == 0 && entry.percentageValue == 0) table.erase(stat);
    }
}

}  // namespace

// Sends the item's enchant options as buff states. Who receives them follows from each option's
// row and the item's job, not from the actor this is called on. Repeated options are merged first,
// so a receiver gets one call for each option with the summed values, and
// RemoveEnchantBuffFromSelf can later subtract a single line from that sum.
void ObjectControl::AddEnchantBuff(const Item& item, Ref<ObjectControl> caster) {
    if (!item) return;
    AccountManager::EnsureEquipAbilities(item);

    for (const OptionData& option : MergedOptions(*item)) {
        const Tables::BuffData& buff = *Tables::BuffData::Get(option.OptionKey);
        if (IsDebuff(buff) || option.OptionDic.empty()) continue;

        const std::vector<float> offsets = OffsetsOf(option, buff);
        for (const Ref<ObjectControl>& receiver : ReceiversOf(buff, item->ItemKey)) {
            if (receiver) receiver->AddBuffStates(buff, item->ItemKey, caster, offsets);
        }
    }
}

// Takes one line's share out of the states that AddEnchantBuff made, without touching what the
// item's other lines gave. An index that fits no line changes nothing.
void ObjectControl::RemoveEnchantBuffFromSelf(const Item& item, int index) {
    const OptionData* line = item ? EntryAt(item->OptionList, index) : nullptr;
    if (!line) return;

    for (const auto& [stat, value] : line->OptionDic) {
        // Only the line's own option: another option of the same item may act on the same stat.
        const auto states = StatesOn(stat);
        const auto sent = std::ranges::find_if(states, [&](const std::shared_ptr<Buff::State>& state) {
            return state->SenderKey == item->ItemKey && state->buffKey == line->OptionKey;
        });
        if (sent == states.end()) continue;

        Buff::State* reduced = sent->get();
        // The tolerance is measured against the value before the subtraction, since the remainder
        // itself may be close to zero. If lines of 3 and 4 made an offset of 7, removing the 3
        // leaves 4 and the state stays; removing the 4 then leaves 0 and the state goes.
        const float before = reduced->Offset;
        reduced->Offset -= value;
        // Lines taken off in another order than they were added leave a rounding step, which is nothing.
        const float roundingStep = 4 * std::numeric_limits<float>::epsilon() * std::abs(before);
        if (reduced->Offset <= roundingStep) {
            // Matches by address, so that only this state is removed and not another one with the
            // same sender and option.
            RemoveBuffsIf([reduced](const Buff::State& state) { return &state == reduced; });
        }
    }
}

// An option may have been sent to the whole party, so the line is also taken from the other
// members. This actor is left out of the loop, or its share would be subtracted twice. An actor
// that is no ally stops after its own states.
void ObjectControl::RemoveEnchantBuff(const Item& item, int index) {
    RemoveEnchantBuffFromSelf(item, index);
    if (!IsAlly()) return;
    for (const auto& member : Actors{PlayerControl::Instance, MercenaryControl::Instance, PetControl::Instance}) {
        if (member && member != this) member->RemoveEnchantBuffFromSelf(item, index);
    }
}

void ObjectControl::RemoveItemBuff(const Item& item) {
    if (!item) return;
    for (const OptionData& line : item->OptionList) {
        const Tables::BuffData* buff = Tables::BuffData::Get(line.OptionKey);
        // Passing effects are left alone here; they come from AttackBuff and not from wearing the
        // item.
        if (!buff || !IsPermanent(*buff)) continue;

        const auto use = static_cast<BUFF_USETYPE>(buff->useType);
        // The first comparison relies on the order of the enum: the use types numbered below ITEM
        // are the ones meant.
        if (use < BUFF_USETYPE::ITEM || use == BUFF_USETYPE::ALL || TargetOf(*buff) == BUFF_TARGET_TYPE::ALLY_ALL) {
            RemoveBuff(item->ItemKey, line.OptionKey);
        }
    }
}

// Enters the item's gems, runes and jewels in the tables. Enchant options are not part of it and
// need their own call to AddEnchantBuff. Keys of 0 or less are passed over as empty sockets.
void ObjectControl::AddItemBuff(const Item& item) {
    if (!item) return;
    AccountManager::EnsureEquipAbilities(item);

    for (int i = 0; i < std::ssize(item->GemOptionList); ++i) {
        if (item->GemOptionList[i].OptionKey > 0) AddGemBuff(item, i);
    }
    for (int i = 0; i < std::ssize(item->RuneOptionList); ++i) {
        if (item->RuneOptionList[i].OptionKey > 0) AddRuneBuff(item, i);
    }
    for (int i = 0; i < std::ssize(item->SocketList); ++i) {
        if (item->SocketList[i] > 0) AddJewelBuff(item, i);
    }
}

void ObjectControl::AddGemBuff(const Item& item, int index) {
    // Runs whether or not the index holds a gem, because a gem that weakens enemies never reaches
    // the tables and would otherwise leave no trace of the change.
    PlayerControl::RecalcGemDebuffGrade();
    const OptionData* line = item ? EntryAt(item->GemOptionList, index) : nullptr;
    if (line) ChangeSocket(this, Socket::Gem, Change::Add, line->OptionKey, line);
}

void ObjectControl::AddRuneBuff(const Item& item, int index) {
    const OptionData* line = item ? EntryAt(item->RuneOptionList, index) : nullptr;
    if (line) ChangeSocket(this, Socket::Rune, Change::Add, line->OptionKey, line);
}

void ObjectControl::AddJewelBuff(const Item& item, int index) {
    const int* jewelKey = item ? EntryAt(item->SocketList, index) : nullptr;
    if (jewelKey) ChangeSocket(this, Socket::Jewel, Change::Add, *jewelKey, nullptr);
}

// Takes the line itself instead of an index, so it still works when the item no longer holds the
// gem. The values must be those that were added, since they are subtracted as given.
void ObjectControl::RemoveGemBuff(const OptionData& line) {
    PlayerControl::RecalcGemDebuffGrade();
    ChangeSocket(this, Socket::Gem, Change::Remove, line.OptionKey, &line);
}

void ObjectControl::RemoveRuneBuff(const OptionData& line) {
    ChangeSocket(this, Socket::Rune, Change::Remove, line.OptionKey, &line);
}

// The key is enough, because a jewel's value is read from its row both when it is added and when
// it is removed.
void ObjectControl::RemoveJewelBuff(int jewelKey) {
    ChangeSocket(this, Socket::Jewel, Change::Remove, jewelKey, nullptr);
}

void ObjectControl::ClearEquipItemBuffs() {
    for (EquipBuffTable* table : {&GemBuffList, &RuneBuffList, &JewelBuffList, &EnchantBuffList}) table->clear();
    // Goes by the sender alone: a state is dropped if its sender key has a row in the item table.
    // That includes buffs received from another member's equipment, so all wearers must be cleared
    // before any of them sends again.
    RemoveBuffsIf([](const Buff::State& state) { return Tables::Item::Get(state.SenderKey) != nullptr; });
}

bool ObjectControl::IsEnemyTargetGemOption(const OptionData& line) {
    const Tables::Jewel* jewel = Tables::Jewel::Get(line.OptionKey);
    return jewel && IsEnemyTargetBuff(Tables::BuffData::Get(jewel->JewelryBuff));
}

// Called on the one who is struck, and lets the attacker's equipment put its passing effects on
// this actor. A dead attacker brings none.
void ObjectControl::AttackBuff(Ref<ObjectControl> attacker) {
    if (!attacker || attacker->m_isDead) return;
    const Ref<ObjectControl> victim[] = {this};

    // The list is a copy that shares ownership, so the items stay alive through the loop even if
    // the account's equipment changes meanwhile.
    for (const Item& item : EquipmentOf(*attacker)) {
        if (!item) continue;
        // By index: a debuff can kill, and the drop can add to this very stack.
        for (std::size_t i = 0; i < item->OptionList.size(); ++i) {
            const Tables::BuffData* buff = Tables::BuffData::Get(item->OptionList[i].OptionKey);
            // One roll decides for the whole line; when it succeeds, each of the row's reference
            // stats is sent with its own value.
            if (!buff || IsPermanent(*buff) || !StatusEnchantMods::TryProc(buff, attacker)) continue;

            for (const int stat : buff->referenceStat) {
                const float value = DicVal(item->OptionList.at(i).OptionDic, static_cast<BUFF_STAT>(stat));
                attacker->SetBuffToTarget(buff, victim, item->ItemKey, attacker, value);
            }
        }
    }
}

}  // namespace vorlane
