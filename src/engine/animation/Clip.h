#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace vorlane {

/// What a clip does at its end.
enum class Wrap {
    Once,      ///< Stops, leaving its last pose.
    Loop,      ///< Begins again.
    Hold,      ///< Stays on its last pose, and counts as playing.
    PingPong,  ///< Runs backwards, then forwards again.
};

/// A moment of a clip at which the animated node's components are called.
struct ClipEvent {
    float time = 0;
    std::string name;
    int argument = 0;
};

template <class T>
struct Keyframe {
    float time = 0;
    T value;
};

/// The motion of one bone, relative to its parent. Keys are in time order and joined by straight lines.
/// Where a list is empty the bone keeps that part of its rest pose.
struct BoneTrack {
    /// The name of a node at or below the player's.
    std::string bone;
    std::vector<Keyframe<Vec3>> positions;
    std::vector<Keyframe<Quat>> rotations;
    std::vector<Keyframe<Vec3>> scales;
};

/// A named motion of a skeleton. Players share clips, so copy one before changing it.
struct Clip {
    std::string name;
    float length = 1;
    Wrap wrap = Wrap::Once;
    std::vector<BoneTrack> tracks;
    /// In time order, within 0..length.
    std::vector<ClipEvent> events;

    int CountEvents(std::string_view event) const;
};

/// The value of a non-empty list of keys at `time`, which is clamped to the keys' range.
Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time);
Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time);

}  // namespace vorlane
