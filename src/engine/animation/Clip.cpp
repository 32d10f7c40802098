/*
 * Reads a clip's keys at a given time and counts its events by name.
 */
#include "engine/animation/Clip.h"

#include <algorithm>

namespace vorlane {
namespace {

template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, float time) {
    // Finds the first key later than `time`: with keys at 0, 1 and 2, a time of 1 blends from 1
    // towards 2. Of keys that share a time, the last counts.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe<T>::time);
    if (next == keys.begin()) return next->value;
    const auto previous = next - 1;
    if (next == keys.end()) return previous->value;
    return T::Lerp(previous->value, next->value, InverseLerp(previous->time, next->time, time));
}

}  // namespace

int Clip::CountEvents(std::string_view event) const {
    return static_cast<int>(std::ranges::count(events, event, &ClipEvent::name));
}

Vec3 SampleKeys(const std::vector<Keyframe<Vec3>>& keys, float time) {
    return Sample(keys, time);
}

Quat SampleKeys(const std::vector<Keyframe<Quat>>& keys, float time) {
    return Sample(keys, time);
}

}  // namespace vorlane
