/*
 * Turns a stored index into this start's picture and stores the following one at once, then
 * recrops on enable and after each frame, so the crop follows a change in the widget's size.
 */
#include "game/app/title/TitleArtRotator.h"

#include "engine/render/Texture.h"
#include "platform/Preferences.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr float kDefaultAspect = 16.0f / 9;

}  // namespace

void TitleArtRotator::OnCreate() {
    widget = node->Get<TextureWidget>();
    if (!widget || arts.empty()) return;

    // A stored number may be negative or beyond the list, and 64 bits let abs take the lowest int.
    // With 3 pictures, 5 gives index 2 and stores 0.
    lastIndex = static_cast<std::size_t>(std::abs(std::int64_t{Preferences::GetInt(KEY)})) % arts.size();
    Preferences::SetInt(KEY, static_cast<int>((lastIndex + 1) % arts.size()));
    Preferences::Flush();
    if (TexturePtr picture = Texture::Load(arts[lastIndex])) widget->SetTexture(std::move(picture));
}

void TitleArtRotator::Fit() {
    if (!widget || !widget->GetTexture()) return;
    widget->UpdateAnchors();
    const Texture& picture = *widget->GetTexture();
    widget->uvRect =
        CoverRect(widget->Size(), {static_cast<float>(picture.Width()), static_cast<float>(picture.Height())});
}

Rect TitleArtRotator::CoverRect(Vec2 widgetSize, Vec2 pictureSize) {
    if (pictureSize.y <= 0) return {0, 0, 1, 1};

    const float widgetAspect = widgetSize.y < 1 ? kDefaultAspect : widgetSize.x / widgetSize.y;
    const float pictureAspect = pictureSize.x / pictureSize.y;
    // A 4:3 widget with a 16:9 picture gives width 0.75, height 1 and a left offset of 0.125.
    const float width = std::min(1.0f, widgetAspect / pictureAspect);
    const float height = std::min(1.0f, pictureAspect / widgetAspect);
    return {(1 - width) / 2, (1 - height) / 2, width, height};
}

}  // namespace vorlane
