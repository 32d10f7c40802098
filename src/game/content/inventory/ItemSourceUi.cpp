#include "game/content/inventory/ItemSourceUi.h"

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

std::string Describe(const Sources& sources) {
    std::string text = UiManager::GetText("UI_INVENTORY_GET_LOCATION");
    for (std::size_t link = 0; link < sources.size(); ++link) {
        const ItemSourceIndex::Source& source = sources[link];
        text += source.clickable && source.kind != ItemSourceIndex::Kind::Text
                    ? Concat("\n[url=", link, "][u][8CD0FF]▶ ", source.label, "[-][/u][/url]")
                    : "\n▶ " + source.label;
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
    label->SetText(Describe(sources));
    SourceLinks::BindTo(label, sources, {});
}

int ItemSourceUi::AppendTo(Ref<Label> label, const std::string& baseText, int itemKey,
                           const std::vector<std::string>& fallbackKeys, int maxLines, std::function<void()> beforeGo) {
    if (!label) return 0;
    Sources sources = Shown(ItemSourceIndex::Get(itemKey, fallbackKeys));
    const int count = Clamp(maxLines, 0, static_cast<int>(sources.size()));
    sources.resize(count);
    label->SetUsesMarkup(true);
    label->SetText(sources.empty() ? baseText : baseText + "\n\n" + Describe(sources));
    SourceLinks::BindTo(label, std::move(sources), std::move(beforeGo));
    return count;
}

}  // namespace vorlane
