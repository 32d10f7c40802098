/*
 * Builds the figures of the mercenary and the pet, for the player's party and for the arena
 * opponent. Both sides go through BuildModel and then a finishing step for the kind. The player's
 * companions are picked from the joined records of the account, the opponent's from the profile of
 * the recorded arena enemy. On the arena side the old figures are removed first, and a new one is
 * then scaled to match the player's own companion.
 */
#include "art/effects/Effects.h"
#include "base/Format.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/visuals/VivuziModel.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/BoneFollowers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// Where the figures and effects of one kind of companion are kept.
struct CompanionKind {
    const char* folder;
    // The mercenary format uses the name twice: a row whose Prefabs is "Wolf" gives
    // Model/Mercenary/Wolf/Wolf, while a pet's gives Model/Pet/Wolf.
    const char* modelPath;  ///< A format that takes the model's name.
};

constexpr CompanionKind kMercenary{"Mercenary", "Model/Mercenary/{0}/{0}"};
constexpr CompanionKind kPet{"Pet", "Model/Pet/{0}"};

/// Puts a companion's figure under the actor and makes it the actor's own. Empty when its row or figure is missing.
Ref<AniEventListener> BuildModel(Ref<ObjectControl> actor, const CompanionKind& kind, int partyKey) {
    const Tables::Party* row = Tables::Party::Get(partyKey);
    if (!actor || !row) return nullptr;
    const Ref<AniEventListener> model = AniEventListener::SpawnModel(Format(kind.modelPath, row->Prefabs), actor->node);
    if (!model) return nullptr;

    // Up to here nothing has been bound to the actor, so a missing row or figure leaves its model,
    // state and name as they were.
    model->EffectList = art::Effects::ModelList(kind.folder, row->Prefabs);
    if (partyKey == MercSkillScale::VIVUZI_KEY) VivuziModel::Equip(model);
    actor->BindModel(model);
    model->CreatePool();
    actor->ChangeState(OBJ_STATE::IDLE);
    actor->ObjName = UiManager::GetText(row->Name);
    return model;
}

/// Gives whether a model was built.
bool BuildMercenary(Ref<ObjectControl> actor, int partyKey, bool isOwn) {
    const Ref<AniEventListener> model = BuildModel(actor, kMercenary, partyKey);
    if (!model) return false;

    // A mercenary counts as ranged whatever its effects are. Of the figure's two shadows one is
    // shown: CH_shadow_player for the player's own, CH_shadow for an opponent's.
    model->isRangeAttacker = true;
    SetShown(model->node->Find("CH_shadow_player"), isOwn);
    SetShown(model->node->Find("CH_shadow"), !isOwn);
    return true;
}

bool BuildPet(Ref<ObjectControl> actor, int partyKey) {
    const Ref<AniEventListener> model = BuildModel(actor, kPet, partyKey);
    if (!model) return false;

    // Unlike a mercenary, a pet is ranged only if its effects hold a projectile template. They
    // must therefore be assigned first, which BuildModel has done.
    model->isRangeAttacker = static_cast<bool>(model->EffectTemplate(EFFECT_OBJ::PROJECTILE));
    PetBreathMouth::Equip(model);
    PetWingFollow::Equip(model);
    return true;
}

// The flag is read from the record that the list gives for the key, not from the one passed in, so
// a separate copy with an outdated isJoined does not matter. An empty pointer or an unlisted key
// gives false.
template <class Companion>
bool IsFirstOfKeyJoined(const RecordList<Companion>& list, const std::shared_ptr<Companion>& companion) {
    const std::shared_ptr<Companion> first = companion ? FindRecord(list, &Companion::Key, companion->Key()) : nullptr;
    return first && first->isJoined;
}

// Goes through the list in order, and gives an empty pointer when nobody has joined. Callers use
// only the key of the result.
template <class Companion>
std::shared_ptr<Companion> FirstJoined(const RecordList<Companion>& list) {
    const auto joined =
        std::ranges::find_if(list, [&list](const auto& each) { return IsFirstOfKeyJoined(list, each); });
    return joined == list.end() ? nullptr : *joined;
}

/// Removes what the last arena battle left of one of the opponent's companions.
void ClearOpponentCompanion(Ref<ObjectControl> actor, Ref<Node> ArenaEnemyControl::* anchor) {
    // The anchor loses all its children, the actor only those that are figures. Either may be
    // missing without keeping the other from being cleared.
    const ArenaEnemyControl* opponent = ArenaEnemyControl::Instance.Get();
    if (opponent && opponent->*anchor) (opponent->*anchor)->DestroyChildren();
    if (actor) GameManager::ClearArenaModel(actor->node);
}

// The profile still belongs to the arena record, so the pointer must not be kept beyond it. It is
// null without an opponent or without a profile.
const RankerInfo::extraDetailInfo* OpponentProfile() {
    const std::shared_ptr<RankerInfo>& record = AccountManager::Instance()->ArenaEnemy;
    return record ? record->xprofile.get() : nullptr;
}

}  // namespace

void GameManager::SetMercenary() {
    const std::shared_ptr<MercenaryInfo> joined = FirstJoined(AccountManager::Instance()->MercenaryList);
    const Ref<MercenaryControl> actor = MercenaryTrans ? MercenaryTrans->Get<MercenaryControl>() : nullptr;
    // With nobody joined, or a failed build, the actor is left alone. The tag is reset last, when
    // BuildModel has already set the new name.
    if (joined && BuildMercenary(actor, joined->Key(), true)) actor->ResetTag();
}

void GameManager::SetPet() {
    const std::shared_ptr<PetInfo> joined = FirstJoined(AccountManager::Instance()->PetList);
    const Ref<PetControl> actor = PetTrans ? PetTrans->Get<PetControl>() : nullptr;
    if (joined && BuildPet(actor, joined->Key())) actor->ResetTag();
}

void GameManager::SetArenaMercenary() {
    const Ref<ArenaMercenaryControl> actor = ArenaMercenaryControl::Instance;
    // Clearing comes before the profile is looked at, so an opponent without a mercenary does not
    // show the one from the battle before.
    ClearOpponentCompanion(actor, &ArenaEnemyControl::MercenaryPosition);

    const RankerInfo::extraDetailInfo* profile = OpponentProfile();
    if (profile && profile->Mercenary && BuildMercenary(actor, profile->Mercenary->Key(), false)) {
        NormalizeArenaAllyScale(actor->node, MercenaryTrans);
    }
}

void GameManager::SetArenaPet() {
    const Ref<ArenaPetControl> actor = ArenaPetControl::Instance;
    ClearOpponentCompanion(actor, &ArenaEnemyControl::PetPosition);

    const RankerInfo::extraDetailInfo* profile = OpponentProfile();
    // A successful build implies that the actor exists, so its node can be used here without
    // another check.
    if (profile && profile->Pet && BuildPet(actor, profile->Pet->Key())) NormalizeArenaAllyScale(actor->node, PetTrans);
}

bool GameManager::isJoined(const std::shared_ptr<MercenaryInfo>& mercenary) {
    return IsFirstOfKeyJoined(AccountManager::Instance()->MercenaryList, mercenary);
}

bool GameManager::isJoined(const std::shared_ptr<PetInfo>& pet) {
    return IsFirstOfKeyJoined(AccountManager::Instance()->PetList, pet);
}

void GameManager::ClearArenaModel(Ref<Node> holder) {
    if (!holder) return;
    for (const Ref<Node>& child : holder->Children()) {
        // Only children that carry an AniEventListener go. Other nodes under the holder stay.
        if (child && child->Get<AniEventListener>()) child->Destroy();
    }
}

void GameManager::NormalizeArenaAllyScale(Ref<Node> target, Ref<Node> reference) {
    if (!target || !reference) return;

    // Local scale is multiplied by the parent's, so the parent's is divided out: a wanted size of
    // 1.2 under a parent of 2 needs a local 0.6. An axis on which the parent is 0 takes the wanted
    // size as it is, which avoids a division by zero.
    const Vec3 wanted = reference->WorldScale();
    const Vec3 inherited = target->Parent() ? target->Parent()->WorldScale() : Vec3::One;
    const auto divided = [](float size, float by) { return by == 0 ? size : size / by; };
    target->SetLocalScale(
        {divided(wanted.x, inherited.x), divided(wanted.y, inherited.y), divided(wanted.z, inherited.z)});
}

}  // namespace vorlane
