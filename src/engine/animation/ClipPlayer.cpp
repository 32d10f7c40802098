/*
 * Moves named clips through time, sends the events they pass and blends their poses onto the nodes
 * below. Advance takes the enabled states in turn through fade, time and events; Pose then sums
 * the weighted poses for each bone, and WriteBones sets them on the nodes. Event handlers may
 * play, stop or add clips in the middle of an advance, so `run` and `changedIn` mark the states
 * they touched, and the states sit in a deque, whose elements stay put as it grows at its end.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/internal/Roster.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

/// A bound on the work of one frame, far above what the fastest clip of the game needs.
constexpr double kMostPassesPerFrame = 1000;

// A clip without length never repeats, which keeps ClipTime and SendEvents from dividing by zero.
bool Repeats(const ClipState& state) {
    return state.Length() > 0 && (state.wrap == Wrap::Loop || state.wrap == Wrap::PingPong);
}

/// The moment of the clip that the state shows.
float ClipTime(const ClipState& state) {
    const double length = state.Length();
    if (!Repeats(state)) return static_cast<float>(Clamp(state.time, 0, length));
    // For a PingPong clip of length 2, a time of 2.5 is 0.5 into pass 1, which is reversed, so it
    // shows 1.5. Rounding down keeps `inPass` from going negative when time runs below 0.
    const double pass = std::floor(state.time / length);
    const double inPass = state.time - pass * length;
    const bool reversed = state.wrap == Wrap::PingPong && std::fmod(pass, 2) != 0;
    return static_cast<float>(reversed ? length - inPass : inPass);
}

}  // namespace

// ---- Clips ----

void ClipPlayer::AddClip(std::shared_ptr<const Clip> clip, std::string_view name) {
    if (!clip) return;
    const std::string stateName(name.empty() ? clip->name : name);
    ClipState* existing = State(stateName);
    if (existing == nullptr) {
        existing = &states.emplace_back();
        existing->place = static_cast<std::uint32_t>(states.size() - 1);
    }
    ClipState& state = *existing;
    // Halting raises `run`, so a SendEvents under way for the replaced clip sends no more. The
    // state keeps its place, its address and its speed.
    Halt(state);
    state.name = stateName;
    state.wrap = clip->wrap;
    state.clip = std::move(clip);
    // These places follow the order of the old clip's tracks; Accumulate binds the new ones on
    // first use.
    state.boneOfTrack.clear();
}

const ClipState* ClipPlayer::State(std::string_view name) const {
    const auto found = std::ranges::find(states, name, &ClipState::name);
    return found != states.end() ? &*found : nullptr;
}

ClipState* ClipPlayer::State(std::string_view name) {
    return const_cast<ClipState*>(std::as_const(*this).State(name));
}

float ClipPlayer::Length(std::string_view name) const {
    const ClipState* state = State(name);
    return state != nullptr ? state->Length() : 0;
}

void ClipPlayer::SetSpeed(std::string_view name, float speed) {
    if (ClipState* state = State(name)) state->speed = speed;
}

// Leaves time, weight and fade alone, so a state enabled here adds to a pose only if its weight is
// above 0.
void ClipPlayer::SetStateEnabled(ClipState& state, bool enabled) {
    if (state.enabled == enabled) return;
    MarkEnabled(state, enabled);
    state.changedIn = advances;
}

// To enable a state that is enabled already would list its place twice, so the callers check
// first.
void ClipPlayer::MarkEnabled(ClipState& state, bool enabled) {
    state.enabled = enabled;
    const auto at = std::ranges::lower_bound(playing, state.place);
    if (enabled) {
        playing.insert(at, state.place);
    } else if (at != playing.end() && *at == state.place) {
        playing.erase(at);
    }
}

// ---- Playing ----

bool ClipPlayer::Play(std::string_view name) {
    return CrossFade(name, 0);
}

bool ClipPlayer::Replay(std::string_view name) {
    Stop(name);
    return Play(name);
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    ClipState* wanted = State(name);
    if (wanted == nullptr) return false;
    Begin(*wanted);

    // Written this way round so that NaN, too, switches at once.
    const bool atOnce = !(seconds > 0);
    // Goes through `states` and not `playing`, since Halt erases from `playing`.
    for (ClipState& other : states) {
        if (&other == wanted || !other.enabled) continue;
        if (atOnce) {
            Halt(other);
        } else {
            other.fadeRate = -1 / seconds;
        }
    }
    // A fade of 0.25 seconds gives 4 here and -4 to the others. The weight goes on from its
    // present value, so a looping clip called back while fading out does not jump.
    wanted->fadeRate = atOnce ? 0 : 1 / seconds;
    if (atOnce) wanted->weight = 1;
    return true;
}

void ClipPlayer::Begin(ClipState& state) {
    // Drops the final pose of an ended clip, which would otherwise still take a share in the next
    // Pose.
    endedState = -1;
    // A one-shot that was cut short has missed its events, so it cannot go on from where it is.
    if (state.IsFadingOut() && !Repeats(state)) Halt(state);
    if (state.enabled) return;
    MarkEnabled(state, true);
    ++state.run;
    state.changedIn = advances;
    state.atStart = true;
    // Played backwards from 0, a one-shot would be at its end already and halt in its first
    // advance.
    if (state.speed < 0 && state.time == 0) state.time = state.Length();
}

// Raises `run` and rewinds even when the state is not enabled.
void ClipPlayer::Halt(ClipState& state) {
    ++state.run;
    state.changedIn = advances;
    if (state.enabled) MarkEnabled(state, false);
    state.atStart = true;
    state.time = 0;
    state.weight = 0;
    state.fadeRate = 0;
}

void ClipPlayer::Stop(std::string_view name) {
    if (ClipState* state = State(name)) Halt(*state);
}

void ClipPlayer::StopAll() {
    for (ClipState& state : states) Halt(state);
}

bool ClipPlayer::IsPlaying() const {
    return std::ranges::any_of(playing, [this](std::uint32_t place) { return !states[place].IsFadingOut(); });
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const ClipState* state = State(name);
    return state != nullptr && state->enabled && !state->IsFadingOut();
}

void ClipPlayer::OnEnable() {
    Roster<ClipPlayer>::Get().Add(this);
    if (!defaultClip.empty() && !IsPlaying()) Play(defaultClip);
}

void ClipPlayer::OnDisable() {
    Roster<ClipPlayer>::Get().Remove(this);
    // If only the player is disabled, its clips keep their state and go on once it is enabled
    // again.
    if (!node->ActiveInHierarchy()) StopAll();
}

// ---- Time and events ----

void ClipPlayer::AdvanceAll(float delta, bool pose) {
    // Every player advances before any is posed, so the poses show what handlers did to other
    // players as well.
    Roster<ClipPlayer>::Get().ForEach([delta](ClipPlayer& player) { player.Advance(delta); });
    if (pose) PoseAll();
}

void ClipPlayer::Advance(float delta) {
    // A clip that a handler stops or begins in this advance waits for the next, wherever it lies in the list. The
    // walk visits the enabled states in their order; after one that moves, whose handlers may stop, begin and add
    // states, it goes on from the next enabled place after it.
    ++advances;
    // Searched afresh each time, as handlers may change `playing`. Say it holds 0, 2 and 5, and a
    // handler of state 2 stops 0 and begins 3: the search goes on from 3, passes over it as
    // changed in this advance, and moves 5.
    for (std::uint32_t from = 0; IsActiveAndEnabled();) {
        const auto next = std::ranges::lower_bound(playing, from);
        if (next == playing.end()) break;
        from = *next + 1;
        ClipState& state = states[*next];
        if (ChangedInThisAdvance(state)) continue;
        AdvanceFade(state, delta);
        if (state.enabled) AdvanceTime(state, delta);
    }
}

void ClipPlayer::AdvanceFade(ClipState& state, float delta) {
    if (state.fadeRate == 0) return;
    state.weight = Clamp01(state.weight + state.fadeRate * delta);
    if (state.IsFadingOut()) {
        // With a rate of -4 and frames of 0.1 seconds, a weight of 1 falls to 0.6 and 0.2, then is
        // clamped to 0, and the clip halts. Advance then leaves its time alone.
        if (state.weight == 0) Halt(state);
    } else if (state.weight == 1) {
        state.fadeRate = 0;
    }
}

void ClipPlayer::AdvanceTime(ClipState& state, float delta) {
    const double length = state.Length();
    const double step = static_cast<double>(delta) * state.speed;
    // Returns before `atStart` is cleared, so a frozen clip still sends the event at its start
    // once it moves.
    if (step == 0 || std::isnan(step)) return;

    const double from = state.time;
    const double farthest = length * kMostPassesPerFrame;
    const double to = Repeats(state) ? from + Clamp(step, -farthest, farthest) : Clamp(from + step, 0, length);
    const std::uint32_t run = state.run;
    state.time = to;
    // `atStart` is cleared before any handler runs, so a handler that restarts the clip can set it
    // again.
    SendEvents(state, from, to, std::exchange(state.atStart, false));

    // If a handler stopped, restarted or moved the clip, the end reached here no longer counts.
    const bool untouched = state.run == run && state.time == to;
    if (!untouched || state.wrap != Wrap::Once || to != (step > 0 ? length : 0)) return;
    if (!state.IsFadingOut()) {
        // Noted before Halt rewinds the state, so that Pose can still show the last moment.
        endedState = static_cast<int>(state.place);
        endedAt = static_cast<float>(to);
    }
    Halt(state);
}

// Goes through the passes between `from` and `to` and sends the events after `from`, up to and
// including `to`, so that the next advance does not send one twice. For a looping clip of length 2
// with an event at 0.5, moving from 1.8 to 4.6 looks at 0.5, 2.5 and 4.5 and sends the last two.
// With PingPong the middle one falls at 3.5.
void ClipPlayer::SendEvents(ClipState& state, double from, double to, bool includeFrom) {
    if (state.clip->events.empty()) return;
    // Held from the first event on, since a handler may replace the clip; most advances send none.
    const Clip* const clip = state.clip.get();
    std::shared_ptr<const Clip> held;
    const std::uint32_t run = state.run;
    const double length = clip->length;
    const int direction = to < from ? -1 : 1;
    const auto passAt = [&](double time) { return Repeats(state) ? FloorToInt64(time / length) : 0; };

    // The moment between two passes belongs to both, except that a clip just begun has no pass behind it.
    std::int64_t firstPass = passAt(from);
    std::int64_t lastPass = passAt(to);
    if (direction < 0 && Repeats(state)) {
        // Going backwards from exactly 4 with length 2, the first pass to cover is 1, not 2.
        if (static_cast<double>(firstPass) * length == from) --firstPass;
        --lastPass;
    }
    for (std::int64_t pass = firstPass; pass != lastPass + direction; pass += direction) {
        const bool mirrored = state.wrap == Wrap::PingPong && pass % 2 != 0;
        // Events go out in the order in which time meets them: from the back of the list in a
        // mirrored pass or when running backwards, from the front when both hold.
        const bool ascending = mirrored == (direction < 0);
        for (std::size_t i = 0; i < clip->events.size(); ++i) {
            const ClipEvent& event = clip->events[ascending ? i : clip->events.size() - 1 - i];
            // An event placed beyond the clip's end is sent at the end.
            const double inPass = Clamp(static_cast<double>(event.time), 0, length);
            const double moment = static_cast<double>(pass) * length + (mirrored ? length - inPass : inPass);
            const bool afterFrom = (moment - from) * direction > 0 || (includeFrom && moment == from);
            if (!afterFrom || (moment - to) * direction > 0) continue;

            // Checked before each event, because the handler of the one before may have changed
            // any of this.
            if (state.run != run || state.IsFadingOut() || !IsActiveAndEnabled()) return;
            if (!held) held = state.clip;
            World::Get().Send(*node, "OnClipEvent",
                              [&](Component& listener) { listener.OnClipEvent(event.name, event.argument); });
        }
    }
}

// ---- Posing ----

void ClipPlayer::PoseAll() {
    Roster<ClipPlayer>::Get().ForEach([](ClipPlayer& player) { player.Pose(); });
}

void ClipPlayer::Pose() {
    float total = 0;
    for (const std::uint32_t place : playing) {
        ClipState& state = states[place];
        if (state.weight <= 0) continue;
        Accumulate(state, ClipTime(state), state.weight);
        total += state.weight;
    }
    // The ended clip fills the weight that the others leave: beside one at 0.3 it counts 0.7. Once
    // it is posed alone it is forgotten, and the bones are left as they are.
    if (endedState >= 0 && total < 1) {
        Accumulate(states[static_cast<std::size_t>(endedState)], endedAt, 1 - total);
        if (total == 0) endedState = -1;
        total = 1;
    }
    if (total > 0) WriteBones(total);
}

void ClipPlayer::Rebind() {
    // Erasing shifts the places of the bones behind, so every state must bind again. Bones that
    // stay keep their first rest pose.
    std::erase_if(bones, [this](const Bone& bone) { return !bone.node || !bone.node->IsWithin(node); });
    for (ClipState& state : states) state.boneOfTrack.clear();
}

void ClipPlayer::Bind(ClipState& state) {
    for (const BoneTrack& track : state.clip->tracks) {
        const int index = BoneIndex(track.bone);
        // Tracks without a node get -1, so that places and tracks keep the same index.
        state.boneOfTrack.push_back(index);
        if (index < 0) continue;
        Bone& bone = bones[static_cast<std::size_t>(index)];
        bone.moves |= !track.positions.empty();
        bone.turns |= !track.rotations.empty();
        bone.scales |= !track.scales.empty();
    }
}

int ClipPlayer::BoneIndex(std::string_view name) {
    const Ref<Node> found = node->FindDeep(name);
    if (!found) return -1;
    // Looked up by node, so clips that move the same node share one bone and one rest pose, taken
    // when it was first bound.
    const auto index = static_cast<std::size_t>(std::ranges::find(bones, found, &Bone::node) - bones.begin());
    if (index == bones.size())
        bones.push_back({found, found->LocalPosition(), found->LocalRotation(), found->LocalScale()});
    return static_cast<int>(index);
}

void ClipPlayer::Blend::Add(Vec3 addedPosition, Quat addedRotation, Vec3 addedScale, float share) {
    position += addedPosition * share;
    scale += addedScale * share;
    // Added before `share` may turn negative below, which is meant for the rotation alone.
    weight += share;
    // A quaternion and its negative are the same turn; only the one nearer the sum blends the short way.
    share *= Math::Sign(Quat::Dot(rotation, addedRotation));
    rotation = {rotation.x + addedRotation.x * share, rotation.y + addedRotation.y * share,
                rotation.z + addedRotation.z * share, rotation.w + addedRotation.w * share};
}

void ClipPlayer::Accumulate(ClipState& state, float clipTime, float weight) {
    if (state.boneOfTrack.empty()) Bind(state);
    for (std::size_t i = 0; i < state.boneOfTrack.size(); ++i) {
        if (state.boneOfTrack[i] < 0) continue;
        const BoneTrack& track = state.clip->tracks[i];
        Bone& bone = bones[static_cast<std::size_t>(state.boneOfTrack[i])];
        // SampleKeys needs at least one key, so an empty list takes the rest pose instead.
        bone.blend.Add(track.positions.empty() ? bone.restPosition : SampleKeys(track.positions, clipTime),
                       track.rotations.empty() ? bone.restRotation : SampleKeys(track.rotations, clipTime),
                       track.scales.empty() ? bone.restScale : SampleKeys(track.scales, clipTime), weight);
    }
}

void ClipPlayer::WriteBones(float totalWeight) {
    constexpr float kNegligible = 1e-4F;
    for (Bone& bone : bones) {
        // Emptied for the next Pose, also when the node is gone.
        Blend blend = std::exchange(bone.blend, {});
        Node* target = bone.node.Get();
        if (target == nullptr) continue;

        // Clips that have no track for the bone hold it at rest, and a clip that fades in alone
        // starts from wherever the bone was left.
        const float untracked = totalWeight - blend.weight;
        if (untracked > kNegligible) blend.Add(bone.restPosition, bone.restRotation, bone.restScale, untracked);
        if (1 - totalWeight > kNegligible) {
            blend.Add(target->LocalPosition(), target->LocalRotation(), target->LocalScale(), 1 - totalWeight);
        }
        // The weight can exceed 1, as when a clip at full weight is joined by one at 0.25, so the
        // sums are divided by it. The rotation only needs normalizing.
        if (bone.moves) target->SetLocalPosition(blend.position / blend.weight);
        if (bone.turns) target->SetLocalRotation(blend.rotation.Normalized());
        if (bone.scales) target->SetLocalScale(blend.scale / blend.weight);
    }
}

}  // namespace vorlane
