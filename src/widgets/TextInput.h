#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/TouchArea.h"

namespace vorlane {

struct InputEvent;

/// A line of text that the player edits, with a caret, a selection and input-method composition.
/// A press gives it the keyboard; Return, hiding it or a press elsewhere takes that away, and Tab (Shift+Tab) hands it
/// on to the next (previous) field of the same form.
class TextInput : public Component, public PointerListener {
public:
    /// How all inputs copy and paste; the platform fills it in.
    struct Clipboard {
        std::function<std::string()> read;
        std::function<void(std::string_view)> write;
    };
    static Clipboard& SystemClipboard();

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
    /// From UiInput, while it has the focus.
    void HandleKeyboard(const InputEvent& event);

    ClickList onChange;
    ClickList onSubmit;      ///< Return was pressed.
    int characterLimit = 0;  ///< 0 for none.
    bool isSecret = false;   ///< Shows a star for each byte, and cannot be copied from.

    Ref<Label> label;        ///< Shows the value; its pivot is on the left.
    Ref<Label> placeholder;  ///< Shown while the value is empty; optional, like the next two.
    Ref<Widget> caret;       ///< A child of the label, as is the highlight.
    Ref<Widget> highlight;
    Ref<Panel> window;  ///< The label's clipping parent, in which a long value slides to show the caret; optional.

private:
    void OnDisable() override { SetFocus(false); }
    void OnFrame() override;

    void HandleKey(const InputEvent& event);
    void FocusNeighbour(bool forwards);
    void CopySelection() const;
    void Replace(std::size_t begin, std::size_t end, std::string_view text);
    void Erase(bool forwards);
    void MoveCaret(std::size_t byte, bool extendSelection);
    std::size_t NeighbourOfCaret(bool forwards) const;
    std::size_t ByteUnderPointer() const;
    void Show();
    void KeepInWindow(float caretX);

    std::string value;
    std::string composition;  ///< What the input method is still working on.
    std::size_t caretByte = 0;
    std::size_t selectionStart = 0;  ///< The selection lies between this byte and the caret.
    double caretMovedAt = 0;
};

}  // namespace vorlane
