#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/render/Color.h"
#include "widgets/Click.h"

namespace vorlane {

class Button;
class Camera;
class Label;
class Node;
class Sprite;
class Texture;
class TextureWidget;

/// The builders that the mini-games' screens are made of in code, on the theme's pieces. Positions are local to the
/// parent, y up; sizes are width x height; depth orders the widgets within their panel.
class MiniGameWidgets {
public:
    /// An empty object named `name` on the parent's layer at (x, y).
    static Ref<Node> Root(Ref<Node> parent, std::string name, float x, float y);
    /// Centred, shrunk to fit, at depth 30, with no inline colour marks. Every label takes the theme's font and
    /// outline, so the template label `font` only stands for the caller's wish to copy it.
    static Ref<Label> Label(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width, int height,
                            float x, float y, int size);
    /// The sprite `source` of the atlas, at that size, depth and colour.
    static Ref<Sprite> Sprite(Ref<Node> parent, std::string_view source, std::string name, int width, int height,
                              float x, float y, int depth, Color color);
    static Ref<TextureWidget> Texture(Ref<Node> parent, std::shared_ptr<vorlane::Texture> texture, std::string name,
                                      int width, int height, float x, float y, int depth);
    /// The mini-games' art "MiniGame/ui/" + resource, kept in the atlas as "mg_" + resource; its slices are the
    /// sprite's own, whatever `border` asks. Throws "Missing MiniGame/ui/" + resource when there is none.
    static Ref<vorlane::Sprite> Art(Ref<Node> parent, std::string_view resource, std::string name, int width,
                                    int height, float x, float y, int depth, int border);
    /// A plate of "button_plate" at depth 20 that takes taps and darkens while pressed, with a caption "Label" of
    /// (width - 56) x (height - 16) at size 22, given back through `label`.
    static Ref<vorlane::Button> ArtButton(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width,
                                          int height, float x, float y, Ref<vorlane::Label>& label, Click onClick);
    /// A button of the sprite `source`, width x 50 at depth 20, tinted brown, with a caption "문구" of
    /// (width - 48) x 38 at size 22, given back through `label`.
    static Ref<vorlane::Button> Button(Ref<Node> parent, std::string_view source, Ref<vorlane::Label> font,
                                       std::string name, int width, float x, float y, Ref<vorlane::Label>& label,
                                       Click onClick);

    /// The scale of a stage's picture beside the widget that shows it: the widget's size on the screen, from half its
    /// own size up to `widest` pixels across.
    static float StageScale(float widgetWidth, float widgetHeight, float shownWidth, float shownHeight, float widest);
    /// Gives the picture that a stage's camera draws into the size that `screen` shows it at, in even pixels by
    /// `StageScale`, and makes a new one only when that size changes. Where a new one cannot be had, the one there is
    /// stays; with none, it throws `failure`.
    static void FitStagePicture(TextureWidget& screen, Camera& camera, std::shared_ptr<vorlane::Texture>& picture,
                                float widest, const std::string& name, const std::string& failure);

    static constexpr Color PressedTint{0.72f, 0.65f, 0.85f, 1};
    static constexpr Color ButtonTint{0.65f, 0.44f, 0.24f, 1};
};

}  // namespace vorlane
