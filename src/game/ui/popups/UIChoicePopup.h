#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class TextInput;
class Toggle;

/// The shared confirm dialog: left confirms, right cancels. In battle, open it with `UISystem::OpenChoicePopup`;
/// the title makes its own with `UIPopup::Create<UIChoicePopup>(parent)`.
///
/// SetText resets everything, so the extra layouts are switched on after it. Their positions are from the dialog's
/// centre, where the text has the room from x -304 to 304 and down to y -98.
class UIChoicePopup : public UIPopup {
public:
    using Action = std::function<void()>;

    static constexpr float kRowDescY = 45;

    static inline Ref<UIChoicePopup> Instance;

    /// An empty caption stands for "Yes" or "No".
    void SetText(std::string_view category, std::string_view desc, std::string_view left = {},
                 std::string_view right = {});
    /// An action runs before the dialog closes, and can read its rows.
    void SetAction(Action left, Action right = nullptr);
    /// Hides the right button and centres the left one.
    void SetOneButton(bool on);
    void SetDescOnly(std::string_view desc);
    /// Lets the description grow instead of shrinking its font. A size of 0 keeps the font.
    void SetDescFixedFont(int size = 0, std::optional<float> posY = {}, bool showCategory = true);
    /// Two columns between a header and a footer, in place of the title and the description.
    void SetDescTwoColumn(std::string_view header, std::string_view leftCol, std::string_view rightCol,
                          std::string_view footer, int size, int colWidth, int wideWidth, Vec2 headPos, Vec2 leftPos,
                          Vec2 rightPos, Vec2 footPos);

    void SetInputRow(std::string_view placeholder, float descY = kRowDescY);
    /// Trimmed; empty while the row is hidden.
    std::string CurrentInputText() const;

    void SetCheckRow(std::string_view label, float descY = kRowDescY);
    bool CheckRowChecked() const;

    /// Makes the window taller for this showing, to give a long description its room.
    void MakeTall();

    /// A picker from 1 to `max`; none below 2. The callback hears every value, the first included.
    void SetQuantityRow(int max, Vec3 minusPos, Vec3 labelPos, Vec3 plusPos, Vec3 maxPos, int btnW, int btnH,
                        int btnFont, int labelFont, float descY, std::function<void(int)> onQtyChanged = nullptr);

    /// Notes in the verbose log what else in the dialog could catch a touch meant for its buttons.
    void LogTouchGuardState(std::string_view tag) const;

    void PopupOpen() override { FadeIn(); }
    void PopupClose() override { FadeOut(); }
    /// The back key is the right button.
    void OnTouchBack() override;

    void OnClickLeftBtn() { Choose(leftAction); }
    void OnClickRightBtn() { Choose(rightAction); }

    bool BlockBackKey = false;
    std::any OwnerTag;  ///< Lets a caller recognise its own showing later.
    int CurrentQty = 1;

    Ref<Label> CategoryTxt;
    Ref<Label> DescTxt;
    Ref<Label> LeftBtnTxt;  ///< The parent of each caption is its button.
    Ref<Label> RightBtnTxt;

private:
    // UIChoicePopupLayout.cpp
    void BuildLayout() override;
    void BuildExtraRows(Ref<Node> window);
    void RestoreDescLayout();
    void ShowTitle(bool shown);
    void PlaceButtons(bool single);
    void FitCaptions();
    void SetExtraHeight(float extra);

    /// Takes a copy, since an action may set the next one.
    void Choose(Action action);
    void HideExtraRows();
    void MoveDescAboveRow(float descY);
    void FitColumns(int size, float headY, float columnsY, float footY);
    void OnClickCheckRow();
    void OnClickQtyStep(int step);
    void OnClickQtyMax();
    void SetQuantity(int quantity);

    Action leftAction;
    Action rightAction;
    /// Counts the fillings, so that an answer can tell whether its action asked the next question.
    int _filled = 0;
    /// The captions' size as laid out, from which each new pair is fitted.
    int _captionFont = 0;
    int _qtyMaxValue = 1;
    std::function<void(int)> _onQtyChanged;

    Ref<Label> _descRight;
    Ref<Label> _descHead;
    Ref<Label> _descFoot;
    Ref<TextInput> _inputRow;
    Ref<Toggle> _checkRow;
    Ref<Label> _qtyLabel;
    Ref<Button> _qtyMinus;
    Ref<Button> _qtyPlus;
    Ref<Button> _qtyMax;
};

}  // namespace vorlane
