#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "widgets/Widget.h"

namespace vorlane {

class Atlas;
class Texture;
struct AtlasSprite;

/// The way in which a picture grows with its fill amount.
enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Clockwise, CounterClockwise };

/// A widget that shows a picture: stretched, in nine slices if it has a border, and partly if it is not full.
class PictureWidget : public Widget {
public:
    float FillAmount() const { return fillAmount; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    void Draw(UiPainter& painter) override;

    FillDirection fillDirection = FillDirection::LeftToRight;
    bool keepsAspect = false;  ///< Shows the picture unstretched, as large as fits the box.
    bool flipX = false;
    bool flipY = false;
    bool additive = false;

protected:
    /// A part of a texture.
    struct Source {
        const Texture* texture = nullptr;
        Rect uv;
        Vec2 size;    ///< In units.
        Vec4 border;  ///< Left, top, right and bottom, in units.
        Rect opaque;  ///< Texture coordinates at which the picture is opaque, if any are known.
        /// Opaque white all over: painted as its tint alone, with no texture.
        bool plain = false;
    };

    virtual Vec2 NativeSize() const = 0;
    /// Asked only when drawing. With no texture nothing is drawn, unless it is plain.
    virtual Source PictureSource() const = 0;

private:
    float fillAmount = 1;
};

/// Shows a sprite of an atlas.
class Sprite : public PictureWidget {
public:
    const std::string& SpriteName() const { return spriteName; }
    /// An empty name draws nothing. So does an unknown one, which is also reported as missing.
    void SetSprite(std::string_view name);
    /// Null while nothing is shown.
    const AtlasSprite* Shown() const { return sprite; }
    const Atlas* GetAtlas() const;

private:
    Vec2 NativeSize() const override;
    Source PictureSource() const override;

    std::string spriteName;
    const AtlasSprite* sprite = nullptr;
};

/// Shows a texture of its own: a download, a picture made in code, or what a camera draws.
/// For other geometry, derive and override Draw.
class TextureWidget : public PictureWidget {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value);

    Rect uvRect{0, 0, 1, 1};  ///< From the bottom left. It may reach past 1 on a repeating texture.
    Vec4 border;              ///< Left, top, right and bottom, in pixels.

private:
    Vec2 NativeSize() const override;
    Source PictureSource() const override;

    std::shared_ptr<Texture> texture;
};

}  // namespace vorlane
