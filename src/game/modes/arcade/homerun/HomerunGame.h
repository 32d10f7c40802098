/*
 * Declares a component that plays a run of ten pitches on a stage of its own and hands the result
 * back through a callback. Begin builds the stage and starts the first ball; from then on OnFrame,
 * through Frame, drives everything from shared clocks: elapsed for the run, pitchTime for the
 * ball, swingClock for the swing and flightClock for the hit ball. Tap only starts a swing, which
 * ResolveSwing judges later, and the flags swung, swingJudged, hit, resolved and settled tell the
 * other methods how far the ball has got. NextBall resets that state before each pitch, and End
 * cleans up before it reports.
 */
#pragma once

#include <array>
#include <chrono>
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
#include "engine/render/Gradient.h"
#include "game/modes/arcade/homerun/HomerunStadium.h"
#include "widgets/TouchArea.h"

namespace vorlane {

class Camera;
class ClipPlayer;
struct Clip;
class Label;
class LineRenderer;
class Material;
class MiniGameAudio;
class ParticleSystem;
class Sprite;
class Texture;
class TextureWidget;
class Widget;

/// The home-run derby: ten pitches of a goblin to the hero in his pumpkin costume, batted with aim and timing into a
/// night stadium drawn off screen. It is begun by the hub with the run's seed and reports score, duration and balls
/// once, when the tenth ball is done or the run is stopped. The score is computed here; the server bounds it.
class HomerunGame : public Component {
public:
    // The order matters: PitchKey and PitchKorean use the value as an index into their tables.
    enum class PitchKind { Fastball, Curve, Slider, Sinker, Changeup, Knuckle };
    enum class ContactTarget { None, Field, Fence, Grandstand };

    struct ContactResult {
        std::int32_t distance = 0;
        float quality = 0;
        float angle = 0;
        float yaw = 0;
        float speed = 0;
    };

    using Done = std::function<void(std::int32_t score, std::int32_t durationMs, std::int32_t balls)>;

    // The stage camera draws this layer alone, so a node on another layer does not show up in the
    // game's picture.
    static constexpr int StageLayer = 5;
    static constexpr int PitchCount = 10;
    static constexpr int MaxDistance = 160;
    // The least time a ball takes, counted from the start of the wind-up. Ten misses therefore
    // make a run of about 45 s.
    static constexpr float BallSeconds = 4.5f;
    static constexpr float ViewWidth = 880;
    static constexpr float ViewHeight = 540;
    static constexpr float CatcherFov = 50;
    // Seconds from the tap to the judged contact: PullbackSeconds plus 0.08 s of acceleration.
    // That 0.08 is written out in SwingFrameAt, SampleSwing and PeakSwingSpeed, so a change here
    // has to be carried there.
    static constexpr float SwingLead = 0.12f;
    // The tightest early window, which ContactWindowForPitch reaches from index 7 on. That method
    // writes its numbers out, so changing this constant does not change it.
    static constexpr float EarlyContactSeconds = 0.16f;
    static constexpr float LateContactSeconds = 0.1f;
    // The wider window of the first four balls, read by ContactWindowForPitch.
    static constexpr float OpeningEarlySeconds = 0.2f;
    static constexpr float OpeningLateSeconds = 0.12f;
    static constexpr float SweetSpotSeconds = 0.04f;
    static constexpr float TimingCueMetres = 2;
    static constexpr float BallRadius = 0.11f;
    static constexpr float ContactRadius = 1.1f;
    static constexpr float AimAssistRatio = 0.5f;
    static constexpr float AimAssistMax = 0.5f;
    static constexpr float MinimumQuality = 0.6f;
    // The z of the plane where a pitch arrives at t = 1 and where Zone puts its points. Pitches
    // come in from larger z.
    static constexpr float ContactDepth = 1.05f;
    static constexpr float ContactHalfDepth = 1.05f;
    static constexpr float WorldMetre = 1.05f;
    // After a miss the follow-through ends at 0.12 + 0.12 = 0.24 s; SampleSwing holds that sum as
    // a plain number.
    static constexpr float MissFollowSeconds = 0.12f;
    static constexpr float MissRecoverySeconds = 0.13f;
    static constexpr float PullbackSeconds = 0.04f;
    // Times within the attack clip, not seconds of play. impactFrame has to lie above this one,
    // because FollowSeconds and the bat's roll divide by the difference.
    static constexpr float LoadedFrame = 0.16f;
    static constexpr float FollowFrame = 0.9f;
    static constexpr float RecoverySeconds = 0.18f;
    static constexpr float PathStep = 1.0f / 120;
    static constexpr float GroundHeight = 0.12f;
    static constexpr std::string_view NumGlyphs = "0123456789.x=m! ";
    // The pitch clock at which the ball leaves the hand. Until then the target drifts and the ball
    // follows the hand.
    static constexpr float PitchRelease = 0.52f;
    static constexpr Vec3 CatcherPosition{-0.3f, 3.4f, -8};
    // A point in stage space; Begin adds the stage's position to it before turning the camera.
    static constexpr Vec3 CatcherFocus{0, 1.25f, 9};
    static constexpr Color GlyphGold{1, 0.88f, 0.42f, 1};
    static constexpr Color GlyphCyan{0.6f, 0.93f, 1, 1};
    // Stored as 1 for on; a player without the entry starts with the gyroscope off.
    static constexpr std::string_view GyroPreference = "MG_HR_Gyro";

    // ---- Run ----
    void Begin(std::int32_t seed, Done done);
    // Does nothing unless a run is going, so calling it twice reports once.
    void End();
    bool Running() const { return running; }
    std::int32_t Score() const { return score; }
    /// The distance of each completed ball, in order: what the server checks the score against.
    const std::vector<std::int32_t>& BallDistances() const { return ballDistances; }
    // Takes the clip name without its "mini_" prefix and ignores names that the batter lacks.
    void Play(std::string_view clip);
    void Tap();
    void SetAim(Vec2 point);

    // ---- Rules, without state ----
    static float PitchFlightSeconds(PitchKind kind);
    static std::string_view PitchKey(PitchKind kind);
    static std::string_view PitchKorean(PitchKind kind);
    static Vec2 ContactWindowForPitch(int index);
    // Turns an aim point into stage space: (0.2, -0.1) becomes (0.2, 1.35, 1.05). PitchPosition
    // adds the same 1.45 on its own, so the two must change together or pitches will miss the
    // marked point.
    static Vec3 Zone(Vec2 point) { return {point.x, point.y + 1.45f, ContactDepth}; }
    static Vec2 ClampAim(Vec2 point);
    static Vec2 AssistAim(Vec3 contact, Vec2 batAim);
    // The default index 9 is the last ball, which has the narrowest timing window.
    static ContactResult Judge(float timing, Vec2 offset, int pitchIndex = 9);
    static ContactResult JudgeContact(Vec3 contact, Vec2 batAim, float timingSeconds, int pitchIndex = 9);
    static ContactResult JudgeContact(Vec3 contact, Vec2 batAim);
    // Only a ball that lands in the stand before touching anything else counts. One that comes off
    // the fence first, or bounces in, does not.
    static bool CountsAsHomeRun(ContactTarget first, int bounces) {
        return first == ContactTarget::Grandstand && bounces == 0;
    }
    static float HorizontalMetres(Vec3 p);
    static std::string MultiplierText(float multiplier);
    static std::string MultiplierDigits(float multiplier);
    static int Digits(int value);
    static float SlotWidth(char c);
    /// The text of the hub's lookup for "HR_" + word.
    static std::string HR(std::string_view word, std::string_view korean);

    // ---- Read-outs ----
    float PitchClock() const { return pitchTime; }
    float ArrivalSeconds() const { return hitTime; }
    float EarlyWindowSeconds() const { return ContactWindowForPitch(ball).x; }
    float LateWindowSeconds() const { return ContactWindowForPitch(ball).y; }
    PitchKind CurrentPitch() const { return currentPitch; }
    const std::array<PitchKind, PitchCount>& PitchOrder() const { return pitchOrder; }
    int CompletedBalls() const { return ball; }
    // Counts from 1 for display and stops at 10, while CompletedBalls starts at 0 and reaches 10
    // when the run is complete.
    int Ball() const { return std::min(ball + 1, PitchCount); }
    // Goes by pitches released, not balls completed, so it can be one lower than the balls still
    // to be finished.
    int RemainingPitches() const { return PitchCount - releasedPitches; }
    float Elapsed() const { return elapsed; }
    const std::string& Judgment() const { return judgment; }
    bool TargetLocked() const { return targetLocked; }
    Vec2 TargetRange() const;
    // Still moving until TargetLocked is true.
    Vec2 PredictedPoint() const { return target; }
    float Bend() const { return bend; }
    float Phase() const { return phase; }
    std::array<float, 4> ShotDraws() const { return {shotRoll, shotLift, shotDrag, shotSpin}; }
    float SwingSeconds() const { return swingClock; }
    float SampledSwingFrame() const { return sampledFrame; }
    float SwingSpeed() const { return swingSpeed; }
    std::string_view SwingPhase() const { return swingPhase; }
    // The slope of the quadratic acceleration at its end, in clip time per second: 2 * 0.3067 /
    // 0.08, about 7.67 with the default impactFrame.
    float PeakSwingSpeed() const { return 2 * (impactFrame - LoadedFrame) / 0.08f; }
    float FollowSeconds() const;
    float InputToImpactMilliseconds() const { return inputToImpact; }
    float RenderedImpactMilliseconds() const { return renderedImpact; }
    float ImpactDelay() const { return SwingLead; }
    Vec3 SwordGrip() const;
    /// The pitcher's hand in stage space.
    Vec3 HandPosition() const;
    /// The batter's attack-clip time `seconds` into a swing.
    float SwingFrameAt(float seconds) const;
    Vec3 BallPosition() const;
    bool Swung() const { return swung; }
    bool Resolved() const { return resolved; }
    bool Hit() const { return hit; }
    Vec2 Aim() const { return aim; }

    float LastContactQuality() const { return lastQuality; }
    float LastTimingError() const { return lastTimingError; }
    Vec2 AssistedAim() const { return assistedAim; }
    float ContactZ() const { return contactZ; }
    float CarryBonus() const { return carryBonus; }
    float LaunchDegrees() const { return launchAngle * Math::kRadToDeg; }
    float LaunchYawDegrees() const { return launchYaw * Math::kRadToDeg; }
    ContactTarget FirstContactTarget() const { return firstContact; }
    Vec3 FirstContactPoint() const { return firstContactPoint; }
    int FirstContactIndex() const { return firstContactIndex; }
    bool HitFence() const { return hitFence; }
    int BounceCount() const { return bounceCount; }
    float LandingDistance() const { return landingMetres; }
    float StopDistance() const { return finalMetres; }
    float BaseDistance() const { return baseMetres; }
    float FlightClock() const { return flightClock; }
    bool Settled() const { return settled; }
    bool IsHomeRun() const { return homeRun; }
    // At least 100 when this ball has no home run, since homeAt then holds -100.
    float HomeRunAge() const { return elapsed - homeAt; }
    bool HitStopped() const { return hitStopLeft > 0; }
    float ReplayClock() const { return replayClock; }
    // True only for a hit ball with a fence contact, after the hit stop, until the replay clock
    // has reached 0.54 s. Swing, flight, spin and pitcher wait meanwhile.
    bool Replaying() const { return hit && fenceIndex >= 0 && replayClock < 0.54f && hitStopLeft <= 0; }
    float Multiplier() const { return multiplier; }
    bool doubled() const { return multiplier > 1; }
    std::int32_t LastDistance() const { return lastDistance; }
    std::string_view FlightPhase() const;
    const std::vector<Vec3>& FlightPath() const { return flightPath; }
    int FenceIndex() const { return fenceIndex; }
    int RollIndex() const { return rollIndex; }
    float TimingCueStrength() const { return timingCue; }
    float BonusAge() const { return elapsed - bonusAt; }
    Vec3 CameraPosition() const;
    const std::string& CameraCut() const { return cameraCut; }
    float StageBuildMilliseconds() const { return stageBuildMs; }
    int StadiumTriangles() const { return stadium ? stadium->SceneryTriangles : 0; }
    int StadiumDrawEstimate() const { return stadium ? stadium->SceneryDraws : 0; }
    // The game keeps ownership, and the pointer is null while no stadium is built.
    HomerunStadium* Stadium() const { return stadium.get(); }
    Ref<Node> Stage() const { return stage; }
    bool CanGyro() const;
    bool GyroOn() const { return gyroOn; }
    void SetGyro(bool enabled, bool save);
    void ToggleGyro();
    int TrailStyle() const { return trailStyle; }
    /// The bonus row's characters as shown now, blanks included; empty while idle.
    std::string BonusRowText() const;
    /// Seconds that the bonus row of this ball lasts in all, from its start.
    float BonusTotal() const { return bonusTotal; }

    // ---- Steps that the tests also take ----
    void ResolveSwing();
    // Reached in two ways: from Tap when the tap is too late, and from Frame when the window
    // closes on an undecided ball.
    void ShowMiss();
    // Takes a share of the flight, not seconds; FlightPosition below is given the flight clock.
    Vec3 PitchPosition(float t) const;
    Vec3 FlightPosition(float seconds) const;
    /// Builds the flight of a launch; for tests, which set the launch directly.
    void Launch(Vec3 origin, float speedMetres, float angleDegrees, float yawDegrees, float drag, float spin,
                float backspinAmount);
    static float RenderTargetScale(float widgetWidth, float widgetHeight, float shownWidth, float shownHeight,
                                   float widthCap);

private:
    struct Glyph {
        Ref<TextureWidget> widget;
    };

    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;
    void OnAimPress(bool down);
    void OnAimDrag();
    void ReadKeys(float dt);

    // HomerunGame.cpp: the run, the pitches and the swing.
    void BuildPitchOrder();
    void NextBall();
    void UpdatePitchTarget(float clock);
    void SamplePitcher(float clock);
    void SampleSwing(float dt);
    float Rand(float min, float max);
    void UpdatePumpkin(float dt);
    // Frame asks this last in each step, and a true answer moves on to the next ball or ends the
    // run.
    bool BallCycleOver() const;
    void Frame(float dt);

    // HomerunContact.cpp: contact, flight and scoring.
    void ShapeContact(const ContactResult& result, Vec2 offset);
    void BuildFlight();
    bool BuildFlightAtSpeed(float speed);
    void RecordFirstContact(ContactTarget target, int index, Vec3 point);
    void AdvanceFlight(float dt);
    void Settle();

    // HomerunControls.cpp: controls, aim, gyroscope, markers and the bonus row.
    void BuildControls();
    Vec2 PointerLocal() const;
    void UpdateGyro();
    void RefreshMarkers();
    void ShowResult(const std::string& text, Color color, float seconds);
    void UpdateResult();
    void StartBonusRow();
    void UpdateBonusRow();

    // HomerunScene.cpp: the picture.
    void RefreshRenderTarget();
    Ref<Node> Model(std::string_view path);
    static bool TryGetMeshBounds(Ref<Node> root, Bounds& bounds);
    static void RemoveStageColliders(Ref<Node> root);
    void ApplyStageLighting(Ref<Node> model);
    static Gradient Grad(Color head, Color mid, Color tail, float headA, float midA);
    void BuildTrailStyles();
    void BuildPitcher();
    void BuildBatter();
    void BuildField();
    std::shared_ptr<Material> VisualMaterial(std::string_view name, Color color);
    Ref<LineRenderer> Line(std::string name, Color color, float width, bool loop, std::vector<Vec3> points);
    Ref<LineRenderer> Ring(std::string name, Color color, float radius, float width, bool ground);
    void SetTrailStyle(int style);
    void UpdateStadiumPresentation(float dt);
    void ReleasePumpkin();
    void UpdatePumpkins(float dt);
    void FireCelebration(Vec3 contact);
    void UpdateCelebration();
    void Cleanup();

    // Run
    RandomStream random{0};
    std::array<PitchKind, PitchCount> pitchOrder{};
    // Index of the current ball from 0, which is also the number completed.
    int ball = 0;
    std::int32_t score = 0;
    std::vector<std::int32_t> ballDistances;
    // Sum of the capped frame steps, so it falls behind real time after a stall. The reported
    // duration comes from it.
    float elapsed = 0;
    bool running = false;
    Done finished;
    int releasedPitches = 0;
    std::chrono::steady_clock::time_point buildStarted;
    float stageBuildMs = 0;
    // Not owned. Begin sets it, and Tap and Frame use it without a check, which is fine only
    // because both stop at once or are not called when no run is going.
    MiniGameAudio* audio = nullptr;

    // Ball
    PitchKind currentPitch = PitchKind::Fastball;
    float pitchTime = 0;
    // When the ball reaches ContactDepth, on the pitch clock. The early and late windows lie
    // around it.
    float hitTime = 0;
    Vec3 pitchOrigin;
    // In aim coordinates, like aim and swingAim; Zone turns it into a stage point.
    Vec2 target;
    bool targetLocked = false;
    // One draw serves both the drift of the target and the wobble of the knuckleball.
    float phase = 0;
    float bend = 0;
    float shotRoll = 0;
    float shotLift = 0;
    float shotDrag = 0;
    float shotSpin = 0;
    // Set by Tap. With swingJudged still false the swing is on its way; with swingJudged true and
    // hit false it has missed, and Frame soon clears both flags.
    bool swung = false;
    float swingAt = 0;
    Vec2 swingAim;
    // Before a hit this is the time since swingAt. After a hit it is counted up frame by frame, so
    // that hit stop and replay can hold it.
    float swingClock = 0;
    bool swingJudged = false;
    // The batter's live load, 0 to 1, while inputLoad is its value at the tap.
    float loadAmount = 0;
    float inputLoad = 0;
    bool resolved = false;
    bool hit = false;
    std::string judgment;
    float impactFrame = 0.4666667f;
    float sampledFrame = 0;
    float swingSpeed = 0;
    std::string_view swingPhase = "ready";
    float inputToImpact = 0;
    float renderedImpact = 0;
    float impactAge = 0;

    // Contact and flight
    float lastTimingError = 0;
    float contactZ = 0;
    float lastQuality = 0;
    Vec2 assistedAim;
    Vec3 launchOrigin;
    float launchSpeed = 0;
    float launchAngle = 0;
    float launchYaw = 0;
    float carryBonus = 0;
    float airDrag = 0;
    float sideSpin = 0;
    float backspin = 0;
    std::vector<Vec3> flightPath;
    std::vector<int> bounceFrames;
    int bounceCount = 0;
    int rollIndex = -1;
    int landingIndex = -1;
    // -1 means no fence contact; a value from 0 up turns on the replay.
    int fenceIndex = -1;
    int outfieldCrossIndex = -1;
    int fenceCrossIndex = -1;
    bool outfieldPlacard = false;
    bool fencePlacard = false;
    bool outfieldShown = false;
    bool fenceShown = false;
    bool hitFence = false;
    ContactTarget firstContact = ContactTarget::None;
    int firstContactIndex = -1;
    Vec3 firstContactPoint;
    float landingMetres = 0;
    float baseMetres = 0;
    float finalMetres = 0;
    float multiplier = 1;
    float flightRate = 0;
    float flightClock = 0;
    // Seconds of freeze left after the contact.
    float hitStopLeft = 0;
    float replayClock = 0;
    bool settled = false;
    // On the pitch clock, unlike homeAt, bonusAt and celebrateSoundAt, which are read against
    // elapsed.
    float settleAt = 0;
    bool homeRun = false;
    float homeAt = -100;
    std::int32_t lastDistance = 0;
    int bounceSounds = 0;
    float lastRollSound = -100;
    HomerunStadium::Terraces seats;

    // Controls
    Vec2 aim;
    // Marks that no finger is dragging; the lowest int is used because touch ids may well include
    // 0 and negative numbers.
    static constexpr int NoTouch = INT32_MIN;
    int dragTouch = NoTouch;
    Vec2 dragStart;
    Vec2 dragAim;
    bool gyroOn = false;
    bool gyroOwned = false;
    bool previousGyro = false;
    bool gyroRemembered = false;
    bool gyroCalibrating = false;
    float gyroReadyAt = 0;
    Quat gyroReference = Quat::Identity;
    int gyroOrientation = 0;
    float timingCue = 0;
    float resultUntil = -100;
    Ref<Label> resultLabel;
    Ref<Node> aimArea;
    Ref<Node> swingArea;
    Ref<Node> padThumb;
    Ref<Label> gyroLabel;
    Ref<TextureWidget> impactFlash;
    Ref<TextureWidget> homeLogo;
    Ref<Label> homeDistance;
    std::array<Ref<TextureWidget>, 10> glyphs;
    std::array<char, 10> rowBuf{};
    std::array<float, 10> rowPop{};
    int rowLength = 0;
    float bonusAt = -100;
    float bonusCountStart = 0;
    float bonusTotal = 0;
    bool bonusIdle = true;
    bool bonusVolleyFired = false;
    std::array<Ref<TextureWidget>, 32> confetti;
    std::array<Ref<Sprite>, 10> remainingPumpkins;
    int shrinkingPumpkin = -1;
    float pumpkinShrinkTime = 0;
    bool celebrationIdle = false;
    // Start of the firework sounds. Number n, counted from 0, is due FireworkInterval * n later,
    // and fireworksPlayed holds how many have sounded.
    float celebrateSoundAt = -100;
    int fireworksPlayed = 0;

    // Scene
    Ref<Node> stage;
    Vec3 origin;
    Ref<Camera> stageCamera;
    Vec3 restingCameraPosition;
    Quat restingCameraRotation;
    Ref<TextureWidget> screen;
    std::shared_ptr<Texture> texture;
    float nextResolutionCheck = 0;
    std::unique_ptr<HomerunStadium> stadium;
    Ref<ClipPlayer> pitcherAnimation;
    Ref<Node> pitcher;
    Ref<Node> pitcherHand;
    Ref<Node> pitcherUpperArm;
    Ref<Node> pitcherForearm;
    // Time in the pitcher's clip at which the ball is let go; SamplePitcher lines it up with
    // PitchRelease.
    float attackReleaseTime = 0.7f;
    Ref<Node> batter;
    Ref<ClipPlayer> batterAnimation;
    Ref<Node> bat;
    Ref<Node> leftFoot;
    Ref<Node> rightFoot;
    Ref<Node> pumpkin;
    Ref<Node> hitEffect;
    std::vector<std::shared_ptr<Material>> visualMaterials;
    std::map<const Material*, std::shared_ptr<Material>> stageMaterials;
    Ref<LineRenderer> aimRing;
    Ref<LineRenderer> previewRing;
    std::shared_ptr<Material> previewMaterial;
    Ref<LineRenderer> timingRing;
    Ref<LineRenderer> shadow;
    Ref<LineRenderer> trail;
    Ref<LineRenderer> trailGlow;
    Ref<LineRenderer> ballHalo;
    Ref<LineRenderer> bladeTrail;
    std::array<Gradient, 3> trailGradients;
    std::array<Gradient, 3> glowGradients;
    int trailStyle = -1;
    float trailScale = 1;
    std::vector<Vec3> trailPoints;
    float lastTrailPointAt = -100;
    // Recent positions of the blade's tip in stage space, oldest first and at most eight. They are
    // turned into world space each frame for the trail.
    std::vector<Vec3> bladePoints;
    std::string cameraCut = "catcher";
    Vec3 cameraBase;
    std::string lastCameraCut;
    bool pumpkinShown = false;
    // Degrees added up over the whole run; NextBall does not reset it.
    Vec3 pumpkinSpin;
};

}  // namespace vorlane
