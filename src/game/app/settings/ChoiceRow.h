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
    /// @param onPick gets the clicked button.
    static Ref<ChoiceRow> Create(Under parent, std::string name, const Wording& title,
                                 const std::vector<Wording>& choices, const Click& onPick);
    static Ref<ChoiceRow> CreateOnOff(Under parent, std::string name, const Wording& title, const Click& onPick);

    /// The button of that value, or the nearest one.
    Ref<Node> Slot(int index) const;
    void Show(int index);

    Ref<Label> title;
    std::vector<Ref<Node>> marks;
    std::vector<Ref<Label>> labels;
};

}  // namespace vorlane
