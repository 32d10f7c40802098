#pragma once

#include <cstdint>
#include <vector>

#include "widgets/Sprite.h"

namespace vorlane {

/// The guide character's portrait, drawn as a grid whose chest and upper body rise and fall with its breath, a little
/// faster while it speaks. Portrait coordinates run from the bottom left (0, 0) to the top right (1, 1).
class NpcBreathTexture : public Sprite {
public:
    /// S(x) = x² (3 − 2x) for x within 0..1.
    static float Smooth(float x);

    /// Moves the breath on by that many real seconds; `Breath` follows it in steps of the HUD's effects' pace.
    void Advance(float seconds);
    /// The displacement of a portrait point, in widget units.
    Vec2 OffsetAt(float u, float v) const;
    void Draw(UiPainter& painter) override;

    int GridX = 12;
    int GridY = 20;
    float Period = 3.8f;
    float TalkingSpeedMul = 1.15f;
    Vec2 ChestCenter{0.52f, 0.58f};
    Vec2 ChestRadius{0.2f, 0.075f};
    float ChestRise = 0.011f;
    float ChestSwell = 0.05f;
    float UpperFrom = 0.52f;
    float UpperFull = 0.68f;
    float UpperRise = 0.005f;
    float FixedBelow = 0.4f;
    bool Talking = false;
    float Breath = 0;  ///< 0 to 1.

private:
    void OnFrame() override;

    double _phase = 0;       ///< In breaths.
    double _sinceShown = 0;  ///< Real seconds since `Breath` last moved on.

    /// A point of the grid as drawn: its place, moved by the breath, and where it reads the picture.
    struct GridPoint {
        Vec2 place;
        Vec2 texel;
    };
    /// Row by row from the bottom, kept from frame to frame.
    std::vector<GridPoint> _points;
    /// What the grid's points were placed for: all that `OffsetAt` and the grid's places read.
    struct PointsOf {
        Rect box;
        Rect uv;
        int columns = 0;
        int rows = 0;
        float breath = 0;
        Vec2 chestCenter, chestRadius;
        float chestRise = 0, chestSwell = 0, upperFrom = 0, upperFull = 0, upperRise = 0, fixedBelow = 0;

        bool operator==(const PointsOf&) const = default;
    };
    PointsOf _pointsOf;
    /// For each quad of the grid, row by row from the bottom, whether every texel that painting it can read, its
    /// filter's neighbours with them, adds nothing (no alpha, or for a premultiplied picture nothing at all): such a
    /// quad paints nothing, in any pose, and is left out of the list, so that neither the layer nor its changed cells
    /// draw it.
    std::vector<bool> _clearQuads;
    /// What `_clearQuads` was worked out for.
    struct ClearOf {
        const Texture* page = nullptr;
        std::uint64_t stamp = 0;
        Rect uv;
        int columns = 0;
        int rows = 0;

        bool operator==(const ClearOf&) const = default;
    };
    ClearOf _clearOf;
    /// `alone`: the sprite lies alone on a page that packs others beside it.
    void FindClearQuads(const Texture& page, Rect uv, int columns, int rows, bool alone);
};

/// The mouth over the portrait: it opens and closes in a short beat while characters appear, and rides on the breath.
class NpcTalkMouth : public Component {
public:
    /// The beat's cycle of frames; 0 is closed.
    static constexpr int BEAT[] = {0, 1, 2, 1};

    /// One typed character.
    void Pulse(char32_t ch);
    void Set(int frame);
    int Frame() const { return _frame; }

    Ref<NpcBreathTexture> Body;
    Ref<Sprite> Patch;
    std::vector<std::string> Frames;  ///< Sprites by frame; frame 0 hides the patch.
    Vec2 CenterUV{0.5232843f, 0.78777474f};
    Vec2 PatchPx{96, 64};
    Vec2 SourcePx{816, 1456};
    float BeatSec = 0.11f;

private:
    void OnLateFrame() override;

    int _frame = -1;
    int _beat = 0;
    float _beatUntil = 0;
    float _until = 0;
};

}  // namespace vorlane
