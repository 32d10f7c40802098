/*
 * Makes worn enchants that name an enemy status strengthen that status instead of inflicting it. A
 * row that is certain to activate is a modifier, whose values are summed over the unit's gear; a
 * row with a lower chance is a proc, which TryProc lets through only under a remote switch. The
 * sums lengthen the stuns an ally deals and raise its damage over time, and the text methods show
 * the hero's or a companion's stun bonus. In the arena, the opponent's stun bonus comes from its
 * recorded profile, as its gear isn't walked here.
 */
#include "game/stats/balance/StatusEnchantMods.h"

#include <algorithm>
#include <limits>

#include "arcade/Tolerant.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

bool _procEnabled = false;
bool _cfgRequested = false;
const bool kKept = RunState::Keep(_procEnabled, _cfgRequested);

/// The one status that the row inflicts on enemies, or NONE.
ITEM_OPTION EnemyStatusOf(const Tables::BuffData* row) {
    // A row with several effects is left out, since its values couldn't be assigned to one status.
    if (!row || row->Buff_List.size() != 1 || !IsDebuff(*row)) return ITEM_OPTION::NONE;
    const auto status = static_cast<ITEM_OPTION>(row->Buff_List.front());
    // Relies on the enum listing the enemy statuses without a gap from STUN to POISON.
    return status >= ITEM_OPTION::STUN && status <= ITEM_OPTION::POISON ? status : ITEM_OPTION::NONE;
}

bool IsEnemyStatusRow(const Tables::BuffData* row) {
    return EnemyStatusOf(row) != ITEM_OPTION::NONE && !IsPermanent(*row);
}

bool IsAllyUnit(Ref<ObjectControl> unit) {
    return unit && unit->IsAlly();
}

// The unit must not be null; StunDurationMul checks that first.
bool IsEnemyType(Ref<ObjectControl> unit) {
    return unit->IsMonsterObjType() || unit->IsArenaSide();
}

// Adds up all the values of the item's modifier lines for one status. An empty slot gives 0.
float ModifiersOn(const std::shared_ptr<InvenItem>& item, ITEM_OPTION status) {
    if (!item) return 0;
    // An item from an old save may not have had its option lines laid out yet.
    if (item->OptionList.empty()) AccountManager::EnsureEquipAbilities(item);
    float sum = 0;
    for (const OptionData& line : item->OptionList) {
        const Tables::BuffData* row = Tables::BuffData::Get(line.OptionKey);
        if (!StatusEnchantMods::IsModifierRow(row) || !IsOnly(*row, status)) continue;
        for (const auto& [stat, value] : line.OptionDic) sum += value;
    }
    return sum;
}

// The hero's gear counts in full. A companion's slots go through EquipSlotMods, which picks the
// copy that counts for each slot, and are scaled by the duplicate rule.
float SumWorn(const AccountManager& account, Ref<ObjectControl> unit, ITEM_OPTION status) {
    float sum = 0;
    if (unit->ObjectType == OBJ_TYPE::PLAYER) {
        for (const auto& item : account.EquipList) sum += ModifiersOn(item, status);
        return sum;
    }
    // An ally that is neither the hero nor a pet is read as the mercenary.
    const bool isPet = unit->ObjectType == OBJ_TYPE::PET;
    const std::vector<int>* list =
        EquipSlotMods::ActiveList(isPet ? EquipSlotMods::kPetTab : EquipSlotMods::kMercenaryTab);
    // A missing list ends the loop before its first pass, and the sum stays 0.
    for (int slot = 0; list && slot < std::ssize(*list); ++slot) {
        // The list itself is passed on, not a copy, because EquipSlotMods finds the companion by
        // its address.
        const auto item =
            EquipSlotMods::ItemForCalc(*list, slot, EquipBuffRebuilder::FindInvenItem(account, (*list)[slot]));
        sum += EquipDupRule::SlotScale(*list, slot, unit) * ModifiersOn(item, status);
    }
    return sum;
}

/// A walk that fails counts as no bonus: a stun or a tick then lands as the table gives it.
float SumOption(Ref<ObjectControl> unit, ITEM_OPTION status) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !IsAllyUnit(unit)) return 0;

    float sum = 0;
    // `sum` is assigned only when the whole walk succeeds, so a failure halfway can't leave a
    // partial bonus.
    Errors::Guard("status enchant sum", [&] { sum = SumWorn(*account, unit, status); });
    return sum;
}

float ClampStunBonus(float bonus) {
    // The limit is for the whole multiplier, 1 + bonus, hence the 1 taken off. Negative sums
    // become 0, so a stun is never shortened.
    return Clamp(bonus, 0, StatusEnchantMods::STUN_DURATION_MUL_MAX - 1);
}

/// The bonus that the opponent's profile recorded for this member of its party.
float OpponentStunBonus(Ref<ObjectControl> attacker) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !account->ArenaEnemy || !account->ArenaEnemy->xprofile) return 0;

    const auto& profile = *account->ArenaEnemy->xprofile;
    switch (attacker->ObjectType) {
        case OBJ_TYPE::ARENA_ENEMY: return profile.StunBonus;
        case OBJ_TYPE::ARENA_MERCENARY: return profile.MercStunBonus;
        case OBJ_TYPE::ARENA_PET: return profile.PetStunBonus;
        default: return 0;
    }
}

// The bonus for display, held to the same limit as in battle. It is 0 in the arena, for a null row
// and for rows that do anything but stun.
float StunBonusShown(const Tables::BuffData* row, Ref<ObjectControl> unit) {
    if (!row || !IsOnly(*row, ITEM_OPTION::STUN) || BattleState::InArena()) return 0;
    return ClampStunBonus(SumOption(unit, ITEM_OPTION::STUN));
}

template <class Companion>
bool HasSkill(const std::shared_ptr<Companion>& companion, int skillKey) {
    const Tables::Party* row = companion ? Tables::Party::Get(companion->Key()) : nullptr;
    // Compares with the skill of the companion in the party, so a skill of one that stays behind
    // has no owner.
    return row && row->skill == skillKey;
}

}  // namespace

bool StatusEnchantMods::IsModifierRow(const Tables::BuffData* row) {
    return IsEnemyStatusRow(row) && row->chanceActivation >= 1;
}

bool StatusEnchantMods::IsProcRow(const Tables::BuffData* row) {
    return IsEnemyStatusRow(row) && row->chanceActivation < 1;
}

// False for a modifier, which must not inflict its status by itself. Rows that are neither
// modifier nor proc pass untouched; a proc needs the switch, an attacker on the player's side and
// a battle outside the arena.
bool StatusEnchantMods::TryProc(const Tables::BuffData* row, Ref<ObjectControl> attacker) {
    if (!row || IsModifierRow(row)) return false;
    return !IsProcRow(row) || (ProcEnabled() && IsAllyUnit(attacker) && !BattleState::InArena());
}

bool StatusEnchantMods::ProcEnabled() {
    // The exchange marks the request as made before it is sent, so later calls don't repeat it.
    // Until a value has been read, procs are off.
    if (!std::exchange(_cfgRequested, true)) {
        RemoteDocument::ReadOnce(CFG_PATH,
                                 [](const Json& value) { _procEnabled = Tolerant::Bool(value).value_or(false); });
    }
    return _procEnabled;
}

float StatusEnchantMods::StunDurationMul(Ref<ObjectControl> attacker, Ref<ObjectControl> target) {
    if (!attacker || !target || attacker == target) return 1;
    // An ally's attack is settled here even in the arena, from the gear it wears. Only the
    // opponent's attacks on the player's side go on to the recorded profile.
    if (attacker->IsAlly() && IsEnemyType(target)) return 1 + ClampStunBonus(StunDurationBonus(attacker));
    if (BattleState::InArena() && target->IsAlly()) return 1 + ClampStunBonus(OpponentStunBonus(attacker));
    return 1;
}

float StatusEnchantMods::StunDurationBonus(Ref<ObjectControl> unit) {
    return SumOption(unit, ITEM_OPTION::STUN);
}

// Damage over time is negative here, so zero and healing pass unchanged, as does anything in the
// arena. With -1,000 and a bonus of 0.25 the result is -1,250, if DOT_DAMAGE_MUL_MAX allows that
// much.
std::int64_t StatusEnchantMods::ApplyDotBonus(std::int64_t value, const Tables::BuffData* row,
                                              Ref<ObjectControl> sender) {
    const ITEM_OPTION status = EnemyStatusOf(row);
    // Statuses that come before BLEEDING, such as the stun, are not raised here.
    if (value >= 0 || status < ITEM_OPTION::BLEEDING || BattleState::InArena()) return value;
    const float bonus = SumOption(sender, status);
    if (bonus <= 0) return value;

    // The caller negates the result, so it stops one short of the lowest integer.
    const double raised = static_cast<double>(value) * std::min(DOT_DAMAGE_MUL_MAX, 1 + bonus);
    return std::max(RoundToInt64(raised), -std::numeric_limits<std::int64_t>::max());
}

std::string StatusEnchantMods::StunSecondsShown(const Tables::BuffData* row) {
    const float seconds = row ? row->retentionTime : 0;
    const float bonus = StunBonusShown(row, PlayerControl::Instance);
    // The whole duration, not the gain: 2 seconds with a bonus of 0.25 show as 2.5. Without a
    // bonus the table's time appears uncoloured.
    return bonus > 0 ? Format("[71F33E]{0:#,0.#}[-]", (bonus + 1) * seconds) : ToText(seconds);
}

std::string StatusEnchantMods::StunBonusLine(const Tables::BuffData* row) {
    const float bonus = StunBonusShown(row, PlayerControl::Instance);
    if (bonus <= 0) return {};
    return Format("\n[71F33E]{0} +{1}[-]", UiManager::GetText("Option10306_n"),
                  Utility::PercentText(bonus * 100, "#,0.#"));
}

std::string StatusEnchantMods::StunPlusSecText(const Tables::BuffData* row, Ref<ObjectControl> unit) {
    const float bonus = StunBonusShown(row, unit);
    // A null row gives no bonus, so this return also guards the read of retentionTime below.
    if (bonus <= 0) return {};
    const std::string phrase = UiText::Get("UI_Stun_PlusSec", "(+{0}초 증가)", "(+{0}s longer)");
    // Only the gain is told here: 2 seconds with a bonus of 0.25 give 0.5.
    return " [71F33E]" + Format(phrase, ToText(bonus * row->retentionTime, "#,0.#")) + "[-]";
}

// Finds whose gear counts for a skill's text. The result is null when a companion's skill isn't
// that of the one in the party, and the text then shows no bonus.
Ref<ObjectControl> StatusEnchantMods::SkillOwnerUnit(const Tables::Skill* sk) {
    if (!sk) return nullptr;
    const auto user = static_cast<SKILL_USE>(sk->SkillUse);
    if (user == SKILL_USE::PLAYER) return PlayerControl::Instance;

    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return nullptr;
    if (user == SKILL_USE::MERCENARY && HasSkill(account->Mercenary, sk->key)) return MercenaryControl::Instance;
    if (user == SKILL_USE::PET && HasSkill(account->Pet, sk->key)) return PetControl::Instance;
    return nullptr;
}

}  // namespace vorlane
