#include "game/ui/controls/ChildPanelSortSync.h"

#include "widgets/Panel.h"

namespace vorlane {

void ChildPanelSortSync::OnLateFrame() {
    if (!_me) _me = node->Get<Panel>();
    if (!_parent && node->Parent()) _parent = node->Parent()->GetInParents<Panel>();
    if (!_me || !_parent) return;

    _me->SetSortingOrder(_parent->OwnSortingOrder());
    // Without a depth of its own it is drawn in place, above its parent and under the popups opened later.
    if (_me->OwnDepth() && _parent->Depth() >= _me->Depth()) _me->SetDepth(_parent->Depth() + 1);
}

}  // namespace vorlane
