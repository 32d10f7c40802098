/*
 * Runs the pet in the party and the aura that marks its buff on the HUD. Each fixed step checks
 * buffs, moves the aura over the pet, then either fights or keeps up with the hero, and ends by
 * copying the rotation of the hero's model. The aura is a separate node on a HUD layer, so it has
 * to be placed from the pet's world position by hand. GetStat supplies the pet's stats, including
 * its experience and gold multipliers.
 */
#include "game/battle/actors/PetControl.h"

#include "engine/render/Camera.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// In HUD units.
constexpr float kAuraSize = 64;
constexpr float kAuraLift = 110;

/// A pet's experience or gold multiplier at a level.
float GainAt(int perLevel, int level) {
    const float gain = static_cast<float>(perLevel) * static_cast<float>(level);
    // A row without a gain gives the neutral factor 1, since 0 would wipe out what it multiplies.
    // Otherwise 2 per level at level 30 gives 60.
    return gain == 0 ? 1 : gain;
}

}  // namespace

Ref<PetControl> PetControl::Make(Ref<Node> parent, Ref<Node> auraLayer) {
    const Ref<PetControl> pet = parent->AddChild<PetControl>("Pet");
    pet->ani = Theme::Effect(auraLayer, "PetAura", "Pet_Aura", {0, 0, kAuraSize, kAuraSize});
    pet->petBuff = pet->ani->node;
    // The aura starts hidden, and ShowAura turns it on only if the pet's skill has a buff.
    // ShowAura does nothing while `ani` is unset, so it has to be called again here, after the
    // effect has been made.
    pet->petBuff->SetActive(false);
    pet->ShowAura();
    return pet;
}

void PetControl::OnCreate() {
    if (!Instance) Instance = this;
    Init();
    tagControl.InitTags(this, {TAG_TYPE::NICKNAME, TAG_TYPE::LEVEL});
    // A new pet is inactive until something else activates its node.
    node->SetActive(false);
}

void PetControl::Init() {
    InitAs(OBJ_TYPE::PET);
    if (const Tables::Party* row = PartyRow()) ObjName = Utility::GetText(row->Name);
    ShowAura();
}

void PetControl::InitForGameMode() {
    SetShown(petBuff, false);
    CompanionControl::InitForGameMode();
}

const CompanionInfo* PetControl::Joined() const {
    return AccountManager::Instance()->Pet.get();
}

int PetControl::JoinedKey() const {
    const PetInfo* joined = AccountManager::Instance()->Pet.get();
    return joined ? joined->Key() : 0;
}

const CompanionInfo* PetControl::Owned(int key) const {
    return FindRecord(AccountManager::Instance()->PetList, &PetInfo::PetKey, key).get();
}

Vec3 PetControl::SpotBesideHero() const {
    return PlayerControl::Instance->PetPosition->Position();
}

// For the pet's own skill the awakening comes from the joined record. Any other sender key is left
// to the base class, as is every key when no pet has joined.
float PetControl::SenderSkillAwake(int senderKey) {
    const Tables::Party* row = Tables::Party::Get(JoinedKey());
    if (Joined() && row && row->skill == senderKey) return static_cast<float>(Joined()->AwakenCount);
    return ObjectControl::SenderSkillAwake(senderKey);
}

void PetControl::OnFixedStep() {
    if (!Joined() || !PlayerControl::Instance) return;
    // Buffs are checked before the test for a fallen hero, so they are still looked after in steps
    // where the pet rests.
    BuffCheck();
    if (RestsForFallenHero()) return;
    PlaceAura();

    if (MayFight()) {
        TakeHeroTarget();
        // The pet looks for a target of its own only when the hero's gave it none.
        if (!m_TargetObject) CheckTarget();
        Execute();
    } else {
        KeepPaceWithHero(ApproachSpot());
    }
    // This comes last so that the hero's facing overrides any turn the model made earlier in the
    // step.
    FaceLikeHero();
}

void PetControl::FaceLikeHero() {
    const Ref<AniEventListener> heroModel = PlayerControl::Instance->listener;
    if (listener && heroModel) listener->node->SetRotation(heroModel->node->Rotation());
}

void PetControl::ShowAura() {
    const Tables::Party* row = PartyRow();
    const Tables::Skill* skill = row ? Tables::Skill::Get(row->skill) : nullptr;
    const Tables::BuffData* buff = skill ? Tables::BuffData::Get(skill->BuffKey) : nullptr;
    // The chain runs from the pet's row to its skill to the skill's buff, and a gap anywhere in it
    // leaves the aura as it was.
    if (!buff || !ani) return;

    petBuff->SetActive(true);
    ani->Play(buff->fxName, true);
}

void PetControl::PlaceAura() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !petBuff) return;

    // The position goes from world to viewport to HUD. It is then read back in the parent's space,
    // where it is rounded to whole units before the lift: 203.4 and 87.8 become 203 and 88 + 110 =
    // 198.
    petBuff->SetPosition(UiScreen::FromViewport(camera->WorldToViewport(node->Position()).XY()));
    const Vec3 onPet = petBuff->LocalPosition();
    petBuff->SetLocalPosition({RoundHalfEven(onPet.x), RoundHalfEven(onPet.y) + kAuraLift});
}

double PetControl::GetStat(STAT stat, int key) {
    const Subject who = SubjectOf(stat, key);
    if (!who.info || !who.row) return 0;

    const Tables::Party& row = *who.row;
    const auto worn = [&](ITEM_ABILITY type) { return static_cast<float>(GetEquipAbility(who.key, type)); };
    const auto factor = [&](BUFF_STAT option) { return 1 + GetEquipOption(who.key, option); };
    switch (stat) {
        case STAT::ATTACK: {
            // Attack takes the worn sum as a double rather than through `worn`, so it is narrowed
            // to float only once, after rounding.
            const double attack =
                GetEquipAbility(who.key, ITEM_ABILITY::ATTACK) + who.Growth(row.AttackIncrease) + row.Attack;
            return static_cast<float>(RoundHalfEven(attack * factor(BUFF_STAT::ATTACK)));
        }
        case STAT::DEFENSE: return worn(ITEM_ABILITY::DEFENCE) * factor(BUFF_STAT::DEFENSE);
        case STAT::HP: return worn(ITEM_ABILITY::HP) * factor(BUFF_STAT::HP_MAX);
        case STAT::HIT: {
            const float hit = worn(ITEM_ABILITY::HIT) + row.Hit;
            // The joined form adds the hit option as a plain amount, while the other form
            // multiplies by it. With a hit of 30 and an option of 0.5, the results are 30.5 and
            // 45.
            return who.isJoinedForm ? hit + GetEquipOption(who.key, BUFF_STAT::HIT) : hit * factor(BUFF_STAT::HIT);
        }
        case STAT::ATTACK_SPD:
            return (worn(ITEM_ABILITY::ATTACK_SPEED) + row.AttackSpeed) * factor(BUFF_STAT::ATTACK_SPEED);
        case STAT::CRI_RATE:
            return (worn(ITEM_ABILITY::CRI_RATE) + row.CriticalRate + who.Growth(row.CriticalRateIncrease)) *
                   factor(BUFF_STAT::CRITICAL_RATE);
        case STAT::CRI_DMG: {
            const float damage = worn(ITEM_ABILITY::CRI_DAMAGE) + static_cast<float>(row.CriticalDamage);
            return (damage + who.Growth(row.CriticalDamageIncrease)) * factor(BUFF_STAT::CRITICAL_DAMAGE);
        }
        // The level gain and the equipment factor multiply: 2 per level at level 30 with an option
        // of 0.1 gives 60 * 1.1 = 66.
        case STAT::ADD_EXP: return GainAt(row.AddExp, who.info->Level) * factor(BUFF_STAT::EXP);
        case STAT::ADD_GOLD: return GainAt(row.AddGold, who.info->Level) * factor(BUFF_STAT::GOLD);
        default: return 0;
    }
}

}  // namespace vorlane
