#pragma once

#include <initializer_list>
#include <vector>

#include "engine/render/Color.h"

namespace vorlane {

/// A value over 0..1, straight between its keys and level beyond them. Keys are in rising order of time.
template <class Value>
struct Ramp {
    struct Key {
        float time;
        Value value;
    };

    Ramp() = default;
    Ramp(std::initializer_list<Key> list) : keys(list) {}

    /// `whenEmpty` is the value of a ramp without keys.
    Value Evaluate(float time, Value whenEmpty) const {
        if (keys.empty()) return whenEmpty;
        if (time <= keys.front().time) return keys.front().value;
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (time >= keys[i].time) continue;
            const float t = (time - keys[i - 1].time) / (keys[i].time - keys[i - 1].time);
            return keys[i - 1].value * (1 - t) + keys[i].value * t;
        }
        return keys.back().value;
    }

    std::vector<Key> keys;
};

/// A factor over 0..1; without keys it is 1.
struct ScaleRamp : Ramp<float> {
    using Ramp::Ramp;
    float Evaluate(float time) const { return Ramp::Evaluate(time, 1); }
};

/// A colour over 0..1; without keys it is white.
struct Gradient : Ramp<Color> {
    using Ramp::Ramp;
    Color Evaluate(float time) const { return Ramp::Evaluate(time, Color::White); }
};

/// Where a particle gets a colour from.
struct ColorSource {
    enum class Mode { Color, Gradient, TwoColors, TwoGradients, RandomFromGradient };

    ColorSource() = default;
    ColorSource(Color single) : color(single) {}
    ColorSource(Color first, Color second) : mode(Mode::TwoColors), color(first), otherColor(second) {}
    ColorSource(Gradient overTime) : mode(Mode::Gradient), gradient(std::move(overTime)) {}

    /// `time` runs along the gradients; `random` (0..1) is the particle's own pick.
    Color Evaluate(float time, float random) const {
        switch (mode) {
            case Mode::Color: return color;
            case Mode::Gradient: return gradient.Evaluate(time);
            case Mode::TwoColors: return Color::Lerp(color, otherColor, random);
            case Mode::TwoGradients: return Color::Lerp(gradient.Evaluate(time), otherGradient.Evaluate(time), random);
            case Mode::RandomFromGradient: return gradient.Evaluate(random);
        }
        return color;
    }

    Mode mode = Mode::Color;
    Color color;
    Color otherColor;
    Gradient gradient;
    Gradient otherGradient;
};

}  // namespace vorlane
