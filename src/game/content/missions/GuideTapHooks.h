#pragma once

#include <vector>

#include "engine/Component.h"

namespace vorlane {

class SkillListSlot;
class UIPopup;
class UISetNickName;
class UISkill;

/// Where screens tell the guide's tap hints what they show.
class GuideTapHooks {
public:
    static constexpr const char* NICK_INPUT = "nick_input";
    static constexpr const char* NICK_BTN = "nick_btn";
    static constexpr const char* SKILL_SLOT = "skill_slot";

    static void NickOpen(Ref<UIPopup> popup);
    static void NickClose(Ref<UIPopup> popup);

    static void SkillListBuilt(const std::vector<Ref<SkillListSlot>>& cells);
    static void SkillSlotClicked(int skillKey);
    /// The panel waits for the slot into which a skill goes.
    static void SkillSlotPick(Ref<UISkill> popup);
    static void SkillClose();

    /// Moves the nickname hint from the input to the button once a name is typed, and back when it is cleared.
    class NickGuideWatcher : public Component {
    public:
        void Begin(Ref<UIPopup> popup);
        void Stop();

    private:
        void OnFrame() override;
        void Apply(bool typed);

        Ref<UIPopup> _ui;
        bool _on = false;
        bool _onBtn = false;
        bool _placed = false;
    };

private:
    static bool SkillGuideActive();
};

}  // namespace vorlane
