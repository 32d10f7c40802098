// The derby's contact: whether the bat met the pumpkin and how well, the flight that follows, and its distance.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Node.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/homerun/HomerunGame.h"

namespace vorlane {
namespace {

constexpr float kGravity = 9.81f;
// Height a ball must exceed at the fence line to pass over it; at or below this it rebounds.
constexpr float kFenceClearance = 2.94f;
constexpr float kOutfieldSquared = 5329;  // 73 units from home plate
// With kFenceZSquared, the squared half-axes of the fence's ellipse: about 103.95 units in x and
// 105 in z, centred on the stage's origin.
constexpr float kFenceXSquared = 10805.6035f;
constexpr float kFenceZSquared = 11025;
// Caps the simulation, so a ball that has not stopped rolling by then still ends its path.
constexpr int kMostSteps = 2399;
// Each retry launches at 90% of the last speed, so the eighth runs at about 48% of the first.
constexpr int kMostTries = 8;
// Time a flight takes on screen before any slowing; BuildFlightAtSpeed derives flightRate from it.
constexpr float kPlaybackSeconds = 2.45f;
constexpr float kReplayEnd = 0.54f;
constexpr Color kPlacardColor{0.55f, 0.9f, 1, 1};

}  // namespace

Vec2 HomerunGame::ClampAim(Vec2 point) {
    return {std::clamp(point.x, -1.15f, 1.15f), std::clamp(point.y, -0.82f, 0.82f)};
}

// Moves the bat's aim part of the way to the contact point, by AimAssistRatio of the gap and at
// most AimAssistMax. Aim height is measured from 1.45, hence the subtraction; JudgeContact and
// ResolveSwing must use the same offset or the judged and shaped contacts would differ.
Vec2 HomerunGame::AssistAim(Vec3 contact, Vec2 batAim) {
    Vec2 d{(contact.x - batAim.x) * AimAssistRatio, (contact.y - 1.45f - batAim.y) * AimAssistRatio};
    if (d.Length() > AimAssistMax) d = d.Normalized() * AimAssistMax;
    return batAim + d;
}

// Scores a swing from its timing error in seconds, negative when early, and its miss offset.
// ResolveSwing uses the quality and tests the distance for zero, but the flight's own speed and
// angles come from ShapeContact.
HomerunGame::ContactResult HomerunGame::Judge(float timing, Vec2 offset, int pitchIndex) {
    const Vec2 window = ContactWindowForPitch(pitchIndex);
    // NaN would slip through the range comparisons below, so non-finite input is turned away
    // first.
    if (!std::isfinite(timing) || !std::isfinite(offset.SqrLength())) return {};
    // window.x bounds early swings and window.y late ones; the tiny margin keeps a swing right on
    // the edge from being lost to rounding.
    if (timing < -(window.x + 0.000001f) || timing > window.y + 0.000001f) return {};
    const float distance = offset.Length();
    if (distance > ContactRadius) return {};
    const float bell = std::exp(-0.5f * (timing / SweetSpotSeconds) * (timing / SweetSpotSeconds));
    const float centring = Math::Clamp01(1 - distance / ContactRadius);
    // Timing falls off as a bell curve and centring is squared, so q is 1 for a perfect swing and
    // drops quickly towards the rim of the contact radius.
    const float q = Math::Clamp01(bell * centring * centring);
    ContactResult result;
    result.quality = MinimumQuality + 0.4f * q;
    result.angle = std::clamp(65 * offset.y + 32, 4.0f, 62.0f);
    // Timing is divided by the window on its own side, so either edge gives the full 38 degrees
    // even when the two windows differ.
    result.yaw = std::clamp(38 * timing / (timing < 0 ? window.x : window.y), -38.0f, 38.0f);
    result.speed = 29 + 13 * q;
    const float radians = 2 * result.angle * Math::kDegToRad;
    // Drag-free range formula. A perfect, centred swing has an angle of 32 and a speed of 42:
    // sin(64°) × 1764 / 9.81 gives 162 m before the upper limit. The floor of 1 keeps a weak hit
    // apart from a miss, which ResolveSwing recognises by distance 0.
    result.distance =
        std::clamp(RoundToInt(std::sin(radians) * result.speed * result.speed / kGravity), 1, MaxDistance);
    return result;
}

HomerunGame::ContactResult HomerunGame::JudgeContact(Vec3 contact, Vec2 batAim, float timingSeconds, int pitchIndex) {
    const Vec2 assisted = AssistAim(contact, batAim);
    return Judge(timingSeconds, {contact.x - assisted.x, contact.y - 1.45f - assisted.y}, pitchIndex);
}

// Judges by place alone: contact must lie within the depth band around ContactDepth, and the
// timing is then taken as perfect.
HomerunGame::ContactResult HomerunGame::JudgeContact(Vec3 contact, Vec2 batAim) {
    if (contact.z < ContactDepth - ContactHalfDepth || contact.z > ContactDepth + ContactHalfDepth) return {};
    return JudgeContact(contact, batAim, 0, 9);
}

float HomerunGame::HorizontalMetres(Vec3 p) {
    return std::sqrt(p.x * p.x + p.z * p.z) / WorldMetre;
}

// Empty for a multiplier of 1 or less; 1.5 gives " ×1.5" and 3 gives " ×3", without a decimal.
std::string HomerunGame::MultiplierText(float m) {
    if (m <= 1) return {};
    if (m != std::floor(m)) return " ×" + Format("{0:N1}", m);
    return " ×" + std::to_string(static_cast<int>(m));
}

// The order of the tests matters: the hit stop comes before any movement, and a settled ball would
// otherwise still read as rolling.
std::string_view HomerunGame::FlightPhase() const {
    if (!hit) return "pitch";
    if (hitStopLeft > 0) return "impact";
    if (settled) return "stopped";
    if (flightClock / PathStep < static_cast<float>(landingIndex)) return "flight";
    return "bounce / roll";
}

// Turns a swing into a miss or a launched flight. The contact is judged at swingAt, the moment of
// the press, not at the later pitchTime when the bat arrives.
void HomerunGame::ResolveSwing() {
    swingJudged = true;
    inputToImpact = 120;
    swingClock = SwingLead;
    renderedImpact = (pitchTime - swingAt) * 1000;

    // The argument is the pitch's progress: 0 at release, 1 at hitTime, above 1 for a late swing.
    const Vec3 contact = PitchPosition((swingAt - PitchRelease) / (hitTime - PitchRelease));
    contactZ = contact.z;
    lastTimingError = swingAt - hitTime;
    const ContactResult result = JudgeContact(contact, swingAim, lastTimingError, ball);
    lastQuality = result.quality;
    assistedAim = AssistAim(contact, swingAim);

    // A miss leaves hit and resolved untouched, so ShowMiss can still close the pitch with 0 m.
    if (swingAt < PitchRelease || result.distance == 0) {
        judgment = HR("MISS", "헛스윙");
        ShowResult(judgment, Color::White, 0.9f);
        return;
    }

    swingAim = assistedAim;
    hit = resolved = true;
    // Starts the flight where the pumpkin is now, at pitchTime, so it does not jump back to where
    // it was when the swing was pressed.
    launchOrigin = PitchPosition((pitchTime - PitchRelease) / (hitTime - PitchRelease));
    replayClock = 0;
    swingClock = SwingLead;
    impactAge = 0;

    // ShapeContact must come before BuildFlight, which reads the launch values it sets. The hit
    // stop follows both, because fenceIndex is known only once the path is built.
    ShapeContact(result, {contact.x - assistedAim.x, contact.y - 1.45f - assistedAim.y});
    BuildFlight();
    hitStopLeft = fenceIndex >= 0 ? 0.1f : 0;

    audio->Play(result.quality >= 0.85f ? "hr_solid" : "hr_glance", 0.75f, false);
    trailPoints.clear();
    SetTrailStyle(0);

    // The words describe the shaped launch, not the angles Judge returned. The shaped angle starts
    // at 4 degrees, so a ground ball covers just 4 to 5.
    const float shapedAngle = launchAngle * Math::kRadToDeg;
    const float shapedYaw = launchYaw * Math::kRadToDeg;
    std::string words = result.quality >= 0.85f ? HR("SOLID", "정타") : HR("HIT", "안타");
    words += " · ";
    if (shapedAngle <= 5) {
        words += HR("GROUND", "땅볼");
    } else if (shapedAngle < 25) {
        words += HR("LINER", "라이너");
    } else {
        words += HR("FLY", "뜬공");
    }
    if (std::fabs(shapedYaw) > 8) words += " · " + (shapedYaw < 0 ? HR("PULL", "당겨치기") : HR("PUSH", "밀어치기"));
    judgment = words;
    ShowResult(judgment, Color::White, 0.9f);
    if (hitEffect && stage) hitEffect->SetPosition(stage->PointToWorld(launchOrigin));
}

// Sets the launch values from the contact and the shot's own variation: target, pitch kind and the
// shot fields. Angles are clamped in degrees and stored in radians.
void HomerunGame::ShapeContact(const ContactResult& result, Vec2 offset) {
    // Undoes Judge's scaling to get its q back from the quality.
    const float q = Math::Clamp01((result.quality - MinimumQuality) / 0.4f);
    const float yaw =
        std::clamp(24 * target.x + 42 * offset.x + 42 * (lastTimingError / SweetSpotSeconds), -38.0f, 38.0f);
    float kindLift = 0;
    if (currentPitch == PitchKind::Curve) kindLift = 5;
    if (currentPitch == PitchKind::Sinker || currentPitch == PitchKind::Changeup) kindLift = 2;
    // A centred curve with no shot lift or spin leaves at 30 + 5 = 35 degrees.
    const float angle = std::clamp(42 * offset.y + 30 + kindLift + shotLift + 7 * shotSpin, 4.0f, 42.0f);
    airDrag = shotDrag;
    sideSpin = 0.55f * offset.x + 0.8f * shotSpin;
    backspin = 0.1f + 0.8f * q;
    carryBonus = 0;
    // Middling contact hit high enough, with a low shotRoll, gets extra speed and backspin;
    // quality of 0.85 and above is left out.
    if (result.quality >= 0.65f && result.quality < 0.85f && angle >= 20 && shotRoll < 0.09f) {
        carryBonus = 5.8f;
        backspin += 1.1f;
    }
    // The exponent saves most of the gain for clean hits: without a bonus, q of 0.5 gives about
    // 30.8 and q of 1 gives 39.5.
    launchSpeed = carryBonus + 27 + 12.5f * std::pow(q, 1.7f);
    launchAngle = angle * Math::kDegToRad;
    launchYaw = yaw * Math::kDegToRad;
}

// Launches from given values without judging a swing. Angles come in degrees; the hit stop, trail
// and judgment text are left as they were.
void HomerunGame::Launch(Vec3 from, float speedMetres, float angleDegrees, float yawDegrees, float drag, float spin,
                         float backspinAmount) {
    launchOrigin = from;
    launchSpeed = speedMetres;
    launchAngle = angleDegrees * Math::kDegToRad;
    launchYaw = yawDegrees * Math::kDegToRad;
    airDrag = drag;
    sideSpin = spin;
    backspin = backspinAmount;
    hit = resolved = true;
    BuildFlight();
}

// Rebuilds the whole path at a lower speed until its undoubled resting distance fits MaxDistance.
// launchSpeed keeps the value first asked for.
void HomerunGame::BuildFlight() {
    float speed = launchSpeed;
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        if (BuildFlightAtSpeed(speed)) return;
        speed *= 0.9f;
    }
    throw std::logic_error("Unable to bound derby trajectory");
}

// Only the first call after a reset counts, so a ball that bounces and then reaches the stands
// stays a field contact.
void HomerunGame::RecordFirstContact(ContactTarget contact, int index, Vec3 point) {
    if (firstContact != ContactTarget::None) return;
    firstContact = contact;
    firstContactIndex = index;
    firstContactPoint = point;
}

// Simulates the flight up front in steps of PathStep; AdvanceFlight then merely plays it back.
// Returns false if the ball rests beyond MaxDistance. All results are reset first, because a retry
// reuses the same fields.
bool HomerunGame::BuildFlightAtSpeed(float speed) {
    constexpr float dt = PathStep;
    flightPath.clear();
    flightPath.push_back(launchOrigin);
    bounceFrames.clear();
    bounceCount = 0;
    rollIndex = landingIndex = fenceIndex = outfieldCrossIndex = fenceCrossIndex = -1;
    firstContact = ContactTarget::None;
    firstContactIndex = -1;
    firstContactPoint = Vec3::Zero;
    outfieldPlacard = fencePlacard = outfieldShown = fenceShown = hitFence = false;
    multiplier = 1;

    // f and s are metres along and across the launch direction, with speeds v and u; h is height
    // in stage units and w the vertical speed.
    float f = 0;
    float s = 0;
    float h = launchOrigin.y;
    float v = speed * std::cos(launchAngle);
    float w = speed * std::sin(launchAngle);
    float u = 0;
    bool rolling = false;
    bool fenceCrossed = false;
    bool outfieldTested = false;
    const float sinYaw = std::sin(launchYaw);
    const float cosYaw = std::cos(launchYaw);
    // Yaw 0 heads along +z and positive yaw turns towards +x; s runs at right angles to f.
    const auto placeX = [&] { return launchOrigin.x + (f * sinYaw + s * cosYaw) * WorldMetre; };
    const auto placeZ = [&] { return launchOrigin.z + (f * cosYaw - s * sinYaw) * WorldMetre; };

    // One point is added per step after the origin, so step i is also index i in flightPath. The
    // stored indices depend on that.
    for (int i = 1;; ++i) {
        const float previousX = placeX();
        const float previousZ = placeZ();
        if (rolling) {
            // The slowing is per step, not scaled by dt, so a change to PathStep would change how
            // far balls roll.
            v = Math::MoveTowards(v, 0, launchAngle < 0.15f ? 0.0583333f : 0.0833333f);
        } else {
            v *= std::exp(-airDrag * dt);
            // Backspin offsets part of gravity in proportion to forward speed, up to 35; after a
            // fence rebound v is negative and the lift is gone.
            w -= (kGravity - backspin * Math::Clamp01(v / 35)) * dt;
            h += w * dt * 0.7f;
            if (h <= GroundHeight) {
                if (landingIndex < 0) landingIndex = i;
                RecordFirstContact(ContactTarget::Field, i, {previousX, GroundHeight, previousZ});
                // Shares of forward and vertical speed kept in a bounce. Launches below 0.15 rad,
                // about 8.6 degrees, skid: they keep more forward speed and rise less.
                float kv = 0.62f;
                float kw = 0.3f;
                if (launchAngle < 0.15f) {
                    kv = 0.82f;
                    kw = 0.24f;
                } else if (launchAngle < 0.5f) {
                    kw = 0.4f;
                }
                ++bounceCount;
                bounceFrames.push_back(i);
                v *= kv;
                // Too weak a rebound becomes a roll. Coming down at 4 with kw of 0.3 leaves 1.2,
                // so it rolls; coming down at 10 leaves 3, so it bounces.
                if (kw * -w < 1.3f) {
                    rollIndex = i;
                    w = 0;
                    rolling = true;
                    h = GroundHeight;
                } else {
                    w = kw * -w;
                    h = GroundHeight;
                    if (!hitFence) u += sideSpin * dt;
                }
            } else if (!hitFence) {
                u += sideSpin * dt;
            }
        }
        s += u * dt;
        f += v * dt;
        float x = placeX();
        float z = placeZ();

        // Tested once, on the first step past the line, and only for a ball still in the air that
        // has touched nothing.
        if (!outfieldTested && bounceCount == 0 && !hitFence && x * x + z * z >= kOutfieldSquared) {
            outfieldTested = true;
            if (HomerunStadium::OutfieldPlacardHit(x, z, h)) {
                outfieldPlacard = true;
                outfieldCrossIndex = i;
            }
        }
        if (bounceCount > 0 || hitFence) outfieldTested = true;

        if (!fenceCrossed && !hitFence && x * x / kFenceXSquared + z * z / kFenceZSquared >= 1) {
            if (h > kFenceClearance) {
                fenceCrossed = true;
                if (HomerunStadium::FencePlacardHit(x, z, h)) {
                    fencePlacard = true;
                    fenceCrossIndex = i;
                }
            } else {
                RecordFirstContact(ContactTarget::Fence, i, {x, h, z});
                hitFence = true;
                // Takes back this step's advance so the ball stays inside the fence, then sends it
                // back at 35% of its speed: 20 becomes -7. This is why x and z are worked out
                // again below.
                f -= v * dt;
                v = -std::fabs(v) * 0.35f;
            }
        }
        x = placeX();
        z = placeZ();

        if (fenceCrossed && !hitFence) {
            Vec3 seat;
            // Checks the segment from the previous point to the new one, so a fast ball cannot
            // skip over a seat between steps.
            if (seats.Hit(flightPath.back(), {x, h, z}, seat)) {
                flightPath.push_back(seat);
                fenceIndex = static_cast<int>(flightPath.size()) - 1;
                RecordFirstContact(ContactTarget::Grandstand, fenceIndex, seat);
                // From here on fenceIndex marks a home run: it is kept only when the ball reached
                // the seats without touching anything first.
                if (firstContact != ContactTarget::Grandstand || bounceCount > 0) fenceIndex = -1;
                if (landingIndex < 0) landingIndex = static_cast<int>(flightPath.size()) - 1;
                break;
            }
        }
        flightPath.push_back({x, h, z});
        if ((rolling && std::fabs(v) < 0.001f) || i >= kMostSteps) break;
    }

    if (landingIndex < 0) landingIndex = static_cast<int>(flightPath.size()) - 1;
    landingMetres = HorizontalMetres(flightPath.at(static_cast<std::size_t>(landingIndex)));
    finalMetres = baseMetres = HorizontalMetres(flightPath.back());
    multiplier = 1;
    // Path seconds per second of play: a path of 4.9 seconds runs at rate 2.
    flightRate = static_cast<float>(flightPath.size() - 1) * dt / kPlaybackSeconds;
    // The limit applies before the bonus; a multiplied distance has its own cap of 480, so 170 m
    // times 3 is cut from 510.
    if (finalMetres > static_cast<float>(MaxDistance)) return false;
    if (outfieldPlacard) multiplier = HomerunStadium::OutfieldMultiplier;
    // The fence placard pays only if the ball also reaches the seats as a home run.
    if (fencePlacard && fenceIndex >= 0) multiplier *= HomerunStadium::FenceMultiplier;
    if (multiplier > 1) finalMetres = std::min(finalMetres * multiplier, 480.0f);
    return true;
}

Vec3 HomerunGame::FlightPosition(float seconds) const {
    if (flightPath.empty()) return launchOrigin;
    const float last = static_cast<float>(flightPath.size() - 1);
    // Clamped to the path, so times outside it give its first or last point; k of 2.25 lies a
    // quarter of the way from point 2 to point 3.
    const float k = std::clamp(seconds / PathStep, 0.0f, last);
    const auto j = static_cast<std::size_t>(std::floor(k));
    const std::size_t next = std::min(j + 1, flightPath.size() - 1);
    return Vec3::LerpUnclamped(flightPath[j], flightPath[next], k - static_cast<float>(j));
}

// Moves flightClock, which counts path seconds, and fires each event as the clock passes its
// index. The small 0.0001 margins keep rounding from withholding an event on the last point.
void HomerunGame::AdvanceFlight(float dt) {
    if (hitStopLeft > 0 || flightPath.empty()) return;
    float speedFactor = 1;
    // A home run waits for the opening of the replay, then slows over the last 7% before the
    // seats.
    if (fenceIndex >= 0) {
        if (replayClock < kReplayEnd) return;
        if (flightClock / PathStep > 0.93f * static_cast<float>(fenceIndex)) speedFactor = 0.65f;
    }
    const float end = static_cast<float>(flightPath.size() - 1) * PathStep;
    flightClock = std::min(flightClock + speedFactor * flightRate * dt, end);

    if (outfieldPlacard && !outfieldShown &&
        flightClock + 0.0001f >= static_cast<float>(outfieldCrossIndex) * PathStep) {
        outfieldShown = true;
        if (stadium) stadium->PlacardPassed(false, elapsed);
        SetTrailStyle(1);
        ShowResult("×1.5!", kPlacardColor, 1.1f);
        audio->Play("hr_glance", 0.5f, true);
    }
    if (fencePlacard && fenceIndex >= 0 && !fenceShown &&
        flightClock + 0.0001f >= static_cast<float>(fenceCrossIndex) * PathStep) {
        fenceShown = true;
        if (stadium) stadium->PlacardPassed(true, elapsed);
        if (trailStyle <= 1) SetTrailStyle(1);
        ShowResult("×2!", kPlacardColor, 1.1f);
        audio->Play("hr_glance", 0.6f, true);
    }
    // Comes after the placards, so when one frame passes several marks the home run's trail style
    // is the one that stays.
    if (!homeRun && fenceIndex >= 0 && flightClock + 0.0001f >= static_cast<float>(fenceIndex) * PathStep) {
        homeRun = true;
        homeAt = elapsed;
        FireCelebration(flightPath.at(static_cast<std::size_t>(fenceIndex)));
        SetTrailStyle(2);
        audio->Play("hr_cheer", 0.42f, false);
        StartBonusRow();
        if (resultLabel) {
            // Ending the label now and updating it at once clears any placard text before the
            // celebration.
            resultUntil = elapsed;
            UpdateResult();
        }
        UpdateCelebration();
    }
    // A loop, because one frame may pass several bounces; the volume falls from 0.32 to 0.21 to
    // 0.16.
    while (bounceSounds < static_cast<int>(bounceFrames.size()) &&
           flightClock >= static_cast<float>(bounceFrames[static_cast<std::size_t>(bounceSounds)]) * PathStep) {
        audio->Play("hr_bounce", 0.32f / (0.5f * static_cast<float>(bounceSounds) + 1), false);
        ++bounceSounds;
    }
    if (rollIndex >= 0 && flightClock >= static_cast<float>(rollIndex) * PathStep && flightClock < end &&
        elapsed - lastRollSound >= 0.28f) {
        lastRollSound = elapsed;
        audio->Play("hr_roll", 0.055f, false);
    }
    // Settle adds to the score each time it runs and nothing here tests settled, so the caller
    // must stop advancing once it is set.
    if (flightClock + 0.0001f >= end) Settle();
}

void HomerunGame::Settle() {
    settled = true;
    settleAt = pitchTime;
    const int metres = RoundToInt(finalMetres);
    // Uses the cap that matches how finalMetres was limited when the path was built.
    lastDistance = multiplier > 1 ? std::clamp(metres, 0, 480) : std::clamp(metres, 0, MaxDistance);
    score += lastDistance;
    if (stadium) stadium->SetDistance(lastDistance);
    if (!homeRun && lastDistance > 79 && stadium) stadium->ReactToBigHit(elapsed, firstContactPoint);

    // A multiplied shot spells out its sum, such as "100 m ×1.5 = 150 m".
    const std::string distance = multiplier > 1
                                     ? std::to_string(RoundToInt(baseMetres)) + " m" + MultiplierText(multiplier) +
                                           " = " + std::to_string(lastDistance) + " m"
                                     : std::to_string(lastDistance) + " m";
    judgment += " · " + distance;
    if (homeRun) {
        judgment = HR("HOME", "홈런") + " · " + judgment;
    } else if (multiplier <= 1) {
        ShowResult(distance, Color::White, 0.9f);
    } else {
        // A home run started its bonus row on reaching the seats; other multiplied shots start it
        // here.
        StartBonusRow();
        audio->Play("hr_cheer", 0.3f, false);
    }
}

void HomerunGame::ShowMiss() {
    // A pitch already hit or closed is left alone, so a miss cannot overwrite its result.
    if (resolved) return;
    audio->Play("hr_catch", 0.65f, false);
    lastDistance = 0;
    resolved = true;
    judgment = HR("MISS", "헛스윙") + " · 0 m";
    if (stadium) stadium->SetDistance(0);
    ShowResult(judgment, Color::White, 0.9f);
}

}  // namespace vorlane
