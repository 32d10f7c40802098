#include "game/battle/hud/CharacterInfoTagManager.h"

#include "base/Format.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

std::string TitleText() {
    const int key = AccountManager::Instance()->currentEquipedTitle;
    const Tables::Collection_title* title = key > 0 ? Tables::Collection_title::Get(key) : nullptr;
    return title ? UiManager::GetText(title->Title_name) : std::string();
}

const RankerInfo::extraInfo* OpponentBase() {
    const std::shared_ptr<RankerInfo>& record = AccountManager::Instance()->ArenaEnemy;
    return record ? record->xbase.get() : nullptr;
}

}  // namespace

void CharacterInfoTagManager::OnCreate() {
    if (!Instance) Instance = this;
    InstantiateCharInfoTags();
}

void CharacterInfoTagManager::InstantiateCharInfoTags() {
    while (charInfoTags.size() < kPoolSize) charInfoTags.push_back(CharacterInfoTag::Make(node));
}

void CharacterInfoTagManager::SetCharInfoTag(Ref<ObjectControl> actor, TAG_TYPE type) {
    if (!actor) return;
    if (const Ref<CharacterInfoTag> held = actor->tagControl.TagOf(type)) held->InitTag();

    const auto free = std::ranges::find_if(charInfoTags, [](const auto& tag) { return !tag->target; });
    if (free == charInfoTags.end()) return;

    const Ref<CharacterInfoTag> tag = *free;
    tag->InitTag();
    tag->SetTag(actor, type);
    switch (type) {
        case TAG_TYPE::LEVEL: tag->SetTagText(GetLevel(actor)); break;
        case TAG_TYPE::NICKNAME: tag->SetTagText(GetNickName(actor)); break;
        case TAG_TYPE::TITLE: tag->SetTagText(TitleText()); break;
        default: break;
    }
    actor->tagControl.TagOf(type) = tag;
    tag->SetActiveTag();
}

std::string CharacterInfoTagManager::GetNickName(Ref<ObjectControl> actor) {
    const AccountManager& account = *AccountManager::Instance();
    switch (actor->ObjectType) {
        case OBJ_TYPE::PLAYER: return account.NickName;
        case OBJ_TYPE::PET: return account.Pet ? actor->ObjName : "";
        case OBJ_TYPE::MERCENARY: return account.Mercenary ? actor->ObjName : "";
        case OBJ_TYPE::ARENA_ENEMY: return OpponentBase() ? OpponentBase()->NickName : "";
        default: return {};
    }
}

std::string CharacterInfoTagManager::GetLevel(Ref<ObjectControl> actor) {
    const AccountManager& account = *AccountManager::Instance();
    switch (actor->ObjectType) {
        case OBJ_TYPE::PLAYER: return ToText(account.Level);
        case OBJ_TYPE::PET: return account.Pet ? ToText(account.Pet->Level) : "";
        case OBJ_TYPE::MERCENARY: return account.Mercenary ? ToText(account.Mercenary->Level) : "";
        case OBJ_TYPE::ARENA_ENEMY: return OpponentBase() ? ToText(UiManager::GetPlayerLevel(OpponentBase()->Exp)) : "";
        default: return {};
    }
}

void CharacterInfoTagManager::RefreshPlayerProfileTags() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return;

    const CharacterInfoTagControl& tags = hero->tagControl;
    if (tags.nicknameTag) tags.nicknameTag->SetTagText(AccountManager::Instance()->NickName);

    const std::string title = TitleText();
    if (tags.titleTag) {
        tags.titleTag->SetTagText(title);
    } else if (!title.empty()) {
        SetCharInfoTag(hero, TAG_TYPE::TITLE);
    }
}

void CharacterInfoTagManager::InitCharInfoTags() {
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) tag->InitTag();
}

void CharacterInfoTagManager::SetActiveTags() {
    for (const Ref<CharacterInfoTag>& tag : charInfoTags) tag->SetActiveTag();
}

void CharacterInfoTagManager::SetPositionCharInfoTags() {
    const Ref<Camera> camera = CameraControl::Instance ? CameraControl::Instance->MainCamera : nullptr;
    if (!camera || !camera->Enabled()) return;

    for (const Ref<CharacterInfoTag>& tag : charInfoTags) {
        if (tag->node->ActiveSelf()) tag->SetPosition(*camera);
    }
}

}  // namespace vorlane
