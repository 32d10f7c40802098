#pragma once

#include <optional>

#include "engine/render/Color.h"
#include "widgets/UiElement.h"

namespace vorlane {

class UiPainter;

/// Something drawn in a box. By itself it draws nothing, and serves as a box to anchor to, fade or touch.
///
/// Widgets are drawn in tree order, parents first, and touched in the reverse order. A depth overrides that within the
/// nearest panel: higher is drawn later. A widget without a depth of its own has that of the widget above it, or 0.
class Widget : public UiElement {
public:
    /// Its alpha is the element's Alpha, which children inherit.
    Color GetColor() const { return color.WithAlpha(Alpha()); }
    void SetColor(Color value);

    int Depth() const;
    void SetDepth(int value);
    const std::optional<int>& OwnDepth() const { return depth; }

    /// Paints in the node's own space.
    virtual void Draw(UiPainter& painter) {}

    // Each setter of what the widget paints counts the change for the walk of the draw order (`DrawnChanges`), and a
    // subclass's own setters do so too.

    /// Fades this widget alone, so that a see-through backing can carry solid children.
    float Opacity() const { return opacity; }
    void SetOpacity(float value);
    bool Grayscale() const { return grayscale; }
    void SetGrayscale(bool value);
    /// It changes in most frames, as an effect's poses or a spinning icon do: see DrawList2D::SetMoving.
    bool Moving() const { return moving; }
    void SetMoving(bool value);
    /// Whether it may paint otherwise in the next frame with nothing else changed: where it is `Moving`, unless it
    /// knows that it rests for now. What it reads changes through a setter that counts it.
    virtual bool MovesNow() const { return moving; }
    /// Whether it paints nothing now, and will not until something that the paint sees of it changes.
    virtual bool PaintsNothing() const { return false; }
    /// A further tint that belongs to the Button which shows its state on this widget.
    Color StateTint() const { return stateTint; }
    void SetStateTint(Color value);

protected:
    /// The colour to paint with; the painter adds the inherited alpha.
    Color PaintColor() const { return color.WithAlpha(opacity) * stateTint; }

private:
    Color color;
    std::optional<int> depth;
    float opacity = 1;
    bool grayscale = false;
    bool moving = false;
    Color stateTint;
};

}  // namespace vorlane
