// Where a banner over the bare battle finds room upright.
#include "game/ui/hud/BannerRoom.h"

#include <algorithm>
#include <cmath>

#include "game/ui/UiManager.h"
#include "game/ui/layout/PortraitHudLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane::BannerRoom {
namespace {

/// The stretches of [low, high) that none of `cuts` covers, in order.
std::vector<std::pair<float, float>> FreeStretches(float low, float high, std::vector<std::pair<float, float>> cuts) {
    std::ranges::sort(cuts);
    std::vector<std::pair<float, float>> free;
    float from = low;
    for (const auto [cutLow, cutHigh] : cuts) {
        if (cutLow > from) free.emplace_back(from, std::min(cutLow, high));
        from = std::max(from, cutHigh);
        if (from >= high) break;
    }
    if (from < high) free.emplace_back(from, high);
    std::erase_if(free, [](const auto& stretch) { return stretch.second <= stretch.first; });
    return free;
}

/// The room along the row of height `size.y` about `y`: the stretch nearest `x` that holds `size.x`, else the widest
/// one of at least `leastWidth`.
std::optional<Rect> RoomInRow(std::span<const Rect> obstacles, const Rect& bounds, float x, float y, Vec2 size,
                              float leastWidth, float gap) {
    const float foot = y - size.y / 2;
    const float head = y + size.y / 2;
    if (foot < bounds.Min().y || head > bounds.Max().y) return std::nullopt;
    std::vector<std::pair<float, float>> cuts;
    for (const Rect& piece : obstacles) {
        if (piece.Max().y + gap <= foot || piece.Min().y - gap >= head) continue;
        cuts.emplace_back(piece.Min().x - gap, piece.Max().x + gap);
    }
    std::optional<Rect> whole;
    std::optional<Rect> widest;
    for (const auto [low, high] : FreeStretches(bounds.Min().x, bounds.Max().x, std::move(cuts))) {
        const float room = high - low;
        if (room >= size.x) {
            const float middle = std::clamp(x, low + size.x / 2, high - size.x / 2);
            const Rect box = Rect::FromCenter({middle, y}, size);
            if (!whole || std::abs(middle - x) < std::abs(whole->Center().x - x)) whole = box;
        } else if (room >= leastWidth && (!widest || room > widest->width)) {
            widest = Rect::FromCenter({(low + high) / 2, y}, {room, size.y});
        }
    }
    return whole ? whole : widest;
}

}  // namespace

std::vector<Rect> Obstacles(const UiManager& hud) {
    std::vector<Rect> found;
    if (!hud.node) return found;
    const Ref<Node> passing = hud.node->Find("Announcements");
    // What the open menu's frame lies over whole is out of sight.
    const Ref<Node> menu = hud.MenuObj && hud.MenuObj->ActiveInHierarchy() ? hud.MenuObj : nullptr;
    const Rect menuBox = menu ? UiElement::Of(menu)->WorldBox() : Rect{};
    const auto underTheMenu = [&](const Rect& box) { return menu && menuBox.Intersection(box) == box; };
    const auto add = [&](const Ref<Node>& piece) {
        if (passing && piece->IsWithin(passing)) return;
        const Ref<UiElement> element = UiElement::Of(piece);
        if (!element || !element->IsVisible()) return;
        const Rect box = element->WorldBox();
        if (underTheMenu(box) && !piece->IsWithin(menu)) return;
        found.push_back(box);
    };
    for (const Ref<Label>& label : hud.node->GetAllInChildren<Label>(Search::ActiveOnly)) {
        if (!label->Text().empty()) add(label->node);
    }
    // A button over the whole screen, as the open menu's catcher of taps beside it, is no button to read.
    const Rect screen = UiScreen::Box();
    for (const Ref<Button>& button : hud.node->GetAllInChildren<Button>(Search::ActiveOnly)) {
        const Ref<UiElement> element = UiElement::Of(button->node);
        if (element && element->WorldBox().Intersection(screen) == screen) continue;
        add(button->node);
    }
    // The field's name while it comes in, over its whole way.
    if (hud.StageNameObj && hud.StageNameObj->ActiveInHierarchy()) {
        const Ref<UiElement> name = UiElement::Of(hud.StageNameObj);
        const Ref<TweenPosition> rise = hud.StageNameObj->Get<TweenPosition>();
        if (name && ((rise && rise->IsPlaying()) || name->Alpha() > UiElement::kInvisibleAlpha)) {
            found.push_back(hud.StageNamePath());
        }
    }

    // The feed's rows stand on its corner, as many as it keeps at most, whether or not they show yet.
    if (const Ref<Grid> feed = hud.GetItemUIGrid(); feed && feed->node->ActiveInHierarchy()) {
        const Vec3 scale = feed->node->WorldScale();
        const Vec3 corner = feed->node->Position();
        const int rows = std::clamp(hud.feedRowCap, 1, UiManager::GET_ITEM_SLOT_MAX);
        const Rect rowsBox{corner.x, corner.y, feed->cellSize.x * scale.x, feed->cellSize.y * scale.y * rows};
        if (!underTheMenu(rowsBox)) found.push_back(rowsBox);
    }
    if (const Rect chat = PortraitHudLayout::ChatStrip(); chat.height > 1 && !underTheMenu(chat)) found.push_back(chat);
    if (const Ref<Node> buffs = hud.BuffSlotTrans; buffs && buffs->ActiveInHierarchy()) {
        const Rect icons = WidgetBounds(buffs, nullptr);
        if (icons.width > 1 && !underTheMenu(icons)) found.push_back(icons);
    }
    return found;
}

bool Clear(std::span<const Rect> obstacles, const Rect& box, float gap) {
    const Rect padded{box.x - gap, box.y - gap, box.width + 2 * gap, box.height + 2 * gap};
    return std::ranges::none_of(obstacles, [&](const Rect& piece) { return piece.Overlaps(padded); });
}

std::optional<Rect> Find(std::span<const Rect> obstacles, const Rect& bounds, Vec2 home, Vec2 size, float leastWidth,
                         float gap, float step) {
    if (step <= 0) return std::nullopt;
    const auto rows = static_cast<int>(std::ceil(bounds.height / step));
    // At its whole width first, anywhere; then narrower, nearest first.
    for (const float least : {size.x, std::min(leastWidth, size.x)}) {
        for (int row = 0; row <= rows; ++row) {
            for (const int side : {1, -1}) {
                if (row == 0 && side < 0) continue;
                const float y = home.y + static_cast<float>(side * row) * step;
                if (const std::optional<Rect> room = RoomInRow(obstacles, bounds, home.x, y, size, least, gap)) {
                    return room;
                }
            }
        }
        if (least >= size.x && leastWidth >= size.x) break;
    }
    return std::nullopt;
}

std::optional<Rect> Nearest(std::span<const Rect> obstacles, const Rect& bounds, Vec2 home, Vec2 size, float gap) {
    // A row's free stretches change only where its foot or head meets an obstacle's edge or the bounds': the nearest
    // row that holds the box lies at home's height or at one of those.
    std::vector<float> heights = {home.y, bounds.Min().y + size.y / 2, bounds.Max().y - size.y / 2};
    for (const Rect& piece : obstacles) {
        heights.push_back(piece.Max().y + gap + size.y / 2);
        heights.push_back(piece.Min().y - gap - size.y / 2);
    }
    // A box just at an edge may be found a hair over it in the rounding: the gap spares that hair.
    constexpr float kHair = 0.01f;
    const float spared = std::max(0.0f, gap - kHair);
    std::ranges::sort(heights, [&home](float one, float other) {
        const float away = std::abs(one - home.y);
        const float otherAway = std::abs(other - home.y);
        return away != otherAway ? away < otherAway : one > other;
    });
    for (const float y : heights) {
        if (const std::optional<Rect> room = RoomInRow(obstacles, bounds, home.x, y, size, size.x, spared)) return room;
    }
    return std::nullopt;
}

}  // namespace vorlane::BannerRoom
