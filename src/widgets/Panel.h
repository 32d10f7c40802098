#pragma once

#include <optional>
#include <string>
#include <vector>

#include "widgets/UiElement.h"

namespace vorlane {

/// A group of widgets that fade and are clipped together, and whose depths compete only with each other.
///
/// A panel is drawn where it stands in the tree, like one widget of the panel around it. Give it a depth or a sorting
/// order to lift it out: such panels are drawn by sorting order, then depth, then tree order.
class Panel : public UiElement {
public:
    /// The panel's own, or else that of the panel around it, or 0.
    int Depth() const;
    void SetDepth(std::optional<int> value);
    /// Goes back to following the panel around it.
    void ClearDepth() { SetDepth(std::nullopt); }
    int SortingOrder() const;
    /// None goes back to following the panel around it.
    void SetSortingOrder(std::optional<int> value);
    /// The living panels that have had a sorting order of their own, active or not: with a threshold, what the draw
    /// order needs to know which trees can lift widgets over it.
    static const std::vector<Ref<Panel>>& Sorted();
    const std::optional<int>& OwnDepth() const { return depth; }
    const std::optional<int>& OwnSortingOrder() const { return sortingOrder; }

    bool Clips() const { return clips; }
    /// Cuts drawing and touches to a box in the node's space, which ClipOffset shifts.
    void SetClipRegion(Vec2 center, Vec2 regionSize);
    /// Without the offset.
    Rect ClipRegion() const;
    /// A scroll view moves its node one way and this the other, so that the window stays in place.
    Vec2 ClipOffset() const { return clipOffset; }
    void SetClipOffset(Vec2 value);

    /// The shifted clip region; the whole screen for a panel that does not clip.
    Rect LocalBox() const override;
    bool ChildrenAddToBounds() const override { return !clips; }

    /// The widget depth at which the panel is drawn inside the one around it; by default that of the widget above.
    const std::optional<int>& DepthAsWidget() const { return depthAsWidget; }
    void SetDepthAsWidget(std::optional<int> value);
    /// A copy's sorting order is its own, to be known as the original's is.
    void OnCloned() override;

private:
    std::optional<int> depth;
    std::optional<int> depthAsWidget;
    std::optional<int> sortingOrder;
    bool clips = false;
    Vec2 clipCenter;
    Vec2 clipOffset;
    mutable RememberedBox screenBox;
};

/// The top of a tree of widgets; only what lies below one is drawn and touched. Leave it at the world's origin.
class UiRoot : public Panel {
public:
    /// Makes a root of the scene on the UI layer.
    static Ref<Node> Create(std::string name = "UI Root");
    /// The active roots, oldest first.
    static const std::vector<Ref<UiRoot>>& All();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vorlane
