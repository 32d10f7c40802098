#pragma once

#include <string>
#include <vector>
#include "engine/Component.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

/// One option of the settings: a title and a row of buttons, of which one is marked. A button's position among its
/// siblings is its value, so off comes before on.
class ChoiceRow : public Component {
public:
    static constexpr Vec2 kSize{832, 56};
    /// From one row to the next.
    static constexpr float kPitch = 62;
    static constexpr Color ON_COLOR = Color::Hex(0xfaeadc);
    static constexpr Color OFF_COLOR = Color::Hex(0xcbb19a);

    /// A card with only a title, for a row with other controls.
    static Piece<Sprite> CreateCard(Under parent, std::string name, const Wording& title);
    /// The width of a choice's button, unless a row asks for wider ones.
    static constexpr float kSlotWidth = 120;
    /// @param onPick gets the clicked button.
    /// @param slotWidth the width of each choice's button: a row of fewer choices than the widest row may take more,
    /// for words that would not read at the theme's least size in the narrow one.
    static Ref<ChoiceRow> Create(Under parent, std::string name, const Wording& title,
                                 const std::vector<Wording>& choices, const Click& onPick,
                                 float slotWidth = kSlotWidth);
    static Ref<ChoiceRow> CreateOnOff(Under parent, std::string name, const Wording& title, const Click& onPick);

    /// The button of that value, or the nearest one.
    Ref<Node> Slot(int index) const;
    void Show(int index);

    Ref<Label> title;
    std::vector<Ref<Node>> marks;
    std::vector<Ref<Label>> labels;
};

}  // namespace vorlane
