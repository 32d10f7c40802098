/*
 * Keeps which tag types an actor wants and asks the pool for them when they are to be shown or
 * hidden. The pool writes each tag that it serves into the field given by `TagOf`, and the tag's
 * own `InitTag` empties that field again.
 */
#include "game/battle/hud/CharacterInfoTagControl.h"

#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/ui/SetShown.h"

namespace vorlane {

// Gives a reference, so that the pool and the tags can write the field through it.
Ref<CharacterInfoTag>& CharacterInfoTagControl::TagOf(TAG_TYPE type) {
    switch (type) {
        case TAG_TYPE::HP_GAUGE: break;
        case TAG_TYPE::MP_GAUGE: return mpGaugeTag;
        case TAG_TYPE::LEVEL: return levelTag;
        case TAG_TYPE::NICKNAME: return nicknameTag;
        case TAG_TYPE::COOLTIME_SKILL: return coolTimeSkill;
        case TAG_TYPE::TITLE: return titleTag;
    }
    return hpGaugeTag;
}

void CharacterInfoTagControl::InitTag(Ref<ObjectControl> actor, TAG_TYPE type) {
    target = actor;
    if (std::ranges::find(registered, type) == registered.end()) registered.push_back(type);
}

void CharacterInfoTagControl::InitTags(Ref<ObjectControl> actor, const std::vector<TAG_TYPE>& types) {
    for (const TAG_TYPE type : types) InitTag(actor, type);
}

void CharacterInfoTagControl::SetActiveTags(bool show) {
    const Ref<CharacterInfoTagManager> pool = CharacterInfoTagManager::Instance;
    for (const TAG_TYPE type : registered) {
        // A full pool serves nothing and leaves the field empty, so it is read afresh below and
        // asked for again at the next call.
        if (!TagOf(type) && pool) pool->SetCharInfoTag(target, type);
        SetShown(TagOf(type), show);
    }
}

void CharacterInfoTagControl::DeleteTagType(const std::vector<TAG_TYPE>& types) {
    for (const TAG_TYPE type : types) {
        // Registered or not: a tag that was served directly must not be lost to the pool.
        if (const Ref<CharacterInfoTag> tag = TagOf(type)) tag->InitTag();
        std::erase(registered, type);
    }
}

// Changes only each tag's `posY`; the tag itself moves when the manager next places it.
void CharacterInfoTagControl::RefreshTagPos() {
    if (registered.empty() || !CharacterInfoTag::AreTagsShown()) return;
    for (const TAG_TYPE type : registered) {
        if (!TagOf(type)) return;
        TagOf(type)->SetPosY();
    }
}

}  // namespace vorlane
