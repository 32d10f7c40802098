#pragma once

#include <string>
#include <string_view>

#include "widgets/Label.h"
#include "widgets/TouchArea.h"

namespace vorlane {

/// A line of text that the player edits, with a caret, a selection and input-method composition.
/// A press gives it the keyboard; Return, hiding it or a press elsewhere takes that away.
class TextInput : public Component, public PointerListener {
public:
    /// The input that has the keyboard, if any.
    static Ref<TextInput> Focused();

    const std::string& Value() const { return value; }
    /// Drops control characters, cuts to the limit, and calls `onChange` if the value changes.
    void SetValue(std::string_view text);

    bool HasFocus() const { return Focused() == this; }
    void SetFocus(bool focused);

    /// Types over the selection, as the keyboard does.
    void Insert(std::string_view text);
    void SelectAll();

    void OnPress(bool down) override;
    void OnDrag(Vec2 delta) override;

    ClickList onChange;
    ClickList onSubmit;      ///< Return was pressed.
    int characterLimit = 0;  ///< 0 for none.

    Ref<Label> label;        ///< Shows the value; its pivot is on the left.
    Ref<Label> placeholder;  ///< Shown while the value is empty; optional, like the next two.
    Ref<Widget> caret;       ///< A child of the label, as is the highlight.
    Ref<Widget> highlight;

private:
    void OnDisable() override { SetFocus(false); }
    void OnFrame() override;

    void ReadKeyboard();
    void Replace(std::size_t begin, std::size_t end, std::string_view text);
    void Erase(bool forwards);
    void MoveCaret(std::size_t byte, bool extendSelection);
    std::size_t NeighbourOfCaret(bool forwards) const;
    std::size_t ByteUnderPointer() const;
    void Show();

    std::string value;
    std::string composition;  ///< What the input method is still working on.
    std::size_t caretByte = 0;
    std::size_t selectionStart = 0;  ///< The selection lies between this byte and the caret.
    double caretMovedAt = 0;
};

}  // namespace vorlane
