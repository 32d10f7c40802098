// Changing the party's mercenary or pet, in the account and on the field.
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/Allies.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/GrowthSupport.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/modes/tower/InfiniteTower.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

// The guide's sub-types.
constexpr int kGuideJoinMercenary = 51;
constexpr int kGuideJoinPet = 61;

/// A model's holder begins with this many containers, which stay.
constexpr int kHolderContainers = 2;

/// The companion that leaves the party hands in its equipment, and its model goes.
void Dismiss(CompanionInfo& leaving, ObjectControl& actor, Node& holder) {
    std::ranges::fill(leaving.EquipList, 0);
    if (actor.listener) {
        actor.listener->PushAll();
        actor.listener->RemoveProjectile();
    }
    actor.EffectPool.clear();
    // The first two children stay and lose their own children in the loop below; whatever stands
    // after them goes altogether.
    holder.DestroyChildren(kHolderContainers);
    for (const Ref<Node>& container : holder.Children()) container->DestroyChildren();
}

/// Everybody leaves the party, and the one with that key joins unless it has just left. Gives the changed records.
template <class Record>
RecordList<Record> ToggleJoined(const RecordList<Record>& all, int key, std::shared_ptr<Record>& joined) {
    RecordList<Record> changed;
    // Cleared first, so that it stays null when the pressed companion was the one in the party.
    joined = nullptr;
    for (const std::shared_ptr<Record>& record : all) {
        if (!record->isJoined && record->Key() != key) continue;
        // With A joined and B pressed, A turns false and B true, both are sent, and joined is B.
        // With A joined and A pressed, only A turns, and nobody is joined.
        record->isJoined = !record->isJoined;
        if (record->isJoined) joined = record;
        changed.push_back(record);
    }
    return changed;
}

// Null when the companion has no table row. The two buff functions below take a null skill as
// nothing to remove or send.
const Tables::Skill* SkillOf(const Companion& companion) {
    return companion.Row() ? Tables::Skill::Get(companion.Row()->skill) : nullptr;
}

// Takes the buff off the pet, the hero and, when the party has one, the mercenary. It needs the
// leaving pet's record, so it has to run before ToggleJoined replaces account.Pet.
void RemovePetBuff(const Companion& pet) {
    const Tables::Skill* skill = SkillOf(pet);
    if (!skill) return;
    PetControl::Instance->RemoveBuff(skill->key, skill->BuffKey);
    if (AccountManager::Instance()->Mercenary) MercenaryControl::Instance->RemoveBuff(skill->key, skill->BuffKey);
    PlayerControl::Instance->RemoveBuff(skill->key, skill->BuffKey);
}

void SendPetBuff(const Companion& pet) {
    const Tables::Skill* skill = SkillOf(pet);
    const Tables::BuffData* buff = skill ? Tables::BuffData::Get(skill->BuffKey) : nullptr;
    if (buff) PetControl::Instance->SetBuffToTarget(buff, {}, skill->key, PetControl::Instance);
}

// Init comes last, when the actor already has its place and the table row of the newcomer.
void Enter(CompanionControl& actor, const Companion& companion, const Node& spot) {
    actor.node->SetPosition(spot.Position());
    actor.Stat = companion.Row();
    actor.Init();
}

/// A companion that joins while the fight goes on steps onto the field at once, as the portal would bring it: the
/// pet waits hidden whenever the party had none. During a set-up the portal brings it, and the tower may keep it away.
bool StepsInAtOnce() {
    const Ref<GameManager> session = GameManager::Instance;
    return session && !session->isSettingGameMode && !InfiniteTower::AlliesHidden();
}

}  // namespace

// The same button joins and leaves: pressing it for the companion already in the party sends that
// one away. A companion on an expedition is refused before anything changes.
void UICharInfo::OnClickEquipColleague() {
    OnClickCloseInfoPanel();
    const Companion shown = Target();
    if (!shown.Row()) return;
    if (shown.IsOnExpedition()) return UISystem::Toast("Ui_Discover_Select_Party_Error");

    shown.IsPet() ? SwapPet() : SwapMercenary();
    // A skill preset swaps companions too, with the details closed.
    if (IsBuilt() && ColleagueInfoPanel->IsVisible() && Target()) RefillDetail(false);
}

void UICharInfo::SwapMercenary() {
    AccountManager& account = *AccountManager::Instance();
    MercenaryControl& actor = *MercenaryControl::Instance;
    const PlayerControl& hero = *PlayerControl::Instance;
    // Taken before the swap touches anything, so that OnPartyChanged can show the difference
    // between the old party and the new one.
    const std::int64_t powerBefore = GameManager::CalculateTeamPower();

    // Must run before ToggleJoined, which overwrites account.Mercenary; afterwards the leaving
    // record could not be reached through it.
    if (account.Mercenary) Dismiss(*account.Mercenary, actor, *GameManager::Instance->MercenaryTrans);
    const auto changed = ToggleJoined(account.MercenaryList, targetMer->Key(), account.Mercenary);
    if (account.Mercenary) {
        Enter(actor, account.Mercenary, *hero.MercenaryPosition);
        actor.CoolTime = MercSkillScale::Cool(SkillOf(account.Mercenary));
        actor.movespeed = hero.GetStat(STAT::MOVE_SPD);
    }

    // Account and actor have already changed here. The reply then sets up the mercenary, brings it
    // onto the field if the fight goes on, and redraws the popup; powerBefore is captured by value
    // because this function has returned by then.
    NetworkManager::Instance()->RenewalMercenary(changed, Bind([this, powerBefore] {
                                                     GameManager::Instance->SetMercenary();
                                                     if (StepsInAtOnce()) Allies::ShowMercenary();
                                                     SetMerStatInfo();
                                                     SetEquipList(OBJ_TYPE::MERCENARY);
                                                     OnPartyChanged(false, powerBefore);
                                                 }));
    // Stands outside the reply, so the tags of a mercenary that left without a successor go at
    // once.
    if (!account.Mercenary) actor.tagControl.SetActiveTags(false);
}

void UICharInfo::SwapPet() {
    AccountManager& account = *AccountManager::Instance();
    PetControl& actor = *PetControl::Instance;
    const PlayerControl& hero = *PlayerControl::Instance;
    const std::int64_t powerBefore = GameManager::CalculateTeamPower();

    if (account.Pet) {
        Dismiss(*account.Pet, actor, *GameManager::Instance->PetTrans);
        RemovePetBuff(account.Pet);
    }
    // Hidden whether or not a pet follows, so the old pet's effect does not stay on the next one.
    SetShown(actor.petBuff, false);
    const auto changed = ToggleJoined(account.PetList, targetPet->Key(), account.Pet);
    if (account.Pet) {
        Enter(actor, account.Pet, *hero.PetPosition);
        // Sent after Enter, because the buff goes out from the pet's actor, which must carry the
        // new pet's row by then.
        SendPetBuff(account.Pet);
        actor.movespeed = hero.GetStat(STAT::MOVE_SPD);
    }

    NetworkManager::Instance()->RenewalPet(changed, Bind([this, powerBefore] {
                                               GameManager::Instance->SetPet();
                                               if (StepsInAtOnce()) Allies::ShowPet();
                                               SetPetStatInfo();
                                               SetEquipList(OBJ_TYPE::PET);
                                               OnPartyChanged(true, powerBefore);
                                           }));
    if (!account.Pet) actor.tagControl.SetActiveTags(false);
}

// The common end of both swaps, run from the server's reply. The buffs are rebuilt before the
// power is renewed, so the difference shown takes in the equipment that the leaving companion
// handed in.
void UICharInfo::OnPartyChanged(bool isPet, std::int64_t powerBefore) {
    FillCompanionList(isPet, true);
    EquipBuffRebuilder::RebuildAll(false);
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::EQUIPMENT, isPet ? kGuideJoinPet : kGuideJoinMercenary);

    UiManager& hud = *UiManager::Instance;
    hud.SetColleagueUI();
    hud.SetPlayerLevelTxt();
    hud.TeamPowerUIRenewal(powerBefore);
}

}  // namespace vorlane
