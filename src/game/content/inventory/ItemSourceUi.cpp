#include "game/content/inventory/ItemSourceUi.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/inventory/ItemSourceRouter.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/TouchArea.h"

namespace vorlane {
namespace {

using Sources = std::vector<ItemSourceIndex::Source>;

/// Sits beside a label, and knows where its links lead. A link's number is its place in the list.
class SourceLinks : public Component {
public:
    static void BindTo(Ref<Label> label, Sources sources, std::function<void()> beforeGo) {
        const Ref<SourceLinks> links = label->node->GetOrAdd<SourceLinks>();
        if (!sources.empty()) TouchArea::Of(label->node)->onClick.Set(CLICK_ON(links, OnClickLabel));
        links->_bound = std::move(sources);
        links->_beforeGo = std::move(beforeGo);
    }

    void OnClickLabel() {
        const int link = ParseInt(node->Get<Label>()->LinkAtLastTouch().value_or("")).value_or(-1);
        if (link < 0 || link >= std::ssize(_bound)) return;

        // Copied first: the action may fill this label anew.
        const ItemSourceIndex::Source source = _bound[link];
        if (const auto beforeGo = _beforeGo) beforeGo();
        ItemSourceRouter::Go(source);
    }

private:
    Sources _bound;
    std::function<void()> _beforeGo;
};

/// The sources worth a line: a link to a screen that has not been made is left out.
Sources Shown(Sources sources) {
    std::erase_if(sources, [](const ItemSourceIndex::Source& source) {
        return source.clickable && source.kind != ItemSourceIndex::Kind::Text && !ItemSourceRouter::Leads(source);
    });
    return sources;
}

constexpr std::string_view kArrow = "▶ ";

/// The words of a line as the label prints them, in lines that each fit its width; a word longer than a line stands
/// alone on one.
std::vector<std::string> BreakIntoLines(const Label& label, const std::string& words, float firstWidth, float width) {
    std::vector<std::string> lines{""};
    std::size_t start = 0;
    while (start < words.size()) {
        const std::size_t blank = words.find(' ', start);
        const std::string word = words.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        start = blank == std::string::npos ? words.size() : blank + 1;
        const std::string longer = lines.back().empty() ? word : lines.back() + " " + word;
        const float room = lines.size() == 1 ? firstWidth : width;
        if (lines.back().empty() || label.Measure(longer).x <= room) {
            lines.back() = longer;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

/// One line of the list. A source too long for the label goes on under its first words, in line with them rather
/// than with the arrow.
std::string SourceLine(const Label& label, const std::string& words, std::optional<std::size_t> link) {
    const auto shown = [&](const std::string& part, std::string_view arrow) {
        return link ? Concat("[url=", *link, "][u][8CD0FF]", arrow, part, "[-][/u][/url]") : Concat(arrow, part);
    };
    const float width = label.Width();
    const float arrow = label.Measure(kArrow).x;
    const float blank = std::max(label.Measure(" ").x, 1.0f);
    const std::string indent(static_cast<std::size_t>(std::max(RoundToInt(arrow / blank), 1)), ' ');
    const float indented = width - label.Measure(indent).x;
    if (label.Measure(std::string(kArrow) + words).x <= width || indented <= 0) return "\n" + shown(words, kArrow);

    std::string text;
    const std::vector<std::string> lines = BreakIntoLines(label, words, width - arrow, indented);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        text += index == 0 ? "\n" + shown(lines[index], kArrow) : "\n" + indent + shown(lines[index], "");
    }
    return text;
}

std::string Describe(const Label& label, const Sources& sources) {
    std::string text = UiManager::GetText("UI_INVENTORY_GET_LOCATION");
    for (std::size_t link = 0; link < sources.size(); ++link) {
        const ItemSourceIndex::Source& source = sources[link];
        const bool isLink = source.clickable && source.kind != ItemSourceIndex::Kind::Text;
        text += SourceLine(label, source.label, isLink ? std::optional(link) : std::nullopt);
    }
    return text;
}

}  // namespace

void ItemSourceUi::Apply(Ref<Label> label, int itemKey, const std::vector<std::string>& fallbackKeys) {
    if (!label) return;
    const Sources sources = Shown(ItemSourceIndex::Get(itemKey, fallbackKeys));
    // A heading with nothing under it says nothing either.
    label->node->SetActive(!sources.empty());
    label->SetUsesMarkup(true);
    label->SetFontSize(SHORTCUT_FONT_SIZE);
    label->SetLineSpacing(SHORTCUT_LINE_SPACING);
    label->SetOverflow(Overflow::GrowHeight);
    label->SetText(Describe(*label, sources));
    SourceLinks::BindTo(label, sources, {});
}

int ItemSourceUi::AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                           const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo) {
    if (!label) return 0;
    Sources sources = Shown(ItemSourceIndex::Get(itemKey, fallbackKeys));
    const int count = Clamp(maxLines, 0, static_cast<int>(sources.size()));
    sources.resize(count);
    label->SetUsesMarkup(true);
    label->SetText(sources.empty() ? baseText : baseText + "\n\n" + Describe(*label, sources));
    SourceLinks::BindTo(label, std::move(sources), std::move(beforeGo));
    return count;
}

}  // namespace vorlane
