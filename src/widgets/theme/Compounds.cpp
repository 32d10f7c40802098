/*
 * Lays out and updates the composite parts that the theme's builders assemble: a window's free
 * box, a row of tabs, a tab's word beside its padlock, an icon with its amount, and a button's
 * price. The pointers to labels, icons and marks must be set before a method that uses them runs.
 * Tab selection is stored nowhere but in the tabs' toggles. The padlock and the amount are
 * arranged again on late frames, so their code compares first and returns early when nothing
 * moved.
 */
#include "widgets/theme/Compounds.h"

#include <algorithm>
#include <vector>

#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kIconGap = 4;

}  // namespace

Rect WindowFrame::ContentBox() const {
    const Rect frame = node->Get<Widget>()->LocalBox();
    const Vec2 margin = Vec2::One * Theme::kMargin;
    return Rect::FromCorners(frame.Min() + margin, frame.Max() - margin - Vec2(0, Theme::kTitleBarHeight));
}

int TabStrip::Selected() const {
    for (int index = 0; index < Count(); ++index) {
        if (node->Child(index)->Get<Toggle>()->Value()) return index;
    }
    return -1;
}

// An index that no tab has, such as -1, turns them all off.
void TabStrip::Select(int index) {
    for (int tab = 0; tab < Count(); ++tab) node->Child(tab)->Get<Toggle>()->SetValueQuietly(tab == index);
}

void TabStrip::FitToCaptions(float gap) {
    struct Shown {
        Ref<Node> tab;
        Ref<Label> label;
        float width;
    };
    std::vector<Shown> shown;
    float needed = 0;
    for (int index = 0; index < Count(); ++index) {
        const Ref<Node> tab = node->Child(index);
        const Ref<Button> button = tab->Get<Button>();
        if (!tab->ActiveSelf() || !button || !button->label) continue;
        // Whatever the tab now has beyond its label counts as its margin, so fitting twice does
        // not eat into it.
        const float inset = UiElement::Of(tab)->Size().x - button->label->Size().x;
        const float width = button->label->Measure(button->label->PlainText()).x + inset;
        shown.push_back({tab, button->label, width});
        needed += width;
    }
    // Without this, size() - 1 would wrap around and the shares would divide by zero.
    if (shown.empty()) return;
    const float room = node->Get<Widget>()->Size().x - gap * static_cast<float>(shown.size() - 1);
    const float each = room / static_cast<float>(shown.size());
    const float spare = needed <= room ? (room - needed) / static_cast<float>(shown.size()) : 0;
    float left = -node->Get<Widget>()->Size().x / 2;
    // For a strip 320 wide, gap 10 and needs of 60, 80 and 100, the room is 300 and each tab gets
    // 20 to spare: widths 80, 100, 120, centred at -120, -20 and 100.
    for (const Shown& tab : shown) {
        const float width = needed <= room ? tab.width + spare : each;
        const Ref<UiElement> face = UiElement::Of(tab.tab);
        const float inset = face->Size().x - tab.label->Size().x;
        face->SetWidth(width);
        if (const Ref<Node> on = tab.tab->Find("On")) UiElement::Of(on)->SetWidth(width);
        tab.label->SetWidth(width - inset);
        const Vec3 at = tab.tab->LocalPosition();
        tab.tab->SetLocalPosition({left + width / 2, at.y, at.z});
        left += width + gap;
        // What hangs from the tab's edges, as its red dot, follows at once.
        for (const Ref<UiElement>& element : tab.tab->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    }
}

void TabPadlock::Arrange(bool shown) {
    constexpr float kGap = 2;
    const Ref<UiElement> face = tab ? UiElement::Of(tab) : nullptr;
    const Ref<UiElement> padlock = UiElement::Of(node);
    if (!face || !label || !padlock) return;
    const float whole = face->Width() - inset;
    float cut = 0;
    if (shown) {
        // The padlock's left edge in the tab's space, against the right end of the word's box as the tab lays it.
        const float padlockLeft = padlock->BoxIn(tab).Min().x;
        // With a word 112 wide centred at 0 and the padlock's edge at 40, the cut is 56 - 38 = 18.
        // The word becomes 94 wide and its centre moves to -9, so its left edge stays at -56. At
        // most half the width is given up.
        cut = std::clamp(labelAt.x + whole / 2 - (padlockLeft - kGap), 0.0f, whole / 2);
    }
    if (cut > 0 && !CutReads(whole, cut)) cut = 0;
    const Vec3 at{labelAt.x - cut / 2, labelAt.y, labelAt.z};
    if (label->Width() == whole - cut && label->node->LocalPosition() == at) return;
    label->SetWidth(whole - cut);
    label->node->SetLocalPosition(at);
}

bool TabPadlock::CutReads(float whole, float cut) {
    if (whole == tried.whole && cut == tried.cut && label->Text() == tried.text) return tried.reads;
    const float width = label->Width();
    // The font size can only be read with the cut applied, so the width is changed for the test
    // and put back.
    label->SetWidth(whole - cut);
    tried = {whole, cut, label->Text(), label->FinalFontSize() >= Theme::kLeastFont};
    label->SetWidth(width);
    return tried.reads;
}

void IconAmount::Set(std::string_view spriteName, std::string_view amount) {
    icon->SetSprite(spriteName);
    label->SetText(amount);
    Arrange();
}

void IconAmount::Arrange() {
    const Ref<Widget> frame = node->Get<Widget>();
    const Rect box = frame->LocalBox();
    const float iconRoom = icon->SpriteName().empty() ? 0 : icon->Width() + kIconGap;
    label->SetWidth(box.width - iconRoom);

    // The pivot shares out the free width: a fraction of 0 keeps the pair at the left edge, 0.5
    // centres it, 1 moves it right.
    const float spare = box.width - iconRoom - label->PrintedSize().x;
    const Vec2 start(box.x + spare * FractionOf(frame->GetPivot()).x, box.Center().y);
    const Vec3 labelPosition = start + Vec2(iconRoom, 0);
    if (labelPosition == label->node->LocalPosition()) return;
    label->node->SetLocalPosition(labelPosition);
    icon->node->SetLocalPosition(start + Vec2(icon->Width() / 2, 0));
}

void PriceButton::ShowPrice(bool shown) {
    cost->node->SetActive(shown);
    costBack->node->SetActive(shown);
    if (label) label->node->SetLocalPosition(shown ? captionBesidePrice : captionAlone);
}

void PriceButton::SetCost(std::string_view spriteName, std::string_view amount, bool affordable) {
    cost->Set(spriteName, amount);
    cost->label->SetColor(affordable ? Color::White : Theme::kBad);
}

}  // namespace vorlane
