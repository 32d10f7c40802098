// The guide's once-a-second hints: the way out of a popup once an early quest is done, and the HUD arrow's detour to
// the buttons without which an early quest cannot go on.
#include <exception>

#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/GuideDoneCloseHint.h"
#include "game/content/missions/GuideHudHint.h"
#include "game/content/missions/GuideTapHint.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIStageReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "widgets/Button.h"
#include "widgets/Toggle.h"

namespace vorlane {
namespace {

using HudSpot = GUIDE_MISSION_ARROWPOS_INGAME;

// Anchor 0 means "no anchor" and is refused although the list may hold something there: with five
// entries, 1 to 4 can pass, and then only if that slot holds a node. The range test has to stay
// ahead of the indexing.
bool InAnchors(const UiManager& hud, int anchor) {
    return anchor > 0 && anchor < std::ssize(hud.guideMissionArrowPos) &&
           hud.guideMissionArrowPos[static_cast<std::size_t>(anchor)];
}

Ref<Node> AnchorAt(const UiManager& hud, int anchor) {
    return InAnchors(hud, anchor) ? hud.guideMissionArrowPos[static_cast<std::size_t>(anchor)] : nullptr;
}

// Quest lists may be shorter than the caller expects. A missing entry reads as 0, which the
// callers below take as no place, no anchor or no matching type.
int At(const std::vector<int>& values, std::size_t index) {
    return index < values.size() ? values[index] : 0;
}

// With no stage reward panel the answer is false, so the auto-advance button is not pointed at
// while its state is unknown.
bool AutoAdvanceOff() {
    return UIStageReward::Instance && !UIStageReward::Instance->IsNextStage();
}

}  // namespace

// ---- The way out of a popup ----

Ref<Node> GuideDoneCloseHint::WantedTarget() {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!guide || !hud || !account || account->isFinishGuideMission) return nullptr;
    if (!guide->targetQuestTb || !guide->isComplete || guide->targetQuestTb->key > GuideArrowFx::EARLY_GUIDE_MAX) {
        return nullptr;
    }
    // Only the topmost popup can get the hint, and a popup that is listed but hidden gets none.
    const Ref<UIPopup> top = hud->TopPopup();
    if (!top || !top->node->ActiveInHierarchy()) return nullptr;
    // A close mark inside the popup goes before the shared frame's back button, and the first
    // active one found is taken.
    for (const Ref<GuideCloseMark>& mark : top->node->GetAllInChildren<GuideCloseMark>(Search::ActiveOnly)) {
        if (mark) return mark->node;
    }
    const Ref<UIFullPopup> frame = UIFullPopup::Instance;
    // The back button belongs to the frame and not to one popup, so it counts only while the top
    // popup is the one held in guideMissionOpenPopUp.
    if (hud->PopupType != FULL_POPUP_TYPE::NONE && top == hud->guideMissionOpenPopUp && frame && frame->BackBtn &&
        frame->BackBtn->node->ActiveInHierarchy()) {
        return frame->BackBtn->node;
    }
    return nullptr;
}

void GuideDoneCloseHint::Tick() {
    try {
        const Ref<Node> wanted = WantedTarget();
        // An unchanged target is left alone while its hint is up. If something else took the hint
        // down, the same target runs through the steps below and is shown again.
        if (wanted == _target && (!wanted || GuideTapHint::IsShowing(ID))) return;
        GuideTapHint::Hide(ID);
        // Cleared before Show and set after it: if Show throws, the next tick sees a difference
        // between wanted and remembered target and tries again.
        _target = nullptr;
        if (!wanted) return;
        GuideTapHint::Show(ID, wanted);
        _target = wanted;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

// ---- The HUD arrow's detour ----

void GuideHudHint::Restore() {
    // Zero means the arrow is not held by this hint. Tick calls this on many of its exits, so it
    // must do nothing then, or it would disturb an arrow that others placed.
    if (_mine == 0) return;
    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    // Hidden first, so a quest without a place of its own leaves no arrow behind. A location of
    // {1, 5} puts it at anchor 5 if that anchor exists; {0} skips the move. Nothing here switches
    // it on again: that is left to RefreshArrowByStage.
    hud->guideMissionArrowObj->SetActive(false);
    if (guide->targetQuestTb) {
        const std::vector<int>& location = guide->targetQuestTb->GuideQuestIconlocation;
        if (At(location, 0) == 1 && InAnchors(*hud, At(location, 1))) {
            hud->SetArrowTransform(static_cast<HudSpot>(At(location, 1)));
            hud->guideMissionArrowObj->SetLocalPosition(Vec3::Zero);
        }
    }
    _mine = 0;
    guide->RefreshArrowByStage();
}

void GuideHudHint::Tick() {
    try {
        const Ref<UiManager> hud = UiManager::Instance;
        const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
        const Ref<AccountManager> account = AccountManager::Existing();
        const Ref<GameManager> battle = GameManager::Instance;
        // Restore uses hud and guide without checking them, so this test has to come before each
        // call of it.
        if (!hud || !guide || !account || !battle || hud->guideMissionArrowPos.empty() || !hud->guideMissionArrowObj ||
            !hud->menuArrowObj) {
            return;
        }
        const Tables::GuideQuest* quest = guide->targetQuestTb;
        // The arrow is shared with the quest's own guidance. If the quest has changed or the arrow
        // now sits under another anchor, the claim is dropped without touching the arrow, since
        // someone else has placed it.
        if (_mine != 0) {
            const bool owns = quest && _mineGuide == quest->key && InAnchors(*hud, _mine) &&
                              hud->guideMissionArrowObj->Parent() == AnchorAt(*hud, _mine);
            if (!owns) _mine = 0;
        }
        if (!quest) return;

        const double now = Time::RealSinceStart();
        const bool considered = quest->key <= GuideArrowFx::EARLY_GUIDE_MAX && !guide->isComplete &&
                                battle->CurrentGameMode == GAME_MODE::NORMAL &&
                                battle->loadState == GameManager::LoadState::PLAYING_MODE && !hud->IsSleepMode;
        if (!considered) return Restore();

        const Ref<PlayerControl> hero = PlayerControl::Instance;
        // Each tick that finds the hero dead pushes the limit on, so the grace runs from the last
        // such tick: last seen dead at 100, the auto-advance pointer may return at 145. The
        // auto-play pointer does not look at this limit.
        if (hero && hero->m_ObjectState == OBJ_STATE::DEAD) {
            _deadUntil = now + DEAD_GRACE;
            return Restore();
        }
        // Once the stage is reached, a quest with its own place for the arrow gets it back.
        if (guide->StageRestrictionMet() && At(quest->GuideQuestIconlocation, 0) != 0) return Restore();

        const int type = At(quest->GuideQuestType, 0);
        const bool killing = type == ToInt(GUIDE_MISSION_TYPE::KILL_MONSTER);
        const bool clearing = type == ToInt(GUIDE_MISSION_TYPE::STAGE_CLEAR);
        int anchor = 0;
        // Auto-play comes first. For a clear quest with StageRestrictions 30 at GameStage 25, the
        // arrow goes to AUTO while auto-play is off, and to AUTO_STAGE once it is on but
        // auto-advance is not. At GameStage 30 the second case no longer holds.
        if ((killing || clearing) && hero && !hero->m_isAutoPlay) {
            anchor = ToInt(HudSpot::AUTO);
        } else if (clearing && quest->StageRestrictions >= 1 && quest->StageRestrictions > account->GameStage &&
                   now >= _deadUntil && AutoAdvanceOff()) {
            anchor = ToInt(HudSpot::AUTO_STAGE);
        }
        if (anchor == 0) return Restore();

        const bool shown = hud->guideMissionArrowObj->ActiveSelf() || hud->menuArrowObj->ActiveSelf();
        // An arrow that is already up and not ours is not taken over; the hint waits for a later
        // tick.
        if (_mine == 0 && shown) return;
        // Already in place: it is only switched back on if it was hidden, and not while a popup is
        // open.
        if (_mine == anchor) {
            if (!shown && hud->PopupList.empty()) hud->guideMissionArrowObj->SetActive(true);
            return;
        }
        if (!InAnchors(*hud, anchor)) return;
        hud->guideMissionArrowObj->SetActive(false);
        hud->SetArrowTransform(static_cast<HudSpot>(anchor));
        hud->guideMissionArrowObj->SetLocalPosition(Vec3::Zero);
        hud->guideMissionArrowObj->SetActive(true);
        GuideArrowFx::Emphasize(hud->guideMissionArrowObj);
        // Claimed last, so a failure in the calls above does not record an arrow that never got
        // there. A change from one button to the other also ends here, without a Restore in
        // between.
        _mine = anchor;
        _mineGuide = quest->key;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

}  // namespace vorlane
