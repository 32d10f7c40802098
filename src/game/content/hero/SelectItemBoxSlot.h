#pragma once

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class ItemSlot;

/// One of the rewards that a choice box offers.
class SelectItemBoxSlot : public Component {
public:
    static Ref<SelectItemBoxSlot> Create(Under parent, std::string name);

    /// Empties and hides the cell.
    void Init();
    void OnClickItemSlot();

    Ref<vorlane::ItemSlot> ItemSlot;
    Ref<Node> ChoiceImg;
    int Index = -1;         ///< The position in the panel; -1 while unused.
    bool IsChoice = false;  ///< It has been tapped since Init.
    OrderedMap<int, int> RewardItemDic;
};

}  // namespace vorlane
