/*
 * Passes counted progress and the menu grid's opening and closing on to the live guide mission
 * screen; while no instance exists the calls do nothing, and nothing is kept for later.
 */
#include "game/foundation/util/GuideProgress.h"

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void GuideProgress::Count(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->UpdateGuideMissionCount(type, subType, count);
}

void GuideProgress::MenuGridOpened() {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OnMenuGridOpened();
}

void GuideProgress::MenuGridClosed() {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->OnMenuGridClosed();
}

}  // namespace vorlane
