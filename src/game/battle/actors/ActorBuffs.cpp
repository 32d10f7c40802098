// The live buffs of an actor: how they take hold, act and run out.

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/battle/actors/ActorHud.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/DpsMeter.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/social/arena/ArenaFlowRules.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"

namespace vorlane {
namespace {

// Caps both uses of resistance: however high it is, one status in five still lands, and keeps a
// fifth of its time.
constexpr float kMostStatusResist = 0.8f;

bool Activates(const Tables::BuffData& buff) {
    constexpr int kPercent = 100;
    // With a chance of 0.25 the rolls 0 to 24 pass. A permanent buff skips the roll.
    return IsPermanent(buff) || static_cast<float>(Random::Range(0, kPercent)) / kPercent < buff.chanceActivation;
}

/// The share of its time that a buff keeps on this receiver; nothing when it is resisted outright.
std::optional<float> RollResistance(Ref<ObjectControl> receiver, const Tables::BuffData& buff) {
    if (!ObjectControl::IsStatusEffectBuff(&buff)) return 1;

    // Buffs are applied to a base of 1 and the base is taken off again, which leaves the bare
    // share: 1.3 means a resistance of 0.3. A boss adds its own base to that.
    float resist = static_cast<float>(receiver->BuffValueCalculation(1, BUFF_STAT::SKILL_RESIST, receiver)) - 1 +
                   BossStatusResist::BaseOf(receiver);
    if (receiver->ObjectType == OBJ_TYPE::BOSS && IsOnly(buff, ITEM_OPTION::STUN) &&
        CrystalManager::IsCrystalBattle()) {
        // Raises a weaker resistance but never lowers a stronger one. The cap below still holds
        // for it.
        resist = std::max(resist, CrystalManager::RaidStunResist());
    }
    if (resist <= 0) return 1;

    resist = std::min(resist, kMostStatusResist);
    // The same number serves twice. At 0.3 the status fails three times in ten, and otherwise
    // keeps 0.7 of its time.
    if (resist > Random::Value()) return std::nullopt;
    return 1 - resist;
}

/// Stuns, blinds or silences, if the buff does. Gives the seconds that the buff is to last.
float StartStatus(Ref<ObjectControl> receiver, const Tables::BuffData& buff, Ref<ObjectControl> caster, float share) {
    // Only buffs that purely stun, blind or silence are shortened. Any other status that got past
    // the resistance roll runs for the full time of its row.
    if (!ObjectControl::IsCcBuff(&buff)) return buff.retentionTime;

    float seconds = share * buff.retentionTime;
    if (IsOnly(buff, ITEM_OPTION::STUN)) {
        seconds *= StatusEnchantMods::StunDurationMul(caster, receiver);
        receiver->Stun(seconds, true);
    } else if (IsOnly(buff, ITEM_OPTION::BLIND)) {
        receiver->Blind(seconds);
    } else {
        receiver->Silence(seconds);
    }
    return seconds;
}

/// Puts `state` in the place of the one from the same buff and sender, keeping that one's icon, or else appends it.
/// Gives the stored state, and whether it was appended.
std::pair<Buff::State*, bool> Store(ObjectControl::BuffStates& states, Buff::State state) {
    for (const auto& live : states) {
        // The sender's key decides, not the sending object. The same buff under another key is
        // stored beside this one, and the two run independently.
        if (live->buffKey != state.buffKey || live->SenderKey != state.SenderKey) continue;
        // The live object is overwritten in place, so pointers to it stay good. Its time and
        // offset are replaced, not added to: a recast starts the buff over instead of stacking it.
        state.Slot = live->Slot;
        *live = state;
        return {live.get(), false};
    }
    return {states.emplace_back(std::make_shared<Buff::State>(state)).get(), true};
}

/// The buff's offset, grown by its sender's awakening and level.
float GrownOffset(const Tables::BuffData& buff, const Buff::State& state) {
    // Needs a living reference to the sender, which ActiveBuff checks before it calls. With an
    // offset of 10, an awakening of 2 and a coefficient of 0.5, the grown offset is 11 before the
    // level counts. Items stop there.
    ObjectControl& caster = *state.SenderObj;
    const float offset = state.Offset + caster.SenderSkillAwake(state.SenderKey) * EntryOf(buff.AwakeningCoefficient);
    if (buff.useType == ToInt(BUFF_USETYPE::ITEM)) return offset;
    return AccountManager::GetBuffGrowthByLevel(offset, EntryOf(buff.AddCoefficient),
                                                caster.SenderSkillLevel(state.SenderKey));
}

/// Damage over time after the rules of the arena, world 7 and the tower.
std::int64_t DamageUnderModeRules(std::int64_t damage, Ref<ObjectControl> receiver, Ref<ObjectControl> caster) {
    if (BattleState::InArena() && receiver->IsHeroKind()) {
        damage = ObjectControl::ApplyArenaSourceScale(ObjectControl::ApplyArenaDamageScale(damage), caster, true);
        ZrBalanceConfig::ApplyZrMuls(caster, damage, true);
    }
    if (!receiver->IsMonsterObjType()) return damage;

    if (World7Rules::InWorld7Now()) {
        damage = World7Rules::ApplyMonsterTaken(damage, BattleState::Stage(), receiver, caster);
        // World 7 may reduce a tick to nothing, so it is lifted to 1 before the tower has its say.
        damage = std::max<std::int64_t>(1, damage);
    }
    return InfiniteTower::Active() ? InfiniteTower::ApplyMonsterTaken(damage) : damage;
}

/// Whether the state came from a companion who has since left the party.
bool HasSenderLeft(const Buff::State& state) {
    const ObjectControl* sender = state.SenderObj.Get();
    const AccountManager* account = AccountManager::Existing().Get();
    // Without a sender or an account nothing can be told, so the buff stays and runs out by its
    // own time.
    if (!sender || !sender->IsColleagueType() || !account) return false;

    if (sender->ObjectType == OBJ_TYPE::PET) return !account->Pet;
    if (!account->Mercenary) return true;
    // A sender key that is no skill cannot be matched to a mercenary, so such a buff stays as long
    // as one is hired. A skill's buff stays only while the current mercenary has that very skill.
    if (!Tables::Skill::Get(state.SenderKey)) return false;
    const Tables::Party* current = Tables::Party::Get(account->Mercenary->MercenaryKey);
    return !current || current->skill != state.SenderKey;
}

bool IsTickDue(const Tables::BuffData& buff, const Buff::State& state) {
    if (DurationOf(buff) != BUFF_DURATIONTYPE::TICK || buff.DotSkillTime == 0) return false;
    // Compares the ticks done with the whole intervals passed. With an interval of 1 and a time of
    // 2.3, two are owed, so a count of 1 makes one due. The caller runs one tick a call, and a
    // long frame is caught up over the next ones. An interval of 0 was ruled out above, as it
    // would divide by zero.
    return state.TickCount < TruncToInt(state.CurTime / buff.DotSkillTime);
}

float SecondsToShow(const ObjectControl& holder, const Tables::BuffData& buff, const Buff::State& state) {
    // A stun is shown by the actor's own stun clock, which decides when it ends, and not by the
    // time of the buff.
    if (!IsOnly(buff, ITEM_OPTION::STUN)) return buff.retentionTime - state.CurTime;
    return holder.isStun ? std::max(0.0f, holder.m_stunTimer - holder.m_AnimTimer) : 0;
}

}  // namespace

bool ObjectControl::IsCcBuff(const Tables::BuffData* buff) {
    // Each kind must stand alone in the row. IsStatusEffectBuff is wider: one matching code among
    // several is enough there.
    return buff && (IsOnly(*buff, ITEM_OPTION::STUN) || IsOnly(*buff, ITEM_OPTION::BLIND) ||
                    IsOnly(*buff, ITEM_OPTION::SILENCE));
}

bool ObjectControl::IsStatusEffectBuff(const Tables::BuffData* buff) {
    return buff && std::ranges::any_of(buff->Buff_List, [](int code) {
               const auto kind = static_cast<ITEM_OPTION>(code);
               // Relies on the order of ITEM_OPTION: a value placed between STUN and BLIND becomes
               // a status that can be resisted.
               return (kind >= ITEM_OPTION::STUN && kind <= ITEM_OPTION::BLIND) || kind == ITEM_OPTION::SILENCE;
           });
}

bool ObjectControl::IsEnemyTargetBuff(const Tables::BuffData* buff) {
    return buff && IsDebuff(*buff);
}

// The span looks into the live list, so adding or removing a state can invalidate it. Ask again
// after either.
std::span<const std::shared_ptr<Buff::State>> ObjectControl::StatesOn(BUFF_STAT stat) const {
    const BuffStates* states = BuffList.empty() ? nullptr : BuffList.Find(stat);
    if (!states) return {};
    return *states;
}

void ObjectControl::AddBuff(const Tables::BuffData* buff, int senderKey, Ref<ObjectControl> caster, float offset) {
    // The one offset serves every stat of the buff, as AddBuffStates repeats the last entry.
    if (buff) AddBuffStates(*buff, senderKey, caster, {&offset, 1});
}

// The checks run from chance through immunity to resistance, and a failure at any of them leaves
// the actor untouched. `offsets` needs at least one entry.
void ObjectControl::AddBuffStates(const Tables::BuffData& buff, int senderKey, Ref<ObjectControl> caster,
                                  std::span<const float> offsets) {
    if (!Activates(buff)) return;
    if (IsCcBuff(&buff) && IsArenaAlly(this) && ArenaFlowRules::PetMercCcImmune()) return;
    const std::optional<float> share = RollResistance(this, buff);
    if (!share) return;
    // A stun of 5 seconds with a share of 0.7 and no further modifier lasts 3.5. Its states then
    // start at 1.5 and still run out at the 5 of the row.
    const float seconds = StartStatus(this, buff, caster, *share);

    for (std::size_t i = 0; i < buff.targetStat.size(); ++i) {
        const auto stat = static_cast<BUFF_STAT>(buff.targetStat[i]);
        // A short list repeats its last entry: offsets of 5 and 8 over three stats give 5, 8 and
        // 8.
        float offset = offsets[std::min(i, offsets.size() - 1)];
        // The marker asks for a roll, made separately for each stat within that stat's own bounds.
        if (offset == kRollOffset) {
            offset = Random::Range(EntryOf(buff.coefficientMin, i), EntryOf(buff.coefficientMax, i));
        }
        // A status that lasts longer or shorter than its row says starts that much before or after 0.
        const Buff::State state{.buffKey = buff.key,
                                .SenderKey = senderKey,
                                .SenderObj = caster,
                                .Offset = offset,
                                .CurTime = buff.retentionTime - seconds};

        ActorHud::AppliedBuff applied{buff, state, nullptr, stat, i == 0, true, seconds};
        if (DurationOf(buff) == BUFF_DURATIONTYPE::ONCE) {
            // Acts now and is not stored, so it has no timer and nothing to remove later.
            ActiveBuff(state);
        } else {
            std::tie(applied.stored, applied.isNew) = Store(BuffList[stat], state);
        }
        ActorHud::ShowBuff(*this, applied);
    }
}

void ObjectControl::ActiveBuff(const Buff::State& state) {
    const Ref<ObjectControl> caster = state.SenderObj;
    const Tables::BuffData* buff = Tables::BuffData::Get(state.buffKey);
    // A buff does nothing more once its caster is dead or gone, though its state stays until its
    // time is up.
    if (!caster || caster->m_isDead || !buff) return;

    const auto reference = static_cast<BUFF_STAT>(EntryOf(buff->referenceStat));
    std::int64_t change = SatLong(GetStatWithBuff(reference, GrownOffset(*buff, state), caster, IsDebuff(*buff)));
    change = StatusEnchantMods::ApplyDotBonus(change, buff, caster);
    if (change < 0) {
        // The mode rules work on positive damage, so the sign is turned before and after. The
        // saturating subtraction covers the lowest value, which has no positive counterpart.
        change = -DamageUnderModeRules(SaturatingSub<std::int64_t>(0, change), this, caster);
    } else {
        change = ArenaFlowRules::Flow(change, this);
    }

    // A stunned challenge boss counts double: a change of -500 is shown, metered and added to the
    // challenge as 1000.
    const bool doubled = IsChallengeBoss() && isStun;
    const double shown = std::abs(static_cast<double>(change)) * (doubled ? 2 : 1);
    if (change < 0) DpsMeter::AddHit(caster, this, shown, doubled ? SatDouble(-change) : -change, 0, true);

    if (IsChallengeBoss()) {
        AddBossChallengeDamageD(shown);
        ActorHud::ShowChallengeDamage();
    } else {
        // Health may pass its bounds here for a moment. The block below brings it back under the
        // maximum for a buff, or up to 0 for a debuff.
        HealthPoint = SaturatingAdd(HealthPoint, change);
        if (change > 0) DpsMeter::AddHeal(caster, change);
    }

    if (!IsDebuff(*buff)) {
        HealthPoint = std::min(HealthPoint, BuffedMaxHealth());
    } else if (HealthPoint < 1) {
        HealthPoint = 0;
        // The death check redraws the boss's bar.
        if (!m_isDead) OnDrainedByDebuff();
    }
    if (HealthPoint >= 1) ActorHud::ShowBossHealth(*this);
    ActorHud::ShowBuffAmount(*this, *buff, shown, caster);
}

void ObjectControl::BuffCheck() {
    if (BuffList.empty() || !IsReadyBattle()) return;

    // A tick can kill, and a death can change the table.
    _buffKeyBuf.clear();
    for (const auto& [stat, states] : BuffList) {
        if (!states.empty()) _buffKeyBuf.push_back(stat);
    }
    const float delta = Time::Delta() * StatusEffectRate();
    // A stat whose states went away during an earlier tick yields an empty span, and is passed
    // over.
    for (std::size_t i = 0; i < _buffKeyBuf.size(); ++i) RunBuffTimers(_buffKeyBuf[i], delta);
}

void ObjectControl::RunBuffTimers(BUFF_STAT stat, float delta) {
    // A removal brings the next state to the same index.
    for (std::size_t index = 0; index < StatesOn(stat).size();) {
        // Holds its own reference, because a tick that kills may clear the state from the list
        // while AdvanceBuff still uses it.
        const std::shared_ptr<Buff::State> state = StatesOn(stat)[index];
        const Tables::BuffData* buff = Tables::BuffData::Get(state->buffKey);
        // A state without a row and a permanent one stay and never age. When the sender has left,
        // AdvanceBuff is not reached, so there is no last tick.
        if (!buff || IsPermanent(*buff) || (!HasSenderLeft(*state) && AdvanceBuff(*buff, *state, delta))) {
            ++index;
        } else {
            ActorHud::HideGaugeMark(*this, *buff);
            // Takes the buff from all its stats, not just this one. It has to remove the state at
            // `index`, or the loop would meet it again.
            RemoveBuff(state->SenderKey, state->buffKey);
        }
    }
}

bool ObjectControl::AdvanceBuff(const Tables::BuffData& buff, Buff::State& state, float delta) {
    state.CurTime += delta;
    // The tick comes before the check for the end, so one that falls due exactly as the time runs
    // out still acts.
    if (IsTickDue(buff, state)) {
        ActiveBuff(state);
        ++state.TickCount;
    }
    if (state.Slot) state.Slot->UpdateTime(SecondsToShow(*this, buff, state));
    return state.CurTime < buff.retentionTime;
}

bool ObjectControl::RemoveBuffsIf(const std::function<bool(const Buff::State&)>& condition) {
    bool removed = false;
    for (auto& [stat, states] : BuffList) {
        // The condition runs once for each state, so callers can let it hide gauge marks too.
        // Emptied lists stay in the table, which keeps this loop and that of RunBuffTimers valid.
        removed |= 0 < std::erase_if(states, [&](const std::shared_ptr<Buff::State>& state) {
                       if (!condition(*state)) return false;
                       ActorHud::RemoveBuffIcon(*this, *state);
                       return true;
                   });
    }
    return removed;
}

void ObjectControl::RemoveBuff(int senderKey, int buffKey) {
    const auto matches = [=](const Buff::State& state) {
        return state.SenderKey == senderKey && state.buffKey == buffKey;
    };
    if (RemoveBuffsIf(matches)) ActorHud::RefreshStats(*this);
}

void ObjectControl::RemoveAllDeBuff() {
    RemoveBuffsIf([this](const Buff::State& state) {
        const Tables::BuffData* buff = Tables::BuffData::Get(state.buffKey);
        // Also turns away a state without a row, so the row can be used below.
        if (!IsEnemyTargetBuff(buff)) return false;
        ActorHud::HideGaugeMark(*this, *buff);
        return true;
    });
    for (auto entry = BuffList.begin(); entry != BuffList.end();) {
        // Erasing gives the next entry, since the erased iterator can no longer be advanced.
        entry = entry->second.empty() ? BuffList.erase(entry) : std::next(entry);
    }
}

void ObjectControl::ResetBuff() {
    RemoveBuffsIf([this](const Buff::State& state) {
        const Tables::BuffData* buff = Tables::BuffData::Get(state.buffKey);
        if (buff) ActorHud::HideGaugeMark(*this, *buff);
        // Unlike RemoveAllDeBuff, this drops states that have no row. Permanent ones survive,
        // debuffs included.
        return !buff || !IsPermanent(*buff);
    });
}

}  // namespace vorlane
