#include "widgets/DrawOrder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include "base/RunState.h"
#include "engine/DrawnChanges.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "widgets/Button.h"
#include "widgets/ComponentKinds.h"
#include "widgets/Panel.h"
#include "widgets/UiPainter.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

/// The toolkit's components on one node: the first of each kind, where a component counts only as the first kind
/// that it is and that the node still lacks.
struct NodeParts {
    const Panel* panel = nullptr;
    const Button* button = nullptr;
    TouchArea* area = nullptr;
    Widget* widget = nullptr;

    explicit NodeParts(const Node& node) {
        for (Component* component : node.ComponentsInPlace()) {
            const ComponentKinds& kinds = KindsOf(*component);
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

void DrawOrder::Begin(std::optional<int> over) {
    items.clear();
    layerCount = 0;
    above = over;
    timeMoves = false;
    risers.clear();
}

std::span<const DrawOrder::Item> DrawOrder::Collect(std::optional<int> over) {
    Begin(over);
    if (above) {
        for (const Ref<Panel>& panel : Panel::Sorted()) {
            if (panel->OwnSortingOrder().value_or(INT_MIN) < *above) continue;
            for (Node* at = panel->node.Get(); at != nullptr; at = at->Parent().Get()) {
                if (std::ranges::find(risers, at) != risers.end()) break;
                // A new parent of any of them changes the nodes that may rise.
                at->MarkDrawn();
                risers.push_back(at);
            }
        }
    }
    // One unit to spare, since the screen's size in units is rounded.
    const Rect screen = Rect::FromCenter(Vec2::Zero, UiScreen::Size() + Vec2::One);
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        const Ref<Node> parent = root->node->Parent();
        if (parent && parent->GetInParents<UiRoot>()) continue;
        // What the root hangs from places it.
        for (Node* at = parent.Get(); at != nullptr; at = at->Parent().Get()) at->MarkDrawn();
        Visit(*root->node, {.clip = screen, .layer = ++layerCount});
    }
    SortStably(items, [](const Item& item) {
        return std::tuple(item.state.sortingOrder, item.state.panelDepth, item.state.layer);
    });
    return items;
}

std::span<const DrawOrder::Item> DrawOrder::CollectWithin(Node& tree) {
    Begin(std::nullopt);
    const Rect screen = Rect::FromCenter(Vec2::Zero, UiScreen::Size() + Vec2::One);
    std::vector<Node*> path;
    // The roots as the whole walk takes them, of which only those that hold the tree are walked, down to it.
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        const Ref<Node> parent = root->node->Parent();
        if (parent && parent->GetInParents<UiRoot>()) continue;
        ++layerCount;
        path.clear();
        Node* at = &tree;
        for (; at != nullptr && at != root->node.Get(); at = at->Parent().Get()) path.push_back(at);
        if (at == nullptr) continue;
        std::ranges::reverse(path);
        for (Node* up = parent.Get(); up != nullptr; up = up->Parent().Get()) up->MarkDrawn();
        Visit(*root->node, {.clip = screen, .layer = layerCount}, path);
    }
    return items;
}

bool DrawOrder::MayRise(const Node& node) const {
    return std::ranges::find(risers, &node) != risers.end();
}

void DrawOrder::Visit(Node& node, Inherited state, std::span<Node* const> path) {
    // Sorting orders rise only through panels that have their own. What is passed over is not marked: it shows only
    // by a sorting order, which counts as a change of all, or by taking in a panel that has one, whose own move counts.
    if (above && state.sortingOrder < *above && !MayRise(node)) return;
    node.MarkDrawn();
    const NodeParts parts(node);
    if (parts.panel != nullptr) state.alpha *= parts.panel->Enabled() ? parts.panel->Alpha() : 0;
    if (parts.widget != nullptr) state.alpha *= parts.widget->Alpha();
    if (state.alpha <= UiElement::kInvisibleAlpha) return;

    const std::size_t first = items.size();
    const int outerDepth = state.depth;
    if (parts.panel != nullptr) EnterPanel(*parts.panel, state);
    if (parts.button != nullptr && parts.button->ScaleMayMove()) timeMoves = true;
    if (const float scale = parts.button != nullptr ? parts.button->DrawScale() : 1; scale != 1) {
        ScaleAbout(parts.widget != nullptr ? parts.widget->WorldBox().Center() : node.Position().XY(), scale, state);
    }
    const bool wanted = path.empty();
    if (parts.widget != nullptr) {
        state.depth = parts.widget->OwnDepth().value_or(state.depth);
        if (wanted && parts.widget->Enabled()) items.push_back({.widget = parts.widget, .state = state});
    }
    if (wanted && parts.area != nullptr && parts.area->Enabled()) items.push_back({.area = parts.area, .state = state});

    for (Node* child : wanted ? node.ChildrenInPlace() : path.first(1)) {
        if (child->ActiveSelf()) {
            Visit(*child, state, wanted ? path : path.subspan(1));
        } else {
            child->MarkDrawn();
        }
    }
    if (parts.panel != nullptr) ClosePanel(first, parts.panel->DepthAsWidget().value_or(outerDepth));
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
    if (state.alpha < 1 || widget.Opacity() < 1 || widget.GetColor().a < 1) return false;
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
    DrawnChanges::NoteAny();
}

/// The last of the items that hides the whole screen; none if no item does.
std::optional<std::size_t> LastCover(std::span<const DrawOrder::Item> items) {
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i].widget != nullptr && HidesTheScreen(*items[i].widget, items[i].state)) return i;
    }
    return std::nullopt;
}

namespace {

/// A tree whose looks are told.
struct Told {
    Ref<Node> tree;
    std::function<std::uint64_t()> looks;
};

/// What a painted item depends on besides its widget's own state.
struct PaintedItem {
    const Widget* widget = nullptr;
    const TouchArea* area = nullptr;
    DrawOrder::Inherited state;
    Mat4 world;
    bool operator==(const PaintedItem&) const = default;
};

struct Paint {
    DrawOrder order;
    /// Walks what the check's walk would, where the paint's walked otherwise, to mark it.
    DrawOrder marking;
    /// What the last frame's cover hid is likely hidden still: the trees that cannot rise over it are not walked, as
    /// long as the same cover is found again, as high, and hides all. Otherwise all is walked again.
    Ref<Widget> lastCover;
    int lastCoverOrder = 0;
    std::vector<Told> told;
    /// Where all that the last paint painted from its cover on lay in told trees: the counts they told then, the
    /// items, the size they were painted at and the stamps of the pictures that the list read.
    bool rested = false;
    std::vector<std::uint64_t> restedLooks;
    std::vector<std::uint64_t> looksNow;
    std::vector<PaintedItem> painted;
    float pixelsPerUnit = 0;
    Vec2 screenSize;
    int mipmapLimit = 0;
    std::vector<std::pair<const Texture*, std::uint64_t>> pictures;
    /// Textures destroyed before the paint: while no other goes, those that the list read are still there.
    std::uint64_t texturesDestroyed = 0;
    std::vector<PaintedItem> seen;
    /// The count of changes to what the walk reads, where the last walk found nothing that moves with time alone:
    /// while it stands, a walk would read again what the paint painted.
    std::optional<std::uint64_t> walkedChanges;
    /// The count of changes to the looks of what the paint painted, as it painted.
    std::uint64_t paintedLooks = 0;
};

Paint& ThePaint() {
    static Paint paint;
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] {
        Paint& fresh = ThePaint();
        fresh.lastCover = nullptr;
        fresh.told.clear();
        fresh.rested = false;
        fresh.walkedChanges.reset();
    });
    return paint;
}

bool Within(const Node& node, const Node& tree) {
    for (const Node* at = &node; at != nullptr; at = at->Parent().Get()) {
        if (at == &tree) return true;
    }
    return false;
}

/// Whether every item lies in a told tree, none of them moving now.
bool AllTold(std::span<const DrawOrder::Item> items, const std::vector<Told>& told) {
    if (items.empty()) return false;
    return std::ranges::all_of(items, [&told](const DrawOrder::Item& item) {
        const Component* part = item.widget != nullptr ? static_cast<const Component*>(item.widget) : item.area;
        if (item.widget != nullptr && item.widget->MovesNow()) return false;
        // As an effect between its clips: it starts again only by moving.
        if (item.widget != nullptr && item.widget->PaintsNothing()) return true;
        return std::ranges::any_of(told,
                                   [part](const Told& one) { return one.tree && Within(*part->node, *one.tree); });
    });
}

void ReadLooks(const std::vector<Told>& told, std::vector<std::uint64_t>& into) {
    into.clear();
    for (const Told& one : told) into.push_back(one.tree ? one.looks() : 0);
}

void Describe(std::span<const DrawOrder::Item> items, std::vector<PaintedItem>& into) {
    into.clear();
    for (const DrawOrder::Item& item : items) {
        const Component* part = item.widget != nullptr ? static_cast<const Component*>(item.widget) : item.area;
        // The layers' numbers only sort, and the items' order is compared: a walk that passes over the trees under
        // the cover numbers them otherwise.
        DrawOrder::Inherited state = item.state;
        state.layer = 0;
        into.push_back({item.widget, item.area, state, part->node->WorldMatrix()});
    }
}

std::optional<std::size_t> CoverAbove(std::span<const DrawOrder::Item> items, const Paint& paint) {
    const std::optional<std::size_t> cover = LastCover(items);
    if (cover && items[*cover].widget == paint.lastCover.Get() &&
        items[*cover].state.sortingOrder >= paint.lastCoverOrder) {
        return cover;
    }
    return std::nullopt;
}

}  // namespace

void TellLooks(const Ref<Node>& tree, std::function<std::uint64_t()> looks) {
    Paint& paint = ThePaint();
    std::erase_if(paint.told, [&tree](const Told& told) { return !told.tree || told.tree == tree; });
    paint.rested = false;
    paint.told.push_back({tree, std::move(looks)});
}

bool OverlayRests() {
    Paint& paint = ThePaint();
    if (!paint.rested || !paint.lastCover) return false;
    ReadLooks(paint.told, paint.looksNow);
    if (paint.looksNow != paint.restedLooks || DrawnChanges::Looks() != paint.paintedLooks ||
        UiScreen::PixelsPerUnit() != paint.pixelsPerUnit || UiScreen::Size() != paint.screenSize ||
        Graphics::Settings().mipmapLimit != paint.mipmapLimit) {
        return false;
    }
    const auto stampKept = [](const std::pair<const Texture*, std::uint64_t>& picture) {
        return picture.first->Stamp() == picture.second;
    };
    if (Texture::DestroyedCount() != paint.texturesDestroyed || !std::ranges::all_of(paint.pictures, stampKept)) {
        return false;
    }
    // Nothing that a walk would read has changed since one read it.
    if (paint.walkedChanges == DrawnChanges::Count()) return true;
    paint.walkedChanges.reset();
    std::span<const DrawOrder::Item> items = paint.order.Collect(paint.lastCoverOrder);
    const std::optional<std::size_t> cover = CoverAbove(items, paint);
    if (!cover) return false;
    items = items.subspan(*cover);
    if (!AllTold(items, paint.told)) return false;
    Describe(items, paint.seen);
    if (paint.seen != paint.painted) return false;
    // This walk read all that it needs again, and marked it.
    if (!paint.order.TimeMoves()) paint.walkedChanges = DrawnChanges::Count();
    return true;
}

void PaintWidgets(DrawList2D& list) {
    Paint& paint = ThePaint();
    DrawOrder& order = paint.order;
    const float pixelsPerUnit = UiScreen::PixelsPerUnit();
    DrawnChanges::BeginWalk();
    paint.walkedChanges.reset();
    bool passedOver = static_cast<bool>(paint.lastCover);
    std::span<const DrawOrder::Item> items =
        order.Collect(passedOver ? std::optional(paint.lastCoverOrder) : std::nullopt);
    std::optional<std::size_t> cover = passedOver ? CoverAbove(items, paint) : LastCover(items);
    if (passedOver && !cover) {
        passedOver = false;
        items = order.Collect();
        cover = LastCover(items);
    }
    paint.lastCover = cover ? Ref<Widget>(items[*cover].widget) : nullptr;
    paint.lastCoverOrder = cover ? items[*cover].state.sortingOrder : 0;
    // What a cover hides is left out: it would cost its drawing, and make the screen look changed when it is not.
    if (cover) items = items.subspan(*cover);
    // Taken before the widgets paint, which may move the count as they show what it counts.
    paint.rested = cover && AllTold(items, paint.told);
    if (paint.rested) {
        // The check walks over the cover's sorting order: a walk of all or over a lower one has read all that it
        // reads but for the nodes that lead to a panel in a branch switched off.
        bool timeMoves = order.TimeMoves();
        if (!passedOver) {
            paint.marking.Collect(paint.lastCoverOrder);
            timeMoves = timeMoves || paint.marking.TimeMoves();
        }
        if (!timeMoves) paint.walkedChanges = DrawnChanges::Count();
        paint.paintedLooks = DrawnChanges::Looks();
        ReadLooks(paint.told, paint.restedLooks);
        Describe(items, paint.painted);
        paint.pixelsPerUnit = pixelsPerUnit;
        paint.screenSize = UiScreen::Size();
        paint.mipmapLimit = Graphics::Settings().mipmapLimit;
    }
    for (const auto& [widget, area, state] : items) {
        if (widget == nullptr || state.clip.IsEmpty()) continue;
        const Mat4& world = widget->node->WorldMatrix();
        const float scale = state.drawScale * pixelsPerUnit;
        const Vec2 origin = UiScreen::ToPixels(world.Translation().XY() * state.drawScale + state.drawShift);
        UiPainter painter(list, origin, world.Column(0).XY() * scale, world.Column(1).XY() * scale, state.alpha);
        if (painter.PixelsPerUnit() == 0) continue;

        list.SetClip(Box2D{UiScreen::ToPixels(state.clip.Min()), UiScreen::ToPixels(state.clip.Max())});
        if (paint.rested) widget->MarkPainted();
        if (widget->Moving()) list.SetMoving(true);
        widget->Draw(painter);
        if (widget->Moving()) list.SetMoving(false);
    }
    list.SetClip(std::nullopt);
    if (!paint.rested) return;
    paint.texturesDestroyed = Texture::DestroyedCount();
    paint.pictures.clear();
    for (const DrawList2D::Batch& batch : list.Batches()) {
        for (const Texture* texture : {batch.picture, batch.glyphs}) {
            if (texture != nullptr &&
                std::ranges::find(paint.pictures, texture, &std::pair<const Texture*, std::uint64_t>::first) ==
                    paint.pictures.end()) {
                paint.pictures.emplace_back(texture, texture->Stamp());
            }
        }
    }
}

}  // namespace vorlane
