#include "widgets/UiEffect.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Missing.h"
#include "engine/Time.h"
#include "widgets/Atlas.h"
#include "widgets/Tween.h"
#include "widgets/UiEffectRecipe.h"
#include "widgets/UiPainter.h"

namespace vorlane {
namespace {

using EffectLayer = UiEffectRecipe::Layer;

const UiEffectRecipe* RequireRecipe(std::string_view name) {
    const UiEffectRecipe* recipe = UiEffectRecipe::Find(name);
    if (recipe == nullptr) Missing::Report("UI effect", name);
    return recipe;
}

Vec2 Turned(Vec2 point, float degrees) {
    const float sine = std::sin(degrees * Math::kDegToRad);
    const float cosine = std::cos(degrees * Math::kDegToRad);
    return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

float AlphaAt(const EffectLayer& layer, float age) {
    const float step = age * static_cast<float>(layer.alphas.size() - 1);
    const auto before = SaturatingCast<std::size_t>(step);
    const std::size_t after = std::min(before + 1, layer.alphas.size() - 1);
    return Math::Lerp(layer.alphas[before], layer.alphas[after], step - static_cast<float>(before));
}

/// What sets one copy of a layer's sprite apart. It is the same in every frame and every play.
struct Copy {
    float heading;
    float reach;
    float scale;
    float start;
};

Copy NextCopy(const EffectLayer& layer, int index, RandomStream& random) {
    const float slice = 360.0f / static_cast<float>(layer.count);
    return {.heading = slice * (static_cast<float>(index) + layer.scatter * random.Range(-0.5f, 0.5f)),
            .reach = 1 - layer.scatter * random.Value(),
            .scale = 1 - layer.scatter * random.Value() / 2,
            .start = layer.start + layer.stagger * random.Value()};
}

/// The corners of a copy at that share of its life, in shares of the effect's box from its centre.
std::array<Vec2, 4> CornersAt(const EffectLayer& layer, const Copy& copy, float age) {
    const float eased = Eased(Ease::Out, age);
    const float distance = Math::Lerp(layer.distance.from, layer.distance.to, eased) * copy.reach;
    const Vec2 center = Turned(Vec2::Up * distance, copy.heading) + Vec2::Up * (layer.rise * age * age);
    const float size = Math::Lerp(layer.size.from, layer.size.to, eased) * copy.scale;

    std::array<Vec2, 4> corners = CornersOf(Rect::FromCenter(Vec2::Zero, Vec2::One * size));
    for (Vec2& corner : corners)
        corner = center + Turned(corner, layer.spin == 0 ? 0 : copy.heading + layer.spin * age);
    return corners;
}

}  // namespace

void UiEffect::SetRecipe(std::string_view name) {
    own = RequireRecipe(name);
    NoteLookChange();
}

void UiEffect::AddClip(std::string clip, std::string_view recipeName) {
    clips[std::move(clip)] = RequireRecipe(recipeName);
}

void UiEffect::SetSkin(std::string_view skin) {
    if (const auto found = skins.find(skin); found != skins.end()) SetColor(found->second.WithAlpha(Alpha()));
}

const UiEffectRecipe* UiEffect::RecipeOf(std::string_view clip) const {
    if (const auto found = clips.find(clip); found != clips.end()) return found->second;
    const UiEffectRecipe* named = UiEffectRecipe::Find(clip);
    return named != nullptr ? named : own;
}

void UiEffect::Play(std::string_view clip, bool loop) {
    playing = RecipeOf(clip);
    looping = loop;
    time = 0;
    NoteDrawnChange();
}

void UiEffect::Stop() {
    if (playing == nullptr) return;
    playing = nullptr;
    NoteDrawnChange();
}

float UiEffect::Duration(std::string_view clip) const {
    const UiEffectRecipe* recipe = RecipeOf(clip);
    return recipe != nullptr ? recipe->duration : 0;
}

void UiEffect::OnEnable() {
    Widget::OnEnable();
    if (playsWhenShown) Play({}, loopsWhenShown);
}

void UiEffect::OnFrame() {
    if (playing == nullptr) return;
    time += Time::UnscaledDelta() * speed;
    if (time < playing->duration) return;
    if (looping) {
        time = Math::Repeat(time, playing->duration);
    } else {
        Stop();
        onFinished.Invoke(node);
    }
}

void UiEffect::Draw(UiPainter& painter) {
    if (playing == nullptr) return;
    const Rect box = LocalBox();
    // The HUD's layer paints again only the tiles whose shapes moved, and an effect that moved in every frame kept its
    // tiles, and all that they hold under and over it, painting again in every frame.
    const float shown = std::floor(time * kPicturesPerSecond) / kPicturesPerSecond;
    RandomStream random(playing->layers.size());
    for (const EffectLayer& layer : playing->layers) {
        const AtlasSprite* sprite = Atlas::FindSprite(layer.sprite);
        if (sprite == nullptr) Missing::Report("sprite", layer.sprite);
        if (sprite == nullptr) continue;
        // Placed once for all its copies in the frame.
        const AtlasSprite::Placed placed = sprite->Place();
        if (placed.page == nullptr) continue;

        const Paint2D paint{.texture = placed.page, .additive = layer.additive};
        const Rect& uv = placed.uv;
        for (int index = 0; index < layer.count; ++index) {
            const Copy copy = NextCopy(layer, index, random);
            // In a loop, a life that outlasts the clip goes on at its beginning.
            const float lived = looping ? Math::Repeat(shown - copy.start, playing->duration) : shown - copy.start;
            if (lived < 0 || lived >= layer.life) continue;

            const float age = lived / layer.life;
            std::array<Vec2, 4> corners = CornersAt(layer, copy, age);
            for (Vec2& corner : corners) corner = box.Center() + corner * box.Size();
            const Color color = layer.colors[index % layer.colors.size()].WithAlpha(AlphaAt(layer, age));
            if (sprite->reach.empty()) {
                painter.DrawQuad(paint, corners, CornersOf(uv), color * PaintColor());
                continue;
            }
            // Only where the picture is not clear: its pixels are the same, and the rest of the quad costs nothing.
            reachCorners.clear();
            reachUvs.clear();
            for (const Vec2 share : sprite->reach) {
                // From the top left, where the quad's second corner is; its first is at the bottom left.
                const float across = share.x;
                const float upward = 1 - share.y;
                reachCorners.push_back(corners[0] + (corners[3] - corners[0]) * across +
                                       (corners[1] - corners[0]) * upward);
                reachUvs.push_back({uv.x + uv.width * across, uv.y + uv.height * upward});
            }
            painter.DrawTriangles(paint, reachCorners, reachUvs, color * PaintColor());
        }
    }
}

}  // namespace vorlane
