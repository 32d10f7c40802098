#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class DrawList2D;
class Node;
class Panel;
class TouchArea;
class Widget;

/// The visible widgets and touch areas of all roots, from the back to the front.
///
/// It is worked out from the trees whenever a frame is drawn or a pointer needs it, so widgets register nowhere,
/// and a frame with neither does no work for them. The items are good until game code runs.
class DrawOrder {
public:
    /// What a node passes down to its children.
    struct Inherited {
        float alpha = 1;
        Rect clip;  ///< In the widgets' world.
        /// Pressed buttons are drawn at `world * drawScale + drawShift`.
        float drawScale = 1;
        Vec2 drawShift;
        int sortingOrder = 0;
        int panelDepth = 0;
        int layer = 0;  ///< Numbers the roots and lifted panels in tree order.
        int depth = 0;
        bool operator==(const Inherited&) const = default;
    };

    /// One of the two pointers is set.
    struct Item {
        Widget* widget = nullptr;
        TouchArea* area = nullptr;
        Inherited state;
    };

    /// Reuses its memory from call to call. With `above`, a tree whose widgets would all have a lower sorting order
    /// is passed over: only what is drawn over a cover with that sorting order is wanted.
    ///
    /// Each node it reads, and each child that it passes over as switched off, is marked as read by the walk under way
    /// (`Node::MarkDrawn`), and so are the nodes that lead to every panel with a sorting order that high: while the
    /// count of changes (`DrawnChanges`) stands, the same call gives the same items, but where `TimeMoves`.
    std::span<const Item> Collect(std::optional<int> above = std::nullopt);
    /// The items of `Collect()` that lie within `tree`, in their tree's order and with the states that the whole walk
    /// gives them but for their layers' numbers and their depths, which only sort them among the rest: where they lie
    /// and how they are clipped, as the trees above it pass that down, at the cost of that tree alone.
    std::span<const Item> CollectWithin(Node& tree);
    /// Whether the last walk found something that changes with time alone: a button's press shrinking or growing it.
    bool TimeMoves() const { return timeMoves; }

private:
    /// Along `path`, the nodes from a child of `node` down to a tree that is wanted alone, it passes down what each
    /// of them passes to its children and visits only the next.
    void Visit(Node& node, Inherited state, std::span<Node* const> path = {});
    void Begin(std::optional<int> over);
    /// Whether the tree under the node may hold a widget of the sorting order `above` or higher.
    bool MayRise(const Node& node) const;
    void EnterPanel(const Panel& panel, Inherited& state);
    /// Sorts the items from `first` on by depth, and lets them count as one at `outerDepth` from then on.
    void ClosePanel(std::size_t first, int outerDepth);

    std::vector<Item> items;
    int layerCount = 0;
    std::optional<int> above;
    bool timeMoves = false;
    /// Where `above` is set, the nodes above every panel that has a sorting order that high.
    std::vector<const Node*> risers;
};

/// Adds every visible widget to the frame's 2D list.
void PaintWidgets(DrawList2D& list);

/// Tells what a tree under an opaque cover shows: `looks` is the screen's own count, which moves whenever anything in
/// the tree would be painted otherwise than before without a setter of the toolkit saying so (the toolkit's setters,
/// the nodes' and the components' changes count themselves, `DrawnChanges`). Where the last cover painted lies in such
/// a tree and so does all that was painted over it, a frame in which none of that changed and the count did not move
/// paints what the last one did, and is spared (`OverlayRests`).
void TellLooks(const Ref<Node>& tree, std::function<std::uint64_t()> looks);

/// Whether the widgets would paint what the last paint did, as `TellLooks` says.
bool OverlayRests();

/// Marks a widget that paints all it covers opaquely, as a screen drawn over the rest does. While it is seen whole and
/// covers the whole screen, nothing drawn before it is painted: it would not show.
void MarkOpaqueCover(const Ref<Widget>& widget);

}  // namespace vorlane
