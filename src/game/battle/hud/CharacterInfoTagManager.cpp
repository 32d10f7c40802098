#include "game/battle/hud/CharacterInfoTagManager.h"

#include <array>
#include <optional>
#include <span>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/render/Camera.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"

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

/// Between a companion's tags and the tags that it steps aside from.
constexpr float kTagGap = 8;

/// What a tag shows: its text, or else its gauge. Nothing when it shows neither.
std::optional<Rect> SeenBox(const CharacterInfoTag& tag) {
    if (!tag.node->ActiveInHierarchy()) return std::nullopt;
    if (tag.infoText->IsVisible() && !tag.infoText->Text().empty()) return tag.infoText->WorldBox();
    const Ref<Node> back = tag.tagObjs.front();
    if (back->ActiveInHierarchy()) return UiElement::Of(back)->WorldBox();
    return std::nullopt;
}

std::array<Ref<CharacterInfoTag>, 6> TagsOf(const CharacterInfoTagControl& tags) {
    return {tags.hpGaugeTag, tags.mpGaugeTag, tags.nicknameTag, tags.levelTag, tags.coolTimeSkill, tags.titleTag};
}

/// The box around all that an actor's tags show, on the screen.
std::optional<Rect> BlockOf(const ObjectControl* actor) {
    if (!actor || !actor->node->ActiveInHierarchy()) return std::nullopt;
    std::optional<Rect> block;
    for (const Ref<CharacterInfoTag>& tag : TagsOf(actor->tagControl)) {
        const std::optional<Rect> seen = tag ? SeenBox(*tag) : std::nullopt;
        if (seen) block = block ? block->Union(*seen) : *seen;
    }
    return block;
}

/// Slides the companion's tags sideways, to its own side of the first block it covers, until they are clear of every
/// block in `others`. Gives its block where it ends.
std::optional<Rect> StepAside(const ObjectControl* companion, std::span<const std::optional<Rect>> others) {
    std::optional<Rect> block = BlockOf(companion);
    if (!block) return block;
    // One way only: stepping back past a block that it has cleared would cover that block again.
    std::optional<bool> toTheRight;
    float shift = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const std::optional<Rect>& other : others) {
            if (!other || !block->Overlaps(*other)) continue;
            if (!toTheRight) toTheRight = block->Center().x >= other->Center().x;
            const float by =
                *toTheRight ? other->Max().x + kTagGap - block->Min().x : other->Min().x - kTagGap - block->Max().x;
            block->x += by;
            shift += by;
            moved = true;
        }
    }
    if (shift == 0) return block;

    for (const Ref<CharacterInfoTag>& tag : TagsOf(companion->tagControl)) {
        if (!tag) continue;
        const float scale = tag->node->Parent()->WorldScale().x;
        const Vec3 at = tag->node->LocalPosition();
        tag->node->SetLocalPosition({at.x + RoundHalfEven(shift / (scale == 0 ? 1 : scale)), at.y, at.z});
    }
    return block;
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
    KeepCompanionsClearOfTheHero();
}

// The mercenary and the pet fight right beside the hero, and their names would lie over its own.
void CharacterInfoTagManager::KeepCompanionsClearOfTheHero() {
    const std::optional<Rect> hero = BlockOf(PlayerControl::Instance.Get());
    if (!hero) return;
    const std::optional<Rect> mercenary = StepAside(MercenaryControl::Instance.Get(), std::span(&hero, 1));
    const std::array<std::optional<Rect>, 2> taken{hero, mercenary};
    StepAside(PetControl::Instance.Get(), taken);
}

}  // namespace vorlane
