#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/animation/Clip.h"

namespace vorlane {

/// One clip of a player and how it is playing. All of it may be changed; whether it plays, through its player.
struct ClipState {
    std::string name;
    std::shared_ptr<const Clip> clip;
    /// 0 freezes the clip, and below 0 it runs backwards.
    float speed = 1;
    /// Seconds into the clip. It keeps growing while a clip loops.
    double time = 0;
    float weight = 0;
    Wrap wrap = Wrap::Once;

    bool Enabled() const { return enabled; }
    float Length() const { return clip->length; }
    /// The time in passes: 0.5 is half way through the first.
    float NormalizedTime() const { return Length() > 0 ? static_cast<float>(time / Length()) : 0; }

private:
    friend class ClipPlayer;

    bool IsFadingOut() const { return fadeRate < 0; }

    /// Set by the player alone, which keeps the places of the enabled states.
    bool enabled = false;
    /// Its place among the player's states, which stay where they were added.
    std::uint32_t place = 0;

    /// Weight gained each second, or lost when negative; 0 when no fade is under way.
    float fadeRate = 0;
    /// Changes whenever the clip is stopped or begun again.
    std::uint32_t run = 0;
    /// The player's advance during or before which the clip was last stopped or begun: one begun by a handler of
    /// the advance under way waits for the next.
    std::uint64_t changedIn = 0;
    /// Until the clip has moved, an event at its very start is still to come.
    bool atStart = true;
    /// For each track, its place in the player's bones or -1. Filled on first use.
    std::vector<int> boneOfTrack;
};

/// Plays named clips on the nodes below it, which are its bones, between OnFrame and OnLateFrame.
///
/// Each event of a playing clip reaches OnClipEvent of every component on this node exactly once a pass,
/// at any speed and whether or not anything is drawn. A clip that is fading out sends none.
/// Bones are posed only in frames that are drawn; call Pose before reading one in any other.
/// A name that the player does not have is harmless everywhere.
class ClipPlayer final : public Component {
public:
    /// Played whenever the player is enabled with nothing playing. Hiding the node stops every clip.
    std::string defaultClip;

    /// Adds a clip under its own name or another, replacing one of that name.
    void AddClip(std::shared_ptr<const Clip> clip, std::string_view name = {});
    bool HasClip(std::string_view name) const { return State(name) != nullptr; }
    /// Null for an unknown name. Valid for as long as the player.
    ClipState* State(std::string_view name);
    const ClipState* State(std::string_view name) const;
    std::deque<ClipState>& States() { return states; }
    /// 0 for an unknown name.
    float Length(std::string_view name) const;
    void SetSpeed(std::string_view name, float speed);
    /// Enables or disables a state as it stands, for a pose sampled by hand (`Pose`). In a frame's advance it counts as
    /// a stop or a start: a state that a handler enables waits for the next.
    void SetStateEnabled(ClipState& state, bool enabled);

    /// Stops the other clips and plays this one. If it is playing already it goes on from where it is.
    bool Play(std::string_view name);
    /// Like Play, but always from the start.
    bool Replay(std::string_view name);
    /// Like Play, but blending over from the other clips in that much game time.
    bool CrossFade(std::string_view name, float seconds = 0.3F);
    void Stop(std::string_view name);
    void StopAll();

    /// Clips that are fading out do not count.
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    /// Writes the blend of the enabled states to the bones now.
    void Pose();
    /// Looks the bones up again, after the nodes below were changed.
    void Rebind();

    /// Moves every enabled player on; the frame loop calls it.
    static void AdvanceAll(float delta, bool pose);
    static void PoseAll();

private:
    /// A weighted sum of poses.
    struct Blend {
        Vec3 position;
        Quat rotation{0, 0, 0, 0};
        Vec3 scale;
        float weight = 0;

        void Add(Vec3 addedPosition, Quat addedRotation, Vec3 addedScale, float share);
    };

    /// A node that some clip moves, with its pose from before any did.
    struct Bone {
        Ref<Node> node;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
        // What no clip changes is left to the game.
        bool moves = false;
        bool turns = false;
        bool scales = false;
        Blend blend;
    };

    void OnEnable() override;
    void OnDisable() override;

    void Advance(float delta);
    void AdvanceFade(ClipState& state, float delta);
    void AdvanceTime(ClipState& state, float delta);
    void SendEvents(ClipState& state, double from, double to, bool includeFrom);
    void Begin(ClipState& state);
    void Halt(ClipState& state);
    /// Keeps `playing` as the places of the enabled states.
    void MarkEnabled(ClipState& state, bool enabled);
    /// Whether the advance under way has stopped or begun the clip.
    bool ChangedInThisAdvance(const ClipState& state) const { return state.changedIn == advances; }

    void Bind(ClipState& state);
    int BoneIndex(std::string_view name);
    void Accumulate(ClipState& state, float clipTime, float weight);
    void WriteBones(float totalWeight);

    std::deque<ClipState> states;
    /// The places of the enabled states, in order: a frame's walk visits these alone.
    std::vector<std::uint32_t> playing;
    std::vector<Bone> bones;
    /// The one-shot clip that ended last, while its final pose is still to be written; else -1.
    int endedState = -1;
    float endedAt = 0;
    /// Counts the advances begun; a stop or start is marked with the count of the advance it came in or after.
    std::uint64_t advances = 0;
};

}  // namespace vorlane
