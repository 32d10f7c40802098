// The arena opponent's mercenary and pet: built from his snapshot, they follow the target of his hero.

#include <cmath>

#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/ui/SetShown.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kHeroRow = 1;
// Taken off the hero row's move speed in MakeReady.
constexpr float kSlowerThanHero = 1.5f;
// In HUD units.
constexpr float kAuraSize = 64;
// Added to the aura's y after rounding, in PlaceAura.
constexpr float kAuraLift = 110;

// The result is borrowed: the shared pointer held here ends with the call, so both Init methods
// read it at once and do not store it. Null when there is no account, no opponent or no profile.
const RankerInfo::extraDetailInfo* Profile() {
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::shared_ptr<RankerInfo> enemy = account ? account->ArenaEnemy : nullptr;
    return enemy ? enemy->xprofile.get() : nullptr;
}

// Sums one ability over the worn items, skipping empty slots and keys without a row.
float EquipAbilityOf(const std::vector<int>& equipment, ITEM_ABILITY type) {
    float sum = 0;
    for (const int key : equipment) {
        if (key <= 0) continue;
        const Tables::Item* row = Tables::Item::Get(key);
        if (!row) continue;
        for (std::size_t i = 0; i < row->Ability.size(); ++i) {
            if (row->Ability[i] != ToInt(type)) continue;
            if (i < row->AbilityValue.size()) sum += static_cast<float>(row->AbilityValue[i]);
            // Only the first match in an item counts. Abilities {3, 5, 3} with values {10, 20, 30}
            // add 10 for type 3, and a match with no value beside it adds nothing.
            break;
        }
    }
    return sum;
}

/// The stat of a companion at a level, from its row and its equipment, where its snapshot has none.
template <class Companion>
float CompanionStat(const Companion& actor, const CompanionInfo* info,
                    const std::optional<OrderedMap<int, float>>& snap, STAT stat) {
    // Decided for each stat: a snapshot that lacks just this one still falls through to the table
    // formula.
    if (snap) {
        if (const float* value = snap->Find(ToInt(stat))) return *value;
    }
    const Tables::Party* row = actor.Stat;
    if (!row || !info) return 0;
    // Level 1 gets no increase, level 4 gets three steps of it.
    const auto levelsUp = static_cast<float>(info->Level - 1);
    const auto worn = [&actor](ITEM_ABILITY type) { return actor.GetEquipAbility(type); };
    switch (stat) {
        case STAT::ATTACK:
            // The level part and the equipment part are cut to whole numbers separately. With 2.5
            // per level at level 4, a base of 100 and 5.9 worn, this is 7 + 100 + 5 = 112, where
            // cutting only the sum would give 113.
            return std::trunc(std::trunc(row->AttackIncrease * levelsUp) + static_cast<float>(row->Attack) +
                              std::trunc(worn(ITEM_ABILITY::ATTACK)));
        case STAT::HIT: return row->Hit + worn(ITEM_ABILITY::HIT);
        case STAT::ATTACK_SPD: return row->AttackSpeed + worn(ITEM_ABILITY::ATTACK_SPEED);
        case STAT::CRI_RATE:
            return worn(ITEM_ABILITY::CRI_RATE) + row->CriticalRate + row->CriticalRateIncrease * levelsUp;
        case STAT::CRI_DMG:
            // Unlike attack, only the total is cut: 10.5 worn, 4.5 from levels and a base of 150
            // give 165.
            return std::trunc(worn(ITEM_ABILITY::CRI_DAMAGE) + row->CriticalDamageIncrease * levelsUp +
                              static_cast<float>(row->CriticalDamage));
        default: return 0;
    }
}

// Lets an absent snapshot or base stand as an empty map. The map is static so that both arms of
// the choice are const lvalues and nothing is copied here.
double PctBase(const std::optional<OrderedMap<int, float>>& snap, const std::optional<OrderedMap<int, float>>& base,
               BUFF_STAT stat, double value) {
    static const OrderedMap<int, float> kNone;
    return ObjectControl::SnapPctBase(snap ? *snap : kNone, base ? *base : kNone, stat, value);
}

// A buff sent by the companion itself uses its own level less one, so level 5 gives 4 and the
// result is never below 0. Other senders are looked up on the enemy hero, or give 0 when there is
// none.
template <class Info>
int LevelOfSender(const Info* info, int senderKey) {
    if (info && info->Key() == senderKey) return std::max(info->Level - 1, 0);
    const Ref<ArenaEnemyControl> hero = ArenaEnemyControl::Instance;
    return hero ? hero->SenderSkillLevel(senderKey) : 0;
}

// Takes the same route as LevelOfSender, but the awakening count is used as it is, with nothing
// taken off.
template <class Info>
float AwakeOfSender(const Info* info, int senderKey) {
    if (info && info->Key() == senderKey) return static_cast<float>(info->AwakenCount);
    const Ref<ArenaEnemyControl> hero = ArenaEnemyControl::Instance;
    return hero ? hero->SenderSkillAwake(senderKey) : 0;
}

/// Takes the companion and its numbers from the snapshot; clears `companion` when its row is missing.
template <class Actor, class Info>
void TakeCompanion(Actor& actor, std::shared_ptr<Info>& companion, const std::shared_ptr<Info>& fromProfile,
                   const RankerInfo::extraDetailInfo::StatMap& stats, const RankerInfo::extraDetailInfo::StatMap& base,
                   const RankerInfo::extraDetailInfo::StatMap& rates, std::optional<OrderedMap<int, float>>& snap,
                   std::optional<OrderedMap<int, float>>& baseOut) {
    // Cleared before anything else, because it is filled again only when the rates yield a result.
    // Otherwise the buffs of the previous opponent's companion would stay.
    actor.ExtraPermBuff.clear();
    companion = fromProfile;
    actor.Stat = companion ? Tables::Party::Get(companion->Key()) : nullptr;
    if (!actor.Stat) companion = nullptr;
    // Both are reset before the early return, so an absent companion keeps no numbers from an
    // earlier one.
    snap.reset();
    baseOut.reset();
    if (!companion) return;
    snap = stats;
    baseOut = base;
    if (auto perm = ArenaEnemyControl::RateToExtraPermBuff(rates)) actor.ExtraPermBuff = std::move(*perm);
}

void MakeReady(ObjectControl& actor, OBJ_TYPE type) {
    actor.ObjectType = type;
    // Without the row the actor keeps the move speed it had.
    if (const Tables::Character* hero = Tables::Character::Get(kHeroRow))
        actor.movespeed = hero->MoveSpeed - kSlowerThanHero;
    // The qualified name runs the base version directly. A virtual call would lead back into the
    // companion's own Init, which calls this function, and never end.
    actor.ObjectControl::Init();
}

/// Stops what the last battle left running on the actor, and parks it, hidden, at the anchor.
void Park(ObjectControl& actor, Ref<Node> ArenaEnemyControl::* anchor) {
    // The target and running routines are dropped before Init and the change to IDLE, so that
    // nothing from the last battle acts on the fresh state.
    actor.m_TargetObject = nullptr;
    actor.StopAllRoutines();
    if (actor.listener) {
        actor.listener->StopAllRoutines();
        actor.listener->PushAll();
        actor.listener->RemoveProjectile();
    }
    actor.Init();
    actor.ChangeState(ObjectControl::OBJ_STATE::IDLE);
    const Ref<ArenaEnemyControl> hero = ArenaEnemyControl::Instance;
    // The member pointer chooses which anchor node of the enemy hero is used. Without a hero or
    // that anchor, the actor stays where it is.
    if (hero && hero.Get()->*anchor) actor.node->SetLocalPosition((hero.Get()->*anchor)->Position());
    actor.node->SetActive(false);
}

/// The part of a step that both share. False when the companion rests this step.
bool MayAct(ObjectControl& actor) {
    // Runs before the test below, so buffs are still checked while either hero is dead or absent.
    actor.BuffCheck();
    const Ref<ArenaEnemyControl> hero = ArenaEnemyControl::Instance;
    const Ref<PlayerControl> player = PlayerControl::Instance;
    if (!hero || hero->m_isDead || !player || player->m_isDead) {
        // Changes state only when needed, so a resting companion does not enter IDLE again on each
        // step.
        if (actor.m_ObjectState != ObjectControl::OBJ_STATE::IDLE) actor.ChangeState(ObjectControl::OBJ_STATE::IDLE);
        return false;
    }
    return true;
}

// Kept apart from MayAct so that buff checks, and the pet's aura, carry on while the enemy hero is
// not fighting.
bool HeroFights() {
    const Ref<ArenaEnemyControl> hero = ArenaEnemyControl::Instance;
    return hero && hero->isBattleStart && hero->m_isAutoPlay;
}

// Call only after MayAct has returned true in the same step: the hero instance is used here
// without a check. When the hero has no target, a living player is taken in its place.
void TakeHeroTarget(ObjectControl& actor) {
    actor.m_TargetObject = ArenaEnemyControl::Instance->m_TargetObject;
    const Ref<PlayerControl> player = PlayerControl::Instance;
    if (!actor.m_TargetObject && player && !player->m_isDead) actor.m_TargetObject = player;
}

}  // namespace

// ---- The mercenary ----

void ArenaMercenaryControl::OnCreate() {
    // The first one created keeps the place; later ones do not replace it.
    if (!Instance) Instance = this;
}

void ArenaMercenaryControl::Init() {
    const RankerInfo::extraDetailInfo* profile = Profile();
    // Gives the references below something to bind to when there is no profile. The companion is
    // null in that case, so TakeCompanion returns before it copies any of these maps.
    static const RankerInfo::extraDetailInfo kEmpty;
    const RankerInfo::extraDetailInfo& from = profile ? *profile : kEmpty;
    TakeCompanion(*this, ArenaMercenary, profile ? profile->Mercenary : nullptr, from.MercStat, from.MercBase,
                  from.MercRate, _snap, _base);
    // Must follow TakeCompanion, which sets both the mercenary and its row.
    Skills[0] = ArenaMercenary && Stat ? Tables::Skill::Get(Stat->skill) : nullptr;
    // The cooldown starts full, so the skill is not ready at the opening of a battle unless its
    // cooldown is zero.
    CoolTime = Skills[0] ? MercSkillScale::Cool(Skills[0]) : 0;
    MakeReady(*this, OBJ_TYPE::ARENA_MERCENARY);
}

void ArenaMercenaryControl::InitForGameMode() {
    Park(*this, &ArenaEnemyControl::MercenaryPosition);
}

float ArenaMercenaryControl::GetStat(STAT stat, int /*key*/) {
    return CompanionStat(*this, ArenaMercenary.get(), _snap, stat);
}

float ArenaMercenaryControl::GetEquipAbility(ITEM_ABILITY type) const {
    return ArenaMercenary ? EquipAbilityOf(ArenaMercenary->EquipList, type) : 0;
}

double ArenaMercenaryControl::ArenaPctBase(BUFF_STAT stat, double value) {
    return PctBase(_snap, _base, stat, value);
}

int ArenaMercenaryControl::SenderSkillLevel(int senderKey) {
    return LevelOfSender(ArenaMercenary.get(), senderKey);
}

float ArenaMercenaryControl::SenderSkillAwake(int senderKey) {
    return AwakeOfSender(ArenaMercenary.get(), senderKey);
}

void ArenaMercenaryControl::OnFixedStep() {
    // The order matters: MayAct checks buffs as a side effect, so it is reached only with a
    // mercenary and in the arena. HeroFights comes last, so buffs are checked even when the hero
    // is not fighting.
    if (!ArenaMercenary || !BattleState::InArena() || !MayAct(*this) || !HeroFights()) return;
    TakeHeroTarget(*this);

    // When the skill is ready but silence, stun or distance prevents it, the cooldown is left
    // alone, the step goes on to Execute, and the skill is tried again on the next step.
    if (CoolTime <= 0 && m_TargetObject) {
        const Tables::Skill* skill = Stat ? Tables::Skill::Get(Stat->skill) : nullptr;
        if (!isSilence && !isStun && skill && m_TargetDist <= MercSkillScale::RangeF(this, skill)) {
            SetLocalRotation(OBJ_STATE::MAX);
            ChangeState(OBJ_STATE::SKILL1, skill->key);
            CoolTime = MercSkillScale::Cool(skill);
            // Leaves before Execute, so a step that starts the skill does nothing else.
            return;
        }
    } else {
        // Scaled by game speed: at twice the standard speed, a step of 0.02 takes off 0.04. The
        // floor holds it at 0 while the skill is ready but there is no target.
        CoolTime = std::max(CoolTime - Time::Delta() * (CurGameSpeed() / kStandardGameSpeed), 0.0f);
    }
    Execute();
}

// ---- The pet ----

Ref<ArenaPetControl> ArenaPetControl::Make(Ref<Node> parent, Ref<Node> auraLayer) {
    const Ref<ArenaPetControl> pet = parent->AddChild<ArenaPetControl>("ArenaPet");
    // The aura hangs under its own layer, not under the pet. It therefore does not move or hide
    // with the pet, which is why PlaceAura and OnDisable handle it.
    pet->ani = Theme::Effect(auraLayer, "ArenaPetAura", "Pet_Aura", {0, 0, kAuraSize, kAuraSize});
    pet->petBuff = pet->ani->node;
    // Stays hidden until Init finds an effect to play.
    pet->petBuff->SetActive(false);
    return pet;
}

void ArenaPetControl::OnCreate() {
    if (!Instance) Instance = this;
}

void ArenaPetControl::OnDisable() {
    SetShown(petBuff, false);
}

void ArenaPetControl::Init() {
    const RankerInfo::extraDetailInfo* profile = Profile();
    static const RankerInfo::extraDetailInfo kEmpty;
    const RankerInfo::extraDetailInfo& from = profile ? *profile : kEmpty;
    TakeCompanion(*this, ArenaPet, profile ? profile->Pet : nullptr, from.PetStat, from.PetBase, from.PetRate, _snap,
                  _base);
    if (ArenaPet && Stat) {
        // The aura's effect is found through the pet's skill and that skill's buff. A gap anywhere
        // on the way, or an empty effect name, means none is started.
        const Tables::Skill* skill = Tables::Skill::Get(Stat->skill);
        const Tables::BuffData* buff = skill ? Tables::BuffData::Get(skill->BuffKey) : nullptr;
        if (buff && !buff->fxName.empty() && ani) {
            petBuff->SetActive(true);
            ani->Play(buff->fxName, true);
        }
    }
    MakeReady(*this, OBJ_TYPE::ARENA_PET);
}

void ArenaPetControl::InitForGameMode() {
    Park(*this, &ArenaEnemyControl::PetPosition);
    // Hidden after Park and not before, because the Init that Park runs can switch the aura on.
    SetShown(petBuff, false);
}

float ArenaPetControl::GetStat(STAT stat, int /*key*/) {
    return CompanionStat(*this, ArenaPet.get(), _snap, stat);
}

float ArenaPetControl::GetEquipAbility(ITEM_ABILITY type) const {
    return ArenaPet ? EquipAbilityOf(ArenaPet->EquipList, type) : 0;
}

double ArenaPetControl::ArenaPctBase(BUFF_STAT stat, double value) {
    return PctBase(_snap, _base, stat, value);
}

int ArenaPetControl::SenderSkillLevel(int senderKey) {
    return LevelOfSender(ArenaPet.get(), senderKey);
}

float ArenaPetControl::SenderSkillAwake(int senderKey) {
    return AwakeOfSender(ArenaPet.get(), senderKey);
}

void ArenaPetControl::PlaceAura() {
    const Ref<Camera> camera = Camera::Main();
    // Without an enabled main camera the aura keeps its last place.
    if (!camera || !camera->Enabled() || !petBuff) return;
    petBuff->SetPosition(UiScreen::FromViewport(camera->WorldToViewport(node->Position()).XY()));
    // The screen position is read back as a local one, so that rounding and lift are in the
    // layer's own units. A local (10.5, 20.6) becomes (10, 131): halves round to the even number,
    // and the lift is added to 21.
    const Vec3 onPet = petBuff->LocalPosition();
    petBuff->SetLocalPosition({RoundHalfEven(onPet.x), RoundHalfEven(onPet.y) + kAuraLift});
}

void ArenaPetControl::OnFixedStep() {
    if (!ArenaPet || !BattleState::InArena() || !MayAct(*this)) return;
    // Placed before the fight test, so the aura also follows the pet while the enemy hero is not
    // fighting.
    PlaceAura();
    if (!HeroFights()) return;
    TakeHeroTarget(*this);
    // The pet has no skill timing of its own here; once it has a target, the step is left to
    // Execute.
    Execute();
}

}  // namespace vorlane
