#pragma once

#include <string_view>

#include "game/ui/UIPopup.h"
#include "widgets/Label.h"

namespace vorlane {

class Label;
class ScrollView;

/// The help of a full-screen popup. Opening it clears the text, so set that afterwards.
class UIFullPopupHelp : public UIPopup {
public:
    static inline Ref<UIFullPopupHelp> Instance;

    /// The font shrinks until the text fits the window.
    void SetHelpText(std::string_view txt);
    /// The font stays, and a long text scrolls.
    void SetHelpTextFixedSize(std::string_view txt);
    /// Puts back the size that the last fixed-size text changed.
    void RestoreAutoSize();

    void PopupOpen() override;
    void PopupClose() override { SetActiveChildObj(false); }

    Ref<Label> HelpText;

private:
    void BuildLayout() override;

    Ref<ScrollView> view;
    bool _saved = false;  ///< The label's own sizing has been remembered.
    bool _fixed = false;  ///< The label grows with its text.
    Overflow _origOverflow = Overflow::Shrink;
    float _origHeight = 0;
};

}  // namespace vorlane
