/*
 * Builds the arena result window: a dimmed backdrop, a frame with a title band and picture, an
 * inset holding the text lines, and the close button. The text labels start empty and are kept in
 * the popup's fields, so the layout has to be built before a result is written into them.
 */
#include "game/social/arena/UIArenaResult.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Pair2 kWindowSize{600, 600};
constexpr float kLineWidth = 360;
constexpr float kChangeWidth = 160;

}  // namespace

void UIArenaResult::BuildLayout() {
    Theme::Dim(this);
    const auto window = Theme::Frame(this, "Window", {Vec2(0, 0), kWindowSize});
    ParentObj = window;

    Theme::Image(window, "Band", "ui_band", {0, 224, 592, 72}).Tint(Theme::kGold.WithAlpha(0.35F));
    ArenaResultSysTxt = Theme::Heading(window, "Title", "", {0, 224, 480, 64}).Font(48);
    Theme::Icon(window, "Glow", "ui_glow", {0, 104}, 200).Tint(Theme::kGold.WithAlpha(0.3F));
    ArenaResultImg = Theme::Icon(window, "Picture", "arena_win001", {0, 104}, 128);

    Theme::Inset(window, "LinesBack", {0, -72, 552, 200});
    // Positions are centres, so each column goes in from the inset's edge (552 / 2 = 276) by a
    // margin of 24 and half its own width: left is -276 + 24 + 180 = -72, right is 276 - 24 - 80 =
    // 172.
    const float left = -276 + 24 + kLineWidth / 2;
    const float right = 276 - 24 - kChangeWidth / 2;
    ArenaPointTxt = Theme::Body(window, "ArenaPointTxt", "", {left, 0, kLineWidth, 36}).Left();
    ArenaPointOffsetTxt = Theme::Body(window, "ArenaPointOffsetTxt", "", {right, 0, kChangeWidth, 36}).Right();
    ArenaRankTxt = Theme::Body(window, "ArenaRankTxt", "", {left, -44, kLineWidth, 36}).Left();
    ArenaRankOffsetTxt = Theme::Body(window, "ArenaRankOffsetTxt", "", {right, -44, kChangeWidth, 36}).Right();
    arenaCoinRewardTxt = Theme::Body(window, "ArenaCoinRewardTxt", "", {0, -100, 504, 36}).Left();
    arenaFirstWinTxt = Theme::Body(window, "ArenaFirstWinTxt", "", {0, -144, 504, 36}).Left();

    Theme::MainButton(window, "Close", "UI_CLOSE"_key, {0, -240, 264, 64}, CLICK(ManagerClosePopup));
}

}  // namespace vorlane
