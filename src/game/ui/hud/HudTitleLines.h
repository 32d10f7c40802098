#pragma once

#include <string>

#include "engine/Node.h"

namespace vorlane {

class Label;

/// The wording and fit of the two labels that show the team's power.
class HudTitleLines {
public:
    static constexpr float TITLE_HEIGHT = 38;
    static constexpr float TEAM_BG_MIN_WIDTH = 556;
    static constexpr float TEAM_BG_PAD = 28;

    /// `firstLine`, and under it the player's nickname if there is one.
    static std::string WithNick(Ref<Label> lbl, const std::string& firstLine);
    /// Widens the sprite on `obj`, or else on the label's parent, to hold the label's text.
    static void FitTeamPower(Ref<Label> lbl, Ref<Node> obj);
    /// The width that `FitTeamPower` gives the power's band: its laid-out width, or wider for a long text.
    static float TeamPowerWidth(Ref<Label> lbl);
    /// The narrowest the power's band may be: the label's text, which it centres, with its padding at both ends.
    static float TeamPowerWordsWidth(Ref<Label> lbl);
};

}  // namespace vorlane
