/*
 * Anchors a node's widget to the screen by fractions of its size, once, on creation.
 */
#include "game/ui/layout/SafeArea.h"

#include "engine/Screen.h"
#include "widgets/Widget.h"

namespace vorlane {

Rect SafeAreaUtils::Get() {
    return Rect::FromCorners(Vec2::Zero, Screen::Size());
}

void SafeAreaPanel::OnCreate() {
    const Rect area = SafeAreaUtils::Get();
    const Vec2 screen = Screen::Size();
    const Ref<Widget> target = node->GetOrAdd<Widget>();
    // Pixels become fractions of the screen; as the area is the whole screen, the sides are at 0
    // and 1.
    target->SetAnchor(Side::Left, Anchor::OnScreen(area.Min().x / screen.x, 0));
    target->SetAnchor(Side::Right, Anchor::OnScreen(area.Max().x / screen.x, 0));
    target->SetAnchor(Side::Bottom, Anchor::OnScreen(area.Min().y / screen.y, 0));
    target->SetAnchor(Side::Top, Anchor::OnScreen(area.Max().y / screen.y, 0));
}

}  // namespace vorlane
