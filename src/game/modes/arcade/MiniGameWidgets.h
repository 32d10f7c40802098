#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/render/Color.h"
#include "widgets/Click.h"

namespace vorlane {

class Button;
class Label;
class Node;
class Sprite;
class Texture;
class TextureWidget;

/// The builders that the mini-games' screens are made of in code, on the theme's pieces. Positions are local to the
/// parent, y up; depth orders the widgets within their panel.
class MiniGameWidgets {
public:
    /// An empty object on the parent's layer at (x, y).
    static Ref<Node> Root(Ref<Node> parent, std::string name, float x, float y);
    /// Centred, shrunk to fit, at depth 30; the font's look comes from the theme.
    static Ref<Label> Label(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width, int height,
                            float x, float y, int size);
    static Ref<Sprite> Sprite(Ref<Node> parent, std::string_view sprite, std::string name, int width, int height,
                              float x, float y, int depth, Color color);
    static Ref<TextureWidget> Texture(Ref<Node> parent, std::shared_ptr<vorlane::Texture> texture, std::string name,
                                      int width, int height, float x, float y, int depth);
    /// The mini-games' art "MiniGame/ui/" + resource; throws "Missing MiniGame/ui/" + resource when there is none.
    static Ref<vorlane::Sprite> Art(Ref<Node> parent, std::string_view resource, std::string name, int width,
                                    int height, float x, float y, int depth, int border);
    /// A button of the hub's style, width x 50, whose caption is given back through `label`.
    static Ref<vorlane::Button> Button(Ref<Node> parent, std::string name, int width, float x, float y,
                                       Ref<vorlane::Label>& label, Click onClick);
};

}  // namespace vorlane
