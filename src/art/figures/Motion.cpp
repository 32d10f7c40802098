/*
 * Reads a `motion` recipe into key poses and waves, then samples them into a clip for one rig. The
 * constructor does all the reading, with `use` lines pulling in the lines of other motions, and
 * leaves keys that run from time 0 to the full length. Bake calls PoseAt at even steps, turns each
 * offset from the model's axes into the parent bone's space, and drops tracks that never leave the
 * rest pose.
 */
#include "art/figures/Motion.h"

#include <algorithm>
#include <cmath>

#include "base/Numbers.h"

namespace vorlane::art {
namespace {

constexpr float kSamplesPerSecond = 30;
constexpr int kMaxUseDepth = 4;

// In a mirror across the x axis, a turn about x stays the same while turns about y and z reverse.
// A shift is the opposite case: only its x changes sign.
Vec3 MirroredTurn(Vec3 turn, bool mirrored) {
    return mirrored ? turn * Vec3(1, -1, -1) : turn;
}

Vec3 MirroredShift(Vec3 shift, bool mirrored) {
    return mirrored ? shift * Vec3(-1, 1, 1) : shift;
}

/// Leaves one key of a list that never changes, and none if that is the rest value.
template <class T>
void DropIfStill(std::vector<Keyframe<T>>& keys, const T& rest) {
    // Needs at least one key. Bake gives at least two, since a positive length rounds up to one
    // step or more.
    const T first = keys.front().value;
    if (std::ranges::all_of(keys, [&](const Keyframe<T>& key) { return key.value == first; })) {
        keys.resize(first == rest ? 0 : 1);
    }
}

}  // namespace

Motion::Motion(const RecipeBook& book, const Recipe& recipe, const Rig& rig, const Recipe* stance)
    : book(book), recipe(recipe), rig(rig), length(recipe.Number("length", 1)) {
    recipe.Expect("length strike loop hold", 1);
    if (length <= 0) recipe.Fail("a motion needs a length");
    Pose base(rig.Bones().size());
    if (stance) ReadPose(*stance, base);

    // This key makes `keys.back()` valid for the first line read. A pose at time 0 replaces it.
    keys.push_back({0, base});
    ReadLines(recipe, base, 0);
    // Without `hold` the motion returns to its base pose at the end. Either way there are now at
    // least two keys, the last exactly at `length`, as PoseAt needs.
    if (keys.back().time < length) keys.push_back({length, recipe.Has("hold") ? keys.back().pose : base});
}

template <class Visit>
void Motion::ForBones(std::string_view name, Visit visit) const {
    const int bone = rig.FindBone(name);
    if (bone == Rig::kNoBone) return;
    visit(bone, false);
    // "Thigh" finds "R_Thigh", and the differing name shows that it is a pair, so the left bone is
    // visited too. "L_Thigh" or "Head" matches exactly and is visited once.
    if (rig.Bones()[bone].name != name) visit(rig.FindBone(name, true), true);
}

void Motion::ReadLines(const Recipe& motion, const Pose& base, int depth) {
    if (depth > kMaxUseDepth) motion.Fail("this motion uses itself");
    for (const Recipe& line : motion.children) {
        if (line.kind == "use") {
            // Only the lines of the used motion are taken. Its own length, strikes and loop have
            // no effect here, and its poses must fit the time order of this one.
            ReadLines(book.Get("motion", line.Name(), line), base, depth + 1);
        } else if (line.kind == "wave") {
            ReadWave(line);
        } else if (line.kind == "pose") {
            // A pose starts from the base and names just what differs. With `keep` it starts from
            // the key before it.
            Key key{line.Number("t", 0), line.Has("keep") ? keys.back().pose : base, line.Has("snap")};
            if (key.time < keys.back().time || key.time > length) line.Fail("poses must follow each other in time");
            ReadPose(line, key.pose);
            // A second pose at the same time replaces the first, so key times strictly rise and
            // PoseAt never divides a span of zero.
            if (key.time == keys.back().time) keys.pop_back();
            keys.push_back(std::move(key));
        } else {
            line.Fail("a motion holds pose, wave and use lines");
        }
    }
}

void Motion::ReadPose(const Recipe& line, Pose& pose) const {
    for (const auto& entry : line.values) {
        const std::string_view key = entry.first;
        const Vec3 value = line.Vector(key, {});
        // The bone's name is the part before the dot, or the whole key when there is none:
        // "Head.at" shifts and "Head" turns.
        ForBones(key.substr(0, key.find('.')), [&](int bone, bool mirrored) {
            if (key.ends_with(".at")) {
                pose[bone].shift = MirroredShift(value, mirrored);
            } else if (key.ends_with(".scale")) {
                // Stored as the difference from one, so that an all-zero offset means rest: a
                // scale of 1.2 becomes 0.2. A wave's `scale` is already such a difference.
                pose[bone].swell = value - Vec3::One;
            } else {
                pose[bone].turn = MirroredTurn(value, mirrored);
            }
        });
    }
}

void Motion::ReadWave(const Recipe& line) {
    line.Expect("bones turn at scale cycles phase lag alternate bounce");
    float phase = line.Number("phase", 0);
    for (const std::string_view name : line.List("bones")) {
        ForBones(name, [&](int bone, bool mirrored) {
            const Offset reach{MirroredTurn(line.Vector("turn", {}), mirrored),
                               MirroredShift(line.Vector("at", {}), mirrored), line.Vector("scale", {})};
            // Half a cycle puts the left bone opposite the right, as legs are in a walk.
            const float opposite = mirrored && line.Has("alternate") ? 0.5f : 0;
            waves.push_back({bone, reach, line.Number("cycles", 1), phase + opposite, line.Has("bounce")});
        });
        // Each name in the list trails the one before: a lag of 0.1 gives phases 0, -0.1 and -0.2.
        // Bones that the rig lacks still use up their step.
        phase -= line.Number("lag", 0);
    }
}

Motion::Pose Motion::PoseAt(float time) const {
    // Leaving out the first and last keys from the search means `next` always has a key before it
    // and is at most the last one.
    const auto next = std::ranges::lower_bound(keys.begin() + 1, keys.end() - 1, time, {}, &Key::time);
    const Key& last = *(next - 1);
    const float share = Math::InverseLerp(last.time, next->time, time);
    // Halfway to a snapping key the pose has gone a quarter of the way and is still speeding up.
    // Otherwise it has gone half and slows to a stop.
    const float eased = next->snaps ? share * share : Math::SmoothStep(0, 1, share);

    Pose pose(last.pose.size());
    for (std::size_t i = 0; i < pose.size(); ++i) {
        const Offset &from = last.pose[i], &to = next->pose[i];
        pose[i] = {Vec3::Lerp(from.turn, to.turn, eased), Vec3::Lerp(from.shift, to.shift, eased),
                   Vec3::Lerp(from.swell, to.swell, eased)};
    }
    for (const Wave& wave : waves) {
        const float cycle = time / length * wave.cycles + wave.phase;
        // A bounce makes one hump per cycle, a plain wave one swing to each side. Both end where
        // they began when `cycles` is whole, which a loop needs to join without a jump.
        const float swing = wave.bounces ? std::abs(std::sin(cycle * Math::kPi)) : std::sin(cycle * 2 * Math::kPi);
        pose[wave.bone].turn += wave.reach.turn * swing;
        pose[wave.bone].shift += wave.reach.shift * swing;
        pose[wave.bone].swell += wave.reach.swell * swing;
    }
    return pose;
}

Clip Motion::Bake() const {
    Clip clip;
    clip.length = length;
    clip.wrap = recipe.Has("loop") ? Wrap::Loop : recipe.Has("hold") ? Wrap::Hold : Wrap::Once;
    clip.tracks.resize(rig.Bones().size());

    // A length of 0.51 gives 15.3, so 16 steps. They are spread evenly, which puts the last sample
    // right on the clip's end.
    const int steps = CeilToInt(length * kSamplesPerSecond);
    for (int step = 0; step <= steps; ++step) {
        const float time = length * static_cast<float>(step) / static_cast<float>(steps);
        const Pose pose = PoseAt(time);
        for (std::size_t i = 0; i < pose.size(); ++i) {
            const Rig::Bone& bone = rig.Bones()[i];
            const Quat toParent = rig.ParentRotation(bone).Inverse();
            clip.tracks[i].positions.push_back({time, rig.LocalPosition(bone) + toParent * pose[i].shift});
            // Read from the right: the bone's rest rotation, then the pose's turn about the
            // model's axes, then the change into the parent's space. Another order would turn the
            // bone about its own axes.
            clip.tracks[i].rotations.push_back({time, toParent * Quat::Euler(pose[i].turn) * bone.rotation});
            clip.tracks[i].scales.push_back({time, Vec3::One + pose[i].swell});
        }
    }

    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const Rig::Bone& bone = rig.Bones()[i];
        BoneTrack& track = clip.tracks[i];
        track.bone = bone.nodeName;
        DropIfStill(track.positions, rig.LocalPosition(bone));
        DropIfStill(track.rotations, rig.ParentRotation(bone).Inverse() * bone.rotation);
        DropIfStill(track.scales, Vec3::One);
    }
    // Must come last, since until here a track's index is also its bone's.
    std::erase_if(clip.tracks, [](const BoneTrack& track) {
        return track.positions.empty() && track.rotations.empty() && track.scales.empty();
    });
    return clip;
}

}  // namespace vorlane::art
