#pragma once

#include "engine/Component.h"

namespace vorlane {

class Grid;
class ProgressBar;

/// Pages a horizontal list that shows four entries, by one entry for each tap on an arrow.
class ButtonScroll : public Component {
public:
    /// Counts the entries and goes back to the start. Call it once the grid is filled.
    void SetScrollBar();
    void OnClickLeft() { Step(-1); }
    void OnClickRight() { Step(1); }

    Ref<Node> LeftObj;
    Ref<Node> RightObj;
    Ref<ProgressBar> Scrollbar;  ///< The list's position, from 0 to 1.
    Ref<vorlane::Grid> Grid;
    int ChildCount = 0;  ///< How many steps there are.
    int current = 1;     ///< The step that the last tap asked for.

private:
    void Step(int direction);
    float TargetValue() const { return static_cast<float>(current) / static_cast<float>(ChildCount); }
    Routine Glide();

    RoutineHandle Tween;
};

}  // namespace vorlane
