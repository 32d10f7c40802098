/*
 * Slides a banner with the current quest's title and progress into the HUD, holds it and slides it
 * out again. AnnounceStart raises a shared generation number, stops the running routine and starts
 * a new one that carries the number. The routine compares the two after its waits and quits once
 * they differ. HideAtLoad raises the number too, so an announcement still waiting cannot bring the
 * banner back after a load.
 */
#include "game/content/missions/GuideMissionHud.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/GuideBannerTop.h"
#include "game/ui/popups/UIItemSmallResultPopup.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr float kSlideSeconds = 0.1f;

bool ResultShown() {
    const Ref<UiManager> hud = UiManager::Instance;
    return hud && UIItemSmallResultPopup::Instance &&
           std::ranges::find(hud->PopupList, Ref<UIPopup>(UIItemSmallResultPopup::Instance)) != hud->PopupList.end();
}

}  // namespace

void GuideMissionHud::AnnounceStart() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud || !hud->GuideQuestInfoObj || !hud->GuideQuestInfoTweenPos || !hud->GuideMissionInfoPanel ||
        !hud->GuideQuestInfoTxt) {
        return;
    }
    ++_gen;
    _co.Stop();
    _co = hud->Start(Announce(_gen));
}

Routine GuideMissionHud::Announce(int generation) {
    const double waitFrom = Time::RealSinceStart();
    // After six seconds the announcement goes ahead even if the result popup is still open.
    while (ResultShown() && Time::RealSinceStart() - waitFrom < WAIT_RESULT_MAX) {
        co_await NextFrame();
        if (generation != _gen) co_return;
    }
    co_await NextFrame();

    const Ref<UiManager> hud = UiManager::Instance;
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    // Checked again after the waits, because the quest may have been completed or replaced in the
    // meantime.
    if (generation != _gen || !hud || !guide || !guide->targetQuestTb || guide->isComplete ||
        AccountManager::Instance()->isFinishGuideMission) {
        co_return;
    }
    guide->ShowAwaitedProgress();
    hud->GuideQuestInfoTxt->SetText(
        Format("[dfbea0]{0}[-]([fff5ec]{1}[-])", guide->MissionTitleTxt->Text(), guide->MissionProgressTxt->Text()));
    const GuideBannerPlace place = GuideBannerPlaceOf(*hud, kGuideBannerWidth, true);
    const Vec2 top = place.top;
    FitGuideBannerWidth(hud->GuideQuestInfoObj, place.width, place.height);
    const Ref<TweenPosition> slide = hud->GuideQuestInfoTweenPos->node->Get<TweenPosition>();
    // It comes down by its height, from above its place.
    slide->from = {top.x, top.y + place.height / 2, 0};
    // With top.y at 500 and a height of 80, the banner travels from 540 to 460.
    slide->to = {top.x, top.y - place.height / 2, 0};
    slide->delay = 0;
    slide->duration = kSlideSeconds;
    slide->onFinished.Clear();
    hud->GuideQuestInfoObj->SetActive(true);
    slide->Restart();

    const double shownAt = Time::RealSinceStart();
    // Counted from the start of the slide, so the banner leaves after 0.1 + 3.0 = 3.1 real
    // seconds.
    co_await Until([shownAt, generation] {
        return generation != _gen || Time::RealSinceStart() - shownAt >= kSlideSeconds + HOLD_SEC;
    });
    // A banner that was hidden meanwhile is not played back.
    if (generation != _gen || !hud || !hud->GuideQuestInfoObj->ActiveSelf()) co_return;
    slide->PlayReverse();
    _co = {};
}

void GuideMissionHud::HideAtLoad() {
    ++_gen;
    _co.Stop();
    _co = {};
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    SetShown(hud->GuideQuestInfoObj, false);
    SetShown(hud->GuideQuestCompleteObj, false);
}

}  // namespace vorlane
