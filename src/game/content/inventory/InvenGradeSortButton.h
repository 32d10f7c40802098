#pragma once

#include "engine/Component.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

/// Flips the order of the bag's jewel list, and shows itself only over that list.
class InvenGradeSortButton : public Component {
public:
    static Ref<InvenGradeSortButton> Create(Under parent, Place place);

    void OnClick();
    void RefreshLabel();

    Ref<Node> Btn;
    Ref<vorlane::Label> Label;

private:
    void OnLateFrame() override;

    std::optional<bool> _shownDesc;  ///< The order that the label names.
};

}  // namespace vorlane
