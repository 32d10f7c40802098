/*
 * Lays out titled text lines and stacks the sections of a page by their measured heights. Lines
 * are pooled: Clear only resets the count, and AddLine reuses an old line before it creates one.
 * Stack must run after the lines have changed, because it is what places them, through Arrange,
 * and hides leftover ones.
 */
#include "game/content/inventory/ItemPopupSection.h"

#include <algorithm>

#include "base/Format.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kWidth = 304;
constexpr float kTitleHeight = 32;
constexpr float kIconSize = 24;
constexpr float kIconIndent = 28;
constexpr float kLineGap = 4;
constexpr int kLineFont = 17;

}  // namespace

Ref<ItemPopupSection> ItemPopupSection::Create(Under page, std::string name, const Wording& title) {
    const Ref<ItemPopupSection> section = Theme::Group(page, std::move(name)).Object()->Add<ItemPopupSection>();
    // Without a title titleHeight stays 0, so the first line starts at the top edge.
    if (title.value.empty()) return section;

    section->titleHeight = kTitleHeight;
    Theme::Caption(section, "Title", title, {0, -13, kWidth, 26}).Left().Tint(Theme::kTitle);
    Theme::Divider(section, {0, -27}, kWidth);
    return section;
}

void ItemPopupSection::Stack(Ref<Node> page, float top) {
    for (const Ref<ItemPopupSection>& section : page->GetAllInChildren<ItemPopupSection>()) {
        section->node->SetActive(section->used > 0);
        section->node->SetLocalPosition({0, top, 0});
        // Down is negative: a section 100 high at top 0 puts the next one at -105.
        if (section->used > 0) top -= section->Arrange() + GAP;
    }
}

Ref<Label> ItemPopupSection::AddLine(std::string_view text, std::string_view icon) {
    if (used == lines.size()) {
        const Ref<Label> label =
            Theme::Paragraph(this, Concat("Line", used), "", {0, 0, kWidth, kIconSize}).Font(kLineFont);
        label->SetOverflow(Overflow::GrowHeight);
        // The icon is a child of the label and sits left of its origin, at 12 - 28 = -16, so it
        // moves and hides with the line.
        lines.push_back(
            {label, Theme::Icon(label, "Icon", "ui_lock", {kIconSize / 2 - kIconIndent, -kIconSize / 2}, kIconSize)});
    }
    const Line& line = lines[used++];
    line.icon->node->SetActive(!icon.empty());
    if (!icon.empty()) line.icon->SetSprite(icon);
    // A reused line may have had an icon before, so the width is set each time: 304 without one,
    // 276 with one.
    line.label->SetWidth(icon.empty() ? kWidth : kWidth - kIconIndent);
    line.label->SetText(text);
    return line.label;
}

void ItemPopupSection::AddLocked(std::string_view text) {
    AddLine(Concat("[8590ad]", text, "[-]"), "ui_lock");
}

float ItemPopupSection::Arrange() {
    float height = titleHeight;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        line.label->node->SetActive(index < used);
        if (index >= used) continue;

        const float indent = line.icon->node->ActiveSelf() ? kIconIndent : 0;
        line.label->node->SetLocalPosition({indent - kWidth / 2, -height, 0});
        // A line takes at least the icon's height: a text 18 high advances by 24 + 4 = 28, one 40
        // high by 44.
        height += std::max(kIconSize, line.label->PrintedSize().y) + kLineGap;
    }
    return height;
}

}  // namespace vorlane
