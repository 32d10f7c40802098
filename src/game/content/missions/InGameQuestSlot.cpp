/*
 * Runs the quest widget's two sizes, its progress display and its change to the completed look.
 * SetMissionProgress is the entry for new values: the bar and completion follow at once, while the
 * texts wait in `progressAwaited` as long as the HUD is unseen. They are written by the sight
 * listener or by the next frame that finds the HUD visible, whichever comes first. OnFrame also
 * adapts the widget to a turned screen and shrinks an open slot when its time is up.
 */
#include "game/content/missions/InGameQuestSlot.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

// A goal of 0 has nothing to reach: it reads as done rather than as a division by zero.
float ShareOf(std::int64_t current, int goal) {
    return goal > 0 ? static_cast<float>(current) / static_cast<float>(goal) : 1.0f;
}

}  // namespace

void InGameQuestSlot::OnStart() {
    OnClickSmallSizeToFullSize();
}

void InGameQuestSlot::FollowTurn() {
    const bool upright = UiScreen::IsPortrait();
    // Acts on a change of orientation alone. `isFullSlot` is left as it was, so turning back to
    // landscape restores the size shown before.
    if (upright == shownUpright) return;
    shownUpright = upright;
    SetShown(fullSlotObj, isFullSlot && !upright);
    SetShown(smallSlotObj, !isFullSlot || upright);
}

void InGameQuestSlot::OnClickSmallSlot() {
    const bool upright = shownUpright;
    // Opening comes first because a derived tap handler may act on an open slot alone, as
    // InGameMissionSlot's claim does.
    OnClickSmallSizeToFullSize();
    if (upright) OnTapFullSlot();
}

void InGameQuestSlot::OnFrame() {
    if (progressAwaited && !UiManager::HudUnseen()) ShowAwaitedProgress();
    FollowTurn();
    if (!isOpenFullSlot) return;
    AutoCloseSlotTime += Time::Delta();
    // A completed quest stays open however long it waits.
    if (AutoCloseSlotTime >= kAutoCloseSeconds && !isComplete) OnClickFullSizeToSmallSize();
}

void InGameQuestSlot::OnClickSmallSizeToFullSize() {
    isFullSlot = isOpenFullSlot = true;
    AutoCloseSlotTime = 0;
    SetShown(smallSlotObj, shownUpright);
    SetShown(fullSlotObj, !shownUpright);
}

void InGameQuestSlot::OnClickFullSizeToSmallSize() {
    isFullSlot = isOpenFullSlot = false;
    SetShown(smallSlotObj, true);
    SetShown(fullSlotObj, false);
    AutoCloseSlotTime = 0;
}

void InGameQuestSlot::SetRewardItemSlot(const Tables::Reward* rewardTb) {
    // A missing row or empty list gives 0, which is still written, so the cells do not keep an
    // earlier reward.
    int key = 0;
    int count = 0;
    if (rewardTb && !rewardTb->ItemKey.empty()) key = rewardTb->ItemKey.back();
    if (rewardTb && !rewardTb->ItemQty.empty()) count = rewardTb->ItemQty.back();
    for (const Ref<ItemSlot>& cell : {rewardSlot, smallRewardSlot}) {
        if (cell) cell->SetSlotInfo(key, count, "");
    }
}

void InGameQuestSlot::SetMissionProgress(std::int64_t current, int goal) {
    const float ratio = ShareOf(current, goal);
    if (UiManager::HudUnseen()) {
        // Written at every kill that counts, and laid out: only the eye reads them.
        progressAwaited = Progress{current, goal};
        HearLooks();
    } else {
        progressAwaited.reset();
        ShowProgressWords(current, goal, ratio);
    }
    MissionProgressSlider->SetValue(ratio);

    // Completion runs once: at 10 of 10 the slot changes, and a later 11 of 10 returns here until
    // `isComplete` is cleared. A goal of 0 completes on the first call.
    if (ratio < 1 || isComplete) return;
    // The flash marks a slot that opens by itself; one already open just changes its colours.
    if (!isOpenFullSlot) {
        CompleteEffect->SetAlpha(1);
        TweenAlpha::Begin(CompleteEffect->node, kFlashSeconds, 0);
        OnClickSmallSizeToFullSize();
    }
    AutoCloseSlotTime = 0;
    isComplete = true;
    ChangeSlotColor();
}

void InGameQuestSlot::OnCloned() {
    // The original's listener writes the original: a copy that waits listens for itself.
    hearsLooks = false;
    if (progressAwaited) HearLooks();
}

void InGameQuestSlot::HearLooks() {
    // Registers one listener per widget. It can stay registered, since ShowAwaitedProgress does
    // nothing when no progress waits.
    if (std::exchange(hearsLooks, true)) return;
    FrameLoop::Sight().Add(Ref<InGameQuestSlot>(this), [this] { ShowAwaitedProgress(); });
}

void InGameQuestSlot::ShowAwaitedProgress() {
    // Taken and cleared in one step, so whichever caller comes second finds nothing. If 3/10 and
    // then 4/10 arrived unseen, just 4/10 is written.
    const std::optional<Progress> awaited = std::exchange(progressAwaited, std::nullopt);
    if (!awaited) return;
    const auto [current, goal] = *awaited;
    ShowProgressWords(current, goal, ShareOf(current, goal));
}

void InGameQuestSlot::ShowProgressWords(std::int64_t current, int goal, float ratio) {
    // Cut off, not rounded: 199 of 200 reads 99, so 100 does not appear before the goal is
    // reached. Beyond the goal it keeps rising, 15 of 10 giving 150.
    MissionPercentTxt->SetText(Utility::PercentText(ToText(TruncToInt(ratio * 100.0f))));
    const std::string progress = Format("{0}/{1}", current, goal);
    MissionProgressTxt->SetText(progress);
    smallSlotMissionProgressTxt->SetText(progress);
}

// Sets both looks from `isComplete`, so it also has to be called after the flag is cleared, to
// take the completed colours off again.
void InGameQuestSlot::ChangeSlotColor() {
    MissionSlotBg->SetSprite(isComplete ? "popup_bg022" : "popup_bg021");
    smallSlotBg->SetSprite(isComplete ? "item_bg_002" : "item_bg_001");
    SetShown(notiImage, isComplete);
    SetShown(smallSlotnotiImage, isComplete);
    SetShown(missionCompleteNotiAnim, isComplete);
    if (isComplete) missionCompleteNotiAnim->Play({}, true);
}

}  // namespace vorlane
