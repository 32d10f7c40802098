/*
 * Keeps the UI root as large as UiScreen::Size() and raises an event when the window turns. Apply
 * does both, at the end of the first frame and then whenever OnFrame sees another window size.
 */
#include "game/ui/layout/UIOrientationAdapter.h"

#include "engine/Screen.h"
#include "widgets/Panel.h"
#include "widgets/UiScreen.h"

namespace vorlane {

bool UIOrientationAdapter::IsPortrait() {
    return Screen::IsPortrait();
}

Event<>& UIOrientationAdapter::OnOrientationChanged() {
    // One event serves all roots, and is created on first use.
    static Event<> changed;
    return changed;
}

void UIOrientationAdapter::OnCreate() {
    node->Get<UiRoot>()->SetSize(UiScreen::Size());
    _prevW = Screen::Width();
    _prevH = Screen::Height();
    Start(ArrangeAfterFirstFrame());
}

Routine UIOrientationAdapter::ArrangeAfterFirstFrame() {
    co_await EndOfFrame();
    Apply(true);
}

void UIOrientationAdapter::OnFrame() {
    if (Screen::Width() != _prevW || Screen::Height() != _prevH) Apply(false);
}

void UIOrientationAdapter::Apply(bool first) {
    // Has to be read before the previous size is overwritten below. Equal sides count as
    // landscape.
    const bool wasPortrait = _prevW < _prevH;
    _prevW = Screen::Width();
    _prevH = Screen::Height();

    const Ref<UiRoot> root = node->Get<UiRoot>();
    if (root->Size() != UiScreen::Size() || (first && IsPortrait())) {
        root->SetSize(UiScreen::Size());
        // Those that follow their targets do so in any frame; these would otherwise wait until they are shown again.
        for (const Ref<UiElement>& element : node->GetAllInChildren<UiElement>(Search::ActiveOnly)) {
            element->UpdateAnchors();
        }
    }
    if (first || wasPortrait != IsPortrait()) OnOrientationChanged().Raise();
}

}  // namespace vorlane
