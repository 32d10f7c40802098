#pragma once

#include <cstdint>
#include <optional>

#include "engine/Component.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class ProgressBar;
class Sprite;
class Tween;
class UiEffect;

namespace Tables {
struct Reward;
}

/// The base of the quest widgets beside the battle: a full size that shows title, progress and reward, a small one
/// that shows the progress alone, the colours of a completed quest, and the shrink of the full size after a while.
class InGameQuestSlot : public Component {
public:
    /// Game seconds after which an open quest's full size shrinks by itself.
    static constexpr float kAutoCloseSeconds = 20;
    static constexpr float kFlashSeconds = 0.5f;

    /// Shows the last item of the row in both reward cells.
    void SetRewardItemSlot(const Tables::Reward* rewardTb);
    void OnClickSmallSizeToFullSize();
    void OnClickFullSizeToSmallSize();
    /// Draws the progress, and turns the slot complete once `current` reaches `goal`. Where nothing sees the HUD, the
    /// progress's words wait for a look, at the last progress given.
    void SetMissionProgress(std::int64_t current, int goal);
    /// Writes the progress's words that waited for a look, if they wait; before anything reads them.
    void ShowAwaitedProgress();
    void ChangeSlotColor();

    /// Builds the two sizes under the node (InGameQuestSlotLayout.cpp).
    void BuildSlot();
    /// The full size's tap, bound to its button.
    void OnClickFullSlot() { OnTapFullSlot(); }

    Ref<Node> fullSlotObj, smallSlotObj;
    Ref<Button> fullSizeSlotButton, smallSizeSlotButton;

    Ref<Sprite> MissionSlotBg;
    Ref<Label> MissionTitleTxt, MissionPercentTxt, MissionProgressTxt;
    Ref<ProgressBar> MissionProgressSlider;
    Ref<ItemSlot> rewardSlot;
    Ref<Node> notiImage;
    Ref<Sprite> CompleteEffect;
    Ref<UiEffect> missionCompleteNotiAnim;
    Ref<Tween> tweenPos;

    Ref<Sprite> smallSlotBg;
    Ref<Label> smallSlotMissionProgressTxt;
    Ref<ItemSlot> smallRewardSlot;
    Ref<Node> smallSlotnotiImage;

    bool isComplete = false;
    bool isOpenFullSlot = false;
    bool isFullSlot = true;
    float AutoCloseSlotTime = 0;

private:
    /// An upright screen has no room for the full size beside the stage's title: it shows the small one alone, whose
    /// tap does what the full one's would.
    void FollowTurn();
    void OnClickSmallSlot();
    void ShowProgressWords(std::int64_t current, int goal, float ratio);
    void HearLooks();
    bool shownUpright = false;
    struct Progress {
        std::int64_t current = 0;
        int goal = 0;
    };
    std::optional<Progress> progressAwaited;
    bool hearsLooks = false;

protected:
    void OnCloned() override;
    void OnStart() override;
    void OnFrame() override;
    /// What a tap on the full size does; by default it shrinks it.
    virtual void OnTapFullSlot() { OnClickFullSizeToSmallSize(); }
};

}  // namespace vorlane
