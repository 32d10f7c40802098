#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/Component.h"

namespace vorlane {

/// An answer that a component's class alone decides, asked once a class and remembered: a monster's tree holds a few
/// dozen components of a few classes, bones and effects alike, and a death reads each of them. Main thread only, as
/// the nodes are; a class that lands on another's place is asked again.
template <class Value, Value (*Ask)(const Component&)>
class ClassAnswers {
public:
    Value Of(const Component& component) {
        const std::type_info* type = &typeid(component);
        Answer& answer = answers[PlaceOf(type)];
        if (answer.type != type) answer = {type, Ask(component)};
        return answer.value;
    }

private:
    struct Answer {
        const std::type_info* type = nullptr;
        Value value{};
    };
    static constexpr int kPlaceBits = 8;

    static std::size_t PlaceOf(const std::type_info* type) {
        constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15;
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * kSpread) >> (64 - kPlaceBits));
    }

    std::array<Answer, std::size_t{1} << kPlaceBits> answers{};
};

}  // namespace vorlane
