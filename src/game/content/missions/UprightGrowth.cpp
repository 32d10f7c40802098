/*
 * Stretches a window by the height that an upright screen leaves free. Set records the designed
 * sizes and positions, and Arrange works out each new place from those records, never from the
 * current places, so repeated runs do not add up. OnLateFrame runs Arrange again once the screen's
 * height differs from the one last arranged for.
 */
#include "game/content/missions/UprightGrowth.h"

#include <algorithm>

#include "widgets/Grid.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

std::vector<std::pair<Ref<Node>, Vec3>> AtTheirPlaces(const std::vector<Ref<Node>>& nodes) {
    std::vector<std::pair<Ref<Node>, Vec3>> placed;
    for (const Ref<Node>& piece : nodes) placed.emplace_back(piece, piece->LocalPosition());
    return placed;
}

}  // namespace

void UprightGrowth::Set(Ref<Node> windowNode, Vec2 windowSize, Ref<Grid> grid, Ref<Node> back,
                        std::vector<Ref<Node>> abovePieces, std::vector<Ref<Node>> belowPieces) {
    window = windowNode;
    size = windowSize;
    list = grid;
    const Ref<ScrollView> view = grid->node->GetInParents<ScrollView>();
    // The visible height is the scroll view's; a grid outside one counts with its own.
    listHeight = UiElement::Of(view ? view->node : grid->node)->Size().y;
    listBack = back;
    listBackSize = UiElement::Of(back)->Size();
    above = AtTheirPlaces(abovePieces);
    below = AtTheirPlaces(belowPieces);
    Arrange();
}

void UprightGrowth::OnLateFrame() {
    if (window && UiScreen::Size().y != arrangedHeight) Arrange();
}

void UprightGrowth::Arrange() {
    arrangedHeight = UiScreen::Size().y;
    const float room = arrangedHeight - 2 * kScreenMargin - size.y;
    // A 1000 high window on a 1600 high upright screen has 1600 - 96 - 1000 = 504 to spare, held
    // to 480.
    const float grown = UiScreen::IsPortrait() ? std::clamp(room, 0.0f, kMostGrowth) : 0.0f;
    // Growth starts at -1, which no clamped result equals, so the first run goes through even when
    // the window does not grow.
    if (grown == growth) return;
    growth = grown;

    Theme::ResizeWindow(window, size + Vec2(0, growth));
    for (const auto& [piece, at] : above) piece->SetLocalPosition(at + Vec3(0, growth / 2, 0));
    for (const auto& [piece, at] : below) piece->SetLocalPosition(at - Vec3(0, growth / 2, 0));
    UiElement::Of(listBack)->SetSize(listBackSize + Vec2(0, growth));
    Theme::FitListHeight(list, listHeight + growth);
    for (const Ref<UiElement>& element : window->GetAllInChildren<UiElement>()) element->UpdateAnchors();
}

}  // namespace vorlane
