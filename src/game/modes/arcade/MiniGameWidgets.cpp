/*
 * Builds the labels, sprites, textures and buttons of the mini-game screens by calling the Theme
 * factories and then setting depth, outline and colour on the widget that comes back. Art and both
 * button builders go through Sprite, and both buttons get their text from Caption, which lays a
 * label over the plate. No state is held here: new nodes hang under the parent passed in, and the
 * buttons hand their caption back through an out parameter. FitStagePicture stands apart: it sizes
 * the texture that a stage camera and a widget share, with StageScale as its arithmetic.
 */
#include "game/modes/arcade/MiniGameWidgets.h"

#include <algorithm>
#include <stdexcept>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Captions must stay deeper than the plates at kButtonDepth, or the plate would cover its own
// text.
constexpr int kLabelDepth = 30;
constexpr int kButtonDepth = 20;
constexpr int kButtonFont = 22;
constexpr float kButtonHeight = 50;
/// The mini-games' art lives in the atlas under this prefix.
constexpr std::string_view kArtPrefix = "mg_";

Place Box(float x, float y, int width, int height) {
    return {x, y, static_cast<float>(width), static_cast<float>(height)};
}

/// The caption of a mini-game button, at the size that the mini-games' layouts give it.
Ref<Label> Caption(const Ref<vorlane::Button>& button, std::string name, int width, int height) {
    // The text starts empty and the caller fills it in later through the label it gets back.
    const Ref<Label> label = Theme::Body(button, std::move(name), "", Box(0, 0, width, height)).Font(kButtonFont);
    label->SetDepth(kLabelDepth);
    label->outlineWidth = 2;
    label->outlineColor = Color::Hex(0x1a1208, 0.9f);
    // The button keeps its caption too, so code that holds just the button can still reach the
    // text.
    button->label = label;
    return label;
}

}  // namespace

Ref<Node> MiniGameWidgets::Root(Ref<Node> parent, std::string name, float x, float y) {
    const Ref<Node> made = Node::Create(std::move(name), parent);
    // The parent is read for its layer, so it must not be null here.
    made->SetLayer(parent->Layer());
    made->SetLocalPosition({x, y, 0});
    return made;
}

Ref<Label> MiniGameWidgets::Label(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width, int height,
                                  float x, float y, int size) {
    (void)font;
    // The class has static methods named Label, Sprite, Texture and Button, which hide the widget
    // types inside its members; hence the `vorlane::` in front of the type names.
    const Ref<vorlane::Label> made = Theme::Body(parent, std::move(name), "", Box(x, y, width, height)).Font(size);
    made->SetDepth(kLabelDepth);
    made->outlineWidth = 2;
    return made;
}

Ref<Sprite> MiniGameWidgets::Sprite(Ref<Node> parent, std::string_view source, std::string name, int width, int height,
                                    float x, float y, int depth, Color color) {
    const Ref<vorlane::Sprite> made = Theme::Image(parent, std::move(name), source, Box(x, y, width, height));
    made->SetDepth(depth);
    made->SetColor(color);
    return made;
}

Ref<TextureWidget> MiniGameWidgets::Texture(Ref<Node> parent, std::shared_ptr<vorlane::Texture> texture,
                                            std::string name, int width, int height, float x, float y, int depth) {
    const Ref<TextureWidget> made = Theme::Picture(parent, std::move(name), Box(x, y, width, height));
    made->SetTexture(std::move(texture));
    made->SetDepth(depth);
    return made;
}

Ref<Sprite> MiniGameWidgets::Art(Ref<Node> parent, std::string_view resource, std::string name, int width, int height,
                                 float x, float y, int depth, int border) {
    const std::string sprite = std::string(kArtPrefix) + std::string(resource);
    // The check comes before anything is created, so a missing sprite throws without leaving a
    // half-made widget under the parent.
    if (!Atlas::FindSprite(sprite)) throw std::logic_error("Missing MiniGame/ui/" + std::string(resource));
    (void)border;
    return Sprite(parent, sprite, std::move(name), width, height, x, y, depth, Color::White);
}

Ref<Button> MiniGameWidgets::ArtButton(Ref<Node> parent, Ref<vorlane::Label> font, std::string name, int width,
                                       int height, float x, float y, Ref<vorlane::Label>& label, Click onClick) {
    (void)font;
    const Ref<vorlane::Sprite> plate =
        Art(parent, "button_plate", std::move(name), width, height, x, y, kButtonDepth, 20);
    const Ref<vorlane::Button> made = Theme::Clickable(plate, std::move(onClick));
    made->pressedColor = PressedTint;
    // The caption keeps a margin of 28 at the left and right and 8 above and below: a plate of 300
    // x 70 gets a caption of 244 x 54.
    label = Caption(made, "Label", width - 56, height - 16);
    return made;
}

Ref<Button> MiniGameWidgets::Button(Ref<Node> parent, std::string_view source, Ref<vorlane::Label> font,
                                    std::string name, int width, float x, float y, Ref<vorlane::Label>& label,
                                    Click onClick) {
    (void)font;
    const Ref<vorlane::Sprite> face =
        Sprite(parent, source, std::move(name), width, static_cast<int>(kButtonHeight), x, y, kButtonDepth, ButtonTint);
    const Ref<vorlane::Button> made = Theme::Clickable(face, std::move(onClick));
    label = Caption(made, "문구", width - 48, 38);
    return made;
}

float MiniGameWidgets::StageScale(float widgetWidth, float widgetHeight, float shownWidth, float shownHeight,
                                  float widest) {
    // The larger of the two shown-to-own ratios wins, then `widest` caps it, then 0.5 is the
    // floor, which holds even against the cap. A widget of 800 x 400 shown at 1200 x 500 with
    // `widest` 1000 has ratios 1.5 and 1.25, takes 1.5 and is capped to 1000 / 800 = 1.25. The
    // widget's sizes are divisors and must be above zero.
    return std::max(0.5f,
                    std::min(widest / widgetWidth, std::max(shownWidth / widgetWidth, shownHeight / widgetHeight)));
}

void MiniGameWidgets::FitStagePicture(TextureWidget& screen, Camera& camera, std::shared_ptr<vorlane::Texture>& picture,
                                      float widest, const std::string& name, const std::string& failure) {
    const Vec2 size = screen.Size();
    // The corners are measured on the screen, so scaling anywhere above the widget in the tree
    // counts as well.
    const auto toPixels = [&](Vec2 corner) { return UiScreen::ToPixels(screen.node->PointToWorld({corner, 0}).XY()); };
    const Vec2 topLeft = toPixels({-size.x / 2, size.y / 2});
    const Vec2 topRight = toPixels({size.x / 2, size.y / 2});
    const Vec2 bottomLeft = toPixels({-size.x / 2, -size.y / 2});
    const float scale =
        StageScale(size.x, size.y, Vec2::Distance(topLeft, topRight), Vec2::Distance(bottomLeft, topLeft), widest);
    // Half the size is rounded and then doubled, which makes the result even: 803.4 gives 401.7,
    // then 402, then 804.
    const int width = 2 * RoundToInt(scale * size.x / 2);
    const int height = 2 * RoundToInt(scale * size.y / 2);
    // With an unchanged size nothing is touched, so the camera and the widget must still hold this
    // same picture from the call that made it.
    if (picture && picture->Width() == width && picture->Height() == height) return;
    std::shared_ptr<vorlane::Texture> made;
    try {
        made = std::make_shared<vorlane::Texture>(width, height);
    } catch (const std::exception&) {
        // A later size that cannot be had keeps the picture there is.
        if (!picture) throw std::logic_error(failure);
        return;
    }
    made->name = name;
    made->premultiplied = true;
    // The caller's pointer is replaced first and then handed to both the camera and the widget, so
    // all three share one texture.
    picture = std::move(made);
    camera.targetTexture = picture;
    screen.SetTexture(picture);
}

}  // namespace vorlane
