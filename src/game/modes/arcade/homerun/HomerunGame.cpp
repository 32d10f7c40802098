// The derby's run: its start and end, the ten pitches and the swing.

#include "game/modes/arcade/homerun/HomerunGame.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/modes/arcade/MiniGameAudio.h"
#include "game/modes/arcade/MiniGameWidgets.h"
#include "game/modes/arcade/UIMiniGameHub.h"
#include "game/modes/arcade/homerun/HomerunAssets.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// OnFrame caps each step at this many seconds, so a stall of half a second moves the run on by
// only 0.1 s.
constexpr float kLongestFrame = 0.1f;
// The end of a missed swing: SwingLead 0.12 + MissFollowSeconds 0.12 + MissRecoverySeconds 0.13 =
// 0.37. Changing one of those three means changing this too.
constexpr float kSwingEnd = 0.37f;
// Load weight per second, so going from no load to a full one takes at least 1 / 8 = 0.125 s.
constexpr float kLoadRate = 8;
constexpr float kHideAfter = 0.12f;
// Slack for rounding when the pitch clock is held against the end of the late window. Tap, Frame
// and UpdatePumpkin all add it, so they agree on when that window has closed.
constexpr float kLateEpsilon = 0.000001f;
// Where the pitcher's hand is drawn to at the moment of release, in stage space. SamplePitcher
// bends the arm towards it.
constexpr Vec3 kReachPoint{-0.38f, 2.65f, 18.96f};
constexpr Vec3 kSpinDegrees{90, 140, 45};

// Eases 0..1 with no slope at either end, so blends start and stop without a jerk. Input outside
// the range is clamped: 0.25 gives 0.156, 0.5 gives 0.5, and 3 gives 1.
float Smooth(float x) {
    x = Math::Clamp01(x);
    return x * x * (3 - 2 * x);
}

}  // namespace

// ---- Tables ----

float HomerunGame::PitchFlightSeconds(PitchKind kind) {
    // Seconds from release until the ball reaches ContactDepth. NextBall adds PitchRelease, so a
    // fastball arrives at 0.52 + 0.872 = 1.392 on the pitch clock and a changeup at 1.76.
    switch (kind) {
        case PitchKind::Fastball: return 0.872f;
        case PitchKind::Curve: return 1.0f;
        case PitchKind::Slider: return 0.864f;
        case PitchKind::Sinker: return 0.92f;
        case PitchKind::Changeup: return 1.24f;
        case PitchKind::Knuckle: return 0.976f;
    }
    return 1;
}

std::string_view HomerunGame::PitchKey(PitchKind kind) {
    // The entries follow the order of PitchKind, which is used as the index. A kind added to the
    // enum without a row here, or in PitchKorean, makes at() throw.
    constexpr std::array<std::string_view, 6> kKeys{"FASTBALL", "CURVE", "SLIDER", "SINKER", "CHANGEUP", "KNUCKLE"};
    return kKeys.at(static_cast<std::size_t>(kind));
}

std::string_view HomerunGame::PitchKorean(PitchKind kind) {
    constexpr std::array<std::string_view, 6> kNames{"직구", "커브", "슬라이더", "싱커", "체인지업", "너클"};
    return kNames.at(static_cast<std::size_t>(kind));
}

// Returns the early allowance in x and the late one in y, in seconds. The first four balls get the
// wide opening window; from index 4 to 7 it narrows from 0.18/0.11 to 0.16/0.10 and then stays
// there. Index 5 gives about 0.173/0.107.
Vec2 HomerunGame::ContactWindowForPitch(int index) {
    if (index < 4) return {OpeningEarlySeconds, OpeningLateSeconds};
    const float t = Math::Clamp01(static_cast<float>(index - 4) / 3);
    return {0.18f - 0.02f * t, 0.11f - 0.01f * t};
}

std::string HomerunGame::HR(std::string_view word, std::string_view korean) {
    return UIMiniGameHub::Text("HR_" + std::string(word), korean);
}

// Half the width and height of the area that the target wanders in, growing in three groups of
// balls: 0-3, 4-7 and 8-9. The last group is capped, because ball stands at 10 once the run is
// complete.
Vec2 HomerunGame::TargetRange() const {
    const auto i = static_cast<float>(ball);
    if (ball < 4) return Vec2::Lerp({0.22f, 0.16f}, {0.28f, 0.2f}, i / 3);
    if (ball < 8) return Vec2::Lerp({0.34f, 0.24f}, {0.48f, 0.32f}, (i - 4) / 3);
    return Vec2::Lerp({0.58f, 0.4f}, {0.64f, 0.44f}, std::min(i - 8, 1.0f));
}

float HomerunGame::FollowSeconds() const {
    if (swingJudged && !hit) return MissFollowSeconds;
    // Chosen so that the clip leaves the impact at 8/11 of its peak speed instead of stopping
    // dead. With impactFrame at 0.4667 this is 3 * 0.4333 * 0.11 / (2 * 0.3067), about 0.233 s.
    return 3 * (FollowFrame - impactFrame) * 0.11f / (2 * (impactFrame - LoadedFrame));
}

Vec3 HomerunGame::SwordGrip() const {
    return bat && stage ? stage->PointToLocal(bat->Position()) : Vec3::Zero;
}

Vec3 HomerunGame::HandPosition() const {
    return pitcherHand && stage ? stage->PointToLocal(pitcherHand->Position()) : Vec3::Zero;
}

// Three pieces that meet without a jump: an eased pull back to LoadedFrame, a quadratic run up to
// impactFrame at SwingLead, and a cubic slow-down to FollowFrame. At s = 0.08 the middle piece is
// half way in time but a quarter of the way in frames: 0.16 + 0.25 * 0.3067 = 0.237.
float HomerunGame::SwingFrameAt(float s) const {
    if (s < PullbackSeconds) {
        // Starts from the frame that the load pose had at the tap, which is why inputLoad is kept.
        // Starting from a fixed 0.2 would make a loaded batter twitch.
        return Math::Lerp(0.2f - 0.02f * Math::Clamp01(inputLoad), LoadedFrame, Smooth(s / PullbackSeconds));
    }
    if (s < SwingLead) {
        const float v = Math::Clamp01((s - PullbackSeconds) / 0.08f);
        return LoadedFrame + std::min(v * v, 1.0f) * (impactFrame - LoadedFrame);
    }
    const float g = swingJudged && !hit ? MissFollowSeconds : FollowSeconds();
    const float w = Math::Clamp01((s - SwingLead) / g);
    return impactFrame + (FollowFrame - impactFrame) * (1 - std::pow(1 - w, 3.0f));
}

Vec3 HomerunGame::BallPosition() const {
    return pumpkin && stage ? stage->PointToLocal(pumpkin->Position()) : Vec3::Zero;
}

// ---- The run ----

void HomerunGame::Begin(std::int32_t seed, Done done) {
    buildStarted = std::chrono::steady_clock::now();
    finished = std::move(done);
    // The run's draws come from this stream, so the same seed gives the same pitches as long as
    // the number and order of the draws stay as they are.
    random = RandomStream(static_cast<std::uint32_t>(seed));
    audio = &MiniGameAudio::For(node);
    try {
        HomerunAssets::Install();
        seats = HomerunStadium::MakeTerraces();

        // The stage stands far from the world's origin and on a layer of its own, which keeps its
        // picture apart from the rest of the scene.
        origin = {24000, 12000, 24000};
        stage = Node::Create("미니게임 전용 무대");
        stage->SetLayer(StageLayer);
        stage->SetPosition(origin);
        const Ref<Node> holder = Node::Create("미니게임 전용 카메라", stage);
        holder->SetLocalPosition(CatcherPosition);
        holder->LookAt(origin + CatcherFocus);
        stageCamera = holder->Add<Camera>();
        stageCamera->cullingMask = MaskOf(StageLayer);
        stageCamera->backgroundColor = {0.08f, 0.11f, 0.16f, 1};
        stageCamera->nearClip = 0.1f;
        stageCamera->farClip = 420;
        stageCamera->fieldOfView = CatcherFov;
        stageCamera->allowHdr = false;
        stageCamera->postProcessing = false;

        screen = MiniGameWidgets::Texture(node, nullptr, "Homerun screen", static_cast<int>(ViewWidth),
                                          static_cast<int>(ViewHeight), 0, 0, 12);
        RefreshRenderTarget();
        // Taken while the camera is still in its catcher's pose; NextBall puts it back here before
        // each pitch.
        restingCameraPosition = holder->LocalPosition();
        restingCameraRotation = holder->LocalRotation();

        stadium = std::make_unique<HomerunStadium>(stage, stageCamera);
        BuildPitcher();
        BuildBatter();
        BuildField();
        BuildControls();
        BuildPitchOrder();
        // The bat is the drawn node whose name ends in "_w". If several match, the last one is
        // kept. SampleSwing leaves out the bat and its trail when there is none.
        for (const Ref<Renderer>& drawn : batter->GetAllInChildren<Renderer>()) {
            if (!drawn->node->Name().ends_with("_w")) continue;
            drawn->SetEnabled(true);
            bat = drawn->node;
        }
        // Done after the builders, so that what they placed under the stage is on the layer that
        // stageCamera draws.
        stage->SetLayerOfTree(StageLayer);

        running = true;
        SetGyro(CanGyro() && Preferences::GetInt(GyroPreference, 0) == 1, false);
        // Needs the pitch order, the pitcher's bones and the resting camera pose, so it comes
        // after all the building.
        NextBall();
        stageBuildMs =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - buildStarted).count();
    } catch (...) {
        // Clearing running first makes a later End return at once, so a run that failed to build
        // reports no result. The caller gets the exception instead.
        running = false;
        Cleanup();
        throw;
    }
}

void HomerunGame::End() {
    if (!running) return;
    running = false;
    Cleanup();
    // The callback is moved out before it is called, so a run reports at most once, and the
    // callback finds the stage already cleaned up and finished empty.
    const Done report = std::exchange(finished, nullptr);
    if (report) report(score, RoundToInt(static_cast<double>(elapsed) * 1000), ball);
}

void HomerunGame::OnDisable() {
    End();
    // End returns early when no run is going, so this second call covers that case. Cleanup
    // therefore has to bear being run twice in a row.
    Cleanup();
}

void HomerunGame::OnDestroy() {
    Cleanup();
}

void HomerunGame::OnAppPause(bool paused) {
    // A pause ends the run for good with the score reached so far; there is no resuming.
    if (paused) End();
}

void HomerunGame::Play(std::string_view clip) {
    if (!batterAnimation) return;
    const std::string name = "mini_" + std::string(clip);
    if (!batterAnimation->HasClip(name)) return;
    batterAnimation->Play(name);
    // Speed 0 holds the clip still, since SampleSwing sets its time by hand from the swing clock.
    batterAnimation->SetSpeed(name, 0);
}

float HomerunGame::Rand(float min, float max) {
    return min + (max - min) * Math::Clamp01(static_cast<float>(random.NextDouble()));
}

void HomerunGame::BuildPitchOrder() {
    // Only the ninth ball is left to chance: a slider or a curve. The other nine are the same in
    // each run.
    const bool slider = random.Range(0, 2) == 1;
    pitchOrder = {PitchKind::Fastball, PitchKind::Fastball, PitchKind::Changeup,
                  PitchKind::Fastball, PitchKind::Fastball, PitchKind::Changeup,
                  PitchKind::Curve,    PitchKind::Slider,   slider ? PitchKind::Slider : PitchKind::Curve,
                  PitchKind::Knuckle};
}

void HomerunGame::NextBall() {
    swung = swingJudged = hit = resolved = targetLocked = settled = homeRun = false;
    pitchTime = swingClock = loadAmount = inputLoad = replayClock = impactAge = hitStopLeft = flightClock = 0;
    // -100 stands for "not started" in these time stamps. Readers test for values above -50, which
    // works because elapsed counts up from 0.
    bonusAt = -100;
    celebrateSoundAt = -100;
    homeAt = -100;
    fireworksPlayed = 0;
    bounceSounds = 0;
    lastRollSound = -100;
    bounceCount = 0;
    lastDistance = 0;
    multiplier = 1;
    fenceIndex = -1;
    flightPath.clear();
    trailPoints.clear();
    bladePoints.clear();
    for (const Ref<LineRenderer>& line : {trail, trailGlow, bladeTrail}) {
        if (line) line->points.clear();
    }
    firstContact = ContactTarget::None;
    firstContactIndex = -1;
    firstContactPoint = Vec3::Zero;
    if (stadium) stadium->ResetPresentation();
    if (stageCamera) {
        stageCamera->node->SetLocalPosition(restingCameraPosition);
        stageCamera->node->SetLocalRotation(restingCameraRotation);
        stageCamera->fieldOfView = CatcherFov;
    }
    cameraBase = restingCameraPosition;
    cameraCut = "catcher";

    // ball must be 0 to 9 here, or at() throws. Frame sees to that by calling End instead when the
    // tenth ball is done.
    currentPitch = pitchOrder.at(static_cast<std::size_t>(ball));
    hitTime = PitchRelease + PitchFlightSeconds(currentPitch);

    // These draws are made for every ball, hit or not, so a miss does not shift the random numbers
    // of the balls after it.
    shotRoll = Rand(0, 1);
    shotLift = Rand(-3, 3);
    shotDrag = Rand(0.018f, 0.034f);
    shotSpin = Rand(-1, 1);

    // The pitcher is posed at the release for a moment just to read where the hand will be, then
    // put back to the start. The pitch thus begins exactly where the hand lets go.
    SamplePitcher(PitchRelease);
    pitchOrigin = pitcherHand && stage ? HandPosition() : Vec3(0, 2.4f, 19);
    SamplePitcher(0);

    float size = 0;
    if (ball < 4) {
        size = Rand(0.04f, 0.08f);
    } else if (ball < 8) {
        size = Rand(0.22f, 0.36f);
    } else {
        size = Rand(0.65f, 0.85f);
    }
    // The size grows with the same ball groups as the target range, and the sign picks the side to
    // which the pitch breaks.
    bend = random.Range(0, 2) == 1 ? size : -size;
    phase = Rand(0, 2 * Math::kPi);

    // Works only because targetLocked was cleared above; with the lock still set, the last ball's
    // target would be kept.
    UpdatePitchTarget(0);

    judgment = HR(PitchKey(currentPitch), PitchKorean(currentPitch));
    if (resultLabel) {
        resultLabel->SetText("");
        resultUntil = -100;
    }
    if (previewRing) previewRing->node->SetActive(true);
    pumpkinShown = true;
    if (pumpkin) {
        pumpkin->SetActive(true);
        pumpkin->SetLocalScale(pumpkin->LocalScale());
        if (pitcherHand && stage) pumpkin->SetLocalPosition(stage->PointToLocal(pitcherHand->Position()));
    }
    Play("idle");
    RefreshMarkers();
}

void HomerunGame::UpdatePitchTarget(float clock) {
    if (targetLocked) return;
    const Vec2 range = TargetRange();
    const float drift = ball < 4 ? 0.45f : (ball < 8 ? 0.65f : 0.85f);
    // Capping the clock at the release makes the final target the same at any frame rate, however
    // far the locking frame overshoots. On the first ball the x phase has by then moved on by 0.95
    // * 0.45 * 0.52 = 0.22 radians.
    const float c = std::min(clock, PitchRelease);
    target = {range.x * std::sin(phase + 0.95f * drift * c), range.y * std::cos(0.73f * phase + 1.1f * drift * c)};
    if (clock < PitchRelease) return;
    targetLocked = true;
    if (releasedPitches < PitchCount) ReleasePumpkin();
}

// Here t is the share of the flight: 0 at release, 1 at ContactDepth. Past 1 the ball runs on in a
// straight line, as the curved terms are capped and zero there.
Vec3 HomerunGame::PitchPosition(float t) const {
    const Vec3 o = pitchOrigin;
    const Vec2 aimAt = target;
    const float u = std::max(t, 0.0f);
    const float a = std::min(u, 1.0f);
    const float arc = 4 * a * (1 - a);
    // Peaks at 1 when a = 2/3, so the break comes late in the flight. It is zero at both ends, as
    // arc is, so every kind of pitch still arrives exactly at the target.
    const float late = 6.75f * a * a * (1 - a);
    // Height of the arc, larger the further the ball has to drop, but at least 0.34. From a hand
    // at 2.4 to a target at y 0 it is 0.25 * 0.95 + 0.18 = 0.4175.
    const float lift = std::max(0.25f * (o.y - (aimAt.y + 1.45f)) + 0.18f, 0.34f);
    Vec3 p{o.x + u * (aimAt.x - o.x), o.y + u * (aimAt.y + 1.45f - o.y) + arc * lift, o.z + u * (ContactDepth - o.z)};
    switch (currentPitch) {
        case PitchKind::Fastball: break;
        case PitchKind::Curve:
            p.x += 0.5f * late * bend;
            p.y += 0.35f * arc + 1.5f * late * std::fabs(bend);
            break;
        case PitchKind::Slider:
            // A bend of 0.3 carries the ball 0.54 sideways two thirds of the way in, and all of it
            // is gone on arrival.
            p.x += 1.8f * late * bend;
            p.y += 0.12f * arc;
            break;
        case PitchKind::Sinker:
            p.x += -0.6f * late * bend;
            p.y += 0.25f * arc + 0.32f * late;
            break;
        case PitchKind::Changeup: p.y += 0.28f * arc + 0.12f * late; break;
        case PitchKind::Knuckle:
            // The wobble is scaled by late, so it is strongest near the plate yet still dies out
            // at the target.
            p.x += 0.4f * bend * late * std::sin(23 * u + phase);
            p.y += 0.2f * arc + 0.17f * late * std::sin(31 * u + phase);
            break;
    }
    return p;
}

void HomerunGame::SamplePitcher(float clock) {
    if (!pitcherAnimation) return;
    // Stretches the clip so that its release frame falls on PitchRelease. With attackReleaseTime
    // at 0.7, a clock of 0.26 shows the clip at 0.35.
    const float a = attackReleaseTime * clock / PitchRelease;
    const float attackLength = pitcherAnimation->Length("pitch_atk");
    for (ClipState& state : pitcherAnimation->States()) {
        pitcherAnimation->SetStateEnabled(state, false);
        state.weight = 0;
    }
    if (ClipState* attack = pitcherAnimation->State("pitch_atk"); attack && a <= attackLength) {
        pitcherAnimation->SetStateEnabled(*attack, true);
        attack->weight = 1;
        attack->speed = 0;
        attack->time = a;
    } else if (ClipState* idle = pitcherAnimation->State("pitch_idle")) {
        pitcherAnimation->SetStateEnabled(*idle, true);
        idle->weight = 1;
        idle->speed = 0;
        idle->time = std::fmod(a - attackLength, std::max(pitcherAnimation->Length("pitch_idle"), 0.01f));
    }
    // The clips must be posed before the bones are read below, because the arm is corrected on top
    // of the animated pose.
    pitcherAnimation->Pose();

    if (!pitcherUpperArm || !pitcherForearm || !pitcherHand || !stage) return;
    // The pull towards kReachPoint grows to full at the release and fades out over the next 0.28
    // s.
    const float w = clock <= PitchRelease ? Smooth(clock / PitchRelease) : 1 - Smooth((clock - PitchRelease) / 0.28f);
    const Vec3 hand = stage->PointToLocal(pitcherHand->Position());
    const Vec3 shoulder = stage->PointToLocal(pitcherUpperArm->Position());
    const Vec3 elbow = stage->PointToLocal(pitcherForearm->Position());
    const Vec3 wanted = hand + (kReachPoint - hand) * w;
    const float upper = Vec3::Distance(shoulder, elbow);
    const float lower = Vec3::Distance(elbow, hand);
    const Vec3 toWanted = wanted - shoulder;
    const Vec3 d = toWanted.Length() < 0.00001f ? Vec3::Zero : toWanted.Normalized();
    // Keeps the reach within what two bones of these lengths can span, with a small margin so that
    // the arm is never quite straight or fully folded.
    const float r = std::clamp(toWanted.Length(), std::fabs(upper - lower) + 0.001f, upper + lower - 0.001f);
    if (r <= 0) return;
    const Vec3 forward = stage->DirectionToLocal(stage->Forward());
    // The stage's forward direction, less its part along the reach, decides which way the elbow
    // points.
    const Vec3 hint = (forward - Vec3::Project(forward, d)).Normalized();
    // Law of cosines: how far along the reach the elbow sits. Two bones of 0.3 and a reach of 0.5
    // give 0.25, and the elbow then stands 0.166 off the line. The max below keeps rounding from
    // giving the root of a negative number.
    const float along = (upper * upper - lower * lower + r * r) / (2 * r);
    const Vec3 elbowTarget = shoulder + d * along + hint * std::sqrt(std::max(upper * upper - along * along, 0.0f));
    // The turns are made in world space: the arm's bones may sit under scaled and turned parents.
    const auto world = [this](Vec3 local) { return stage->DirectionToWorld(local); };
    const Quat upperTurn = Quat::FromTo(world(elbow - shoulder), world(elbowTarget - shoulder));
    pitcherUpperArm->SetRotation(upperTurn * pitcherUpperArm->Rotation());
    // Read again because turning the upper arm has carried the forearm and hand with it.
    const Vec3 newElbow = stage->PointToLocal(pitcherForearm->Position());
    const Vec3 newHand = stage->PointToLocal(pitcherHand->Position());
    const Quat lowerTurn = Quat::FromTo(world(newHand - newElbow), world(shoulder + d * r - newElbow));
    pitcherForearm->SetRotation(lowerTurn * pitcherForearm->Rotation());
}

// Starts a swing but does not judge it: Frame calls ResolveSwing once SwingLead has passed. A tap
// during a swing or after the ball is decided does nothing, and one after the late window counts
// as a miss without a swing.
void HomerunGame::Tap() {
    if (!running || swung || resolved) return;
    if (pitchTime > hitTime + LateWindowSeconds() + kLateEpsilon) {
        ShowMiss();
        return;
    }
    audio->Play("hr_swing", 0.22f, false);
    swung = true;
    swingAt = pitchTime;
    swingJudged = false;
    swingClock = 0;
    // Aim and load are frozen at the tap, so moving the aim during the swing no longer changes
    // where the bat goes.
    swingAim = aim;
    inputLoad = loadAmount;
    Play("atk");
}

void HomerunGame::SampleSwing(float dt) {
    float s = swingClock;
    // The replay runs over the contact three times (0.54 / 0.18) at about half speed, covering
    // swing seconds 0.065 to 0.159 around the impact at 0.12.
    if (Replaying()) s = 0.065f + 0.52f * std::clamp(std::fmod(replayClock, 0.18f), 0.0f, 0.18f);
    const float peak = PeakSwingSpeed();
    const float follow = FollowSeconds();
    float frame = 0;
    float attackWeight = 1;
    if (!swung) {
        // Loading begins 0.15 s before the release and is fully wanted 0.1 s after it. Once the
        // ball is decided, the batter relaxes to idle.
        const float wanted = resolved ? 0 : Smooth((pitchTime - PitchRelease + 0.15f) * 4);
        loadAmount = Math::MoveTowards(loadAmount, wanted, kLoadRate * dt);
        swingPhase = loadAmount > 0.05f ? "load" : "ready";
        frame = 0.2f - 0.02f * Math::Clamp01(loadAmount);
        swingSpeed = 0;
        attackWeight = loadAmount;
    } else {
        const bool missed = swingJudged && !hit;
        frame = SwingFrameAt(s);
        if (s < PullbackSeconds) {
            swingSpeed = 0;
            swingPhase = "pullback";
        } else if (s < SwingLead) {
            swingSpeed = Math::Clamp01((s - PullbackSeconds) / 0.08f) * peak;
            swingPhase = "acceleration";
        } else {
            const float g = missed ? MissFollowSeconds : follow;
            const float w = Math::Clamp01((s - SwingLead) / g);
            // The slope of the cubic slow-down in SwingFrameAt, so the speed shown matches the
            // movement of the clip.
            swingSpeed = (3 * (FollowFrame - impactFrame) / g) * (1 - w) * (1 - w);
        }
        // A miss recovers from 0.24 to 0.37 s, so the swing pose has faded out just when Frame
        // drops the swing at kSwingEnd.
        const float recovery =
            missed ? Smooth((s - 0.24f) / MissRecoverySeconds) : Smooth((s - SwingLead - follow) / RecoverySeconds);
        attackWeight = 1 - recovery;
        if (s >= SwingLead) swingPhase = hitStopLeft > 0 ? "impact" : (recovery > 0 ? "recovery" : "follow-through");
    }
    sampledFrame = frame;

    if (batterAnimation) {
        ClipState* attack = batterAnimation->State("mini_atk");
        ClipState* idle = batterAnimation->State("mini_idle");
        if (attack && idle) {
            for (ClipState& state : batterAnimation->States()) batterAnimation->SetStateEnabled(state, false);
            batterAnimation->SetStateEnabled(*attack, true);
            batterAnimation->SetStateEnabled(*idle, true);
            attack->speed = idle->speed = 0;
            attack->weight = attackWeight;
            attack->time = std::min(frame, attack->Length());
            // The two weights add up to 1, which makes this a plain cross-fade between swing and
            // idle.
            idle->weight = 1 - attackWeight;
            idle->time = std::fmod(elapsed, std::max(idle->Length(), 0.01f));
            batterAnimation->Pose();
        }
    }

    // The clips move the feet, so after posing the whole batter is shifted until the feet are
    // centred on his spot and the lower one is at height 0.08. He stands up to 0.08 further back
    // while loaded and comes forward by the impact.
    if (batter && leftFoot && rightFoot && stage) {
        const float k = swung ? Math::Clamp01(1 - s / SwingLead) : loadAmount;
        const Vec3 left = stage->PointToLocal(leftFoot->Position());
        const Vec3 right = stage->PointToLocal(rightFoot->Position());
        const Vec3 middle = (left + right) / 2;
        const float lowest = std::min(left.y, right.y);
        const Vec3 shift{-1.55f - 0.08f * k - middle.x, 0.08f - lowest, 0.15f - middle.z};
        batter->SetLocalPosition(batter->LocalPosition() + shift);
    }

    if (!bat || !stage) return;
    bat->SetLocalScale(1);
    if (attackWeight > 0) {
        const Vec3 aimPoint = hit ? launchOrigin : Zone(swung ? swingAim : aim);
        // The roll joins up between phases: -62 to -75 while loading, -85 at the end of the
        // pullback, 0 at impact and about 120 at FollowFrame.
        float roll = 0;
        if (!swung) {
            roll = -62 - 13 * Math::Clamp01(loadAmount);
        } else if (s < PullbackSeconds) {
            roll = Math::Lerp(-62 - 13 * Math::Clamp01(inputLoad), -85, Smooth(s / PullbackSeconds));
        } else {
            roll = (frame - impactFrame) * 85 / (impactFrame - LoadedFrame);
        }
        const Vec3 batAt = stage->PointToLocal(bat->Position());
        // Points from the ball to the grip, because the blade runs along the bat's negative z
        // axis.
        const Vec3 away = batAt - aimPoint;
        if (away.SqrLength() > 1e-8f) {
            const Quat wanted = stage->Rotation() * Quat::AngleAxis(roll, Vec3::Up) * Quat::Look(away.Normalized());
            bat->SetRotation(Quat::Slerp(bat->Rotation(), wanted, Math::Clamp01(attackWeight)));
        }
        const Ref<Node> parent = bat->Parent();
        const float parentScale = parent ? std::max(parent->WorldScale().z, 0.0001f) : 1;
        // Stretches the blade, 1.35 long, until its tip reaches the aim point, but never shortens
        // it. With a parent scale of 1 and a distance of 2.7 the factor is 2, and at half weight
        // it is 1.5.
        const float reach = std::max(away.Length() / (parentScale * 1.35f), 1.0f);
        bat->SetLocalScale({1, 1, 1 + Math::Clamp01(attackWeight) * (reach - 1)});
    }

    if (!bladeTrail) return;
    const float k = peak > 0 ? Math::Clamp01(swingSpeed / peak) : 0;
    bladeTrail->width = 0.085f * k;
    if (!bladeTrail->materials.empty()) {
        bladeTrail->materials.front()->SetColor("_BaseColor",
                                                {0.38f + 0.62f * k, 0.19f + 0.75f * k, 0.05f + 0.5f * k, 1});
    }
    if (k <= 0.01f || Replaying()) {
        bladePoints.clear();
    } else {
        const Vec3 tip = stage->PointToLocal(bat->PointToWorld({0, 0, -1.35f}));
        // Points are kept in stage space and at least a millimetre apart, and the oldest goes once
        // there are more than eight.
        if (bladePoints.empty() || Vec3::Distance(bladePoints.back(), tip) > 0.001f) bladePoints.push_back(tip);
        if (bladePoints.size() > 8) bladePoints.erase(bladePoints.begin());
    }
    bladeTrail->points.clear();
    for (const Vec3 point : bladePoints) bladeTrail->points.push_back(stage->PointToWorld(point));
}

void HomerunGame::UpdatePumpkin(float dt) {
    if (!pumpkin || !stage) return;
    Vec3 at;
    if (hit) {
        at = FlightPosition(flightClock);
    } else if (pitchTime < PitchRelease) {
        at = pitcherHand ? stage->PointToLocal(pitcherHand->Position()) : pitchOrigin;
    } else {
        at = PitchPosition(std::max((pitchTime - PitchRelease) / (hitTime - PitchRelease), 0.0f));
    }
    pumpkin->SetLocalPosition(at);
    if (!(hitStopLeft > 0 || Replaying() || settled)) {
        pumpkinSpin += kSpinDegrees * dt;
        pumpkin->SetLocalEulerAngles(pumpkinSpin);
    }
    // A swing that is still waiting for its judgement keeps the ball visible, since it may yet be
    // hit.
    if (!hit && !(swung && !swingJudged) && pitchTime > hitTime + LateWindowSeconds() + kLateEpsilon + kHideAfter) {
        pumpkinShown = false;
    }
    pumpkin->SetActive(pumpkinShown);
}

// Every ball takes at least BallSeconds. A hit also waits until the ball has settled, and then for
// the bonus row if there is one, or else 2.1 s after a home run and 0.28 s after other hits. Note
// that bonusAt is on the run's clock and settleAt on the pitch clock.
bool HomerunGame::BallCycleOver() const {
    if (pitchTime < BallSeconds) return false;
    if (!hit) return true;
    if (!settled) return false;
    if (bonusAt > -50) return elapsed - bonusAt >= bonusTotal;
    return pitchTime - settleAt >= (homeRun ? 2.1f : 0.28f);
}

void HomerunGame::OnFrame() {
    if (!running) return;
    const float dt = std::min(Time::UnscaledDelta(), kLongestFrame);
    ReadKeys(dt);
    if (running) Frame(dt);
}

void HomerunGame::Frame(float dt) {
    elapsed += dt;
    // Both clocks run on through hit stop and replay; those hold back only the swing, the flight,
    // the pitcher and the spin.
    pitchTime += dt;
    UpdatePitchTarget(pitchTime);
    UpdatePumpkins(dt);

    UpdateResult();
    UpdateCelebration();
    UpdateBonusRow();

    if (celebrateSoundAt > -50 && fireworksPlayed < HomerunStadium::FireworkCount &&
        elapsed >= celebrateSoundAt + HomerunStadium::FireworkInterval * static_cast<float>(fireworksPlayed)) {
        audio->Play("hr_firework", 0.38f, true);
        ++fireworksPlayed;
    }
    UpdateGyro();

    // Noted before the countdown, so the frame in which the stop runs out still stands still: 0.01
    // s left and a step of 0.016 s move nothing until the next frame.
    const bool stoppedAtStart = hitStopLeft > 0;
    if (hit) {
        impactAge += dt;
        if (hitStopLeft > 0) {
            hitStopLeft = std::max(0.0f, hitStopLeft - dt);
        } else if (fenceIndex >= 0) {
            replayClock = std::min(replayClock + dt, 0.54f);
        }
        if (!stoppedAtStart && !Replaying()) swingClock += dt;
    } else if (swung) {
        swingClock = pitchTime - swingAt;
        if (swingClock >= SwingLead && !swingJudged && !resolved) ResolveSwing();
    }
    // Comes after ResolveSwing, so a swing begun in time is judged before the closed window can
    // count as a miss.
    if (!resolved && !(swung && !swingJudged) && pitchTime > hitTime + LateWindowSeconds() + kLateEpsilon) ShowMiss();
    if (swung && swingJudged && !hit && !resolved && swingClock >= kSwingEnd) {
        // The ball is not yet decided, so clearing the swing lets the player tap again on the same
        // pitch.
        swung = swingJudged = false;
        loadAmount = inputLoad = swingClock = 0;
        bladePoints.clear();
        if (bladeTrail) bladeTrail->points.clear();
        Play("idle");
        if (resultLabel) resultLabel->SetText("");
    }
    if (!running) return;
    SampleSwing(dt);
    if (!stoppedAtStart && hit && !settled) AdvanceFlight(dt);
    if (!(hitStopLeft > 0) && !Replaying()) SamplePitcher(pitchTime);
    // Follows AdvanceFlight and SamplePitcher, so the ball is drawn at this frame's flight
    // position or in this frame's hand.
    UpdatePumpkin(dt);
    RefreshMarkers();
    UpdateStadiumPresentation(dt);

    if (!BallCycleOver()) return;
    ballDistances.push_back(lastDistance);
    // Raised before End, so that the report counts the ball just finished.
    ++ball;
    if (ball >= PitchCount) {
        End();
    } else {
        NextBall();
    }
}

}  // namespace vorlane
