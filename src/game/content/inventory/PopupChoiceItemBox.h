#pragma once

#include <vector>

#include "engine/Component.h"
#include "widgets/Click.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class Grid;
class SelectItemBoxSlot;

namespace Tables {
struct UseItem;
}

/// The bag's panel in which the player picks a choice box's reward, and how many boxes to open.
class PopupChoiceItemBox : public Component {
public:
    /// The most rewards that a box can offer.
    static constexpr int kCells = 16;

    static Ref<PopupChoiceItemBox> Create(Under parent, Click onClose);

    /// @param number the most boxes that may be opened.
    void Set(const Tables::UseItem* box, int number);
    void SelectSlot(int position);
    void ButtonState();

    void OnClickPlusBtn() { SetUseCount(UseCount + 1); }
    void OnClickMinusBtn() { SetUseCount(UseCount - 1); }
    void OnClickMaxBtn() { SetUseCount(MaxCount); }
    void OnClickChoiceBtn();

    const Tables::UseItem* ItemBoxTb = nullptr;
    Ref<SelectItemBoxSlot> ChoiceSlot;
    int MaxCount = 1;
    int UseCount = 1;

    std::vector<Ref<SelectItemBoxSlot>> SlotList;
    Ref<Grid> ItemSlotGrid;
    Ref<Label> ItemNameTxt;
    Ref<Node> OpenCountSliderRoot;
    Ref<Label> ItemCountTxt;
    Ref<Button> PlusBtn, MinusBtn, MaxBtn;

    /// Upright, the panel is narrower and its effect text goes under the name.
    bool IsArrangedUpright() const { return arrangedUpright; }

private:
    // PopupChoiceItemBoxLayout.cpp
    void BuildLayout(const Click& onClose);
    void ShowCountControls(bool shown);
    void OnLateFrame() override;
    /// Lays the panel out for the screen's orientation, if it is not yet.
    void FitToScreen();
    void Arrange(bool upright);

    bool arrangedUpright = false;
    Ref<Node> windowNode, rewardsNode, chooseNode;

    void FillCells();
    void SetUseCount(int count);
};

}  // namespace vorlane
