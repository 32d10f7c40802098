/*
 * Builds the rows of the rank board and stacks those that are shown from the top left corner
 * downwards. BuildLayout makes all rows hidden; once some have been switched on,
 * PortraitNormalizeRankBoard places them, scales the whole board to the screen and leaves the
 * resulting height in stackHeight, from which BottomEdge answers. BottomEdge is therefore only as
 * fresh as the last stacking.
 */
#include "base/Format.h"
#include "game/app/title/TitleRankBoard.h"
#include "game/content/hero/CharProfileSlot.h"
#include "widgets/ScreenFit.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kRowCount = 5;
constexpr std::array kMedalColors = {Color::Hex(0xffd766), Color::Hex(0xd5dded), Color::Hex(0xe59d62)};
constexpr float kRowWidth = 304;
constexpr float kMedalRowHeight = 56;
constexpr float kRowHeight = 48;
constexpr float kRowGap = 10;
constexpr float kScreenMargin = 16;
/// Kept free under the board, for the small print.
constexpr float kFootRoom = 70;
constexpr float kSmallestScale = 0.4f;
/// The rows at the top of the list, which are laid out alike.
constexpr std::ptrdiff_t kLeadingRows = 3;
constexpr float kSmallestHalfHeight = 12;

float HeightOf(Ref<Node> row) {
    return UiElement::Of(row)->Height();
}

}  // namespace

void TitleRankBoard::BuildLayout() {
    node->Add<ScreenAnchor>(Pivot::TopLeft, Vec2(kScreenMargin, -kScreenMargin));
    for (int i = 0; i < kRowCount; ++i) BuildRow(i, i < std::ssize(kMedalColors) ? kMedalRowHeight : kRowHeight);
}

void TitleRankBoard::BuildRow(int index, float height) {
    const auto row = Theme::Plate(this, Concat("Rank", index + 1), {0, 0, kRowWidth, height}).Hidden();
    const Color color = index < std::ssize(kMedalColors) ? kMedalColors.at(index) : Theme::kMuted;
    Theme::Heading(row, "Place", ToText(index + 1), {-132, 0, 32, 40}).Tint(color);

    // Every list gets one entry for each row, in the same order, because the rows are later filled
    // by a shared index.
    RankObjList.push_back(row);
    RankProfileList.push_back(CharProfileSlot::Create(row, "Profile", {-90, 0}, height - 8));
    RankNickList.push_back(Theme::Body(row, "Nick", "", {8, 11, 136, 24}).Left().Font(18).Literal());
    RankLevelList.push_back(Theme::Caption(row, "Level", "", {110, 11, 68, 24}).Right().Font(16));
    RankPowerList.push_back(Theme::Caption(row, "Power", "", {42, -11, 204, 24}).Left().Font(16).Tint(Theme::kTitle));
}

void TitleRankBoard::PortraitNormalizeRankBoard() {
    std::vector<Ref<Node>> shown;
    std::vector<float> halfHeights;
    for (const Ref<Node>& row : RankObjList) {
        if (!row->ActiveSelf()) continue;
        shown.push_back(row);
        halfHeights.push_back(std::max(HeightOf(row) / 2, kSmallestHalfHeight));
    }

    // The leading rows share the height of the tallest of them; the rest that of a typical one among them, so that
    // one odd row does not stretch the whole list.
    const std::ptrdiff_t leaderCount = std::min(std::ssize(halfHeights), kLeadingRows);
    const auto leaders = halfHeights.begin() + leaderCount;
    const float leading = leaderCount == 0 ? 0 : *std::max_element(halfHeights.begin(), leaders);
    std::vector<float> rest(leaders, halfHeights.end());
    std::ranges::sort(rest);
    // The middle value after sorting, or the upper of the two middle ones: 20 and 24 give 24.
    const float trailing = rest.empty() ? leading : rest.at(rest.size() / 2);

    float top = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float half = static_cast<std::ptrdiff_t>(i) < leaderCount ? leading : trailing;
        if (i > 0) top -= kRowGap;
        // Rows are placed by their centres while top marks the upper edge, going down from 0. With
        // leading rows 56 high, the first centre is at -28 and the second at -94.
        shown[i]->SetLocalPosition({kRowWidth / 2, top - half, 0});
        top -= 2 * half;
    }

    const float needed = -top;
    const float available = UiScreen::Size().y - kScreenMargin - kFootRoom;
    // Five rows of 56, 56, 56, 48 and 48 with four gaps need 304. A screen 720 high leaves 634, so
    // the scale stays 1; one 300 high leaves 214, and 214 / 305 gives about 0.7. The added 1 keeps
    // an empty board from dividing by zero.
    const float fit = available > 1 ? available / (needed + 1) : 1;
    const float scale = std::clamp(fit, kSmallestScale, 1.0f);
    node->SetLocalScale(scale);
    stackHeight = needed * scale;
}

float TitleRankBoard::BottomEdge() const {
    // On a screen 720 high with a stack of 304 this is 360 - 16 - 304 = 40.
    return UiScreen::Size().y / 2 - kScreenMargin - stackHeight;
}

}  // namespace vorlane
