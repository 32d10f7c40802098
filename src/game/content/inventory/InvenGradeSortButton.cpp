/*
 * Shows a button that switches the jewel list between high and low grades first. The order itself
 * is kept in SmithyBagListMemory, where a click toggles it; OnLateFrame follows the bag's state
 * and has the label rewritten only when the order differs from the one last named.
 */
#include "game/content/inventory/InvenGradeSortButton.h"

#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/foundation/util/UiText.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<InvenGradeSortButton> InvenGradeSortButton::Create(Under parent, Place place) {
    const Ref<InvenGradeSortButton> sorter = parent.node->AddChild<InvenGradeSortButton>("GradeSort");
    const auto button = Theme::PlainButton(sorter, "GradeSortBtn", "", place, CLICK_ON(sorter, OnClick));
    // Only the button is hidden, not the sorter's own node, so OnLateFrame keeps running and can
    // show it later.
    sorter->Btn = button.Hidden();
    sorter->Label = button->label;
    return sorter;
}

void InvenGradeSortButton::OnLateFrame() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    const bool visible =
        bag && bag->EtcInvenGrid->node->ActiveInHierarchy() && bag->selectEtcTab == UIInventory::kJewelTab;
    if (visible != Btn->ActiveSelf()) {
        Btn->SetActive(visible);
        _shownDesc.reset();
    }
    if (visible) RefreshLabel();
}

void InvenGradeSortButton::RefreshLabel() {
    const bool descending = SmithyBagListMemory::GradeDesc();
    // Stores the new order and compares the old one in a single step. An emptied _shownDesc equals
    // neither order, so the text is then set in any case.
    if (std::exchange(_shownDesc, descending) == descending) return;
    Label->SetText(descending ? UiText::Get("UiMsg_InvenSort_GradeDesc", "높은 등급순", "High Grade First")
                              : UiText::Get("UiMsg_InvenSort_GradeAsc", "낮은 등급순", "Low Grade First"));
}

void InvenGradeSortButton::OnClick() {
    BagFeedback::PlayTabSound();
    SmithyBagListMemory::ToggleGradeOrder();
    _shownDesc.reset();
    RefreshLabel();
}

}  // namespace vorlane
