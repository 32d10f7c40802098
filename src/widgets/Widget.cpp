/*
 * Counts changes to what a widget paints, leaving out assignments of the value it already has, and
 * finds the depth it takes from the tree above.
 */
#include "widgets/Widget.h"

#include <algorithm>

#include "widgets/Panel.h"

namespace vorlane {

void Widget::SetColor(Color value) {
    if (value != color) {
        NoteDrawnChange();
        NoteLookChange();
    }
    color = value;
    SetAlpha(value.a);
}

void Widget::SetDepth(int value) {
    if (depth == value) return;
    depth = value;
    NoteDrawnChange();
}

void Widget::SetOpacity(float value) {
    if (value == opacity) return;
    opacity = value;
    NoteDrawnChange();
    NoteLookChange();
}

void Widget::SetGrayscale(bool value) {
    if (value == grayscale) return;
    grayscale = value;
    NoteLookChange();
}

void Widget::SetMoving(bool value) {
    if (value == moving) return;
    moving = value;
    NoteDrawnChange();
}

void Widget::SetStateTint(Color value) {
    if (value == stateTint) return;
    stateTint = value;
    NoteLookChange();
}

int Widget::Depth() const {
    if (depth) return *depth;
    // The nearest depth above wins. The panel's own node is still asked, but nothing beyond it; a
    // widget that sits on the panel's node itself looks no further and gets 0.
    for (Ref<Node> at = node; !at->Get<Panel>() && at->Parent();) {
        at = at->Parent();
        const Ref<Widget> above = at->Get<Widget>();
        if (above && above->depth) return *above->depth;
    }
    return 0;
}

}  // namespace vorlane
