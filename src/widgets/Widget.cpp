#include "widgets/Widget.h"

#include <algorithm>

#include "widgets/Panel.h"

namespace vorlane {

void Widget::SetColor(Color value) {
    color = value;
    SetAlpha(value.a);
}

int Widget::Depth() const {
    if (depth) return *depth;
    for (Ref<Node> at = node; !at->Get<Panel>() && at->Parent();) {
        at = at->Parent();
        const Ref<Widget> above = at->Get<Widget>();
        if (above && above->depth) return *above->depth;
    }
    return 0;
}

}  // namespace vorlane
