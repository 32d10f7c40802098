/*
 * Builds a settings card with its title on the left and a run of buttons ending at the right edge,
 * then shows a value by marking one of them. The marks and labels are filled in the same order as
 * the buttons, so one index serves as value, list position and sibling position.
 */
#include "game/app/settings/ChoiceRow.h"

#include "base/Format.h"

namespace vorlane {

namespace {

constexpr float kSlotHeight = 44;
constexpr float kSlotGap = 8;
constexpr float kTitleWidth = 408;

}  // namespace

Piece<Sprite> ChoiceRow::CreateCard(Under parent, std::string name, const Wording& title) {
    const auto card = Theme::Card(parent, std::move(name), {Vec2::Zero, kSize});
    // The centre comes to -196, which puts the left edge at -400, 16 inside the card.
    Theme::Body(card, "ResolutionTxt", title, {(kTitleWidth - kSize.x) / 2 + 16, 0, kTitleWidth, 48}).Left();
    return card;
}

Ref<ChoiceRow> ChoiceRow::Create(Under parent, std::string name, const Wording& title,
                                 const std::vector<Wording>& choices, const Click& onPick, float slotWidth) {
    const Ref<Node> card = CreateCard(parent, std::move(name), title);
    const Ref<ChoiceRow> row = card->Add<ChoiceRow>();
    row->title = card->Find<Label>("ResolutionTxt");

    const Vec2 slotSize{slotWidth, kSlotHeight};
    const float pitch = slotWidth + kSlotGap;
    const auto group = Theme::Group(card, "ToggleGrid", {kSize.x / 2 - 8 - slotSize.x / 2, 0});
    const int count = static_cast<int>(choices.size());
    for (int index = 0; index < count; ++index) {
        // The group stands on the last button, and the others run left from it: three of width 120
        // sit at -256, -128 and 0.
        const Place place(Vec2(static_cast<float>(index + 1 - count) * pitch, 0), slotSize);
        const auto slot = Theme::Inset(group, index == 0 ? "Slot" : Format("Slot ({0})", index + 1), place);
        Theme::Clickable(slot, onPick);
        row->marks.push_back(Theme::Image(slot, "Mark", "ui_btn_blue", {Vec2::Zero, slotSize}));
        row->labels.push_back(
            Theme::Body(slot, "Label", choices.at(index), {0, 1, slotSize.x - 12, 32}).Font(20).Lines(1));
    }
    return row;
}

Ref<ChoiceRow> ChoiceRow::CreateOnOff(Under parent, std::string name, const Wording& title, const Click& onPick) {
    return Create(parent, std::move(name), title, {"UI_Setting_Off"_key, "UI_Setting_On"_key}, onPick);
}

Ref<Node> ChoiceRow::Slot(int index) const {
    // Out-of-range values take the end button, so 5 in a row of two gives the second. The row
    // needs at least one choice for the clamp to have a range.
    return marks.at(std::clamp(index, 0, static_cast<int>(marks.size()) - 1))->Parent();
}

// A value outside the row leaves no button marked.
void ChoiceRow::Show(int index) {
    for (int i = 0; i < std::ssize(marks); ++i) {
        marks.at(i)->SetActive(i == index);
        labels.at(i)->SetColor(i == index ? ON_COLOR : OFF_COLOR);
    }
}

}  // namespace vorlane
