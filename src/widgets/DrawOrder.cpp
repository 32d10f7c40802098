#include "widgets/DrawOrder.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "base/RunState.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/UiPainter.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// Which of the toolkit's classes a class of component derives from.
struct Kinds {
    bool widget = false;
    bool area = false;
    bool button = false;
    bool panel = false;
};

/// Worked out once for each class: the tree is walked in every frame drawn, and a failed cast costs a walk of the
/// class's bases.
const Kinds& KindsOf(const Component& component) {
    static std::unordered_map<const std::type_info*, Kinds> known;
    const auto [found, isNew] = known.try_emplace(&typeid(component));
    if (isNew) {
        found->second = {.widget = dynamic_cast<const Widget*>(&component) != nullptr,
                         .area = dynamic_cast<const TouchArea*>(&component) != nullptr,
                         .button = dynamic_cast<const Button*>(&component) != nullptr,
                         .panel = dynamic_cast<const Panel*>(&component) != nullptr};
    }
    return found->second;
}

/// The toolkit's components on one node: the first of each kind, where a component counts only as the first kind
/// that it is and that the node still lacks.
struct NodeParts {
    const Panel* panel = nullptr;
    const Button* button = nullptr;
    TouchArea* area = nullptr;
    Widget* widget = nullptr;

    explicit NodeParts(const Node& node) {
        for (Component* component : node.ComponentsInPlace()) {
            const Kinds& kinds = KindsOf(*component);
            Take(component, kinds.widget, widget) || Take(component, kinds.area, area) ||
                Take(component, kinds.button, button) || Take(component, kinds.panel, panel);
        }
    }

    template <class T>
    static bool Take(Component* component, bool isOne, T*& part) {
        if (part != nullptr || !isOne) return false;
        part = static_cast<T*>(component);
        return true;
    }
};

/// Nearly every list is in order already, and a stable sort would allocate.
template <class Key>
void SortStably(std::span<DrawOrder::Item> items, Key key) {
    if (!std::ranges::is_sorted(items, {}, key)) std::ranges::stable_sort(items, {}, key);
}

void ScaleAbout(Vec2 center, float scale, DrawOrder::Inherited& state) {
    state.drawShift += center * (1 - scale) * state.drawScale;
    state.drawScale *= scale;
}

}  // namespace

std::span<const DrawOrder::Item> DrawOrder::Collect(std::optional<int> over) {
    items.clear();
    layerCount = 0;
    above = over;
    risers.clear();
    if (above) {
        for (const Ref<Panel>& panel : Panel::Sorted()) {
            if (panel->OwnSortingOrder().value_or(INT_MIN) < *above) continue;
            for (const Node* at = panel->node.Get(); at != nullptr; at = at->Parent().Get()) {
                if (std::ranges::find(risers, at) != risers.end()) break;
                risers.push_back(at);
            }
        }
    }
    // One unit to spare, since the screen's size in units is rounded.
    const Rect screen = Rect::FromCenter(Vec2::Zero, UiScreen::Size() + Vec2::One);
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        const Ref<Node> parent = root->node->Parent();
        if (!parent || !parent->GetInParents<UiRoot>()) Visit(*root->node, {.clip = screen, .layer = ++layerCount});
    }
    SortStably(items, [](const Item& item) {
        return std::tuple(item.state.sortingOrder, item.state.panelDepth, item.state.layer);
    });
    return items;
}

bool DrawOrder::MayRise(const Node& node) const {
    return std::ranges::find(risers, &node) != risers.end();
}

void DrawOrder::Visit(Node& node, Inherited state) {
    // Sorting orders rise only through panels that have their own.
    if (above && state.sortingOrder < *above && !MayRise(node)) return;
    const NodeParts parts(node);
    if (parts.panel != nullptr) state.alpha *= parts.panel->Enabled() ? parts.panel->Alpha() : 0;
    if (parts.widget != nullptr) state.alpha *= parts.widget->Alpha();
    if (state.alpha <= UiElement::kInvisibleAlpha) return;

    const std::size_t first = items.size();
    const int outerDepth = state.depth;
    if (parts.panel != nullptr) EnterPanel(*parts.panel, state);
    if (const float scale = parts.button != nullptr ? parts.button->DrawScale() : 1; scale != 1) {
        ScaleAbout(parts.widget != nullptr ? parts.widget->WorldBox().Center() : node.Position().XY(), scale, state);
    }
    if (parts.widget != nullptr) {
        state.depth = parts.widget->OwnDepth().value_or(state.depth);
        if (parts.widget->Enabled()) items.push_back({.widget = parts.widget, .state = state});
    }
    if (parts.area != nullptr && parts.area->Enabled()) items.push_back({.area = parts.area, .state = state});

    for (Node* child : node.ChildrenInPlace()) {
        if (child->ActiveSelf()) Visit(*child, state);
    }
    if (parts.panel != nullptr) ClosePanel(first, parts.panel->depthAsWidget.value_or(outerDepth));
}

void DrawOrder::EnterPanel(const Panel& panel, Inherited& state) {
    state.depth = 0;
    if (panel.Clips()) state.clip = state.clip.Intersection(panel.WorldBox());
    if (panel.OwnDepth() || panel.OwnSortingOrder()) {
        state.sortingOrder = panel.OwnSortingOrder().value_or(state.sortingOrder);
        state.panelDepth = panel.OwnDepth().value_or(state.panelDepth);
        state.layer = ++layerCount;
    }
}

void DrawOrder::ClosePanel(std::size_t first, int outerDepth) {
    const std::span<Item> inside = std::span(items).subspan(first);
    SortStably(inside, [](const Item& item) { return item.state.depth; });
    for (Item& item : inside) item.state.depth = outerDepth;
}

namespace {

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.Max().x >= inner.Max().x && outer.Max().y >= inner.Max().y;
}

/// Whether the widget hides the whole screen from what is painted before it.
std::vector<Ref<Widget>>& OpaqueCovers() {
    static std::vector<Ref<Widget>> covers;
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { covers.clear(); });
    return covers;
}

bool HidesTheScreen(const Widget& widget, const DrawOrder::Inherited& state) {
    if (state.alpha < 1 || widget.opacity < 1 || widget.GetColor().a < 1) return false;
    if (std::ranges::none_of(OpaqueCovers(), [&widget](const Ref<Widget>& cover) { return cover.Get() == &widget; })) {
        return false;
    }
    const Rect screen = UiScreen::Box();
    return Covers(state.clip, screen) && Covers(widget.WorldBox(), screen);
}

}  // namespace

void MarkOpaqueCover(const Ref<Widget>& widget) {
    std::erase_if(OpaqueCovers(), [](const Ref<Widget>& cover) { return !cover; });
    OpaqueCovers().push_back(widget);
}

/// The last of the items that hides the whole screen; none if no item does.
std::optional<std::size_t> LastCover(std::span<const DrawOrder::Item> items) {
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].widget != nullptr && HidesTheScreen(*items[i].widget, items[i].state)) return i;
    }
    return std::nullopt;
}

void PaintWidgets(DrawList2D& list) {
    static DrawOrder order;
    // What the last frame's cover hid is likely hidden still: the trees that cannot rise over it are not walked, as
    // long as the same cover is found again, as high, and hides all. Otherwise all is walked again.
    static Ref<Widget> lastCover;
    static int lastCoverOrder = 0;
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { lastCover = nullptr; });
    const float pixelsPerUnit = UiScreen::PixelsPerUnit();
    const bool passedOver = static_cast<bool>(lastCover);
    std::span<const DrawOrder::Item> items = order.Collect(passedOver ? std::optional(lastCoverOrder) : std::nullopt);
    std::optional<std::size_t> cover = LastCover(items);
    const auto sameCover = [&] {
        return cover && items[*cover].widget == lastCover.Get() && items[*cover].state.sortingOrder >= lastCoverOrder;
    };
    if (passedOver && !sameCover()) {
        items = order.Collect();
        cover = LastCover(items);
    }
    lastCover = cover ? Ref<Widget>(items[*cover].widget) : nullptr;
    lastCoverOrder = cover ? items[*cover].state.sortingOrder : 0;
    // What a cover hides is left out: it would cost its drawing, and make the screen look changed when it is not.
    if (cover) items = items.subspan(*cover);
    for (const auto& [widget, area, state] : items) {
        if (widget == nullptr || state.clip.IsEmpty()) continue;
        const Mat4& world = widget->node->WorldMatrix();
        const float scale = state.drawScale * pixelsPerUnit;
        const Vec2 origin = UiScreen::ToPixels(world.Translation().XY() * state.drawScale + state.drawShift);
        UiPainter painter(list, origin, world.Column(0).XY() * scale, world.Column(1).XY() * scale, state.alpha);
        if (painter.PixelsPerUnit() == 0) continue;

        list.SetClip(Box2D{UiScreen::ToPixels(state.clip.Min()), UiScreen::ToPixels(state.clip.Max())});
        if (widget->moving) list.SetMoving(true);
        widget->Draw(painter);
        if (widget->moving) list.SetMoving(false);
    }
    list.SetClip(std::nullopt);
}

}  // namespace vorlane
