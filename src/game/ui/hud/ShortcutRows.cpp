#include "game/ui/hud/ShortcutRows.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {

void ShortcutRows::OnEnable() {
    _next = 0;
    Reposition();
}

void ShortcutRows::OnDisable() {
    // A hidden row leaves its room to what it pushed down.
    Lower(0);
    _fit = 0;
}

void ShortcutRows::OnFrame() {
    // The sleep screen covers the HUD whole; waking looks at the room again in its own frame, before it is drawn.
    if (BattleState::IsAsleep() || Time::Unscaled() < _next) return;
    _next = Time::Unscaled() + kSecondsBetweenChecks;
    // The room changes with the screen's shape and with what lies beside the line: a longer stage title, a wider
    // profile.
    // A caption's word changes with the language, which the captions read when shown.
    const std::vector<float> steps = Steps(Cells());
    if (steps != _steps || FitOnFirstLine(steps) != _fit || LowerLinesLeft() != _lowerLeft) Reposition();
}

std::vector<float> ShortcutRows::Steps(const std::vector<Ref<Node>>& cells) const {
    std::vector<float> steps;
    steps.reserve(cells.size());
    for (const Ref<Node>& cell : cells) {
        float step = UiScreen::IsPortrait() && uprightCellWidth > 0 ? uprightCellWidth : cellSize.x;
        if (const Ref<Label> caption = cell->Find<Label>("Label"); caption && caption->node->ActiveSelf()) {
            step = std::max(step, std::ceil(caption->Measure(caption->PlainText()).x) + kCaptionGap);
        }
        steps.push_back(step);
    }
    return steps;
}

int ShortcutRows::FitOnFirstLine(const std::vector<float>& steps) const {
    const int count = static_cast<int>(steps.size());
    if (count == 0) return 0;
    const float scale = std::abs(node->WorldScale().x);
    const float worldPerUnit = scale == 0 ? 1 : scale;
    const float right = node->Position().x;
    const float halfHeight = cellSize.y * std::abs(node->WorldScale().y) / 2;
    const float low = node->Position().y - halfHeight, high = node->Position().y + halfHeight;
    float left = -1e9f;
    for (const Ref<Node>& other : beside) {
        if (!other || !other->ActiveInHierarchy()) continue;
        const Rect box = WidgetBounds(other, nullptr);
        if (box.width <= 1 || box.Max().x >= right || box.Min().y >= high || box.Max().y <= low) continue;
        left = std::max(left, box.Max().x + kGap);
    }
    // The first line takes the last buttons, from the right end inwards, while they have room.
    int room = 0;
    float used = 0;
    for (int i = count - 1; i >= 0; --i) {
        used += steps[static_cast<std::size_t>(i)] * worldPerUnit;
        if (right - used < left) break;
        ++room;
    }
    return std::clamp(room, 1, count);
}

std::array<float, 2> ShortcutRows::LowerLinesLeft() const {
    constexpr float kNowhere = -1e9f;
    const float scale = std::abs(node->WorldScale().x);
    const float worldPerUnit = scale == 0 ? 1 : scale;
    const float right = node->Position().x;
    const float lineHeight = cellSize.y * std::abs(node->WorldScale().y);
    // The two lines under the first: no row takes more.
    std::array<float, 2> lefts{kNowhere, kNowhere};
    for (const Ref<Node>& other : besideLower) {
        if (!other || !other->ActiveInHierarchy()) continue;
        const Rect box = WidgetBounds(other, nullptr);
        if (box.width <= 1 || box.Max().x >= right) continue;
        for (std::size_t line = 0; line < lefts.size(); ++line) {
            const float high = node->Position().y - lineHeight / 2 - static_cast<float>(line) * lineHeight;
            if (box.Min().y >= high || box.Max().y <= high - lineHeight) continue;
            lefts[line] = std::max(lefts[line], (box.Max().x + kGap * worldPerUnit - right) / worldPerUnit);
        }
    }
    // The third line keeps under the second's left end at the furthest, as the lines stand aligned.
    lefts[1] = std::max(lefts[1], lefts[0]);
    return lefts;
}

float ShortcutRows::LowerLineStart(std::size_t index, float firstStart, float remaining) const {
    const float left = _lowerLeft[std::min(index, _lowerLeft.size() - 1)];
    return std::max(left, std::min(firstStart, -remaining));
}

void ShortcutRows::Reposition() {
    const std::vector<Ref<Node>> cells = Cells();
    const int count = static_cast<int>(cells.size());
    _steps = Steps(cells);
    _fit = FitOnFirstLine(_steps);
    const auto put = [](const Ref<Node>& cell, Vec2 at) {
        const Vec3 present = cell->LocalPosition();
        if (present.XY() != at) cell->SetLocalPosition({at, present.z});
    };
    const auto step = [&](int i) { return _steps[static_cast<std::size_t>(i)]; };
    // The first line holds the last buttons, from the right end inwards.
    float start = 0;
    for (int i = count - 1; i >= count - _fit; --i) {
        put(cells[i], {start - step(i) / 2, 0});
        start -= step(i);
    }
    // The others, in their order, each line from the first line's left end and as long as the first at most, shorter
    // where something beside it reaches further in; longer where the buttons left would otherwise need a line more and
    // nothing beside it is in the way, so that a long word upright (the French events) takes no third line that would
    // come down beside the stage's title.
    _lowerLeft = LowerLinesLeft();
    float remaining = 0;
    for (int i = 0; i < count - _fit; ++i) remaining += step(i);
    _lines = 1;
    float at = 0, lineStart = 0;
    for (int i = 0; i < count - _fit; ++i) {
        if (i == 0 || (at > lineStart && at + step(i) > 0)) {
            lineStart = LowerLineStart(static_cast<std::size_t>(_lines - 1), start, remaining);
            ++_lines;
            at = lineStart;
        }
        put(cells[i], {at + step(i) / 2, -static_cast<float>(_lines - 1) * cellSize.y});
        at += step(i);
        remaining -= step(i);
    }
    Lower(static_cast<float>(_lines - 1) * cellSize.y);
}

void ShortcutRows::Lower(float drop) {
    const float change = drop - _drop;
    if (change == 0) return;
    const float rowScale = std::abs(node->WorldScale().y);
    for (const Ref<Node>& other : below) {
        if (!other) continue;
        const Ref<Node> parent = other->Parent();
        const float theirScale = parent ? std::abs(parent->WorldScale().y) : 1;
        const float by = change * rowScale / (theirScale == 0 ? 1 : theirScale);
        other->SetLocalPosition(other->LocalPosition() - Vec3(0, by, 0));
    }
    _drop = drop;
}

}  // namespace vorlane
