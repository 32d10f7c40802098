#include "game/ui/hud/ShortcutRows.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "widgets/UiElement.h"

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
    if (Time::Unscaled() < _next) return;
    _next = Time::Unscaled() + kSecondsBetweenChecks;
    // The room changes with the screen's shape and with what lies beside the line: a longer stage title, a wider
    // profile.
    const int count = static_cast<int>(Cells().size());
    if (FitOnFirstLine(count) != _fit) Reposition();
}

int ShortcutRows::FitOnFirstLine(int count) const {
    if (count == 0) return 0;
    const float scale = std::abs(node->WorldScale().x);
    const float cell = cellSize.x * (scale == 0 ? 1 : scale);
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
    const int room = static_cast<int>(std::floor((right - left) / cell));
    return std::clamp(room, 1, count);
}

void ShortcutRows::Reposition() {
    const std::vector<Ref<Node>> cells = Cells();
    const int count = static_cast<int>(cells.size());
    _fit = FitOnFirstLine(count);
    _lines = count == 0 ? 1 : 1 + (count - _fit + _fit - 1) / _fit;
    const auto put = [](const Ref<Node>& cell, Vec2 at) {
        const Vec3 present = cell->LocalPosition();
        if (present.XY() != at) cell->SetLocalPosition({at, present.z});
    };
    // The first line holds the last buttons, from the right end inwards.
    for (int i = 0; i < _fit; ++i) {
        const int fromRight = _fit - 1 - i;
        put(cells[count - _fit + i], {-(static_cast<float>(fromRight) + 0.5f) * cellSize.x, 0});
    }
    // The others, in their order, from the first line's left end.
    const int rest = count - _fit;
    for (int i = 0; i < rest; ++i) {
        const int line = 1 + i / _fit;
        const int column = i % _fit;
        put(cells[i],
            {-(static_cast<float>(_fit - 1 - column) + 0.5f) * cellSize.x, -static_cast<float>(line) * cellSize.y});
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
