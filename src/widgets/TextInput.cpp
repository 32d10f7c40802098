/*
 * Edits one line of UTF-8 text at a caret counted in bytes and keeps its label, caret and
 * highlight in step. SetValue, typing and erasing each hand a byte range to Replace, the one place
 * that changes `value`; it cuts the new text, moves the caret, then reports a change. MoveCaret
 * ends in Show, which draws the unfinished composition at the caret without adding it to the
 * value. `focusedInput` is shared by all inputs, and only SetFocus changes it.
 */
#include "widgets/TextInput.h"

#include <algorithm>
#include <cmath>

#include "base/Unicode.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr double kBlinkSeconds = 1.0;

constinit Ref<TextInput> focusedInput;

std::string WithoutControls(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    std::erase_if(characters, IsControl);
    return EncodeUtf8(characters);
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx: é is C3 A9, and A9 & C0
// gives 80.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

Ref<TextInput> TextInput::Focused() {
    return focusedInput;
}

TextInput::Clipboard& TextInput::SystemClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

void TextInput::SetValue(std::string_view text) {
    Replace(0, value.size(), text);
}

void TextInput::SetFocus(bool focused) {
    if (focused == HasFocus() || (focused && !IsActiveAndEnabled())) return;
    if (focused) {
        // The old field goes first, while it still counts as focused; otherwise its SetFocus would
        // return early and leave its composition behind.
        if (focusedInput) focusedInput->SetFocus(false);
        focusedInput = this;
        const Rect field = TouchArea::Of(node)->WorldBox();
        Input::BeginTextEntry(Rect::FromCorners(UiScreen::ToPixels(field.Min()), UiScreen::ToPixels(field.Max())));
        MoveCaret(value.size(), false);
    } else {
        focusedInput = nullptr;
        Input::EndTextEntry();
        // A syllable that was still being composed is what the player saw, so it is kept.
        if (!composition.empty()) Insert(std::exchange(composition, {}));
        MoveCaret(caretByte, false);
    }
}

void TextInput::Insert(std::string_view text) {
    Replace(std::min(selectionStart, caretByte), std::max(selectionStart, caretByte), text);
}

void TextInput::SelectAll() {
    selectionStart = 0;
    MoveCaret(value.size(), true);
}

void TextInput::Replace(std::size_t begin, std::size_t end, std::string_view text) {
    std::string added = WithoutControls(text);
    std::string edited = value.substr(0, begin) + value.substr(end);
    if (characterLimit > 0) {
        const auto limit = static_cast<std::size_t>(characterLimit);
        // The limit counts UTF-16 units and cuts only the new text: with a limit of 10 and 8 units
        // staying, 5 typed units become 2. If what stays is already longer, std::min keeps the
        // subtraction from wrapping and nothing is added.
        added = Utf16Substring(added, 0, limit - std::min(limit, Utf16Length(edited)));
    }
    edited.insert(begin, added);

    const bool changed = std::exchange(value, edited) != edited;
    MoveCaret(begin + added.size(), false);
    if (changed) onChange.Invoke(node);
}

void TextInput::Erase(bool forwards) {
    // With no selection, the neighbouring character becomes one. At the edge of the text the
    // neighbour is the caret itself, so nothing goes.
    if (selectionStart == caretByte) selectionStart = NeighbourOfCaret(forwards);
    Insert("");
}

// Steps over whole characters: backwards from byte 2, just after an é, it passes the continuation
// byte at 1 and stops at 0.
std::size_t TextInput::NeighbourOfCaret(bool forwards) const {
    std::size_t byte = caretByte;
    if (byte == (forwards ? value.size() : 0)) return byte;
    do {
        byte = forwards ? byte + 1 : byte - 1;
    } while (byte < value.size() && IsContinuationByte(value[byte]));
    return byte;
}

// Backs onto the start of a character if `byte` falls inside one, as a press on the stars of a
// secret can make it.
void TextInput::MoveCaret(std::size_t byte, bool extendSelection) {
    caretByte = std::min(byte, value.size());
    while (caretByte < value.size() && IsContinuationByte(value[caretByte])) --caretByte;
    if (!extendSelection) selectionStart = caretByte;
    // Restarts the blink, so the caret is visible right after a move.
    caretMovedAt = Time::Unscaled();
    Show();
}

void TextInput::HandleKeyboard(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Text) {
        composition.clear();
        Insert(event.text);
    } else if (event.kind == InputEvent::Kind::Composition) {
        composition = WithoutControls(event.text);
        Show();
    } else if (event.kind == InputEvent::Kind::KeyDown && composition.empty()) {
        // While something is being composed, keys such as Backspace belong to the input method.
        HandleKey(event);
    }
}

void TextInput::HandleKey(const InputEvent& event) {
    switch (event.key) {
        case Key::Backspace: return Erase(false);
        case Key::Delete: return Erase(true);
        case Key::Left: return MoveCaret(NeighbourOfCaret(false), event.shift);
        case Key::Right: return MoveCaret(NeighbourOfCaret(true), event.shift);
        case Key::Home: return MoveCaret(0, event.shift);
        case Key::End: return MoveCaret(value.size(), event.shift);
        case Key::SelectAll: return SelectAll();
        case Key::Copy: return CopySelection();
        case Key::Cut: CopySelection(); return Insert("");
        case Key::Paste:
            if (SystemClipboard().read) Insert(SystemClipboard().read());
            return;
        // Focus is given up first, so that a handler can focus any field, even this one, and it
        // stays focused.
        case Key::Return: SetFocus(false); return onSubmit.Invoke(node);
        case Key::Tab: return FocusNeighbour(!event.shift);
        default: return;
    }
}

void TextInput::FocusNeighbour(bool forwards) {
    // The form is the nearest parent that holds another field: a name and its password, not a field of another window.
    for (Ref<Node> form = node->Parent(); form; form = form->Parent()) {
        std::vector<Ref<TextInput>> fields = form->GetAllInChildren<TextInput>(Search::ActiveOnly);
        std::erase_if(fields, [](const Ref<TextInput>& field) { return !field->IsActiveAndEnabled(); });
        const auto here = std::ranges::find(fields, Ref<TextInput>(this));
        if (fields.size() < 2 || here == fields.end()) continue;
        const std::size_t index = static_cast<std::size_t>(here - fields.begin());
        // Adding size - 1 steps back without going below zero: of 3 fields, the first leads to (0
        // + 2) % 3, the last.
        return fields.at((index + (forwards ? 1 : fields.size() - 1)) % fields.size())->SetFocus(true);
    }
}

void TextInput::CopySelection() const {
    const auto [begin, end] = std::minmax(selectionStart, caretByte);
    if (begin != end && !isSecret && SystemClipboard().write) SystemClipboard().write(value.substr(begin, end - begin));
}

std::size_t TextInput::ByteUnderPointer() const {
    return label->ByteNear(label->node->PointToLocal(UiInput::Current().position).XY());
}

void TextInput::OnPress(bool down) {
    if (!down) return;
    // The first press leaves the caret at the end, where typing is most likely to go on.
    if (HasFocus()) {
        MoveCaret(ByteUnderPointer(), false);
    } else {
        SetFocus(true);
    }
}

void TextInput::OnDrag(Vec2) {
    if (HasFocus()) MoveCaret(ByteUnderPointer(), true);
}

void TextInput::OnFrame() {
    if (caret && HasFocus()) {
        caret->SetOpacity(std::fmod(Time::Unscaled() - caretMovedAt, kBlinkSeconds) < kBlinkSeconds / 2 ? 1 : 0);
    }
}

void TextInput::Show() {
    // One star per byte keeps byte positions in the label equal to those in the value.
    label->SetText(isSecret ? std::string(value.size() + composition.size(), '*')
                            : std::string(value).insert(caretByte, composition));
    if (placeholder) placeholder->node->SetActive(label->Text().empty());

    const Vec2 at = label->CaretPosition(caretByte + composition.size());
    if (caret) {
        caret->node->SetActive(HasFocus());
        caret->node->SetLocalPosition(at);
    }
    if (highlight) {
        const float from = label->CaretPosition(selectionStart).x;
        highlight->node->SetActive(HasFocus() && from != at.x);
        highlight->node->SetLocalPosition({(from + at.x) / 2, at.y});
        highlight->SetWidth(std::abs(at.x - from));
    }
    if (window) KeepInWindow(HasFocus() ? at.x : 0);
}

// Slides the label no further than the caret needs. In a box from 0 to 100, a label 150 wide may
// lie between -52 and 2; a caret at 150 pulls it to -52 and so appears at 98. Moved back to 60,
// the caret appears at 8 and the label stays.
void TextInput::KeepInWindow(float caretX) {
    constexpr float kEdge = 2;
    const Rect box = window->LocalBox();
    const float rest = box.x + kEdge;
    // A text that fits makes this equal to `rest`, which pins the label to the left.
    const float furthest = std::min(rest, box.Max().x - kEdge - label->Width());
    const Vec3 position = label->node->LocalPosition();
    const float showingCaret = Math::Clamp(position.x, rest - caretX, box.Max().x - kEdge - caretX);
    label->node->SetLocalPosition(position.WithX(Math::Clamp(showingCaret, furthest, rest)));
}

}  // namespace vorlane
