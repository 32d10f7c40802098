#include "game/ui/layout/Lanes.h"

#include <algorithm>

#include "widgets/ScreenFit.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using enum Lane;

/// The landscape design: the bands lie at their edges, the toasts across the middle.
constexpr LanePlace kLandscape[] = {
    {Profile, "Profile", Pivot::TopLeft, {0, 0}},
    {StageBand, "StageBand", Pivot::Top, {0, 0}},
    {BossBars, "BossBars", Pivot::Top, {0, 0}},
    {BossGoal, "BossGoal", Pivot::TopLeft, {0, 0}},
    {Offline, "Offline", Pivot::TopRight, {-168, -192}},
    {Tools, "Tools", Pivot::TopRight, {0, 0}},
    {AiMode, "AiMode", Pivot::TopRight, {0, 0}},
    {Dock, "Dock", Pivot::BottomLeft, {0, 0}},
    {Fever, "Fever", Pivot::Bottom, {0, 0}},
    {Feed, "Feed", Pivot::BottomLeft, {0, 0}},
    // Over the field above the hero, between the chat's strip with its buttons and the shortcuts' second line: a longer
    // message takes more lines.
    {Toast, "Toast", Pivot::Center, {0, 152}, 0, 432},
    // Left of the menu, which lies at the right, between the feed and the menu, above the dock.
    {ToastOverMenu, "ToastOverMenu", Pivot::Center, {-215, -60}, 0, 270},
    // Under the full-screen windows' panes.
    {ToastOverWindow, "ToastOverWindow", Pivot::Bottom, {-176, 16}, 0, 446},
    // Under a dialog's buttons.
    {ToastOverDialog, "ToastOverDialog", Pivot::Bottom, {0, 16}, 0, 640},
    {ToastLowLeft, "ToastLowLeft", Pivot::Bottom, {-400, 132}, 0, 446},
    {ToastLowMiddle, "ToastLowMiddle", Pivot::Bottom, {-240, 92}, 0, 446},
    {ToastLowRight, "ToastLowRight", Pivot::Bottom, {392, 44}, 0, 446},
    {ToastRight, "ToastRight", Pivot::Bottom, {352, 88}, 0, 446},
    {ToastLeft, "ToastLeft", Pivot::Bottom, {-376, 232}, 0, 446},
    {ToastCorner, "ToastCorner", Pivot::Bottom, {-464, 16}, 0, 240},
    {ToastAboveFoot, "ToastAboveFoot", Pivot::Bottom, {-144, 96}, 0, 320},
    {ToastOverPanel, "ToastOverPanel", Pivot::Center, {-268, -202}, 0, 446},
    {ToastMiddleRight, "ToastMiddleRight", Pivot::Center, {343, 152}, 0, 446},
    {TowerReward, "TowerReward", Pivot::Center, {0, 292}},
    // Over the field under the hero, above the field's name and the power's banner, between the feed and the missions.
    {GuideComplete, "GuideComplete", Pivot::Center, {0, -30}},
};

/// A tall screen: the currencies take the top row, so the top bands come down under them and the profile; the dock
/// moves over the fever, which stands beside it at the left however wide the screen; the tools come down to the bottom
/// row's buttons. The last five are where the upright layout lines up the blocks that it moves.
constexpr LanePlace kPortrait[] = {
    {Profile, "Profile", Pivot::TopLeft, {0, -48}},
    {StageBand, "StageBand", Pivot::Top, {0, -227}},
    {BossBars, "BossBars", Pivot::Top, {0, -227}},
    {BossGoal, "BossGoal", Pivot::TopLeft, {416, 62}},
    {Offline, "Offline", Pivot::TopRight, {-616, -26}},
    {Tools, "Tools", Pivot::TopRight, {0, -320}},
    {AiMode, "AiMode", Pivot::TopRight, {-60, -260}},
    {Dock, "Dock", Pivot::BottomLeft, {136, 28}},
    {Fever, "Fever", Pivot::Bottom, {-288, 66}, -0.5F},
    {Feed, "Feed", Pivot::BottomLeft, {0, 208}},
    // Just above the chat, right of the feed's rows and left of the tools, growing upward; the chat stands as high
    // above the bottom in every shape.
    {Toast, "Toast", Pivot::Bottom, {-20, 468}, 0, 380},
    // On the foot of the menu's sixth row, over the cells that its last entries leave free at the right, growing
    // upward: on a squarer screen the menu leaves no room beside or under it. The foot lies as far from the top in
    // every shape, and the menu keeps to the right edge.
    {ToastOverMenu, "ToastOverMenu", Pivot::Bottom, {165, 496}, 0.5F, 330, 1},
    // Under the windows' panes.
    {ToastOverWindow, "ToastOverWindow", Pivot::Bottom, {-112, 16}, 0, 446},
    {ToastOverDialog, "ToastOverDialog", Pivot::Bottom, {0, 16}, 0, 640},
    {ToastLowLeft, "ToastLowLeft", Pivot::Bottom, {-184, 328}, 0, 320},
    {ToastHigh, "ToastHigh", Pivot::Bottom, {112, 924}, 0, 446, 0.39F},
    {ToastUnderBar, "ToastUnderBar", Pivot::Top, {0, -126}, 0, 446},
    {ToastMiddleLow, "ToastMiddleLow", Pivot::Bottom, {72, 340}, 0, 446, 1},
    {ToastLow, "ToastLow", Pivot::Bottom, {112, 268}, 0, 446, 0.25F},
    {ToastUpper, "ToastUpper", Pivot::Bottom, {96, 836}, 0, 446, 0.94F},
    {ToastUpperNarrow, "ToastUpperNarrow", Pivot::Bottom, {76, 776}, 0, 320, 0.5F},
    {ToastFoot, "ToastFoot", Pivot::Bottom, {0, 92}, 0, 446},
    {ToastOverPanel, "ToastOverPanel", Pivot::Center, {0, 60}, 0, 668},
    {TowerReward, "TowerReward", Pivot::Center, {0, 292}},
    // Over the field between the feed of gains at its most rows and the chat.
    {GuideComplete, "GuideComplete", Pivot::Bottom, {0, 550}, 0, 0, 0.47F},
    // Where a squarer screen leaves no room between the feed and the chat: under the chat, at the left of the rift's
    // and the sleep's buttons. Its height is the chat's foot.
    {GuideCompleteLow, "GuideCompleteLow", Pivot::Bottom, {-118, 0}},
    {SkillBar, "SkillBar", Pivot::BottomRight, {-8, 150}},
    {RollingNotice, "RollingNotice", Pivot::Top, {0, -200}},
    {StageTitle, "StageTitle", Pivot::Top, {0, -235}},
    {StageProgress, "StageProgress", Pivot::Top, {0, -285}},
    // Clear of the hot times' icons at the screen's left.
    {Chat, "Chat", Pivot::BottomLeft, {150, 0}},
};

}  // namespace

std::span<const LanePlace> Lanes::Landscape() {
    return kLandscape;
}

std::span<const LanePlace> Lanes::Portrait() {
    return kPortrait;
}

std::optional<LanePlace> Lanes::Find(Lane lane, bool portrait) {
    const std::span<const LanePlace> table = portrait ? Portrait() : Landscape();
    const auto row = std::ranges::find(table, lane, &LanePlace::lane);
    if (row == table.end()) return std::nullopt;
    return *row;
}

LanePlace Lanes::Of(Lane lane) {
    return Find(lane, UiScreen::IsPortrait()).value_or(LanePlace{lane});
}

Vec2 Lanes::Offset(Lane lane) {
    const LanePlace place = Of(lane);
    const bool portrait = UiScreen::IsPortrait();
    const Vec2 extra = portrait ? UiScreen::Size() - Vec2(UiScreen::kDesignSize.y, UiScreen::kDesignSize.x) : Vec2();
    return place.offset + Vec2(place.widthShare * extra.x, place.heightShare * extra.y);
}

void LaneAnchor::Apply() {
    const Vec2 wanted = Lanes::Offset(lane);
    if (wanted == applied) return;
    const Ref<ScreenAnchor> anchor = node->Get<ScreenAnchor>();
    if (!anchor) return;
    anchor->offset += wanted - applied;
    applied = wanted;
}

}  // namespace vorlane
