// The derby's controls: the aim pad and swing button, the gyroscope, the markers in the scene, the result label and
// the bonus row that counts a placard's distance up.

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/modes/arcade/MiniGameWidgets.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/homerun/HomerunGame.h"
#include "platform/Device.h"
#include "platform/Gyroscope.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

// Drag length for one unit of aim: 50 local units move the aim by 0.5, and 115 take it from the
// centre to the side limit.
constexpr float kDragUnitsPerAim = 100;
// Limits the drawn thumb alone; the aim goes on following a longer drag.
constexpr float kThumbReach = 28;
// Aim units per second, so crossing the full width of 2.3 takes about 1.3 seconds.
constexpr float kKeyAimSpeed = 1.8f;
constexpr float kCountSeconds = 0.85f;
constexpr float kFlashSeconds = 0.35f;
constexpr float kFadeSeconds = 0.35f;
/// Upright the hub draws the play area at three quarters of its size: the hints still read at 16 units there.
constexpr int kHintFont = 22;

// Eases from 0 to 1 with a flat start and end; input outside that range is clamped.
float Smooth(float x) {
    x = Math::Clamp01(x);
    return x * x * (3 - 2 * x);
}

}  // namespace

// Creates the touch areas in any case, but the pad, labels and bonus glyphs only under a hub.
// Elsewhere those members may be null, which is why the update methods test them before use.
void HomerunGame::BuildControls() {
    impactFlash = MiniGameWidgets::Texture(node, Texture::White(), "Impact flash", 880, 540, 0, 0, 24);
    impactFlash->SetColor({1, 0.88f, 0.55f, 0});

    // Two halves of 440 units, centred at -220 and 220, cover the 880-unit play area side by side.
    // They are almost transparent and exist to take touches.
    const auto area = [this](std::string name, float x) {
        const Ref<TextureWidget> half =
            MiniGameWidgets::Texture(node, Texture::White(), std::move(name), 440, 540, x, 0, 13);
        half->SetColor({0, 0, 0, 0.015f});
        TouchArea::Of(half->node)->box = Rect::FromCenter({0, 0}, {440, 540});
        return half->node;
    };
    aimArea = area("Aim drag area", -220);
    swingArea = area("Swing area", 220);
    // Swings on the press, not the release, since the timing of the swing is what gets judged.
    TouchArea::Of(swingArea)->onPress.Add(Ref<HomerunGame>(this), [this](bool down) {
        if (down) Tap();
    });
    const Ref<TouchArea> aimTouch = TouchArea::Of(aimArea);
    aimTouch->forwardsDrag = false;
    aimTouch->onPress.Add(Ref<HomerunGame>(this), [this](bool down) { OnAimPress(down); });
    aimTouch->onDrag.Add(Ref<HomerunGame>(this), [this](Vec2) { OnAimDrag(); });

    if (!node->GetInParents<UIMiniGameHub>()) return;

    const Ref<Sprite> pad = MiniGameWidgets::Art(node, "control_pad", "Aim pad", 92, 92, -350, -190, 20, 0);
    padThumb = MiniGameWidgets::Art(pad->node, "control_thumb", "Pad thumb", 36, 36, 0, 0, 21, 0)->node;
    MiniGameWidgets::Label(node, {}, "Aim hint", 300, 30, -290, -242, kHintFont)
        ->SetText(HR("AIM", "왼쪽 드래그 · 조준"));
    const Ref<Sprite> swing = MiniGameWidgets::Art(node, "control_swing", "Swing", 92, 92, 350, -190, 20, 0);
    // The touch box is larger than the 92-unit picture, so a press just off its edge still swings.
    TouchArea::Of(swing->node)->box = Rect::FromCenter({0, 0}, {106, 106});
    TouchArea::Of(swing->node)->onPress.Add(Ref<HomerunGame>(this), [this](bool down) {
        if (down) Tap();
    });
    MiniGameWidgets::Label(node, {}, "Swing hint", 180, 30, 350, -242, kHintFont)->SetText(HR("SWING", "스윙"));
    resultLabel = MiniGameWidgets::Label(node, {}, "Distance", 450, 64, 0, 0, 38);

    homeLogo =
        MiniGameWidgets::Texture(node, Texture::Load("MiniGame/homerun_logo"), "HOME RUN logo", 440, 440, 0, 32, 46);
    homeLogo->SetOpacity(0);
    homeDistance = MiniGameWidgets::Label(node, {}, "Home run count up", 420, 75, 0, -126, 54);
    homeDistance->SetDepth(47);
    homeDistance->SetColor({1, 0.88f, 0.4f, 1});
    homeDistance->SetOpacity(0);

    const std::shared_ptr<Texture> font = Texture::Load("MiniGame/homerun/numfont");
    // A fixed pool, hidden at first; UpdateBonusRow chooses each glyph's character, size and place
    // every frame.
    for (int i = 0; i < static_cast<int>(glyphs.size()); ++i) {
        glyphs[i] = MiniGameWidgets::Texture(node, font, "Bonus glyph " + std::to_string(i), 50, 64, 0, 0, 48);
        glyphs[i]->SetOpacity(0);
    }
    for (int i = 0; i < static_cast<int>(confetti.size()); ++i) {
        // The index varies the strips: widths of 5 to 7 units and four shades of gold, with alpha
        // at 0 until they are used.
        confetti[i] = MiniGameWidgets::Texture(node, Texture::White(), "Gold confetti " + std::to_string(i), i % 3 + 5,
                                               3, 0, 0, 45);
        confetti[i]->SetColor({1, 0.65f + 0.1f * static_cast<float>(i % 4), 0.18f, 0});
    }
    releasedPitches = 0;
    shrinkingPumpkin = -1;
    // Rows of five, filled from the left: index 7 lands in the second row at x 350, y -124.
    for (int i = 0; i < static_cast<int>(remainingPumpkins.size()); ++i) {
        remainingPumpkins[i] =
            MiniGameWidgets::Art(node, "candy", "Remaining pumpkin " + std::to_string(i), 28, 28,
                                 290 + 30 * static_cast<float>(i % 5), -94 - 30 * static_cast<float>(i / 5), 22, 0);
    }
    if (CanGyro()) {
        const Ref<UIMiniGameHub> hub = UIMiniGameHub::Instance;
        MiniGameWidgets::Button(node, "ui_btn_gold", hub ? hub->fontSource : nullptr, "Gyro", 180, -330, -84, gyroLabel,
                                CLICK(ToggleGyro));
    }
}

void HomerunGame::ToggleGyro() {
    SetGyro(!gyroOn, true);
}

// Works in the node's local units, so a drag means the same aim at whatever scale the play area is
// drawn.
Vec2 HomerunGame::PointerLocal() const {
    const Vec3 local = node->PointToLocal(Vec3(UiInput::Current().position.x, UiInput::Current().position.y, 0));
    return {local.x, local.y};
}

// Touch and keys both set the aim through here, so it stays within ClampAim's limits and still
// while the game is not running.
void HomerunGame::SetAim(Vec2 point) {
    if (running) aim = ClampAim(point);
}

// The first touch owns the drag until it is released; other fingers are ignored on press and on
// release. The starting aim is kept so that putting a finger down does not move it.
void HomerunGame::OnAimPress(bool down) {
    const int touch = UiInput::Current().id;
    if (down) {
        if (dragTouch != NoTouch || gyroOn) return;
        dragTouch = touch;
        dragStart = PointerLocal();
        dragAim = aim;
        return;
    }
    if (touch != dragTouch) return;
    dragTouch = NoTouch;
    if (padThumb) padThumb->SetLocalPosition({0, 0, 0});
}

void HomerunGame::OnAimDrag() {
    if (!running || gyroOn || UiInput::Current().id != dragTouch) return;
    const Vec2 v = PointerLocal() - dragStart;
    // Measured from where the drag began rather than added up per event, so moving the finger back
    // brings the aim back.
    SetAim(dragAim + v / kDragUnitsPerAim);
    const Vec2 thumb = v.Length() > kThumbReach ? v.Normalized() * kThumbReach : v;
    if (padThumb) padThumb->SetLocalPosition({thumb.x, thumb.y, 0});
}

void HomerunGame::ReadKeys(float dt) {
    if (Input::KeyPressed(Key::Space) || Input::KeyPressed(Key::Return)) Tap();
    // With the gyroscope on, keys still swing but no longer aim, or the two would pull against
    // each other.
    if (gyroOn) return;
    Vec2 move;
    if (Input::KeyHeld(Key::Left)) move.x -= 1;
    if (Input::KeyHeld(Key::Right)) move.x += 1;
    if (Input::KeyHeld(Key::Up)) move.y += 1;
    if (Input::KeyHeld(Key::Down)) move.y -= 1;
    if (move.SqrLength() > 0) SetAim(aim + move * (kKeyAimSpeed * dt));
}

bool HomerunGame::CanGyro() const {
    return Gyroscope::Available();
}

// Turns gyroscope aiming on or off and starts a calibration when on. UpdateGyro calls it again
// after a screen rotation, so it has to stand being enabled twice.
void HomerunGame::SetGyro(bool enabled, bool save) {
    const bool on = enabled && CanGyro();
    dragTouch = NoTouch;
    if (on) {
        // Remembers the device's setting only the first time; a second enable would otherwise
        // record the state set here as the one to restore.
        if (!gyroRemembered) {
            previousGyro = Gyroscope::Enabled();
            gyroRemembered = true;
        }
        Gyroscope::SetEnabled(true);
        gyroOwned = true;
        gyroCalibrating = true;
        // Leaves a quarter second before the reference attitude is read. Unscaled time keeps this
        // independent of the game's time scale.
        gyroReadyAt = static_cast<float>(Time::Unscaled()) + 0.25f;
        gyroOrientation = static_cast<int>(Device::Orientation());
        aim = {0, 0};
    } else if (gyroOwned) {
        Gyroscope::SetEnabled(previousGyro);
        gyroOwned = false;
    }
    gyroOn = on;
    // Stores the state reached, so asking for the gyroscope on a device without one saves 0.
    // Recalibration passes false and leaves the preference alone.
    if (save) {
        Preferences::SetInt(GyroPreference, on ? 1 : 0);
        Preferences::Flush();
    }
    if (gyroLabel) gyroLabel->SetText(on ? HR("GYRO_ON", "자이로 켜짐") : HR("GYRO_OFF", "자이로 꺼짐"));
}

void HomerunGame::UpdateGyro() {
    if (!gyroOn) return;
    // The reference and the axis mapping belong to one orientation, so a rotated screen starts the
    // calibration over.
    if (static_cast<int>(Device::Orientation()) != gyroOrientation) {
        SetGyro(true, false);
        return;
    }
    const auto now = static_cast<float>(Time::Unscaled());
    if (gyroCalibrating) {
        if (now >= gyroReadyAt) {
            gyroReference = Gyroscope::Attitude();
            gyroCalibrating = false;
        }
        return;
    }
    // The attitude relative to the reference, applied to the forward axis: x and y are 0 in the
    // calibrated pose and grow with the tilt.
    const Vec3 v = gyroReference.Inverse() * Gyroscope::Attitude() * Vec3::Forward;
    Vec2 tilt{v.x, v.y};
    // The device's axes stay fixed while the picture turns, so each landscape side needs its own
    // quarter turn.
    switch (static_cast<ScreenOrientation>(gyroOrientation)) {
        case ScreenOrientation::LandscapeRight: tilt = {v.y, -v.x}; break;
        case ScreenOrientation::LandscapeLeft: tilt = {-v.y, v.x}; break;
        default: break;
    }
    // Exponential smoothing, even across frame rates: at 60 frames a second the aim covers about
    // 18% of the gap per frame.
    const float follow = Math::Clamp01(1 - std::exp(-12 * Time::UnscaledDelta()));
    // At a gain of 3.4, a tilt of about 20 degrees reaches the side limit. The goal is clamped
    // before blending, so the aim stays in range without SetAim.
    aim = aim + (ClampAim(tilt * 3.4f) - aim) * follow;
}

// Redraws the rings, shadow and trail from the current pitch or flight. t is the pitch's progress
// from release to hitTime, held at 0 and 1 outside it.
void HomerunGame::RefreshMarkers() {
    if (!stage) return;
    const float flight = hitTime - PitchRelease;
    const float t = Math::Clamp01((pitchTime - PitchRelease) / flight);
    const auto place = [this](const Ref<LineRenderer>& ring, Vec3 at) {
        if (ring) ring->node->SetPosition(stage->PointToWorld(at));
    };
    // Shifted slightly in z so that the aim ring does not coincide with the preview ring when the
    // aim is on target.
    place(aimRing, Zone(aim) - Vec3(0, 0, 0.06f));
    place(previewRing, Zone(target));

    const float window = pitchTime < hitTime ? EarlyWindowSeconds() : LateWindowSeconds();
    // Is 1 at hitTime and falls to 0 at the edge of the early or late window, whichever side the
    // pitch is on.
    float closeness = Math::Clamp01(1 - std::fabs(pitchTime - hitTime) / window);
    timingCue = 0;
    if (!resolved && pitchTime >= PitchRelease) {
        const float z = PitchPosition(t).z;
        // Starts to rise when the pumpkin is TimingCueMetres short of the contact depth and is
        // full 0.35 m later.
        const float cue = Smooth((TimingCueMetres - (z - ContactDepth) / WorldMetre) / 0.35f);
        // This factor stays at 1 until hitTime, then fades the cue out over the late window.
        timingCue = cue * Math::Clamp01((hitTime + LateWindowSeconds() - pitchTime) / LateWindowSeconds());
    }
    closeness = Math::Clamp01(std::max(closeness, 0.65f * timingCue));
    if (previewMaterial) {
        previewMaterial->SetColor("_BaseColor",
                                  {0.65f + 0.35f * closeness, 0.38f + 0.52f * closeness, 0.15f + 0.15f * closeness, 1});
    }
    if (previewRing) {
        previewRing->width = 0.035f + 0.04f * closeness;
        previewRing->node->SetLocalScale(1);
        previewRing->node->SetActive(!resolved);
    }
    if (timingRing) {
        place(timingRing, Zone(target));
        // Shrinks from 3.8 at release to 1 at hitTime, when it meets the preview ring at the same
        // centre and scale: that is the moment to swing.
        timingRing->node->SetLocalScale(3.8f - 2.8f * t);
        timingRing->width = 0.035f + 0.025f * t;
        timingRing->node->SetActive(!resolved && pitchTime >= PitchRelease && pitchTime <= hitTime);
    }
    // Hides the member named ball, which ResolveSwing passes as the pitch index; here it is the
    // pumpkin's position on the stage.
    const Vec3 ball = pumpkin ? stage->PointToLocal(pumpkin->Position()) : Vec3::Zero;
    if (shadow) {
        place(shadow, {ball.x, 0.015f, ball.z});
        // The shadow shrinks with height: 0.8 at a height of 5, and no smaller than 0.35.
        shadow->node->SetLocalScale(std::clamp(1 - 0.04f * ball.y, 0.35f, 1.0f));
        shadow->node->SetActive(pumpkinShown);
    }
    if (!trail) return;
    // A pitch's trail stays thin for the first 65% of the way, then widens up to the plate; a hit
    // ball's has one base width.
    float width = hit ? 0.06f : 0.025f + 0.07f * Smooth((t - 0.65f) / 0.35f);
    width *= trailScale;
    if (trailStyle == 2) width *= 0.85f + 0.4f * Math::Noise(elapsed * 16, 0.3f);
    trail->width = width;
    if (trailGlow) trailGlow->width = width * (trailStyle == 2 ? 2.6f : 2.2f);
    // Points are at least 0.018 seconds apart, so a high frame rate does not shorten the stretch
    // of flight the trail covers.
    if (pumpkinShown && pitchTime >= PitchRelease && elapsed - lastTrailPointAt >= 0.018f) {
        lastTrailPointAt = elapsed;
        trailPoints.push_back(ball);
        // During the pitch the limit grows from 5 to 26 points with the square of t, about 10
        // halfway; the oldest points are dropped first.
        const std::size_t most = hit ? 26 : static_cast<std::size_t>(RoundToInt(5 + 21 * std::min(t * t, 1.0f)));
        while (trailPoints.size() > most) trailPoints.erase(trailPoints.begin());
    }
    trail->points.clear();
    // Points are kept in stage space and converted on each refresh, so the trail stays with the
    // stage if it moves.
    for (const Vec3 point : trailPoints) trail->points.push_back(stage->PointToWorld(point));
    if (trailGlow) {
        trailGlow->points = pumpkinShown && trailGlow->Enabled() ? trail->points : std::vector<Vec3>{};
    }
}

void HomerunGame::ShowResult(const std::string& text, Color color, float seconds) {
    // Set even without a label, so resultUntil is the same with or without a hub.
    resultUntil = elapsed + seconds;
    if (!resultLabel) return;
    resultLabel->SetText(text);
    resultLabel->SetColor(color);
    resultLabel->SetOpacity(1);
}

void HomerunGame::UpdateResult() {
    if (!resultLabel) return;
    // Full opacity until the last 0.18 seconds, then a linear fade; the text is emptied
    // afterwards.
    resultLabel->SetOpacity(Math::Clamp01((resultUntil - elapsed) / 0.18f));
    if (elapsed >= resultUntil && !resultLabel->Text().empty()) resultLabel->SetText("");
}

// ---- The bonus row ----

std::string HomerunGame::MultiplierDigits(float m) {
    // The thresholds sit just under 3 and 2, so a product that rounding left slightly short still
    // gets the right digits.
    if (m >= 2.99f) return "3";
    if (m >= 1.99f) return "2";
    return "1.5";
}

// Three is enough, since the distances shown are capped at 480.
int HomerunGame::Digits(int value) {
    if (value < 10) return 1;
    if (value < 100) return 2;
    return 3;
}

// Widths are shares of the glyph height, so the row keeps its proportions at both of its sizes.
float HomerunGame::SlotWidth(char c) {
    switch (c) {
        case ' ': return 0.25f;
        case '.': return 0.3f;
        case 'm':
        case 'x': return 0.62f;
        default: return 0.66f;
    }
}

// Starts the row's clock; UpdateBonusRow derives the whole animation from the time since bonusAt.
// Without a bonus or without glyphs nothing starts.
void HomerunGame::StartBonusRow() {
    if (multiplier <= 1 || !glyphs[0]) return;
    bonusIdle = false;
    bonusVolleyFired = false;
    bonusAt = elapsed;
    // Waits until the multiplier has popped in: "1.5" starts the count at 1.73 seconds and "2" at
    // 1.29. The row lasts 0.85 + 0.95 seconds beyond that.
    bonusCountStart = 0.22f * static_cast<float>(MultiplierDigits(multiplier).size() + 1) + 0.55f + 0.3f;
    bonusTotal = bonusCountStart + kCountSeconds + 0.95f;
}

std::string HomerunGame::BonusRowText() const {
    if (bonusIdle || rowLength == 0) return {};
    return std::string(rowBuf.data(), static_cast<std::size_t>(rowLength));
}

// Lays out and animates the row afresh each frame: first the number to show, then the characters
// with their entry times, then the glyphs.
void HomerunGame::UpdateBonusRow() {
    if (!glyphs[0]) return;
    // A bonusAt below -50 counts as not started; the glyphs are hidden once and bonusIdle spares
    // the work afterwards.
    if (multiplier <= 1 || bonusAt < -50) {
        if (!bonusIdle) {
            for (const Ref<TextureWidget>& glyph : glyphs) glyph->SetOpacity(0);
            bonusIdle = true;
            rowLength = 0;
        }
        return;
    }
    const float age = elapsed - bonusAt;
    const float fade = age < bonusTotal - kFadeSeconds ? 1 : Math::Clamp01((bonusTotal - age) / kFadeSeconds);
    // The first frame with fade at 0 still runs through, so the glyphs are drawn at opacity 0
    // before later frames leave here.
    if (fade <= 0 && bonusIdle) return;
    bonusIdle = fade <= 0;

    // Same rounding and cap as Settle uses for a multiplied shot, so the count ends on the
    // distance that is scored.
    const int final = std::clamp(RoundToInt(finalMetres), 0, 480);
    const int base = RoundToInt(baseMetres);
    const float count = Math::Clamp01((age - bonusCountStart) / kCountSeconds);
    // The count starts fast and slows: from 100 to 150, halfway through its time it already shows
    // 144.
    const int shown =
        age < bonusCountStart
            ? base
            : RoundToInt(static_cast<float>(base) + static_cast<float>(final - base) * (1 - std::pow(1 - count, 3.0f)));
    if (age >= bonusCountStart && !bonusVolleyFired) {
        bonusVolleyFired = true;
        // Prefers the fence placard's crossing to the outfield's. The clamp below turns a -1 into
        // the path's first point.
        const int index = fenceCrossIndex >= 0 ? fenceCrossIndex : outfieldCrossIndex;
        if (!flightPath.empty()) {
            FireCelebration(
                flightPath.at(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(flightPath.size()) - 1))));
        }
    }

    // The row: D digit places, 'm', a blank, 'x' and the multiplier.
    const int places = Digits(final);
    const std::string number = std::to_string(shown);
    rowLength = 0;
    for (int j = 0; j < places; ++j) {
        // Aligned to the right in the places of the final number, so the row keeps its width: 95
        // on the way to 143 shows a blank and then 95.
        const int fromRight = places - 1 - j;
        const int digit = static_cast<int>(number.size()) - 1 - fromRight;
        rowBuf[rowLength] = digit >= 0 ? number[static_cast<std::size_t>(digit)] : ' ';
        if (j == places - 1 && rowBuf[rowLength] == ' ') rowBuf[rowLength] = '0';
        // Each character's entry time in seconds after the row starts, 0.05 apart from left to
        // right.
        rowPop[rowLength] = 0.05f * static_cast<float>(j + 1);
        ++rowLength;
    }
    rowBuf[rowLength] = 'm';
    rowPop[rowLength] = 0.05f * static_cast<float>(places + 1);
    ++rowLength;
    rowBuf[rowLength] = ' ';
    rowPop[rowLength++] = 0;
    rowBuf[rowLength] = 'x';
    rowPop[rowLength++] = 0.55f;
    const std::string factor = MultiplierDigits(multiplier);
    for (std::size_t k = 0; k < factor.size() && rowLength < static_cast<int>(rowBuf.size()); ++k) {
        rowBuf[rowLength] = factor[k];
        rowPop[rowLength++] = 0.77f + 0.22f * static_cast<float>(k);
    }

    const float height = homeRun ? 64.0f : 54.0f;
    // Rises by 65 units as it fades out.
    const float rowY = (homeRun ? -126.0f : -24.0f) + 65 * (1 - fade);
    float width = 0;
    // The full width is needed first, to start the cursor half of it left of the centre.
    for (int j = 0; j < rowLength; ++j) width += height * SlotWidth(rowBuf[j]);
    // Jumps to 1 when the count finishes and dies away over 0.35 seconds.
    const float flash = count < 1 ? 0 : 1 - Math::Clamp01((age - bonusCountStart - kCountSeconds) / kFlashSeconds);
    float cursor = -width / 2;
    for (int j = 0; j < static_cast<int>(glyphs.size()); ++j) {
        const Ref<TextureWidget>& glyph = glyphs[j];
        if (j >= rowLength || rowBuf[j] == ' ') {
            glyph->SetOpacity(0);
            // A blank draws nothing but still takes its space.
            if (j < rowLength) cursor += height * SlotWidth(rowBuf[j]);
            continue;
        }
        const char c = rowBuf[j];
        const float slot = SlotWidth(c);
        const float a = (age - rowPop[j]) / 0.2f;
        float pop = 1;
        // A glyph not yet due keeps its slot, so those already shown do not shift when it appears.
        if (a < 0) {
            glyph->SetOpacity(0);
            cursor += height * slot;
            continue;
        }
        // The 0.2-second pop grows from 0.2 to 1.35 in its first half and settles to 1 in the
        // second.
        if (a < 0.5f) {
            pop = 0.2f + 1.15f * Math::Clamp01(2 * a);
        } else if (a < 1) {
            pop = 1.35f - 0.35f * Math::Clamp01(2 * (a - 0.5f));
        }
        const bool digit = c >= '0' && c <= '9';
        if (digit && j < places) {
            // The distance's digits tremble while counting and swell by up to 30% at the flash;
            // the multiplier's digits are kept out by the test on places.
            if (count > 0 && count < 1) pop *= 1 + 0.08f * std::sin(40 * age);
            pop *= 1 + 0.3f * flash;
        }
        if (c == 'm') pop *= 0.72f;
        // The picture holds 8 by 2 cells, with v measured from the bottom: cell 9 is the second
        // column of the lower row, at 0.125 and 0. A character not found falls to the last cell.
        const std::size_t cell = std::min(NumGlyphs.find(c), std::size_t{15});
        glyph->uvRect = {static_cast<float>(cell % 8) * 0.125f, 1 - static_cast<float>(cell / 8 + 1) * 0.5f, 0.125f,
                         0.5f};
        glyph->SetSize(static_cast<float>(RoundToInt(height * 0.78f)), static_cast<float>(RoundToInt(height)));
        float y = rowY;
        if (c == 'm') y -= 0.1f * height;
        if (c == '.') y -= 0.28f * height;
        glyph->node->SetLocalPosition({cursor + height * slot / 2, y, 0});
        glyph->node->SetLocalScale(std::max(pop, 0.0f));
        const bool gold = (digit && j < places) || c == 'm';
        const Color color = gold ? Color::Lerp(GlyphGold, Color::White, flash) : GlyphCyan;
        glyph->SetColor(color);
        glyph->SetOpacity(fade);
        cursor += height * slot;
    }
}

}  // namespace vorlane
