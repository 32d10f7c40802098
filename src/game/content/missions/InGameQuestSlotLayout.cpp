#include "game/content/missions/InGameQuestSlot.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Slider.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kFull{320, 96};
constexpr float kSmall = 96;
constexpr float kCell = 72;
/// Clear of the column of round buttons on the screen's right edge.
constexpr float kFullShift = 40;

}  // namespace

// The full size stretches to the left of the node, so that a grid of slots in the HUD's corner keeps its right edge.
void InGameQuestSlot::BuildSlot() {
    const auto full = Theme::Group(node, "FullSlot", {-kFullShift, 0});
    fullSlotObj = full;
    const auto back = Theme::Image(full, "MissionSlotBg", "popup_bg021", {0, 0, kFull.x, kFull.y});
    MissionSlotBg = back;
    fullSizeSlotButton = Theme::Clickable(back, CLICK(OnClickFullSlot));

    const float textLeft = -kFull.x / 2 + 12;
    const float textWidth = kFull.x - kCell - 36;
    MissionTitleTxt =
        Theme::Body(back, "Title", "", {textLeft + textWidth / 2, 20, textWidth, 44}).Font(18).Lines(2).Left();
    MissionProgressSlider =
        Theme::Gauge(back, "Progress", Theme::kGold, {textLeft + textWidth / 2, -22, textWidth, 18});
    MissionProgressTxt =
        Theme::Caption(back, "ProgressText", "", {textLeft + textWidth / 2, -22, textWidth - 8, 18}).Font(16).Lines(1);
    MissionPercentTxt =
        Theme::Caption(back, "Percent", "", {textLeft + textWidth / 2, -40, textWidth, 16}).Font(16).Hidden();

    const float cellX = kFull.x / 2 - kCell / 2 - 10;
    rewardSlot = ItemSlot::Create(back, "Reward", {cellX, 0}, kCell);
    // A tap on the reward is a tap on the widget, which claims, as on the small one.
    rewardSlot->SetTouchable(false);
    notiImage = Theme::RedDot(back, "Noti");
    missionCompleteNotiAnim =
        Theme::LoopingEffect(back, "CompleteAnim", "hud_quest_complete", {0, 0, kFull.x, kFull.y}).Hidden();
    CompleteEffect = Theme::Solid(back, "CompleteFlash", Color::Hex(0xfff1c4), {0, 0, kFull.x, kFull.y}).Alpha(0);

    const auto small = Theme::Group(node, "SmallSlot", {kFull.x / 2 - kSmall / 2 - kFullShift, 0}).Hidden();
    smallSlotObj = small;
    const auto smallBack = Theme::Image(small, "SmallSlotBg", "item_bg_001", {0, 0, kSmall, kSmall});
    smallSlotBg = smallBack;
    smallSizeSlotButton = Theme::Clickable(smallBack, CLICK(OnClickSmallSlot));
    smallRewardSlot = ItemSlot::Create(smallBack, "Reward", {0, 10}, kCell - 12);
    // The reward fills most of the small widget: a tap on it is a tap on the widget, which claims upright.
    smallRewardSlot->SetTouchable(false);
    smallSlotMissionProgressTxt =
        Theme::Caption(smallBack, "ProgressText", "", {0, -34, kSmall - 8, 20}).Font(16).Lines(1);
    smallSlotnotiImage = Theme::RedDot(smallBack, "Noti");

    tweenPos = node->Add<TweenPosition>();
    tweenPos->Stop();
}

}  // namespace vorlane
