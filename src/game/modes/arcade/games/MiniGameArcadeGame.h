#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Random.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Color.h"
#include "widgets/TouchArea.h"

namespace vorlane {

class Label;
class Sprite;
class MiniGameAudio;
class MiniGameXmasStage;
class Texture;

/// What the two arcade games share: a run begun with the server's seed, the 880 x 540 play area with its night and
/// snow and score, the rules stepped at 60 Hz (at most three steps a frame), and the report to the hub at the end.
class MiniGameArcadeGame : public Component {
public:
    static constexpr float ViewWidth = 880;
    static constexpr float ViewHeight = 540;
    static constexpr float TickSeconds = 1.0f / 60.0f;
    static constexpr int MostStepsAFrame = 3;
    static constexpr float LongestFrame = 0.05f;
    static constexpr float EndDelay = 0.7f;
    static constexpr int SnowCount = 14;

    using Done = std::function<void(std::int32_t score, std::int32_t durationMs, std::int32_t extra)>;

    void Begin(std::int32_t seed, Ref<Label> font, Done done);
    bool Running() const { return running; }
    /// Ends the run now, aborting the rules when they are not over, and reports it once.
    void End();

    virtual std::int32_t Score() const = 0;
    virtual std::int32_t Ticks() const = 0;
    virtual std::string Replay() const = 0;

    /// The steps that a frame of that length runs, the accumulator carried along: what the frame loop does.
    static int StepsFor(float& accumulator, float frameSeconds);

protected:
    /// A flying fragment of the 2D drawing.
    struct Piece {
        Ref<Sprite> widget;
        Vec2 position;
        Vec2 velocity;
        float life = 0;
        float angle = 0;
        float spin = 0;
        Color color = Color::White;
    };

    virtual bool Over() const = 0;
    virtual void Build(std::int32_t seed) = 0;
    virtual void OnPointerDown(Vec2 local) { (void)local; }
    /// The keyboard's stand-in for a tap, read once a frame.
    virtual void ReadKeys() {}
    virtual void StepTick() = 0;
    virtual void Abort() = 0;
    virtual void Render(float dt) = 0;

    void OnFrame() override;
    void OnDisable() override { End(); }
    void OnDestroy() override;
    void OnAppPause(bool paused) override {
        if (paused) End();
    }
    void OnPress(bool down);

    /// The 3D stage at `origin`, or none when it cannot be made here: the game then draws in 2D.
    MiniGameXmasStage* CreateStage(Vec3 origin);
    MiniGameXmasStage* Stage() const { return stage.get(); }
    /// The picture "MiniGame/xmas/" + name, white when there is none.
    std::shared_ptr<Texture> Tex(const std::string& name);

    Ref<Sprite> Art(std::string_view sprite, std::string name, float width, float height, float x, float y, int depth);
    Ref<Sprite> Solid(std::string name, float width, float height, float x, float y, int depth, Color color);
    /// The sprite in white, or none when the atlas lacks it: the caller draws a plain one in its place.
    Ref<Sprite> AtlasSprite(std::string_view sprite, std::string name, float width, float height, float x, float y,
                            int depth);
    Ref<Label> MakeLabel(std::string name, float width, float height, float x, float y, int size, int depth);
    std::vector<Piece> MakePieces(std::string_view sprite, int count, float width, float height, int depth);
    static void ThrowPiece(Piece& piece, float x, float y, float vx, float vy, float width, Color color);
    static void RenderPieces(std::vector<Piece>& pieces, float dt);

    MiniGameAudio* audioFx = nullptr;
    Ref<Label> fontSource;
    Ref<Label> scoreLabel;

private:
    void RenderFrame(float dt);

    void DisposeStage();

    std::unique_ptr<MiniGameXmasStage> stage;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    RandomStream visualRandom{0x534e4f57};
    std::array<Ref<Sprite>, SnowCount> snow;
    std::array<float, SnowCount> snowSpeed{};
    Done finished;
    bool running = false;
    float accumulator = 0;
    float endAt = -1;
    std::int32_t shownScore = -1;
};

}  // namespace vorlane
