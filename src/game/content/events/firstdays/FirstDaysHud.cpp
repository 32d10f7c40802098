/*
 * Runs the first-days events once a second and supplies the text of their HUD label. Step ticks
 * FirstDays, then offers the intro or, failing that, the guild recommendation.
 */
#include "game/content/events/FirstDaysHud.h"

#include "base/Format.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/content/events/FirstDays.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {

void FirstDaysHud::Ensure() {
    if (_inst) return;
    _inst = Scene::AddPersistent<FirstDaysHud>("FirstDaysHud");
}

void FirstDaysHud::OnStart() {
    _introAfter = Time::RealSinceStart() + INTRO_DELAY_SEC;
}

void FirstDaysHud::OnFrame() {
    // Unscaled time keeps the one-second beat when game time is slowed or paused.
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + 1;
    RestFramesUntil(_next);
    Step();
}

std::string FirstDaysHud::LabelText() {
    // Zero means the chest is ready and a positive value is the wait in seconds. A negative value
    // leaves the goal's progress to show.
    const double remain = FirstDays::ChestRemain();
    if (remain == 0 || FirstDays::GoalClaimable())
        return "[7CFC7C]" + UiText::Get("UI_FD_HudReady", "받기!", "Claim!") + "[-]";
    if (remain > 0) return FirstDays::Hms(remain);
    return Utility::FmtSafe("{0}/{1}", FirstDays::GoalProgress(), FirstDays::GOAL_GUIDE);
}

void FirstDaysHud::Step() {
    FirstDays::Tick();
    // Nothing opens by itself in the first minutes after the battle started.
    if (Time::RealSinceStart() >= _introAfter && !FirstDays::TryIntro())
        FirstDays::TryGuildRecommend(Ref<Component>(this));
}

}  // namespace vorlane
