#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/Click.h"
#include "widgets/Widget.h"

namespace vorlane {

struct UiEffectRecipe;

/// Plays named 2D effect clips, scaled to its box and tinted by its colour. It draws nothing between clips.
///
/// The recipes are in data/ui-effects: "burst", "glow", "rays", "sparkle", "pulse", "flame" and "confetti" serve most
/// needs. A clip's name is looked up among those given to AddClip, then among the recipes; any other name plays the
/// effect's own recipe, so that `Play("animation")` works on every effect.
class UiEffect : public Widget {
public:
    /// Its poses move on in most frames.
    UiEffect() { SetMoving(true); }

    /// Sets the effect's own recipe. An unknown name is reported as missing.
    void SetRecipe(std::string_view name);
    void AddClip(std::string clip, std::string_view recipeName);
    /// A skin is a named colour.
    void AddSkin(std::string skin, Color color) { skins[std::move(skin)] = color; }
    /// An unknown skin changes nothing.
    void SetSkin(std::string_view skin);

    /// Starts over. Its time passes only while the effect is active.
    void Play(std::string_view clip = {}, bool loop = false);
    void Stop();
    bool IsPlaying() const { return playing != nullptr; }
    /// Between clips it paints nothing.
    bool MovesNow() const override { return Moving() && IsPlaying(); }
    bool PaintsNothing() const override { return !IsPlaying(); }
    /// In seconds, at speed 1.
    float Duration(std::string_view clip = {}) const;

    void Draw(UiPainter& painter) override;
    void OnEnable() override;

    /// How often a clip's picture moves on: it shows the pose of the last step, as a drawn animation does.
    static constexpr float kPicturesPerSecond = 24;

    float speed = 1;
    bool playsWhenShown = false;  ///< Plays its own recipe each time it becomes active; looping if `loopsWhenShown`.
    bool loopsWhenShown = false;
    ClickList onFinished;

private:
    void OnFrame() override;
    const UiEffectRecipe* RecipeOf(std::string_view clip) const;

    const UiEffectRecipe* own = nullptr;
    std::map<std::string, const UiEffectRecipe*, std::less<>> clips;
    std::map<std::string, Color, std::less<>> skins;
    std::vector<Vec2> reachCorners;
    std::vector<Vec2> reachUvs;
    const UiEffectRecipe* playing = nullptr;
    bool looping = false;
    float time = 0;
};

}  // namespace vorlane
