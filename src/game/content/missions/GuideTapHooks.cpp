/*
 * Turns events of the nickname popup and the skill panel into tap hints, as long as the early
 * guide's quest asks for that step. For the nickname, a watcher component on the popup checks the
 * input every frame and moves the hint between input and button. For skills, the list, click and
 * close events show or hide one hint on the wanted skill's cell, and the slot pick points the
 * panel's own arrow.
 */
#include "game/content/missions/GuideTapHooks.h"

#include <exception>

#include "game/app/title/UISetNickName.h"
#include "game/content/hero/SkillListSlot.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/GuideTapHint.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "widgets/Label.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

// Sub-types 11 to 16 stand for six skill slots; SkillSlotPick subtracts the first, so 13 becomes
// slot index 2.
constexpr int kFirstSkillSlot = 11;
constexpr int kLastSkillSlot = 16;
constexpr int kSkillSlotList = 4;

// Logs standard exceptions and swallows them, so a failing hint does not interrupt the screen that
// reported the event.
template <class Work>
void Quietly(Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

// An empty text counts as blank too.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void GuideTapHooks::NickOpen(Ref<UIPopup> popup) {
    Quietly([&] {
        if (!popup ||
            !GuideTapHint::IsEarlyGuide(GUIDE_MISSION_TYPE::CLICK_BUTTON, ToInt(GUIDEMISSION_CLIICKBUTTON::NICKNAME))) {
            return;
        }
        // A popup opened again reuses its watcher, and Begin resets the flags of the earlier run.
        popup->node->GetOrAdd<NickGuideWatcher>()->Begin(popup);
    });
}

// Does not ask whether the guide still holds: the quest may have moved on since the popup opened,
// and its hints must go all the same.
void GuideTapHooks::NickClose(Ref<UIPopup> popup) {
    Quietly([&] {
        if (popup) {
            if (const Ref<NickGuideWatcher> watcher = popup->node->Get<NickGuideWatcher>()) watcher->Stop();
        }
        GuideTapHint::Hide(NICK_INPUT);
        GuideTapHint::Hide(NICK_BTN);
    });
}

void GuideTapHooks::NickGuideWatcher::Begin(Ref<UIPopup> popup) {
    _ui = popup;
    _on = true;
    _onBtn = false;
    _placed = false;
    SetEnabled(true);
    Apply(false);
}

void GuideTapHooks::NickGuideWatcher::Stop() {
    _on = false;
    SetEnabled(false);
}

void GuideTapHooks::NickGuideWatcher::OnFrame() {
    const Ref<UISetNickName> ui = _ui.As<UISetNickName>();
    if (!_on || !ui) {
        SetEnabled(false);
        return;
    }
    Quietly([&] {
        const Ref<TextInput> input = ui->setNickNameInput;
        // An input whose value equals its placeholder counts as not typed in, so the hint stays on
        // the input.
        const std::string placeholder = input && input->placeholder ? input->placeholder->Text() : std::string();
        const bool typed =
            input && !input->Value().empty() && input->Value() != placeholder && !IsBlank(input->Value());
        Apply(typed);
    });
}

void GuideTapHooks::NickGuideWatcher::Apply(bool typed) {
    // Runs every frame, so it leaves early while the state is unchanged and a hint stands. If no
    // hint is up, for example because no button was active yet, it goes on and tries again.
    if (_placed && typed == _onBtn && (GuideTapHint::IsShowing(NICK_INPUT) || GuideTapHint::IsShowing(NICK_BTN))) {
        return;
    }
    _placed = true;
    _onBtn = typed;
    const Ref<UISetNickName> ui = _ui.As<UISetNickName>();
    if (!ui) return;
    if (typed) {
        GuideTapHint::Hide(NICK_INPUT);
        Ref<Node> button;
        if (const Ref<Node> window = ui->node->Find("SetNicNameBG")) {
            // The first of the two that is active gets the hint; if neither is, `button` stays
            // null and Show does nothing.
            for (const char* name : {"ChangeNickNameBtn", "CreateNickNameBtn"}) {
                const Ref<Node> found = window->Find(name);
                if (found && found->ActiveInHierarchy()) {
                    button = found;
                    break;
                }
            }
        }
        GuideTapHint::Show(NICK_BTN, button);
    } else {
        GuideTapHint::Hide(NICK_BTN);
        if (ui->setNickNameInput) GuideTapHint::Show(NICK_INPUT, ui->setNickNameInput->node);
    }
}

bool GuideTapHooks::SkillGuideActive() {
    if (!GuideTapHint::IsEarlyGuide(GUIDE_MISSION_TYPE::EQUIPMENT, -1)) return false;
    const Tables::GuideQuest* row = UIGuideMisstion::Instance->targetQuestTb;
    // Safe to index because IsEarlyGuide has just required two entries, and the row exists for the
    // same reason.
    const int subType = row->GuideQuestType[1];
    return subType >= kFirstSkillSlot && subType <= kLastSkillSlot && row->GuideQuestIconlocation_Add > 0;
}

void GuideTapHooks::SkillListBuilt(const std::vector<Ref<SkillListSlot>>& cells) {
    Quietly([&] {
        // Hidden before the check, so a rebuilt list drops the old hint even when the guide no
        // longer wants a skill.
        GuideTapHint::Hide(SKILL_SLOT);
        if (!SkillGuideActive()) return;
        const int target = GuideTapHint::TargetKey();
        for (const Ref<SkillListSlot>& cell : cells) {
            if (cell && cell->tableSkill && cell->tableSkill->key == target) {
                GuideTapHint::Show(SKILL_SLOT, cell->node);
                return;
            }
        }
    });
}

void GuideTapHooks::SkillSlotClicked(int skillKey) {
    Quietly([&] {
        if (SkillGuideActive() && skillKey == GuideTapHint::TargetKey()) GuideTapHint::Hide(SKILL_SLOT);
    });
}

void GuideTapHooks::SkillSlotPick(Ref<UISkill> popup) {
    Quietly([&] {
        if (!popup || !SkillGuideActive()) return;
        const int subType = UIGuideMisstion::Instance->targetQuestTb->GuideQuestType[1];
        popup->ActiveGuideMissionArrowObj(kSkillSlotList, subType - kFirstSkillSlot);
    });
}

void GuideTapHooks::SkillClose() {
    Quietly([] { GuideTapHint::Hide(SKILL_SLOT); });
}

}  // namespace vorlane
