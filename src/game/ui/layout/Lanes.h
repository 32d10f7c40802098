#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/Component.h"
#include "widgets/Pivot.h"

namespace vorlane {

/// The places that widgets sharing a screen's edge or its middle take by name: the HUD's bands, the toasts and the
/// blocks that the upright layout lines up. Each orientation has one table of them, in Lanes.cpp; a widget names its
/// lane, and the table says where that lane lies in the orientation shown, so that no widget's code knows another's
/// place.
enum class Lane {
    // The HUD's bands, each held by a ScreenAnchor at its edge (LaneAnchor).
    Profile,    ///< The profile card, the companions, the ad buffs and the offers, in the top left corner.
    StageBand,  ///< The stage's title, wave and progress, and the modes' displays, at the top's middle.
    BossBars,   ///< The boss's health and buffs, which pin themselves to the top: their own places, moved by this.
    BossGoal,   ///< The boss challenge's goal, in the top left corner.
    Offline,    ///< The pill that says the progress is not saved, under the currencies.
    Tools,      ///< The hide button, the camera's view and the damage meter, at the right.
    AiMode,     ///< Automated play's button, below the tools.
    Dock,       ///< The row of the hero's windows, in the bottom left corner.
    Fever,      ///< The fever's orb, beside the dock.
    Feed,       ///< The feed of gains and the buffs, over the dock.
    // The toasts: the edge of the toast that faces the lane's edge lies at the lane's place (`ToastPlace`).
    Toast,            ///< A message of the system (`UISystem::Toast`) over the bare battle.
    ToastOverMenu,    ///< A message over the open menu.
    ToastOverWindow,  ///< A message over a window whose registration names no other lane.
    ToastOverDialog,  ///< A message over a dialog: a question, a result, a notice, the information box.
    // Where a window's registration puts a toast over it (`ToastLanes`). A lane that one orientation alone places has
    // a row in its table only.
    ToastLowLeft,      ///< Low at the left, over the bare part of a list or a picture.
    ToastLowMiddle,    ///< Low, left of the middle, between two panes' buttons.
    ToastLowRight,     ///< Low at the right, beside a window's foot.
    ToastRight,        ///< At the right, above a window's foot.
    ToastLeft,         ///< At the left, under the middle.
    ToastCorner,       ///< Narrow, in the bottom left corner.
    ToastAboveFoot,    ///< Narrow, left of the middle, above a window's foot.
    ToastOverPanel,    ///< Within the bag's panel of choices, between its buttons and its foot, over its hint.
    ToastMiddleRight,  ///< High at the right, over a window's bare side, under the missions.
    ToastHigh,         ///< High, under the tabs of a tall window.
    ToastUnderBar,     ///< Just under the full-screen windows' bar, above the cards of a tall screen.
    ToastMiddleLow,    ///< Under the middle of a tall window, between its panes.
    ToastUpper,        ///< Over the middle of a tall window, between the smithy's panes.
    ToastUpperNarrow,  ///< Narrow, over the middle of a tall window, between the bag's panes.
    ToastLow,          ///< Low in a tall window, above its foot.
    ToastFoot,         ///< In a tall window's foot.
    GuideComplete,     ///< "Mission complete!" over the bare battle: its top edge's middle, over the open field.
    GuideCompleteLow,  ///< "Mission complete!" under the chat of a squarer upright screen, left of the rift: its x.
    TowerReward,       ///< The tower's reward panel: its top edge, from the middle of the screen.
    // Where the upright layout (PortraitHudLayout) lines up the blocks that it moves: an edge of the block's bounds.
    SkillBar,       ///< The skills and the battle's buttons: right and bottom edges.
    RollingNotice,  ///< The rolling notice: its top edge, at most.
    StageTitle,     ///< The stage's title and wave: their top edge.
    StageProgress,  ///< The stage's progress: its top edge.
    Chat,           ///< The chat's strip: its left edge; its bottom follows the skills.
};

/// Where a lane lies in one orientation.
struct LanePlace {
    Lane lane;
    std::string_view name;
    /// The point of the screen that the lane is measured from: a corner, an edge's middle or the screen's middle.
    Pivot edge = Pivot::Center;
    /// From that point, in the UI root's units; y grows upward.
    Vec2 offset;
    /// On a tall screen, further along x by this share of how much wider than 720 units it is: -0.5 keeps a block
    /// anchored at the middle as far from the left edge as it is on a screen 720 units wide.
    float widthShare = 0;
    /// For a toast, the widest it may be there: a wider one takes more lines. None where 0.
    float width = 0;
    /// On a tall screen, further along y by this share of how much taller than 1280 units it is, as the windows'
    /// panes that the lane lies between grow.
    float heightShare = 0;
};

class Lanes {
public:
    /// The tables, one for each orientation. A lane that one orientation alone places has a row in that table only.
    static std::span<const LanePlace> Landscape();
    static std::span<const LanePlace> Portrait();

    /// The lane's place in that orientation, or none where its table has no row for it.
    static std::optional<LanePlace> Find(Lane lane, bool portrait);
    /// The lane's place in the orientation shown; a lane without a row there lies at its edge.
    static LanePlace Of(Lane lane);
    /// The lane's offset in the orientation shown, its shares of the extra width and height taken.
    static Vec2 Offset(Lane lane);
};

/// Keeps its node's ScreenAnchor in its lane: it adds the lane's offset in the orientation shown to the anchor's own,
/// so that a band laid out at its edge lies where its lane does, and a piece with a place of its own keeps it within
/// the lane.
class LaneAnchor : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    explicit LaneAnchor(Lane lane) : lane(lane) {}

    const Lane lane;

private:
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    Vec2 applied;
};

}  // namespace vorlane
