#pragma once

#include <string>

#include "engine/Ref.h"

namespace vorlane {

class ItemSlot;
class PopupChoiceItemBox;

/// Tells, under the name of a choice box's chosen reward, what that reward does.
class ChoiceBoxEffectText {
public:
    /// The label beside the panel's name label.
    static constexpr const char* LABEL_NAME = "ItemEffectTxt";

    /// Without a cell, hides the text.
    static void Apply(Ref<PopupChoiceItemBox> panel, Ref<ItemSlot> cell);
    static std::string Build(const ItemSlot& cell, std::string_view separator);
};

}  // namespace vorlane
