#pragma once

#include <vector>

#include "engine/Ref.h"

namespace vorlane {

class SkillListSlot;
class UIPopup;
class UISkill;

/// Where screens tell the guide's tap hints what they show.
class GuideTapHooks {
public:
    static void NickOpen(Ref<UIPopup> popup);
    static void NickClose(Ref<UIPopup> popup);

    static void SkillListBuilt(const std::vector<Ref<SkillListSlot>>& cells);
    static void SkillSlotClicked(int skillKey);
    /// The panel waits for the slot into which a skill goes.
    static void SkillSlotPick(Ref<UISkill> popup);
    static void SkillClose();
};

}  // namespace vorlane
