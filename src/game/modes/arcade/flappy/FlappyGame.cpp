/*
 * Runs one flight from Begin to a single report of the result. Each frame adds its time to an
 * accumulator, which is spent in fixed steps; a step scrolls the scene, moves the pet, spawns and
 * shifts pillars, and tests candies and hits. The pet's sprite is posed once per frame from the
 * height and velocity the steps leave behind. Pillars that leave on the left go to a pool and are
 * used again by Spawn. A crash, the time limit, disabling the component or pausing the app all
 * lead to End.
 */
#include "game/modes/arcade/flappy/FlappyGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "base/Numbers.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CompanionRecords.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "widgets/Atlas.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kTick = 1.0f / 60.0f;
// Limits a frame to about three steps, so a long stall slows the flight instead of carrying the
// pet far ahead unseen.
constexpr float kLongestFrame = 0.05f;
constexpr float kEnterX = 460;
constexpr float kLeaveX = -490;
/// A pillar is passed once its far edge is clear of the pet.
constexpr float kPassedX = FlappyGame::PetX - FlappyGame::PillarHalfWidth - FlappyGame::PetRadius;
constexpr float kCeiling = 252;
constexpr float kFloor = -238;
constexpr int kDefaultPet = 201001;

}  // namespace

std::int32_t FlappyGame::SpeedTier() const {
    // One tier per 100 metres up to 6, so at 350 metres the tier is 3 and the speed 145 + 75 =
    // 220.
    return std::min(6, static_cast<std::int32_t>(distance / 100));
}

float FlappyGame::Speed() const {
    return 145.0f + 25.0f * static_cast<float>(SpeedTier());
}

Ref<Sprite> FlappyGame::Image(std::string name, std::string_view sprite, float width, float height, float x, float y,
                              int depth, Color color) {
    const Ref<Sprite> made = Theme::Image(node, std::move(name), sprite, {x, y, width, height});
    made->SetDepth(depth);
    made->SetColor(color);
    return made;
}

// Expects a fresh component: distance, time, score and the lists of sprites are not reset here.
void FlappyGame::Begin(std::int32_t runSeed, Done done) {
    audioFx = &MiniGameAudio::For(node);
    seed = runSeed;
    finished = std::move(done);
    course = std::make_unique<CourseGenerator>(seed);

    Image("비행 배경", "ui_white", 880, 540, 0, 0, 10, Color(0.14f, 0.22f, 0.3f, 1));
    night = Image("할로윈 밤 원경", "mg_halloween_night", 880, 540, 0, 0, 11, Color::White);
    // The backdrop and its mirror image meet without a seam, so the two scroll on for ever.
    nightNext = Image("할로윈 밤 원경", "mg_halloween_night", 880, 540, 880, 0, 11, Color::White);
    nightNext->flipX = true;
    for (int k = 0; k < 9; ++k) {
        graves.push_back(Image("Distant grave", "mg_grave_pillar", 32.0f + 12 * (k % 3), 50.0f + 12 * (k % 4),
                               -440.0f + 112 * k, -232, 12, Color(0.28f, 0.3f, 0.48f, 0.65f)));
    }
    for (int k = 0; k < 3; ++k) {
        mist.push_back(
            Image("Moon mist", "ui_fade", 460, 100, -440.0f + 440 * k, -192, 13, Color(0.6f, 0.72f, 1, 0.12f)));
    }
    Image("바닥", "ui_white", 880, 16, 0, -264, 14, Color(0.45f, 0.32f, 0.2f, 1));

    const Ref<AccountManager> account = AccountManager::Existing();
    const int petKey = account && account->Pet ? account->Pet->PetKey : kDefaultPet;
    const Tables::Party* row = Tables::Party::Get(petKey);
    std::string icon = row ? row->Icon : std::string("pet_a_001a");
    // A pet whose icon is not in the atlas is shown with the game's card picture instead.
    if (!Atlas::FindSprite(icon)) icon = "mg_card_flappy";
    pet = Image("장착 펫", icon, 54, 54, PetX, 0, 18, Color::White);
    pet->flipX = icon.starts_with("pet_a_");

    const Ref<TouchArea> area = TouchArea::Of(node);
    area->box = Rect::FromCenter({0, 0}, {880, 540});
    area->onPress.Add(Ref<FlappyGame>(this), [this](bool down) {
        if (down) Tap();
    });

    running = true;
    velocity = 210;
    // The first gate enters at once, so its spacing is not used. The second waits in upcoming
    // until the course has scrolled by its spacing.
    Spawn(kEnterX, course->Next(0, Speed()));
    upcoming = course->Next(0, Speed());
    flapPhase = 0;
    flapBoost = 1;
    // The tilt starts at its target and the pose is applied with a time of zero, so the pet does
    // not swing into place on the first frame.
    petTilt = std::clamp(velocity / 12, -28.0f, 20.0f);
    AnimatePet(0);
}

void FlappyGame::Spawn(float x, const FlappyGate& gate) {
    std::unique_ptr<Pillar> pillar;
    if (!pillarPool.empty()) {
        pillar = std::move(pillarPool.back());
        pillarPool.pop_back();
        pillar->top->node->SetActive(true);
        pillar->bottom->node->SetActive(true);
    } else {
        pillar = std::make_unique<Pillar>();
        pillar->top = Image("위 묘비 기둥", "mg_grave_pillar", 62, 100, x, 0, 15, Color::White);
        pillar->top->flipY = true;
        pillar->bottom = Image("아래 묘비 기둥", "mg_grave_pillar", 62, 100, x, 0, 15, Color::White);
    }
    pillar->x = x;
    pillar->baseline = gate.center;
    pillar->center = gate.CenterAt(elapsed);
    pillar->gap = gate.gap;
    pillar->amplitude = gate.amplitude;
    pillar->phase = gate.phase;
    pillar->pattern = gate.pattern;
    // A pooled pillar keeps the candies it has, and more are made only when the gate needs them.
    // Surplus ones are switched off, and the opacity is restored because eating a candy sets it to
    // 0.
    while (static_cast<int>(pillar->candies.size()) < gate.candies) {
        pillar->candies.push_back(Image("Gap candy", "mg_candy", 24, 24, x, 0, 17, Color::White));
    }
    for (std::size_t i = 0; i < pillar->candies.size(); ++i) {
        const bool shown = static_cast<int>(i) < gate.candies;
        pillar->candies[i]->node->SetActive(shown);
        pillar->candies[i]->SetOpacity(shown ? 1.0f : 0.0f);
    }
    pillars.push_back(std::move(pillar));
    Draw(*pillars.back());
}

void FlappyGame::Draw(Pillar& pillar) {
    int shown = 0;
    // An eaten candy stays active and is merely transparent, so it still counts here and the
    // others keep their places. Three candies sit at -32, 0 and 32 from the pillar's x, two at -16
    // and 16.
    for (const Ref<Sprite>& candy : pillar.candies) shown += candy->node->ActiveSelf() ? 1 : 0;
    int i = 0;
    for (const Ref<Sprite>& candy : pillar.candies) {
        if (!candy->node->ActiveSelf()) continue;
        candy->node->SetLocalPosition(
            {pillar.x + (static_cast<float>(i++) - (shown - 1) / 2.0f) * 32, pillar.center, 0});
    }
    const float topEdge = pillar.center + pillar.gap / 2;
    const float bottomEdge = pillar.center - pillar.gap / 2;
    // The top pillar fills the space from the gap up to 270, the bottom one down to the ground's
    // upper edge at -256. With center 0 and gap 200 the heights are 170 and 156.
    pillar.top->SetHeight(static_cast<float>(RoundToInt(270 - topEdge)));
    pillar.top->node->SetLocalPosition({pillar.x, (topEdge + 270) / 2, 0});
    pillar.bottom->SetHeight(static_cast<float>(RoundToInt(bottomEdge + 256)));
    pillar.bottom->node->SetLocalPosition({pillar.x, (bottomEdge - 256) / 2, 0});
}

void FlappyGame::OnFrame() {
    if (!running) return;
    if (Input::KeyPressed(Key::Space)) Tap();
    accumulator += std::min(Time::UnscaledDelta(), kLongestFrame);
    // A step can end the run, so running is tested again before each one.
    while (accumulator >= kTick && running) {
        accumulator -= kTick;
        Step(kTick);
    }
    if (running) AnimatePet(std::min(Time::UnscaledDelta(), kLongestFrame));
}

void FlappyGame::Integrate(float& y, float& velocity, float dt, bool press) {
    if (press) velocity = FlapVelocity;
    // Velocity changes before height: a flap at 60 Hz gives 245 - 12.5 = 232.5, and the pet rises
    // 3.875 in that step.
    velocity -= Gravity * dt;
    y += velocity * dt;
}

void FlappyGame::Step(float dt) {
    elapsed += dt;
    const float c = Speed() * dt;
    const float light = std::clamp((std::sin(distance / 180) + 1) * 0.25f, 0.0f, 1.0f);
    // The offset wraps at 2 because the pair of backdrops is two widths long. At 1.5 the first
    // stands at 0.5 widths and the mirrored one at -0.5, which together cover the view.
    nightOffset = std::fmod(nightOffset + c * 0.16f / 880, 2.0f);
    for (const auto& [backdrop, at] : {std::pair{night, -nightOffset}, {nightNext, 1 - nightOffset}}) {
        backdrop->node->SetLocalPosition({880 * (at < -1 ? at + 2 : at), 0, 0});
        backdrop->SetColor(Color(1 - 0.35f * light, 1 - 0.32f * light, 1, 1));
    }
    for (const Ref<Sprite>& grave : graves) {
        Vec3 at = grave->node->LocalPosition();
        at.x -= 0.32f * c;
        // Nine graves 112 apart span 1008, so jumping by that amount keeps the spacing even. The
        // mist does the same with three strips 440 apart.
        if (at.x < -510) at.x += 1008;
        grave->node->SetLocalPosition(at);
    }
    for (const Ref<Sprite>& strip : mist) {
        Vec3 at = strip->node->LocalPosition();
        at.x -= 0.53f * c;
        if (at.x < -660) at.x += 1320;
        strip->node->SetLocalPosition(at);
        strip->SetOpacity(0.1f + 0.06f * std::sin(distance / 95));
    }
    // Read before the distance grows, so that the sound plays in the very step that reaches a new
    // tier.
    const std::int32_t tier = SpeedTier();
    // Eight pixels of scrolling count as one metre.
    distance += 0.125f * c;
    spawnDistance += c;
    if (SpeedTier() > tier) audioFx->Play("pf_speed", 0.4f, false);

    Integrate(y, velocity, dt, false);

    while (spawnDistance >= upcoming.spacing) {
        spawnDistance -= upcoming.spacing;
        // The remainder is how far the gate should already have come in, and c is added because
        // the loop below moves this pillar too. With spacing 235 and 236 scrolled, it ends this
        // step at 459.
        Spawn(kEnterX - spawnDistance + c, upcoming);
        upcoming = course->Next(distance, Speed());
    }
    bool nearest = true;
    for (const std::unique_ptr<Pillar>& pillar : pillars) {
        pillar->x -= c;
        // Must stay the same formula as FlappyGate::CenterAt, which places the pillar when it
        // spawns.
        pillar->center = pillar->baseline + pillar->amplitude * std::sin(1.5f * elapsed + pillar->phase);
        Draw(*pillar);
        // Pillars are kept in spawn order, so the first one not yet passed is the one the pet
        // faces.
        if (nearest && pillar->x > kPassedX) {
            nearest = false;
            CurrentPattern = pillar->pattern;
            CurrentGap = pillar->gap;
        }
        for (const Ref<Sprite>& candy : pillar->candies) {
            if (!candy->node->ActiveSelf() || candy->Opacity() <= 0) continue;
            const Vec3 at = candy->node->LocalPosition();
            const float dx = at.x - PetX;
            const float dy = at.y - y;
            // A candy is eaten within 30 pixels of the pet. This comes before the hit test, so a
            // candy reached in the step of a crash still counts.
            if (dx * dx + dy * dy > 900) continue;
            ++collected;
            candy->SetOpacity(0);
            audioFx->Play("pf_candy", 0.25f, true);
        }
        if (HitsPillar(*pillar)) {
            Collide();
            return;
        }
    }
    // Going backwards keeps the remaining indices valid after an erase.
    for (std::size_t i = pillars.size(); i-- > 0;) {
        if (pillars[i]->x >= kLeaveX) continue;
        std::unique_ptr<Pillar> gone = std::move(pillars[i]);
        pillars.erase(pillars.begin() + static_cast<std::ptrdiff_t>(i));
        Recycle(std::move(gone));
    }
    // The ceiling only stops the climb, while the floor ends the run.
    if (y > kCeiling) {
        y = kCeiling;
        velocity = std::min(velocity, 0.0f);
    } else if (y < kFloor) {
        Collide();
        return;
    }
    if (elapsed >= LongestSeconds) End();
}

bool FlappyGame::HitsPillar(const Pillar& pillar) const {
    // Distance from the pet's centre to each pillar, 0 where they overlap, compared with a circle
    // of radius 15. Inside a gap of 120 the centre therefore has 45 of free room either way.
    const float dx = std::max(std::abs(pillar.x - PetX) - PillarHalfWidth, 0.0f);
    if (dx >= HitRadius) return false;
    const float above = std::max(pillar.center + pillar.gap / 2 - y, 0.0f);
    const float below = std::max(y - (pillar.center - pillar.gap / 2), 0.0f);
    return dx * dx + above * above < HitRadius * HitRadius || dx * dx + below * below < HitRadius * HitRadius;
}

void FlappyGame::Collide() {
    if (!running) return;
    audioFx->Play("pf_collision", 0.5f, false);
    End();
}

void FlappyGame::Tap() {
    if (!running) return;
    audioFx->Play("pf_flap", 0.38f, true);
    // Sets the speed rather than adding to it, so quick presses do not build up.
    velocity = FlapVelocity;
    flapPhase = 0;
    flapBoost = 1;
}

void FlappyGame::End() {
    if (!running) return;
    // Cleared before the callback runs, and the callback is moved out first, so a callback that
    // disables this component comes back to End without a second report.
    running = false;
    const Done report = std::exchange(finished, nullptr);
    const std::int32_t duration = std::min(600000, RoundToInt(static_cast<double>(elapsed) * 1000));
    if (report) report(collected, duration, 0);
}

void FlappyGame::Recycle(std::unique_ptr<Pillar> pillar) {
    pillar->top->node->SetActive(false);
    pillar->bottom->node->SetActive(false);
    for (const Ref<Sprite>& candy : pillar->candies) candy->node->SetActive(false);
    pillarPool.push_back(std::move(pillar));
}

void FlappyGame::AnimatePet(float dt) {
    flapPhase = flapPhase + dt / FlapPeriod;
    flapPhase -= std::floor(flapPhase);
    flapBoost = std::max(0.0f, flapBoost - dt / 0.28f);
    const float s = std::sin(2 * std::numbers::pi_v<float> * flapPhase);
    // 0 when falling at 245 or faster, 1 when level or rising, so the wings beat less in a dive.
    const float lift = std::clamp((velocity + FlapVelocity) / FlapVelocity, 0.0f, 1.0f);
    const float a = 0.45f + 0.35f * lift + 0.7f * flapBoost;
    // The bobbing is for show; y, which the hit tests use, is left alone.
    pet->node->SetLocalPosition({PetX, y + 2 * s * a, 0});
    pet->node->SetLocalScale({1 - 0.035f * s * a, 1 + 0.07f * s * a, 1});
    const float target = std::clamp(velocity / 12, -28.0f, 20.0f);
    // Brings the difference into -180 to 180 for the shorter turn: from -28 to 20 gives 588, then
    // 228, then 48.
    float delta = std::fmod(target - petTilt + 540.0f, 360.0f) - 180.0f;
    // Exponential easing closes the same share of the angle in a given time at any frame rate.
    petTilt += delta * (1 - std::exp(-12 * dt));
    pet->node->SetLocalEulerAngles({0, 0, petTilt});
}

std::vector<FlappyGate> FlappyGame::Shown() const {
    std::vector<FlappyGate> gates;
    for (const std::unique_ptr<Pillar>& pillar : pillars) {
        // The center is the resting one, without the swing. Spacing and candies are not kept by a
        // pillar and are given as 0.
        gates.push_back({pillar->baseline, pillar->gap, 0, pillar->amplitude, pillar->phase, 0, pillar->pattern});
    }
    return gates;
}

}  // namespace vorlane
