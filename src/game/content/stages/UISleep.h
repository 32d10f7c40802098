#pragma once

#include <cstdint>

#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace vorlane {

class Click;
class Grid;
class IconAmount;
class Label;
class ProgressBar;
class UiEffect;

/// The sleep screen: it hides the fight, which goes on, and shows the clock and what has been gained meanwhile.
/// UiManager enters and leaves it.
class UISleep : public Component {
public:
    /// Builds the screen on the HUD's sleep panel (UISleepLayout.cpp).
    static Ref<UISleep> Make(Ref<Node> panel, Click onTap);

    /// Notes what the player has now, and then shows the gains until the sleep ends.
    Routine UpdateData();
    /// Flashes in the colour of `HighGrade`.
    void PlayHighGradeEffect();
    /// Shows the stage being played, with its chapter and zone. The screen's only writer of that line.
    void ShowStage();

    /// Whatever changes what the screen shows, but for which of its widgets are shown and where, says so: while
    /// nothing does, the frames drawn under it are spared (`TellLooks`).
    static void LookChanged() { ++looks; }
    /// The seconds from now until the screen's next change that a time foretells: the clock's next second, the next
    /// tally of the gains, the weather's next frame. 0 where no screen sleeps. What comes of the battle or from
    /// outside, as a box's flash or a popup, is foretold by nothing.
    static double SecondsToNextChange();

    /// 0 while their event has no manager.
    static int CurrentShellCount();
    static int CurrentFragCount();

    OrderedMap<int, int> getItemBoxDic;  ///< The boxes gained while asleep, by key.
    int HighGrade = 0;                   ///< The best grade that has flashed.
    Ref<Label> currentStage;
    Ref<Node> getHighGradeEffectImg;

private:
    /// The lowest grade of box that flashes.
    static constexpr int kFirstFlashGrade = 4;

    void BuildClock(Ref<Node> parent);
    void BuildGains(Ref<Node> parent);

    void OnStart() override;
    /// Where no picture is made, the clock waits for a look (`FrameLoop::Sight`).
    void OnFixedStep() override;
    void ShowClock();
    void ShowGains();
    void ShowBattery();
    void ShowEventGains();

    static constinit inline std::uint64_t looks = 0;

    std::int64_t originDia = 0;
    std::int64_t originStone = 0;
    std::uint64_t originGold = 0;
    DateTime originTime;
    int _originShell = 0;
    int _originFrag = 0;
    DateTime shownTime;  ///< What the clock reads. It moves only once a second.
    double tallyAt = 0;  ///< The game time of the last tally.

    Ref<Label> clockTxt;
    Ref<Label> sleepTimeTxt;
    Ref<Label> versionTxt;
    Ref<ProgressBar> battery;
    Ref<IconAmount> gold;
    Ref<IconAmount> diamonds;
    Ref<IconAmount> stones;
    Ref<IconAmount> boxes;
    Ref<IconAmount> level;
    Ref<IconAmount> shells;
    Ref<IconAmount> fragments;
    Ref<Grid> gainsAside;                     ///< The boxes and the events' gains, which close up as one hides.
    std::vector<Ref<UiEffect>> flashEffects;  ///< One for each grade that flashes.
};

}  // namespace vorlane
