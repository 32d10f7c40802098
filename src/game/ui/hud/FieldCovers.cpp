#include <algorithm>

#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/UiEffect.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

struct CoverSearch {
    const Node* shades;
    std::vector<Rect>& covers;
    std::vector<char>* takesTaps;

    /// What draws a picture or a text hides the field. Groups and frames of no size are only as large as what they
    /// hold, gaps included, so the pieces count one by one.
    /// `onButton`: the pieces belong to something that takes taps, as a button's picture and caption do.
    void Add(const Node& parent, float alpha, const Rect* enclosing = nullptr, bool onButton = false) const {
        for (Node* const child : parent.ChildrenInPlace()) {
            if (!child->ActiveSelf() || child == shades) continue;
            const bool isButton = onButton || TakesTaps(*child);
            const Ref<UiElement> element = UiElement::Of(child);
            if (!element) {
                Add(*child, alpha, enclosing, isButton);
                continue;
            }
            // Effects pass over the field, as the boss's entrance does, and hide it only for a moment.
            if (!element->Enabled() || dynamic_cast<const UiEffect*>(element.Get())) continue;
            const float seen = alpha * element->Alpha();
            if (seen <= UiElement::kInvisibleAlpha) continue;
            const Rect box = element->WorldBox();
            // A piece within the one that it lies on, as a button's icon, adds nothing.
            if (!Draws(*element) || box.IsEmpty() || (enclosing && enclosing->Union(box) == *enclosing)) {
                Add(*child, seen, enclosing, isButton);
                continue;
            }
            covers.push_back(box);
            // A strip of buttons counts as one piece, with the buttons on it.
            if (takesTaps) takesTaps->push_back(isButton || HoldsButton(*child) ? 1 : 0);
            Add(*child, seen, &box, isButton);
        }
    }

    static bool HoldsButton(const Node& piece) {
        return std::ranges::any_of(piece.ChildrenInPlace(), [](const Node* child) {
            return child->ActiveSelf() && (TakesTaps(*child) || HoldsButton(*child));
        });
    }

    static bool TakesTaps(const Node& piece) {
        // The item cell of a row of the feed has a touch area, switched off.
        const Ref<TouchArea> area = piece.Get<TouchArea>();
        return area && area->Enabled() && area->TakesTaps();
    }

    static bool Draws(const UiElement& element) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(&element)) return !sprite->SpriteName().empty();
        if (const auto* label = dynamic_cast<const Label*>(&element)) return !label->Text().empty();
        return false;
    }
};

}  // namespace

void UiManager::FieldCovers(std::vector<Rect>& covers, std::vector<char>* takesTaps) const {
    covers.clear();
    if (takesTaps) takesTaps->clear();
    if (!node->ActiveInHierarchy()) return;
    // The loading shade and the fade between fields hide everything, the tags as well.
    const Ref<Node> shades = node->Find("Covers");
    const CoverSearch search{shades.Get(), covers, takesTaps};
    search.Add(*node, 1);
}

}  // namespace vorlane
