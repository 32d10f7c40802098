#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Color.h"
#include "game/modes/arcade/flappy/FlappyCourse.h"

namespace vorlane {

class MiniGameAudio;
class Sprite;

/// The flappy game: the equipped pet flies through the night past pairs of grave pillars, rising on a press and
/// falling otherwise, and eats the candies in the gaps. The course comes from the run's seed and speeds up with the
/// distance. A press of the field, or the key Space, flaps.
class FlappyGame : public Component {
public:
    static constexpr float PetRadius = 18;
    static constexpr float Gravity = 750;
    static constexpr float FlapVelocity = 245;
    static constexpr float FlapPeriod = 0.35f;
    static constexpr float HitRadius = 15;
    static constexpr float PillarHalfWidth = 31;
    static constexpr float ViewHeight = 540;
    static constexpr float HalfHeight = 270;
    static constexpr float PetX = -230;
    static constexpr float LongestSeconds = 600;

    using Done = std::function<void(std::int32_t score, std::int32_t durationMs, std::int32_t balls)>;

    void Begin(std::int32_t seed, Done done);
    void Tap();
    void End();

    std::int32_t Score() const { return collected; }
    std::int32_t Distance() const { return static_cast<std::int32_t>(distance); }
    float Elapsed() const { return elapsed; }
    bool Running() const { return running; }
    std::int32_t Seed() const { return seed; }
    std::int32_t SpeedTier() const;
    float Speed() const;
    float Y() const { return y; }
    FlappyPattern CurrentPattern = FlappyPattern::StairUp;
    float CurrentGap = 0;
    /// One fixed step of the flight: what a frame runs at 60 Hz.
    void Step(float dt);
    /// The pet's fall over one step, semi-implicit: a press first sets the upward speed of a flap.
    static void Integrate(float& y, float& velocity, float dt, bool press);
    /// The gates on screen, nearest first.
    std::vector<FlappyGate> Shown() const;

protected:
    void OnFrame() override;
    void OnDisable() override { End(); }
    void OnAppPause(bool paused) override {
        if (paused) End();
    }

private:
    struct Pillar {
        Ref<Sprite> top;
        Ref<Sprite> bottom;
        std::vector<Ref<Sprite>> candies;
        float x = 0;
        float center = 0;
        float gap = 0;
        float baseline = 0;
        float amplitude = 0;
        float phase = 0;
        FlappyPattern pattern = FlappyPattern::StairUp;
    };

    void Spawn(float x, const FlappyGate& gate);
    void Draw(Pillar& pillar);
    bool HitsPillar(const Pillar& pillar) const;
    void Collide();
    void Recycle(std::unique_ptr<Pillar> pillar);
    void AnimatePet(float dt);
    Ref<Sprite> Image(std::string name, std::string_view sprite, float width, float height, float x, float y, int depth,
                      Color color);

    std::unique_ptr<CourseGenerator> course;
    FlappyGate upcoming;
    std::vector<std::unique_ptr<Pillar>> pillars;
    std::vector<std::unique_ptr<Pillar>> pillarPool;
    Ref<Sprite> pet;
    Ref<Sprite> night;
    Ref<Sprite> nightNext;  ///< The backdrop mirrored, beside the first, so that it scrolls without an end.
    float nightOffset = 0;  ///< How far the backdrop has scrolled, in its widths, 0 to 2.
    std::vector<Ref<Sprite>> mist;
    std::vector<Ref<Sprite>> graves;
    std::int32_t seed = 0;
    Done finished;
    float y = 0;
    float velocity = 0;
    float elapsed = 0;
    float distance = 0;
    float accumulator = 0;
    float spawnDistance = 0;
    float flapPhase = 0;
    float flapBoost = 0;
    float petTilt = 0;
    bool running = false;
    MiniGameAudio* audioFx = nullptr;
    std::int32_t collected = 0;
};

}  // namespace vorlane
