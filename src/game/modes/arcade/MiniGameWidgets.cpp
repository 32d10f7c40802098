#include "game/modes/arcade/MiniGameWidgets.h"

#include <stdexcept>

#include "engine/Node.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kLabelDepth = 30;
/// The mini-games' art lives in the atlas under this prefix.
constexpr std::string_view kArtPrefix = "mg_";

}  // namespace

Ref<Node> MiniGameWidgets::Root(Ref<Node> parent, std::string name, float x, float y) {
    const Ref<Node> made = Node::Create(std::move(name), parent);
    made->SetLayer(parent->Layer());
    made->SetLocalPosition({x, y, 0});
    return made;
}

Ref<Label> MiniGameWidgets::Label(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width, int height,
                                  float x, float y, int size) {
    (void)font;  // Every label takes the theme's font, whatever label the caller would copy.
    const Ref<vorlane::Label> made =
        Theme::Body(parent, std::move(name), "", {x, y, static_cast<float>(width), static_cast<float>(height)})
            .Font(size);
    made->SetDepth(kLabelDepth);
    made->outlineWidth = 2;
    return made;
}

Ref<Sprite> MiniGameWidgets::Sprite(Ref<Node> parent, std::string_view sprite, std::string name, int width, int height,
                                    float x, float y, int depth, Color color) {
    const Ref<vorlane::Sprite> made =
        Theme::Image(parent, std::move(name), sprite, {x, y, static_cast<float>(width), static_cast<float>(height)});
    made->SetDepth(depth);
    made->SetColor(color);
    return made;
}

Ref<TextureWidget> MiniGameWidgets::Texture(Ref<Node> parent, std::shared_ptr<vorlane::Texture> texture,
                                            std::string name, int width, int height, float x, float y, int depth) {
    const Ref<TextureWidget> made =
        Theme::Picture(parent, std::move(name), {x, y, static_cast<float>(width), static_cast<float>(height)});
    made->texture = std::move(texture);
    made->SetDepth(depth);
    return made;
}

Ref<Sprite> MiniGameWidgets::Art(Ref<Node> parent, std::string_view resource, std::string name, int width, int height,
                                 float x, float y, int depth, int border) {
    const std::string sprite = std::string(kArtPrefix) + std::string(resource);
    if (!Atlas::FindSprite(sprite)) throw std::logic_error("Missing MiniGame/ui/" + std::string(resource));
    (void)border;  // The atlas's sprites carry their own borders.
    return Sprite(parent, sprite, std::move(name), width, height, x, y, depth, Color::White);
}

Ref<Button> MiniGameWidgets::Button(Ref<Node> parent, std::string name, int width, float x, float y,
                                    Ref<vorlane::Label>& label, Click onClick) {
    const Ref<vorlane::Button> made =
        Theme::SecondButton(parent, std::move(name), "", {x, y, static_cast<float>(width), 50}, std::move(onClick));
    label = made->node->GetInChildren<vorlane::Label>();
    return made;
}

}  // namespace vorlane
