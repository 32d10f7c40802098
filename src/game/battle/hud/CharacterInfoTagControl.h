#pragma once

#include "engine/Ref.h"
#include "game/battle/hud/TagEnums.h"

namespace vorlane {

class CharacterInfoTag;
class ObjectControl;

/// An actor's record of the tags that it wants, and of the pooled tag that serves each. Any of them may be empty:
/// they are served when they are first shown, and only while the pool lasts.
class CharacterInfoTagControl {
public:
    Ref<ObjectControl> target;
    Ref<CharacterInfoTag> hpGaugeTag;
    Ref<CharacterInfoTag> mpGaugeTag;
    Ref<CharacterInfoTag> nicknameTag;
    Ref<CharacterInfoTag> levelTag;
    Ref<CharacterInfoTag> coolTimeSkill;
    Ref<CharacterInfoTag> titleTag;

    /// The field for a type.
    Ref<CharacterInfoTag>& TagOf(TAG_TYPE type);

    /// Binds the owner and registers a type, without serving it.
    void InitTag(Ref<ObjectControl> actor, TAG_TYPE type = TAG_TYPE::HP_GAUGE);
    void InitTags(Ref<ObjectControl> actor, const std::vector<TAG_TYPE>& types);
    /// Serves the registered types that have no tag, and shows or hides them all.
    void SetActiveTags(bool show);
    /// Returns the tags of these types to the pool and unregisters them.
    void DeleteTagType(const std::vector<TAG_TYPE>& types);
    /// Recomputes the tags' heights, after the actor has changed its size or title.
    void RefreshTagPos();

private:
    /// In the order of registration. The fields above are the only record of who serves them, so that a tag which
    /// has gone back to the pool cannot be mistaken for this actor's.
    std::vector<TAG_TYPE> registered;
};

}  // namespace vorlane
