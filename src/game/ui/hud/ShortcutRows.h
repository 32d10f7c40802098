#pragma once

#include <array>
#include <vector>

#include "widgets/Grid.h"

namespace vorlane {

/// The HUD's shortcut buttons in the top right corner. The row stands on its right end, its last button outermost,
/// and takes as many to its first line as fit right of what lies beside that line; the buttons before them wrap onto
/// lines below, starting under the first line's left end, or further left where the buttons left for the lines below
/// would need one more line and what lies beside them leaves the room. What hangs below the row goes down with those
/// lines.
class ShortcutRows : public Grid {
public:
    static constexpr bool kWorksForTheEye = true;

    void Reposition() override;

    /// The lines that the shown buttons take now.
    int Lines() const { return _lines; }

    /// What the first line keeps right of, wherever it shares the line's height: the profile, the stage's title.
    std::vector<Ref<Node>> beside;
    /// What the lines below the first keep right of, where it comes beside them: the boss's bars lying; upright the
    /// profile, the ad buffs and the stage's title.
    std::vector<Ref<Node>> besideLower;
    /// What lies under the row on its side of the screen, moved down by the height of the lines beyond the first.
    std::vector<Ref<Node>> below;
    /// The cell's width while the window is tall, where the line has less room; 0 keeps `cellSize`'s.
    float uprightCellWidth = 0;

    static constexpr float kGap = 8;
    /// The least room between two captions: a cell is widened for a caption that needs more of it at its font size.
    static constexpr float kCaptionGap = 8;
    static constexpr double kSecondsBetweenChecks = 0.5;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    /// How many of the last buttons the first line has room for, of `steps`.
    int FitOnFirstLine(const std::vector<float>& steps) const;
    /// Where each of the two lines below the first may start at the furthest, in the row's units from its right end:
    /// right of what of `besideLower` comes beside it, and the third line right of what comes beside the second too.
    std::array<float, 2> LowerLinesLeft() const;
    /// Where the line below the first at `index` (0 for the second) starts, with `remaining` of steps still to place:
    /// under the first line's left end `firstStart`, or further left where the room beside it lets the rest fit.
    float LowerLineStart(std::size_t index, float firstStart, float remaining) const;
    /// Each button's step along the line: the cell's width, or its caption's with the gap where that is wider.
    std::vector<float> Steps(const std::vector<Ref<Node>>& cells) const;
    void Lower(float drop);

    int _lines = 1;
    int _fit = 0;
    std::vector<float> _steps;
    std::array<float, 2> _lowerLeft{};
    float _drop = 0;   ///< How far `below` is moved down now, in the row's units.
    double _next = 0;  ///< The unscaled time of the next look at the room beside the first line.
};

}  // namespace vorlane
